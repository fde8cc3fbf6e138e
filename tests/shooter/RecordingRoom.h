/*
 * Stands in for a joined, connected client so that code talking to a room can be tested without a
 * server. A test sets the master flag, runs the code, then reads the two public lists, which
 * SendCall and DestroyObject fill in the order they are called. Both report success but carry
 * nothing out: no call is delivered, no object is removed and no callback is raised. Joining,
 * creating and leaving rooms are refused, so the client stays in its one room throughout.
 */
#pragma once
// A room-service double for pickup tests: a client in a room that is (or is not) the master, recording the
// remote calls and destructions asked of it. Everything else answers as an idle client would.
#include <string>
#include <vector>

#include "platform/RoomService.h"

struct RecordedCall {
  int viewId = 0;
  std::string method;
  net::CallTarget target = net::CallTarget::All;
  std::vector<net::Value> args;
};

class RecordingRoom : public net::RoomService {
 public:
  // Read afresh on each query, so a test may flip it midway to act out a master switch. It decides
  // IsMasterClient, IsMine for every view id, and whether SetOpen, SetVisible and
  // SetRoomProperties succeed; MasterActor turns from 1 to 2 when it is false.
  bool master = true;
  std::vector<RecordedCall> calls;
  std::vector<int> destroyed;

  bool Connect(const net::ConnectSettings&) override { return false; }
  bool Reconnect() override { return false; }
  void Disconnect() override {}
  bool IsConnected() const override { return true; }
  bool IsConnectedAndReady() const override { return true; }
  net::ClientState State() const override { return net::ClientState::Joined; }
  int PingMs() const override { return 0; }
  std::string Region() const override { return "local"; }
  bool JoinLobby() override { return false; }
  bool InLobby() const override { return false; }
  const std::vector<net::RoomInfo>& RoomList() const override { return rooms_; }
  void SetNickname(std::string_view nickname) override { nickname_ = nickname; }
  const std::string& Nickname() const override { return nickname_; }
  bool JoinRandomRoom(const net::Properties&, int) override { return false; }
  bool CreateRoom(std::string_view, const net::RoomOptions&) override { return false; }
  bool JoinRoom(std::string_view) override { return false; }
  bool LeaveRoom(bool) override { return false; }
  bool InRoom() const override { return true; }
  const std::string& RoomName() const override { return nickname_; }
  int MaxPlayers() const override { return 8; }
  int PlayerCount() const override { return 1; }
  std::vector<net::Player> Players() const override { return {}; }
  const net::Player* PlayerByActor(int) const override { return nullptr; }
  // Null even though InRoom is true and PlayerCount is 1; Players is empty as well, so code run
  // against this double must cope without player records.
  const net::Player* LocalPlayer() const override { return nullptr; }
  bool IsOpen() const override { return true; }
  bool IsVisible() const override { return true; }
  bool SetOpen(bool) override { return master; }
  bool SetVisible(bool) override { return master; }
  bool IsMasterClient() const override { return master; }
  int MasterActor() const override { return master ? 1 : 2; }
  bool SetMasterClient(int) override { return false; }
  const net::Properties& RoomProperties() const override { return properties_; }
  bool SetRoomProperties(const net::Properties&) override { return master; }
  bool SetPlayerProperties(int, const net::Properties&) override { return true; }
  bool SetScore(int, int) override { return true; }
  int CreateObject(std::string_view, net::Vec3f, float, std::vector<net::Value>, bool) override { return 0; }
  // Recorded even when this client is not the master, so a test can catch a removal asked for by
  // the wrong side. Repeated ids are kept, which shows a double removal.
  bool DestroyObject(int viewId) override {
    destroyed.push_back(viewId);
    return true;
  }
  const net::ObjectInfo* FindObject(int) const override { return nullptr; }
  bool IsMine(int) const override { return master; }
  // The name is copied into a string because the view may not outlive the call.
  bool SendCall(int viewId, std::string_view method, net::CallTarget target, std::vector<net::Value> args) override {
    calls.push_back({viewId, std::string(method), target, std::move(args)});
    return true;
  }
  void SetStreamsPerSecond(int) override {}
  double ServerTime() const override { return 0; }
  void SetAutomaticallySyncScene(bool) override {}
  bool LoadScene(std::string_view) override { return false; }
  void AddCallbacks(net::RoomCallbacks*) override {}
  void RemoveCallbacks(net::RoomCallbacks*) override {}

 private:
  std::vector<net::RoomInfo> rooms_;
  std::string nickname_ = "tester";
  net::Properties properties_;
};
