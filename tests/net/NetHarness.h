/*
 * A test builds a ServerThread, hands its Port() to each TestClient, and nothing connects until
 * ConnectAll or the client's own Connect is called. The server loops on its own thread, while Pump
 * calls Service() for the clients on the test's thread. Each client is given the Recorder beside
 * it, which has no lock, so read it from the thread that pumps.
 */
#pragma once
// Shared pieces of the room-service tests: a real server on a thread over loopback, clients that record
// what reaches them, and a bounded pump that services everything until a condition holds.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "net/client/RoomClient.h"
#include "net/server/RoomServer.h"

namespace nettest {

inline net::ServerConfig TestServerConfig() {
  net::ServerConfig config;
  config.host = "127.0.0.1";
  // Port 0 asks the system for a free port, so tests running side by side do not collide;
  // ServerThread::Port() tells which.
  config.port = 0;
  config.peerTimeoutSeconds = 2.0;
  config.roomListPeriodSeconds = 0.0;
  config.streamBatchSeconds = 0.0;
  return config;
}

// The server core on its own thread, as the embedded default runs it.
class ServerThread {
 public:
  explicit ServerThread(net::ServerConfig config = TestServerConfig(),
                        engine::Clock& clock = engine::SystemClock::Shared())
      : server_(std::move(config), clock) {
    // Start() runs on the constructing thread before the loop's thread exists, so Started() and
    // Port() are settled once the constructor returns. A failed start leaves no thread to join.
    started_ = server_.Start();
    if (started_) thread_ = std::thread([this] { server_.Run(stop_); });
  }
  ~ServerThread() {
    // The flag has to be set before the join, or the loop is not told to end. Joining in the body
    // keeps server_ and stop_ alive while the thread still uses them.
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  bool Started() const { return started_; }
  std::uint16_t Port() const { return server_.Port(); }

 private:
  net::RoomServer server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  bool started_ = false;
};

struct ReceivedCall {
  net::CallInfo info;
  std::string method;
  std::vector<net::Value> args;
};

// Records every callback and every sink call, as text where that is enough.
class Recorder : public net::RoomCallbacks, public net::ObjectSink {
 public:
  std::vector<std::string> events;
  std::vector<net::Properties> roomChanges;
  std::vector<std::pair<int, net::Properties>> playerChanges;
  std::vector<net::ObjectInfo> created;
  std::vector<int> destroyed;
  std::vector<ReceivedCall> calls;
  std::vector<std::pair<net::StreamEntry, double>> streams;
  std::vector<std::string> scenes;
  std::vector<net::StreamEntry> toStream;
  net::ErrorCode lastError = net::ErrorCode::Ok;
  bool paused = false;

  // Compares the whole text, so Saw("entered") misses "entered:2". An old event keeps counting
  // until the test clears the list.
  bool Saw(const std::string& event) const {
    for (const auto& e : events)
      if (e == event) return true;
    return false;
  }

  void OnConnectedToMaster() override { events.push_back("master"); }
  void OnDisconnected(std::string_view reason) override { events.push_back("disconnected:" + std::string(reason)); }
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override {
    events.push_back("rooms:" + std::to_string(rooms.size()));
    lastRooms = rooms;
  }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnLeftRoom() override { events.push_back("left"); }
  void OnCreateRoomFailed(net::ErrorCode code, std::string_view) override { Failed("createFailed", code); }
  void OnJoinRoomFailed(net::ErrorCode code, std::string_view) override { Failed("joinFailed", code); }
  void OnJoinRandomFailed(net::ErrorCode code, std::string_view) override { Failed("randomFailed", code); }
  void OnPlayerEntered(const net::Player& p) override { events.push_back("entered:" + std::to_string(p.actorNumber)); }
  void OnPlayerLeft(const net::Player& p) override { events.push_back("leftPlayer:" + std::to_string(p.actorNumber)); }
  void OnRoomPropertiesChanged(const net::Properties& changed) override { roomChanges.push_back(changed); }
  void OnPlayerPropertiesChanged(const net::Player& p, const net::Properties& changed) override {
    playerChanges.emplace_back(p.actorNumber, changed);
  }
  void OnMasterClientSwitched(const net::Player& p) override { events.push_back("master:" + std::to_string(p.actorNumber)); }
  void OnPlayerNicknameChanged(const net::Player& p, std::string_view previous) override {
    events.push_back("nickname:" + std::to_string(p.actorNumber) + ":" + std::string(previous) + "->" + p.nickname);
  }

  // Creations go into order as well as into created, because separate lists cannot show whether an
  // object came before a call on it, as in "create:1001" then "call:Hurt".
  void OnObjectCreated(const net::ObjectInfo& object) override {
    created.push_back(object);
    order.push_back("create:" + std::to_string(object.viewId));
  }
  void OnObjectDestroyed(int viewId) override { destroyed.push_back(viewId); }
  void OnCall(const net::CallInfo& info, std::string_view method, const std::vector<net::Value>& args) override {
    calls.push_back({info, std::string(method), args});
    order.push_back("call:" + std::string(method));
  }
  // Appends to out and leaves toStream as it is, so the same entries go out at each call until the
  // test changes them.
  void WriteStreams(std::vector<net::StreamEntry>& out) override { out.insert(out.end(), toStream.begin(), toStream.end()); }
  void ReadStream(const net::StreamEntry& entry, int, double serverTime) override { streams.emplace_back(entry, serverTime); }
  // Sets paused, which IsDispatchPaused() then reports; nothing in the recorder clears it, so the
  // test has to.
  void OnLoadScene(std::string_view scene) override {
    scenes.emplace_back(scene);
    paused = true;  // a scene load takes a while; the test says when it is done
  }
  bool IsDispatchPaused() const override { return paused; }

  std::vector<net::RoomInfo> lastRooms;
  std::vector<std::string> order;  // creations and calls, as they came

 private:
  void Failed(const char* what, net::ErrorCode code) {
    events.push_back(what);
    lastError = code;
  }
};

// A client with its recorder attached, connected to a local server.
struct TestClient {
  // Fills in the settings without connecting. The client is given the recorder's address, so a
  // TestClient must stay where it was built. The engine tests later point the sink at a
  // NetworkSystem instead.
  explicit TestClient(std::uint16_t port, std::string nickname, std::string gameVersion = "0.1",
                      engine::Clock& clock = engine::SystemClock::Shared())
      : client(clock) {
    client.AddCallbacks(&recorder);
    client.SetObjectSink(&recorder);
    settings.port = port;
    settings.nickname = std::move(nickname);
    settings.gameVersion = std::move(gameVersion);
    settings.peerTimeoutSeconds = 2.0;
    settings.connectTimeoutSeconds = 3.0;
  }
  net::RoomClient client;
  Recorder recorder;
  net::ConnectSettings settings;
};

// Services every client until `done` holds or about five seconds pass; returns whether it held.
inline bool Pump(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
                 double seconds = 5.0) {
  // Counts real time on the steady clock, whatever engine::Clock the clients were given, so the
  // wait ends even if that clock stands still.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    for (auto* c : clients) c->client.Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last round after the deadline catches what arrived during the final sleep, and makes Pump
  // with zero seconds still service each client once.
  for (auto* c : clients) c->client.Service();
  return done();
}

// Services the clients for a while regardless (to show that something does not arrive).
inline void PumpFor(std::initializer_list<TestClient*> clients, double seconds) {
  Pump(clients, [] { return false; }, seconds);
}

inline bool ConnectAll(std::initializer_list<TestClient*> clients) {
  // All connections are begun before the wait, so they share one time limit. The first Connect
  // that returns false ends it, leaving later clients untouched.
  for (auto* c : clients)
    if (!c->client.Connect(c->settings)) return false;
  return Pump(clients, [&] {
    for (auto* c : clients)
      if (c->client.State() != net::ClientState::ConnectedToMaster) return false;
    return true;
  });
}

}  // namespace nettest
