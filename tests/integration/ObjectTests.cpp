// Networked objects, remote calls, streams, the shared clock and scene sync, against a real server.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "net/NetHarness.h"
#include "net/protocol/StreamCodec.h"

namespace {

using nettest::Pump;
using nettest::TestClient;
using net::CallTarget;
using net::Value;

// Runs real clients against a real server and compares what each client's recorder has collected:
// created and destroyed objects, calls, stream entries and scene loads. The usual path is to bring
// clients into the room "arena" one after another, act through one of them, and pump until another
// one's recorder shows the result. The order of entry matters, because the first client in becomes
// actor 1 and master, and later checks count on those numbers. Where a test must show that
// something does not arrive, it pumps on for a fixed time and then looks again.
class Objects : public ::testing::Test {
 protected:
  explicit Objects(net::ServerConfig config = nettest::TestServerConfig()) : server(std::move(config)) {}
  nettest::ServerThread server;

  // Connects `c` and takes it into the room, pumping `all` so that clients already inside stay
  // serviced meanwhile. `all` must include `c` itself, since the wait ends on its state. A failed
  // ASSERT returns from this helper only, not from the test that called it.
  void Enter(std::initializer_list<TestClient*> all, TestClient& c, bool create = false) {
    ASSERT_TRUE(nettest::ConnectAll({&c}));
    net::RoomOptions options;
    ASSERT_TRUE(create ? c.client.CreateRoom("arena", options) : c.client.JoinRoom("arena"));
    ASSERT_TRUE(Pump(all, [&] { return c.client.InRoom(); }));
  }
  // Counts by method name alone, so calls that are to be told apart need names of their own.
  static int Calls(const TestClient& c, const std::string& method) {
    return static_cast<int>(std::count_if(c.recorder.calls.begin(), c.recorder.calls.end(),
                                          [&](const auto& call) { return call.method == method; }));
  }
};

TEST_F(Objects, CallsReachTheirTargetsAndBufferedOnesReplayInOrderAfterTheirObjects) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), late(server.Port(), "late");
  Enter({&a}, a, true);
  Enter({&a, &b}, b);
  const int character = a.client.CreateObject("Player", {1, 2, 0}, 0, {std::int32_t{7}}, false);
  ASSERT_NE(character, 0);
  // Ownership is known at once: no pump has run since CreateObject returned the id.
  EXPECT_TRUE(a.client.IsMine(character));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.created.size() == 1; }));
  EXPECT_FALSE(b.client.IsMine(character));
  EXPECT_EQ(b.recorder.created[0].spawnValues, std::vector<Value>{std::int32_t{7}});
  EXPECT_EQ(b.recorder.created[0].prefab, "Player");

  // The three numbers are the copies expected at the sender, at the other player in the room and
  // at one who joins later. OthersBuffered, for instance, gives 0, 1, 1: skipped at the sender,
  // delivered to b, replayed to the late joiner.
  const struct {
    const char* method;
    CallTarget target;
    int atSender, atOther, atLate;
  } cases[] = {
      {"UpdateOthers", CallTarget::AllBuffered, 1, 1, 1},
      {"Shoot", CallTarget::All, 1, 1, 0},
      {"Emote", CallTarget::Others, 0, 1, 0},
      {"Hurt", CallTarget::OthersBuffered, 0, 1, 1},
      {"GrabWeapon", CallTarget::AllViaServer, 1, 1, 0},
      {"ReceivePowerUp", CallTarget::AllBufferedViaServer, 1, 1, 1},
  };
  for (const auto& c : cases)
    ASSERT_TRUE(a.client.SendCall(character, c.method, c.target, {std::string(c.method)}));
  // b is a target of all six calls, while a misses the two sent to Others and OthersBuffered,
  // which leaves 4.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.calls.size() == std::size(cases) && a.recorder.calls.size() == 4; }));
  Enter({&a, &b, &late}, late);
  ASSERT_TRUE(Pump({&a, &b, &late}, [&] { return late.recorder.calls.size() == 3; }));
  // The waits above end as soon as the expected counts are reached; this gives a surplus call the
  // time to turn up before the counts are compared.
  nettest::PumpFor({&a, &b, &late}, 0.1);
  for (const auto& c : cases) {
    EXPECT_EQ(Calls(a, c.method), c.atSender) << c.method;
    EXPECT_EQ(Calls(b, c.method), c.atOther) << c.method;
    EXPECT_EQ(Calls(late, c.method), c.atLate) << c.method;
  }
  // The object has to come before its calls, and the calls keep the order in which they were sent,
  // with the unbuffered ones between them left out.
  EXPECT_EQ(late.recorder.order,
            (std::vector<std::string>{"create:" + std::to_string(character), "call:UpdateOthers", "call:Hurt",
                                      "call:ReceivePowerUp"}));
  // Every call tells who sent it and when the server first had it; replays keep that time.
  const auto& replayed = late.recorder.calls[0];
  EXPECT_EQ(replayed.info.sender, 1);
  EXPECT_EQ(replayed.info.viewId, character);
  // Both sides' first call is UpdateOthers, sent first and buffered, so the live copy and the
  // replayed one can be compared directly.
  EXPECT_DOUBLE_EQ(replayed.info.sentServerTime, b.recorder.calls[0].info.sentServerTime);
  EXPECT_LE(replayed.info.sentServerTime, late.client.ServerTime() + 0.05);
}

TEST_F(Objects, ALeaversObjectsAndCallsGoButRoomObjectsPassToTheNewMaster) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), late(server.Port(), "late");
  Enter({&a}, a, true);
  Enter({&a, &b}, b);
  // The last argument makes the difference here: false gives an object that belongs to a, true
  // gives a room object with owner 0 that outlives its creator.
  const int own = a.client.CreateObject("Player", {}, 0, {}, false);
  const int crate = a.client.CreateObject("Crate", {3, 0, 0}, 0, {}, true);
  ASSERT_NE(crate, 0);
  ASSERT_TRUE(a.client.SendCall(own, "UpdateOthers", CallTarget::AllBuffered, {std::int32_t{100}}));
  ASSERT_TRUE(a.client.SendCall(crate, "HurtCrate", CallTarget::AllBuffered, {std::int32_t{50}, std::int32_t{0}}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.client.FindObject(crate) != nullptr; }));
  ASSERT_TRUE(b.client.SendCall(crate, "HurtCrate", CallTarget::AllBuffered, {std::int32_t{60}, std::int32_t{1}}));
  // Three calls in all, one on a's own object and two on the crate. AllBuffered includes the
  // sender, so both clients record all three.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.calls.size() == 3 && a.recorder.calls.size() == 3; }));
  EXPECT_FALSE(b.client.IsMine(crate));
  EXPECT_EQ(b.client.FindObject(crate)->owner, 0);

  ASSERT_TRUE(a.client.LeaveRoom());
  // Waits for the new master and for the destroyed object together, as seeing one does not prove
  // that the other has arrived.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.client.IsMasterClient() && !b.recorder.destroyed.empty(); }));
  EXPECT_EQ(b.recorder.destroyed, std::vector<int>{own});
  EXPECT_NE(b.client.FindObject(crate), nullptr);
  EXPECT_TRUE(b.client.IsMine(crate)) << "a room object is driven by the master";

  Enter({&b, &late}, late);
  // Of the three buffered calls two were a's, so what is left for a newcomer is b's HurtCrate,
  // with sender 2.
  ASSERT_TRUE(Pump({&b, &late}, [&] { return late.recorder.calls.size() == 1; }));
  nettest::PumpFor({&b, &late}, 0.1);
  ASSERT_EQ(late.recorder.created.size(), 1u);
  EXPECT_EQ(late.recorder.created[0].viewId, crate);
  ASSERT_EQ(late.recorder.calls.size(), 1u) << "the leaver's buffered calls went with it";
  EXPECT_EQ(late.recorder.calls[0].info.sender, 2);

  // Destroying an object drops its buffered calls.
  ASSERT_TRUE(b.client.DestroyObject(crate));
  TestClient later(server.Port(), "later");
  Enter({&b, &late, &later}, later);
  // Nothing is expected to arrive, so there is no condition to wait for and a fixed time has to
  // do.
  nettest::PumpFor({&b, &late, &later}, 0.2);
  EXPECT_TRUE(later.recorder.created.empty());
  EXPECT_TRUE(later.recorder.calls.empty());
  // This client was in the room when the crate went, so it hears of the destruction; the one that
  // joined afterwards hears of neither object nor calls.
  EXPECT_EQ(late.recorder.destroyed, std::vector<int>{crate});
}

TEST_F(Objects, StreamsCarryTheOwnersValuesWithTheRelayTime) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b");
  Enter({&a}, a, true);
  Enter({&a, &b}, b);
  const int character = a.client.CreateObject("Player", {}, 0, {}, false);
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.created.size() == 1; }));
  const std::vector<Value> state = {net::Vec2f{10.25f, 3.5f}, net::Vec2f{5, 0}, true, 0.5f, std::int32_t{3500}};
  a.recorder.toStream = {{character, state}};
  // The state was set once, yet three entries or more must come, so the owner keeps sending while
  // the values stand still.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.streams.size() >= 3; }));
  const auto& [entry, relayed] = b.recorder.streams.back();
  EXPECT_EQ(entry.viewId, character);
  EXPECT_EQ(entry.values, state);  // these floats sit on the quantisation grid
  // The client's view of the shared clock is good to about half a round trip.
  EXPECT_LE(relayed, b.client.ServerTime() + 0.05);
  // Together with the line above this puts the relay time in a window from one second ago to 0.05
  // seconds ahead of b's clock.
  EXPECT_GT(relayed, b.client.ServerTime() - 1.0);
  EXPECT_TRUE(a.recorder.streams.empty()) << "owners never read their own stream";
  // Entries for objects the client does not own are not sent.
  a.recorder.toStream = {{character + 1, state}};
  const auto before = b.recorder.streams.size();
  nettest::PumpFor({&a, &b}, 0.2);
  EXPECT_EQ(b.recorder.streams.size(), before);
}

TEST_F(Objects, ClientsAgreeOnTheSharedClock) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b");
  ASSERT_TRUE(nettest::ConnectAll({&a, &b}));
  nettest::PumpFor({&a, &b}, 1.0);  // the first quick pings settle the offset
  // Keeps the largest gap of 20 samples, so a single bad reading fails the test and cannot be
  // averaged away.
  double worst = 0;
  for (int i = 0; i < 20; ++i) {
    nettest::PumpFor({&a, &b}, 0.01);
    worst = std::max(worst, std::fabs(a.client.ServerTime() - b.client.ServerTime()));
  }
  EXPECT_LT(worst, 0.05);
  EXPECT_GE(a.client.PingMs(), 0);
  EXPECT_LT(a.client.RoundTripSeconds(), 0.5);
}

TEST_F(Objects, SceneLoadsFollowTheMasterAndDispatchWaitsForTheLoad) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), late(server.Port(), "late");
  // Set before entering, so that each client already follows the room's scene when it joins.
  for (auto* c : {&a, &b, &late}) c->client.SetAutomaticallySyncScene(true);
  Enter({&a}, a, true);
  Enter({&a, &b}, b);
  EXPECT_FALSE(b.client.LoadScene("Match")) << "only the master loads for the room";
  ASSERT_TRUE(a.client.LoadScene("Match"));
  a.recorder.paused = false;  // the master's own load is done at once here
  // Sent after the load was requested, so it belongs to the new scene and b must not see it before
  // its own load is done.
  ASSERT_TRUE(a.client.SendCall(1, "DestructibleHitRpc", CallTarget::AllBuffered,
                                {net::Vec3f{1, 2, 0}, net::Vec2f{2.8f, 2.8f}}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.scenes.size() == 1; }));
  EXPECT_EQ(b.recorder.scenes[0], "Match");
  // Leaves the call ample time to reach b, so an empty list means it is being held back and is not
  // just slow.
  nettest::PumpFor({&a, &b}, 0.2);
  EXPECT_TRUE(b.recorder.calls.empty()) << "nothing for the new scene while it loads";
  b.recorder.paused = false;
  // The held call is delivered once dispatch resumes; waiting for the load must not lose it.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.calls.size() == 1; }));
  EXPECT_EQ(b.recorder.calls[0].method, "DestructibleHitRpc");
  // A late joiner loads the room's scene first and gets the scene view's buffered calls after it.
  Enter({&a, &b, &late}, late);
  ASSERT_TRUE(Pump({&a, &b, &late}, [&] { return late.recorder.scenes.size() == 1; }));
  nettest::PumpFor({&a, &b, &late}, 0.1);
  EXPECT_TRUE(late.recorder.calls.empty());
  late.recorder.paused = false;
  ASSERT_TRUE(Pump({&a, &b, &late}, [&] { return late.recorder.calls.size() == 1; }));
}

class SmallBuffer : public Objects {
 protected:
  // Static because it runs before the base class is built, and the base needs the finished config
  // to make its server.
  static net::ServerConfig Config() {
    auto config = nettest::TestServerConfig();
    config.maxBufferedCalls = 3;
    return config;
  }
  SmallBuffer() : Objects(Config()) {}
};

TEST_F(SmallBuffer, PastTheCapCallsAreRelayedButNotBufferedWithAWarning) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), late(server.Port(), "late");
  Enter({&a}, a, true);
  Enter({&a, &b}, b);
  // The argument numbers the calls, 0 to 4. With a cap of 3, calls 0, 1 and 2 are buffered and 3
  // and 4 only reach those already present.
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(a.client.SendCall(1, "DestructibleHitRpc", CallTarget::AllBuffered, {std::int32_t{i}}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.calls.size() == 5; }));
  Enter({&a, &b, &late}, late);
  ASSERT_TRUE(Pump({&a, &b, &late}, [&] { return late.recorder.calls.size() == 3; }));
  nettest::PumpFor({&a, &b, &late}, 0.1);
  EXPECT_EQ(late.recorder.calls.size(), 3u);
  // The last replayed call is number 2, so a full buffer keeps the earliest calls and does not
  // push them out for newer ones.
  EXPECT_EQ(late.recorder.calls[2].args[0], Value(std::int32_t{2}));
  const auto log = engine::Log::Snapshot();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const engine::LogEntry& e) {
    return e.level == engine::LogLevel::Warning && e.text.find("relayed only") != std::string::npos;
  }));
}

}  // namespace

namespace {

TEST(BufferedCalls, TheBufferIsCappedByItsSizeTooSoLargeCallsCannotFillMemory) {
  auto config = nettest::TestServerConfig();
  // Each call below carries 900 characters of text, so three need at least 2700 bytes and a fourth
  // would go past 3000. The checks stay loose, from 2 to 5 calls, and so do not depend on the
  // exact overhead per call.
  config.maxBufferedBytes = 3000;
  nettest::ServerThread server(config);
  ASSERT_TRUE(server.Started());
  nettest::TestClient a(server.Port(), "a"), late(server.Port(), "late");
  ASSERT_TRUE(nettest::ConnectAll({&a, &late}));
  ASSERT_TRUE(a.client.CreateRoom("arena", {}));
  ASSERT_TRUE(nettest::Pump({&a}, [&] { return a.client.InRoom(); }));
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(a.client.SendCall(1, "Chat", net::CallTarget::AllBuffered, {std::string(900, 'x'), std::int32_t{i}}));
  // The calls must reach the server before the other client joins, or it could get some of them
  // live and not from the buffer.
  nettest::PumpFor({&a}, 0.1);
  ASSERT_TRUE(late.client.JoinRoom("arena"));
  ASSERT_TRUE(nettest::Pump({&a, &late}, [&] { return late.recorder.calls.size() >= 2; }));
  nettest::PumpFor({&a, &late}, 0.1);
  EXPECT_GE(late.recorder.calls.size(), 2u);
  EXPECT_LT(late.recorder.calls.size(), 6u);
  EXPECT_EQ(late.recorder.calls[0].args[1], net::Value(std::int32_t{0})) << "the first ones are kept, in order";
}

}  // namespace
