// The room rules the match leans on, against a real server over loopback: who becomes master when the
// master leaves and what the match's own request then does, nickname changes, and which rooms the lobby
// lists and random joins find.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "net/NetHarness.h"
#include "net/protocol/Nickname.h"

namespace {

using nettest::Pump;
using nettest::TestClient;

// Gives the sequence number of the newest log entry, or 0 while the log is empty. A test takes it
// before the step it watches and hands it to WarnedSince, so warnings from the setup are not
// blamed on that step.
std::uint64_t LogMark() {
  const auto log = engine::Log::Snapshot();
  return log.empty() ? 0 : log.back().sequence;
}

// Every level other than Info counts, so an error logged after the mark answers true just as a
// warning does.
bool WarnedSince(std::uint64_t mark) {
  const auto log = engine::Log::Since(mark);
  return std::any_of(log.begin(), log.end(), [](const engine::LogEntry& e) { return e.level != engine::LogLevel::Info; });
}

// The first client creates the room and the others join one at a time, each waited for before the
// next asks. That makes actor numbers follow the order of the list: with {&a, &b, &c, &d}, a is 1
// and d is 4, and the tests write those numbers out. The list must hold at least one client.
void Gather(std::initializer_list<TestClient*> clients, const net::RoomOptions& options = {}) {
  ASSERT_TRUE(nettest::ConnectAll(clients));
  auto it = clients.begin();
  ASSERT_TRUE((*it)->client.CreateRoom("arena", options));
  ASSERT_TRUE(Pump(clients, [&] { return (*it)->client.InRoom(); }));
  // The increment in the loop header steps over the creator, who is already in the room.
  for (++it; it != clients.end(); ++it) {
    TestClient* c = *it;
    ASSERT_TRUE(c->client.JoinRoom("arena"));
    ASSERT_TRUE(Pump(clients, [&] { return c->client.InRoom(); }));
  }
  // Being in the room is not enough, since the earlier clients learn of a later joiner only by
  // being pumped. Waiting until each one counts the full number keeps late join news out of the
  // steps that follow.
  ASSERT_TRUE(Pump(clients, [&] {
    return std::all_of(clients.begin(), clients.end(),
                       [&](TestClient* c) { return c->client.PlayerCount() == static_cast<int>(clients.size()); });
  }));
}

// Does what the match does on "player left": when none of the remaining players is master, it asks for
// the lowest actor number. Records what it saw and what its request returned.
class MatchOnPlayerLeft : public net::RoomCallbacks {
 public:
  // Registers itself here and unregisters in the destructor, so the client has to outlive it. As a
  // local declared after its client it is destroyed first.
  explicit MatchOnPlayerLeft(net::RoomClient& client) : client_(client) { client_.AddCallbacks(this); }
  ~MatchOnPlayerLeft() override { client_.RemoveCallbacks(this); }
  // The request goes out whether or not a master was found, because the case under test is asking
  // for a player who already is master. Taking front() as the lowest actor number relies on the
  // order in which Players() lists them.
  void OnPlayerLeft(const net::Player&) override {
    const auto players = client_.Players();
    sawMaster = client_.MasterActor();
    const bool anyMaster = std::any_of(players.begin(), players.end(), [](const net::Player& p) { return p.isMaster; });
    recordsShowMaster = anyMaster;
    requestResult = client_.SetMasterClient(players.front().actorNumber);
  }
  // These starting values all fail the test's expectations, so a callback that never ran cannot
  // pass for a good one.
  int sawMaster = -1;
  bool recordsShowMaster = false;
  bool requestResult = false;

 private:
  net::RoomClient& client_;
};

// GoogleTest builds a new fixture for each test, so each has its own server, with no "arena" or
// actor numbers left from another. The clients are locals of the test body and are gone before the
// server is.
class RoomContract : public ::testing::Test {
 protected:
  nettest::ServerThread server;
  void SetUp() override { ASSERT_TRUE(server.Started()); }
};

TEST_F(RoomContract, WhenTheMasterLeavesTheLowestActorTakesOverAndTheMatchsOwnRequestIsAQuietNoOp) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), c(server.Port(), "c"), d(server.Port(), "d");
  Gather({&a, &b, &c, &d});
  // b leaves first, so that the lowest remaining after a is not simply the next number.
  ASSERT_TRUE(b.client.LeaveRoom());
  // Both remaining observers must have seen b go before the callbacks are attached, or they would
  // record b's leaving instead of a's. The players left are then 1, 3 and 4.
  ASSERT_TRUE(Pump({&a, &b, &c, &d}, [&] { return c.client.PlayerCount() == 3 && d.client.PlayerCount() == 3; }));
  MatchOnPlayerLeft onC(c.client), onD(d.client);
  c.recorder.events.clear();
  d.recorder.events.clear();
  const auto mark = LogMark();

  ASSERT_TRUE(a.client.LeaveRoom());
  ASSERT_TRUE(Pump({&a, &c, &d}, [&] { return c.recorder.Saw("master:3") && d.recorder.Saw("master:3"); }));
  for (auto [client, match] : {std::pair{&c, &onC}, std::pair{&d, &onD}}) {
    // Both searches run over the same event list, so comparing the two iterators compares the
    // order in which the events arrived.
    const auto& events = client->recorder.events;
    const auto left = std::find(events.begin(), events.end(), "leftPlayer:1");
    const auto switched = std::find(events.begin(), events.end(), "master:3");
    ASSERT_NE(left, events.end());
    EXPECT_LT(left, switched) << "player left comes before master switched";
    EXPECT_EQ(match->sawMaster, 3) << "player left already sees the new master";
    EXPECT_TRUE(match->recordsShowMaster);
    EXPECT_TRUE(match->requestResult) << "asking for the one who already is master succeeds";
    // c and d each asked for actor 3 from inside their callback. A second "master:3" would mean
    // that one of those requests was carried out as a hand-over.
    EXPECT_EQ(std::count(events.begin(), events.end(), "master:3"), 1) << "and hands nothing over";
  }
  EXPECT_TRUE(c.client.IsMasterClient());
  EXPECT_FALSE(d.client.IsMasterClient());
  EXPECT_FALSE(WarnedSince(mark)) << "neither client warned";
  // Had d (not the master) sent a hand-over, the server would have thrown it out.
  nettest::PumpFor({&c, &d}, 0.1);
  EXPECT_TRUE(d.client.InRoom());
  EXPECT_EQ(d.client.MasterActor(), 3);

  // A real hand-over is still the master's alone, and still warned about elsewhere.
  EXPECT_FALSE(d.client.SetMasterClient(4));
  // The mark is still the one taken before a left. The check above found no warning since then, so
  // this one comes from d's refused request.
  EXPECT_TRUE(WarnedSince(mark));
  EXPECT_TRUE(c.client.SetMasterClient(4));
  // Nothing is pumped between the two calls, so c still holds itself to be master when it asks the
  // second time.
  EXPECT_TRUE(c.client.SetMasterClient(4)) << "asked again before the first hand-over came back";
  ASSERT_TRUE(Pump({&c, &d}, [&] { return d.client.IsMasterClient() && c.recorder.Saw("master:4"); }));
  nettest::PumpFor({&c, &d}, 0.1);
  EXPECT_TRUE(c.client.InRoom()) << "the late second request is not taken for a forged one";
  EXPECT_EQ(std::count(c.recorder.events.begin(), c.recorder.events.end(), "master:4"), 1);
}

// The count is of parts, not bytes: "é" repeated 40 times is 40 characters but 80 bytes in UTF-8,
// which is what the cut by characters needs.
std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

TEST(Nickname, IsCleanedAndBoundedAsOthersWillSeeIt) {
  const std::string longest(net::kMaxNicknameChars, 'x');
  // In the broken UTF-8 case 0xff can never occur, 0xc3 lacks its second byte and 0xe2 0x82 lacks
  // its third; those bytes go and the space between them stays. The cases with 40 characters need
  // kMaxNicknameChars to be no more than 40.
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "Zany Otter", "Zany Otter"},
      {"spaces tidied", "  Zany \t  Otter\n ", "Zany Otter"},
      {"control characters", "Zany\x1b[31mOtter\x7f", "Zany[31mOtter"},
      {"direction override", "Zany\u202EOtter", "ZanyOtter"},
      {"other scripts stay", "Über Frettchen 鼬", "Über Frettchen 鼬"},
      {"broken UTF-8 bytes go alone", "Zany\xff\xc3 Otter\xe2\x82", "Zany Otter"},
      {"overlong encoding", "a\xc0\xaf" "b", "ab"},
      {"cut to the limit", longest + "yz", longest},
      {"leading spaces do not count", std::string(40, ' ') + std::string(40, 'a'),
       std::string(net::kMaxNicknameChars, 'a')},
      {"the cut counts characters, not bytes", Repeat("é", 40), Repeat("é", net::kMaxNicknameChars)},
      {"no half character at the cut", std::string(net::kMaxNicknameChars - 1, 'a') + "éé",
       std::string(net::kMaxNicknameChars - 1, 'a') + "é"},
      {"no trailing space at the cut", std::string(net::kMaxNicknameChars - 1, 'a') + " b",
       std::string(net::kMaxNicknameChars - 1, 'a')},
      {"nothing left", "\n\t \x01", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(net::CleanNickname(c.in), c.out) << c.what;
}

TEST_F(RoomContract, ANicknameChangeInARoomReachesEveryPlayerCleaned) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), late(server.Port(), "late");
  Gather({&a, &b});
  b.client.SetNickname("  Quirky\tStoat\n");
  // The client's own name is cleaned at once, before any pumping; the player record in the room is
  // checked only after the change has come back.
  EXPECT_EQ(b.client.Nickname(), "Quirky Stoat");
  ASSERT_TRUE(Pump({&a, &b}, [&] {
    return a.recorder.Saw("nickname:2:b->Quirky Stoat") && b.recorder.Saw("nickname:2:b->Quirky Stoat");
  }));
  EXPECT_EQ(a.client.PlayerByActor(2)->nickname, "Quirky Stoat");
  EXPECT_EQ(b.client.LocalPlayer()->nickname, "Quirky Stoat") << "the changer's own record follows the echo";
  // The same name again is no change, and sends nothing.
  b.client.SetNickname("Quirky Stoat");
  nettest::PumpFor({&a, &b}, 0.1);
  // Counts the events that begin with "nickname:", whatever the name, so an echo of the repeated
  // name would make it 2.
  EXPECT_EQ(std::count_if(a.recorder.events.begin(), a.recorder.events.end(),
                          [](const std::string& e) { return e.rfind("nickname:", 0) == 0; }),
            1);
  ASSERT_TRUE(nettest::ConnectAll({&late}));
  ASSERT_TRUE(late.client.JoinRoom("arena"));
  ASSERT_TRUE(Pump({&a, &b, &late}, [&] { return late.client.InRoom(); }));
  // late joined after the change and saw no event for it, so the name has to come with the state a
  // joiner receives.
  EXPECT_EQ(late.client.PlayerByActor(2)->nickname, "Quirky Stoat");
}

TEST_F(RoomContract, TheLobbyListsOnlyOpenVisibleRoomsAndRandomJoinsSkipTheOthers) {
  TestClient open(server.Port(), "open"), solo(server.Port(), "solo"), browser(server.Port(), "browser");
  ASSERT_TRUE(nettest::ConnectAll({&open, &solo, &browser}));
  ASSERT_TRUE(browser.client.JoinLobby());
  const net::Properties custom = {{"isInMatchmaking", false}};
  net::RoomOptions options;
  options.customProperties = custom;
  // The property is set on the room and also named for the lobby, so that the random join with a
  // filter further down has something to match.
  options.lobbyProperties = {"isInMatchmaking"};
  ASSERT_TRUE(open.client.CreateRoom("open", options));
  // A solo match against bots: closed and hidden from the start.
  net::RoomOptions soloOptions = options;
  soloOptions.isOpen = false;
  soloOptions.isVisible = false;
  ASSERT_TRUE(solo.client.CreateRoom("solo", soloOptions));
  // Reads the browser's list afresh on each call, so a Pump condition that uses it follows the
  // updates as they arrive.
  auto listed = [&] {
    std::vector<std::string> names;
    for (const auto& room : browser.client.RoomList()) names.push_back(room.name);
    return names;
  };
  ASSERT_TRUE(Pump({&open, &solo, &browser}, [&] {
    return open.client.InRoom() && solo.client.InRoom() && listed() == std::vector<std::string>{"open"};
  }));
  // A list with only "open" could also mean that news of the solo room is still on its way, so
  // some more time is given before looking again.
  nettest::PumpFor({&open, &solo, &browser}, 0.1);
  EXPECT_EQ(listed(), std::vector<std::string>{"open"}) << "the solo match never shows";

  // Random joins, with and without the listed filter, find only the open visible room.
  {
    TestClient seeker(server.Port(), "seeker");
    ASSERT_TRUE(nettest::ConnectAll({&seeker}));
    ASSERT_TRUE(seeker.client.JoinRandomRoom(custom));
    // Waits for either outcome, so a failed search ends the wait and shows up in the check that
    // follows.
    ASSERT_TRUE(Pump({&seeker}, [&] { return seeker.client.InRoom() || seeker.recorder.Saw("randomFailed"); }));
    EXPECT_EQ(seeker.client.RoomName(), "open");
  }

  // The match starts: its room closes and leaves the list. Hidden but open goes too.
  ASSERT_TRUE(open.client.SetOpen(false));
  ASSERT_TRUE(Pump({&open, &solo, &browser}, [&] { return listed().empty(); }));
  // Opening the room again lists it once more, which leaves visibility as the only reason when it
  // disappears next.
  ASSERT_TRUE(open.client.SetOpen(true));
  ASSERT_TRUE(Pump({&open, &solo, &browser}, [&] { return listed().size() == 1; }));
  ASSERT_TRUE(open.client.SetVisible(false));
  ASSERT_TRUE(Pump({&open, &solo, &browser}, [&] { return listed().empty(); }));

  // Now neither room may be found: one is hidden, the other closed and hidden.
  for (const net::Properties& expected : {net::Properties{}, custom}) {
    // A new seeker for each filter starts with an empty recorder, so the first search's failure
    // cannot stand in for the second's.
    TestClient seeker(server.Port(), "seeker");
    ASSERT_TRUE(nettest::ConnectAll({&seeker}));
    ASSERT_TRUE(seeker.client.JoinRandomRoom(expected));
    ASSERT_TRUE(Pump({&seeker}, [&] { return seeker.client.InRoom() || seeker.recorder.Saw("randomFailed"); }));
    EXPECT_EQ(seeker.recorder.lastError, net::ErrorCode::NoMatchFound);
  }
  // Closed but visible stays unlisted and unfound as well.
  ASSERT_TRUE(open.client.SetVisible(true));
  ASSERT_TRUE(open.client.SetOpen(false));
  // The room was open and hidden, so the first of the two calls alone would list it again. The
  // list is judged only after both changes have had time to arrive.
  nettest::PumpFor({&open, &solo, &browser}, 0.1);
  EXPECT_TRUE(listed().empty());
  TestClient seeker(server.Port(), "seeker");
  ASSERT_TRUE(nettest::ConnectAll({&seeker}));
  ASSERT_TRUE(seeker.client.JoinRandomRoom({}));
  ASSERT_TRUE(Pump({&seeker}, [&] { return seeker.client.InRoom() || seeker.recorder.Saw("randomFailed"); }));
  EXPECT_EQ(seeker.recorder.lastError, net::ErrorCode::NoMatchFound);
}

}  // namespace
