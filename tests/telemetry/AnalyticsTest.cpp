/*
 * Tests the analytics path from a typed payload to what leaves the process. A payload is checked
 * against its event, serialized with snake_case names and turned into typed parameters, which a
 * listener records on the sending side; a worker then writes them to a file or posts them to a
 * collector. The provider is one instance for the whole process, so the fixture shuts it down
 * after each test, and tests that start it again shut it down first. Flush comes before a look at
 * the file, the collector or the worker's log lines, while the listener's record can be checked
 * right after Send.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/tasks/AsyncRoutineRunner.h"
#include "engine/storage/DataFolder.h"
#include "support/TempDir.h"
#include "telemetry/Analytics.h"

namespace {

using bb::Analytics;
using bb::AnalyticsParameter;
using bb::AnalyticsProvider;

// A payload with a member whose wire name is currency_amount, and a string member left absent.
struct PurchasePayload {
  static constexpr std::string_view ClassName = "PurchasePayload";
  double currencyAmount = 0;
  // Stays absent in the test, which expects an empty string parameter for it rather than a missing
  // one.
  std::optional<std::string> currency;
  template <typename F>
  void VisitMembers(F&& visit) const {
    // The member is visited under its camelCase name; the conversion to snake_case is what yields
    // currency_amount.
    visit("currencyAmount", currencyAmount);
    visit("currency", currency);
  }
};

// Thirty members: more than an event should carry.
struct CrowdedPayload {
  static constexpr std::string_view ClassName = "CrowdedPayload";
  template <typename F>
  void VisitMembers(F&& visit) const {
    // Built once and kept for the whole process, so a name handed to visit stays valid after the
    // call returns.
    static const std::vector<std::string> names = [] {
      std::vector<std::string> n;
      for (int i = 0; i < 30; ++i) n.push_back("p" + std::to_string(i));
      return n;
    }();
    for (int i = 0; i < 30; ++i) visit(names[static_cast<std::size_t>(i)], i);
  }
};

// A local GA4 collector: records every body posted to /mp/collect with its query.
class Collector {
 public:
  // The handlers are registered before the server listens, and the constructor returns once it is
  // running, so a test can neither post too early nor stop a server that has not begun.
  Collector() {
    // Answers the provider's start-up check, which must succeed before events are accepted. It has
    // no delay and records nothing, so bodies holds events alone.
    server.Post("/debug/mp/collect", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"validationMessages":[]})", "application/json");
    });
    server.Post("/mp/collect", [this](const httplib::Request& req, httplib::Response& res) {
      // The sleep comes before the lock, so Bodies() is not held up by a slow request, and a body
      // is recorded only after its delay has passed.
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds.load()));
      std::lock_guard lock(mutex);
      bodies.push_back(nlohmann::json::parse(req.body));
      // Both values are joined into one string, so a single comparison covers the id and the
      // secret.
      queries.push_back(req.get_param_value("measurement_id") + "|" + req.get_param_value("api_secret"));
      res.status = 204;
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind return, which lets the join finish; destroying a thread that is
  // still joinable would end the process.
  ~Collector() {
    server.stop();
    thread.join();
  }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Returns a copy made under the lock, because the server's threads may still be appending.
  std::vector<nlohmann::json> Bodies() {
    std::lock_guard lock(mutex);
    return bodies;
  }
  httplib::Server server;
  std::mutex mutex;
  std::vector<nlohmann::json> bodies;
  std::vector<std::string> queries;
  // Atomic because the test sets it while the server's threads may read it.
  std::atomic<int> delayMilliseconds{0};
  int port = 0;
  std::thread thread;
};

// Sets the flag when the wait ends, whether the provider became available or the time ran out, so
// callers check available() themselves. The flag is written through a pointer and must outlive the
// coroutine.
engine::Task<void> WaitAndMark(std::int32_t milliseconds, bool* done) {
  auto waiting = AnalyticsProvider::Instance().WaitForAnalyticsAsync(milliseconds);
  co_await std::move(waiting);
  *done = true;
}

// The events file's lines as written: the text itself, so the members' order on the wire shows.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
  // count.
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Points BURROW_DATA_DIR elsewhere for one test and puts it back afterwards.
class DataDirOverride {
 public:
  explicit DataDirOverride(const std::filesystem::path& path) {
    // Read before Set overwrites it. An unset variable leaves previous empty, and the destructor
    // then unsets it again instead of leaving an empty value behind.
    if (const char* old = std::getenv("BURROW_DATA_DIR")) previous = old;
    Set(path);
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early.
  ~DataDirOverride() {
    if (previous) ::setenv("BURROW_DATA_DIR", previous->c_str(), 1);
    else ::unsetenv("BURROW_DATA_DIR");
  }
  void Set(const std::filesystem::path& path) { ::setenv("BURROW_DATA_DIR", path.c_str(), 1); }

 private:
  std::optional<std::string> previous;
};

// Counts log entries, not occurrences: an entry holding the text twice counts once. The count goes
// back to the last ClearMemory().
int CountLogged(const std::string& text) {
  int count = 0;
  for (const auto& entry : engine::Log::Snapshot())
    if (entry.text.find(text) != std::string::npos) ++count;
  return count;
}

// Holds the application whose frames drive the waits, a temporary folder for the events file and
// the record of what was sent. Since the provider outlives the fixture, whatever a test sets on it
// has to be undone in TearDown.
class AnalyticsTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
    engine::Log::ClearMemory();
    // The listener captures this fixture, so TearDown must take it off before the fixture is
    // destroyed. It sees the parameters as typed values, before they become JSON text.
    AnalyticsProvider::Instance().SetSentListener([this](const std::string& name, const std::vector<AnalyticsParameter>& p) {
      sent.emplace_back(name, p);
    });
  }
  void TearDown() override {
    AnalyticsProvider::Instance().SetSentListener(nullptr);
    // The provider is shut down while the application still exists, and the next test finds it
    // uninitialized.
    AnalyticsProvider::Instance().Shutdown();
    app.reset();
  }
  // Initializes with the settings and runs frames until the wait of the start-up (4 s) has ended.
  void Start(bb::AnalyticsSettings settings, std::int32_t waitMilliseconds = 4000) {
    auto& provider = AnalyticsProvider::Instance();
    provider.Configure(std::move(settings));
    provider.Initialize();
    // Reset because a test may call Start several times, and a flag left true would skip the loop.
    waitDone = false;
    engine::Tasks::Run(WaitAndMark(waitMilliseconds, &waitDone));
    // The frames run on a virtual clock, but the provider's check takes real time on its worker;
    // the sleep gives it that time. The cap of 100000 frames, at least 20 s with the sleeps, turns
    // a wait that hangs into a failure.
    for (int i = 0; i < 100000 && !waitDone; ++i) {
      app->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(waitDone);
  }
  bb::AnalyticsSettings FileSettings() {
    bb::AnalyticsSettings settings;
    settings.file = folder.Path() / "events.jsonl";
    // A fixed id makes the written line predictable, so a test can compare its whole text.
    settings.clientId = "install-1";
    return settings;
  }
  std::unique_ptr<engine::Application> app;
  testing_support::TempDir folder;
  std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> sent;
  bool waitDone = false;
};

TEST(AnalyticsNames, SnakeCaseFollowsTheSerializerRule) {
  struct Case {
    const char* name;
    const char* wire;
  };
  // In a run of capitals the last one starts a new word if a small letter follows: "AIProfile"
  // splits before the P, "ABc" before the B, while "ID" stays whole. A digit does not start a
  // word, a leading space adds no underscore, and an existing underscore is not doubled.
  for (const Case& c : {Case{"AppStart", "app_start"}, Case{"trophiesPrematch", "trophies_prematch"},
                        Case{"DeviceId", "device_id"}, Case{"AIProfile", "ai_profile"}, Case{"rank", "rank"},
                        Case{"TutorialComplete", "tutorial_complete"}, Case{"ID", "id"}, Case{"URLValue2", "url_value2"},
                        Case{"already_snake", "already_snake"}, Case{"Two Words", "two_words"},
                        Case{" leadingSpace", "leading_space"}, Case{"with space", "with_space"},
                        Case{"A_B", "a_b"}, Case{"ABc", "a_bc"}, Case{"", ""}}) {
    EXPECT_EQ(Analytics::ToSnakeCase(c.name), c.wire) << c.name;
  }
  EXPECT_EQ(Analytics::FormatEventName(bb::AnalyticsEvents::MatchResult), "match_result");
}

TEST(AnalyticsPayloads, TextFormEqualityAndSerializedOrder) {
  bb::MatchStartPayload start{3, 120, "Rifler:2"};
  EXPECT_EQ(bb::ToString(start), "MatchStartPayload { matchOrdinal = 3, trophiesPrematch = 120, heroAndLevel = Rifler:2 }");
  EXPECT_EQ(bb::ToString(bb::TutorialCompletePayload{}), "TutorialCompletePayload { }");
  // The text form keeps the members' own names and shows an absent value as nothing; the
  // serialized form below uses snake_case names and null.
  EXPECT_EQ(bb::ToString(bb::AppStartPayload{"store", std::nullopt, "d"}),
            "AppStartPayload { InstallSource = store, InstallMode = , DeviceId = d }");
  EXPECT_EQ(start, (bb::MatchStartPayload{3, 120, "Rifler:2"}));
  EXPECT_NE(start, (bb::MatchStartPayload{3, 121, "Rifler:2"}));
  // Compared as text because the order of the members is part of what is tested.
  EXPECT_EQ(Analytics::Serialize(bb::MatchResultPayload{4, 90, "Sniper:1", 2}),
            R"({"match_ordinal":4,"trophies_postmatch":90,"hero_and_level":"Sniper:1","rank":2})");
  EXPECT_EQ(Analytics::Serialize(bb::AppStartPayload{}), R"({"install_source":null,"install_mode":null,"device_id":null})");
  EXPECT_TRUE(Analytics::Validate(bb::AnalyticsEvents::MatchStart, start));
  // The two match payloads both carry an ordinal, trophies and a hero, yet the event accepts just
  // its own payload type.
  EXPECT_FALSE(Analytics::Validate(bb::AnalyticsEvents::MatchStart, bb::MatchResultPayload{}));
  EXPECT_FALSE(Analytics::Validate(bb::ProtoAnalyticsEvents::AppStart, start));
}

TEST(AnalyticsPayloads, CommonParametersRefuseADuplicateName) {
  // Starts with a rank already present: the game's common parameters must not clash with it,
  // whereas a second rank must throw, even though its value differs.
  nlohmann::ordered_json parameters = {{"rank", 1}};
  EXPECT_NO_THROW(Analytics::AddEntries(parameters, Analytics::ProcessPayload(Analytics::GameConfig())));
  EXPECT_THROW(Analytics::AddEntries(parameters, nlohmann::ordered_json{{"rank", 2}}), std::invalid_argument);
}

TEST(AnalyticsPayloads, ParametersTakeTheBackEndsTypes) {
  using nlohmann::ordered_json;
  // Parameters are text, 64-bit integers or doubles. Null therefore becomes an empty string, a
  // boolean the text "True", and an unsigned number a signed one.
  EXPECT_EQ(AnalyticsProvider::CreateParameter("a", ordered_json(nullptr)), (AnalyticsParameter{"a", std::string()}));
  EXPECT_EQ(AnalyticsProvider::CreateParameter("a", ordered_json(-3)), (AnalyticsParameter{"a", std::int64_t{-3}}));
  EXPECT_EQ(AnalyticsProvider::CreateParameter("a", ordered_json(7u)), (AnalyticsParameter{"a", std::int64_t{7}}));
  EXPECT_EQ(AnalyticsProvider::CreateParameter("a", ordered_json(2.5)), (AnalyticsParameter{"a", 2.5}));
  EXPECT_EQ(AnalyticsProvider::CreateParameter("a", ordered_json(true)), (AnalyticsParameter{"a", std::string("True")}));
  EXPECT_EQ(AnalyticsProvider::CreateParameter("a", ordered_json("x")), (AnalyticsParameter{"a", std::string("x")}));
}

TEST_F(AnalyticsTest, EventsBeforeInitializeOrAMismatchedPayloadSendNothing) {
  bool done = false;
  engine::Tasks::Run(WaitAndMark(4000, &done));
  EXPECT_TRUE(done);  // never initialized: the wait ends at once
  Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{1, 2, "ShotGunner:1"});
  // A user id set before Initialize is not remembered for later: userId() stays empty.
  AnalyticsProvider::Instance().SetUserId("user");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(AnalyticsProvider::Instance().userId(), "");

  Start(FileSettings());
  // The log's length is taken after the start-up's own lines, so the comparison shows that a
  // mismatched payload is dropped without a message.
  std::size_t logLines = engine::Log::Snapshot().size();
  Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchResultPayload{1, 2, "ShotGunner:1", 3});
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(engine::Log::Snapshot().size(), logLines);
}

// Frames on a virtual clock take microseconds, so a wait polled by frames would end after however many
// frames the worker's check happened to span, and a seeded run would not repeat itself: the start-up's wait
// ends on the same frame every time.
TEST_F(AnalyticsTest, OnAVirtualClockTheStartUpWaitEndsOnTheSameFrameEveryTime) {
  for (int run = 0; run < 5; ++run) {
    auto& provider = AnalyticsProvider::Instance();
    // Each run needs a fresh start-up; without the shutdown the later runs would meet a provider
    // that is already initialized.
    provider.Shutdown();
    provider.Configure(FileSettings());
    provider.Initialize();
    bool done = false;
    engine::Tasks::Run(WaitAndMark(4000, &done));
    int frames = 0;
    // No sleep here, unlike Start: the frames go by as fast as they can, so a wait that depended
    // on the worker's real speed would need a varying number of them.
    for (; frames < 1000 && !done; ++frames) app->Step();
    EXPECT_TRUE(done);
    // The full 4000 ms would be about 240 frames at 60 a second, so one frame at most means the
    // wait ended with the check and not with its timeout.
    EXPECT_LE(frames, 1) << "run " << run;
  }
}

TEST_F(AnalyticsTest, SendsTypedParametersInMemberOrderToTheFile) {
  Start(FileSettings());
  ASSERT_TRUE(AnalyticsProvider::Instance().available());
  AnalyticsProvider::Instance().SetUserId("user-7");
  Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{3, 120, "Rifler:2"});
  Analytics::Send(bb::AnalyticsEvents::TutorialComplete, bb::TutorialCompletePayload{});
  Analytics::Send(bb::ProtoAnalyticsEvents::AppStart, bb::AppStartPayload{"unknown", std::nullopt, "d"});

  // Checked before Flush: the listener has been called by the time Send returns, whatever the
  // worker has done.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].first, "match_start");
  EXPECT_EQ(sent[0].second, (std::vector<AnalyticsParameter>{{"match_ordinal", std::int64_t{3}},
                                                               {"trophies_prematch", std::int64_t{120}},
                                                               {"hero_and_level", std::string("Rifler:2")}}));
  EXPECT_EQ(sent[1].first, "tutorial_complete");
  EXPECT_TRUE(sent[1].second.empty());
  EXPECT_EQ(sent[2].second[1], (AnalyticsParameter{"install_mode", std::string()}));

  AnalyticsProvider::Instance().Flush();
  auto lines = FileLines(folder.Path() / "events.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // The raw text is compared because nlohmann::json sorts its keys when parsing, which would hide
  // a wrong order.
  EXPECT_EQ(lines[0],
            R"({"client_id":"install-1","user_id":"user-7","events":[{"name":"match_start","params":{"match_ordinal":3,"trophies_prematch":120,"hero_and_level":"Rifler:2"}}]})");
  // An event without members still carries params, as an empty object.
  EXPECT_EQ(nlohmann::json::parse(lines[1])["events"][0]["params"], nlohmann::json::object());
}

// Texts from the platform (a device id) or the store (the user id) that are not UTF-8 go out with U+FFFD in
// place of the bad bytes; neither the frame thread's Send nor the worker's write may throw over them.
TEST_F(AnalyticsTest, TextsThatAreNotUtf8AreSentWithReplacementCharacters) {
  Start(FileSettings());
  ASSERT_TRUE(AnalyticsProvider::Instance().available());
  // C3 opens a two-byte sequence that never continues, so it becomes one U+FFFD.
  AnalyticsProvider::Instance().SetUserId("user\xC3");
  // FF and FE cannot occur in UTF-8 at all; each is replaced on its own, which gives two U+FFFD in
  // a row.
  EXPECT_NO_THROW(Analytics::Send(bb::ProtoAnalyticsEvents::AppStart, bb::AppStartPayload{"unknown", "Store", "dev\xFF\xFEice"}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second[2], (AnalyticsParameter{"device_id", std::string("dev\uFFFD\uFFFDice")}));

  AnalyticsProvider::Instance().Flush();
  auto lines = FileLines(folder.Path() / "events.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  // Parsing is a check in itself, since the parser throws on text that is not valid UTF-8.
  nlohmann::json line = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(line["user_id"], "user\uFFFD");
  EXPECT_EQ(line["events"][0]["params"]["device_id"], "dev\uFFFD\uFFFDice");
}

// A data folder that cannot be had (BURROW_DATA_DIR naming a file) leaves analytics off with a warning: the
// store reports the folder as the run's error. Should the folder go away later, a failed write is logged on
// the worker thread and the game goes on.
TEST_F(AnalyticsTest, WithoutADataFolderAnalyticsStaysOffAndTheWorkerNeverEndsTheProcess) {
  // A plain file where a folder is expected makes the folder impossible to create or use, whatever
  // rights the test runs with.
  std::ofstream(folder.Path() / "not-a-folder") << "x";
  bb::AnalyticsSettings settings;
  settings.clientId = "install-1";  // no file of its own: it goes into the data folder
  {
    DataDirOverride dataDir(folder.Path() / "not-a-folder");
    Start(settings);
    EXPECT_FALSE(AnalyticsProvider::Instance().available());
    EXPECT_EQ(CountLogged("Could not resolve all Firebase dependencies: NoDataFolder"), 1);
    // The reason is logged once, but below the Error level, so analytics adds no error of its own
    // to the run.
    for (const auto& entry : engine::Log::Snapshot()) EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
  }

  AnalyticsProvider::Instance().Shutdown();
  // Clears the first half's messages, so the count below belongs to the failed write alone.
  engine::Log::ClearMemory();
  DataDirOverride dataDir(folder.Path() / "data");
  Start(settings);
  ASSERT_TRUE(AnalyticsProvider::Instance().available());
  // The folder is swapped after a successful start, so the failure happens in the worker's write
  // and not in the start-up check.
  dataDir.Set(folder.Path() / "not-a-folder");
  Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{1, 0, "ShotGunner:1"});
  AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(CountLogged("an event could not be handled and is dropped"), 1);
  app->Step();  // still running
}

TEST_F(AnalyticsTest, StandardNamesAreAddedAndCrowdedEventsAreStillSent) {
  Start(FileSettings());
  Analytics::Send("Purchase", PurchasePayload{4.99, std::nullopt});
  ASSERT_EQ(sent.size(), 1u);
  // price is added straight after currency_amount with the same value, ahead of the members that
  // follow.
  EXPECT_EQ(sent[0].second, (std::vector<AnalyticsParameter>{{"currency_amount", 4.99},
                                                               {"price", 4.99},
                                                               {"currency", std::string()}}));

  Analytics::Send("Crowded", CrowdedPayload{});
  ASSERT_EQ(sent.size(), 2u);
  // Passing the limit of 25 costs one log line; all 30 parameters still go out.
  EXPECT_EQ(sent[1].second.size(), 30u);
  EXPECT_EQ(CountLogged("Send Analytics Firebase. Too many parameters. count = 30, max = 25"), 1);
}

TEST_F(AnalyticsTest, CollectorReceivesMeasurementProtocolJsonAndTheSecretIsNeverLogged) {
  Collector collector;
  bb::AnalyticsSettings settings;
  settings.collectorUrl = collector.Origin();
  settings.measurementId = "G-TEST123";
  settings.apiSecret = "very-secret-value";
  settings.clientId = "install-1";
  Start(settings);
  ASSERT_TRUE(AnalyticsProvider::Instance().available());
  Analytics::Send(bb::AnalyticsEvents::MatchResult, bb::MatchResultPayload{5, 140, "Sniper:3", 1});
  AnalyticsProvider::Instance().Flush();

  auto bodies = collector.Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  // The id and the secret travel in the query of the request, not in its body.
  EXPECT_EQ(collector.queries[0], "G-TEST123|very-secret-value");
  EXPECT_EQ(bodies[0]["client_id"], "install-1");
  EXPECT_EQ(bodies[0]["events"][0]["name"], "match_result");
  EXPECT_EQ(bodies[0]["events"][0]["params"]["rank"], 1);
  EXPECT_EQ(bodies[0]["events"][0]["params"]["hero_and_level"], "Sniper:3");
  EXPECT_EQ(CountLogged("very-secret-value"), 0);
}

TEST_F(AnalyticsTest, UnusableSinksKeepAnalyticsOffWithOneErrorNamingTheStatus) {
  struct Case {
    const char* label;
    std::function<bb::AnalyticsSettings(AnalyticsTest&)> settings;
    const char* status;
  };
  // Takes the address of a collector that has just been destroyed, so nothing listens on that port
  // any more.
  std::string deadOrigin;
  {
    Collector gone;
    deadOrigin = gone.Origin();
  }
  std::vector<Case> cases = {
      {"file in a missing folder below a file",
       [](AnalyticsTest& t) {
         // No folder can be made below a plain file, so the path cannot be opened for writing.
         std::ofstream(t.folder.Path() / "plain-file") << "x";
         auto s = t.FileSettings();
         s.file = t.folder.Path() / "plain-file" / "events.jsonl";
         return s;
       },
       "FileNotWritable"},
      {"collector without secret",
       [](AnalyticsTest&) {
         // Everything but the secret is set, so the status must name the settings rather than the
         // connection.
         bb::AnalyticsSettings s;
         s.collectorUrl = "http://127.0.0.1:9";
         s.measurementId = "G-1";
         return s;
       },
       "MissingSettings"},
      {"collector not listening",
       [deadOrigin](AnalyticsTest&) {
         bb::AnalyticsSettings s;
         s.collectorUrl = deadOrigin;
         s.measurementId = "G-1";
         s.apiSecret = "secret";
         return s;
       },
       "CollectorUnreachable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The provider, the log and the record outlive a case; without these resets a message from one
    // case would be counted in the next.
    AnalyticsProvider::Instance().Shutdown();
    engine::Log::ClearMemory();
    sent.clear();
    Start(c.settings(*this));
    EXPECT_FALSE(AnalyticsProvider::Instance().available());
    // Two events are sent to show that the error is logged once for the start-up and not again for
    // each event.
    Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{1, 0, "ShotGunner:1"});
    Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{2, 0, "ShotGunner:1"});
    AnalyticsProvider::Instance().Flush();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(CountLogged(std::string("Could not resolve all Firebase dependencies: ") + c.status), 1);
    // The shorter text also matches any other status, so a second message with a different reason
    // would fail here.
    EXPECT_EQ(CountLogged("Could not resolve"), 1);
    app->Step();  // the game goes on
  }
}

TEST_F(AnalyticsTest, TheWaitEndsAtItsTimeoutWhenTheCheckIsSlow) {
  httplib::Server slow;
  slow.Post("/debug/mp/collect", [](const httplib::Request&, httplib::Response& res) {
    // This is real time, while the 100 ms wait below is counted in virtual frames that take far
    // less, so the wait runs out long before the answer comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.status = 200;
  });
  int port = slow.bind_to_any_port("127.0.0.1");
  std::thread serving([&slow] { slow.listen_after_bind(); });
  while (!slow.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  bb::AnalyticsSettings settings;
  settings.collectorUrl = "http://127.0.0.1:" + std::to_string(port);
  settings.measurementId = "G-1";
  settings.apiSecret = "secret";
  Start(settings, 100);  // 100 ms of the fast clock: six frames
  EXPECT_FALSE(AnalyticsProvider::Instance().available());
  Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{1, 0, "ShotGunner:1"});
  EXPECT_TRUE(sent.empty());  // lost, as the start-up's app_start would be

  AnalyticsProvider::Instance().Flush();  // the check finishes late; later events are delivered
  EXPECT_TRUE(AnalyticsProvider::Instance().available());
  // This server has no handler for /mp/collect, so the test looks at the listener's record and not
  // at a delivery.
  Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{2, 0, "ShotGunner:1"});
  EXPECT_EQ(sent.size(), 1u);
  // The provider's worker is ended first, while the server can still answer it; the server is then
  // stopped so that the join can return.
  AnalyticsProvider::Instance().Shutdown();
  slow.stop();
  serving.join();
}

TEST_F(AnalyticsTest, AnUnreachableCollectorAfterStartCostsOneWarning) {
  // Held by pointer so that it can be taken away in the middle of the test, after the start-up
  // check has passed.
  auto collector = std::make_unique<Collector>();
  bb::AnalyticsSettings settings;
  settings.collectorUrl = collector->Origin();
  settings.measurementId = "G-1";
  settings.apiSecret = "hush-value-42";
  Start(settings);
  ASSERT_TRUE(AnalyticsProvider::Instance().available());
  collector.reset();
  // Three failed deliveries must give one warning between them, and it must not show the secret
  // that the request carries.
  for (int i = 0; i < 3; ++i) Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{i, 0, "ShotGunner:1"});
  AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(CountLogged("events are not arriving"), 1);
  EXPECT_EQ(CountLogged("hush-value-42"), 0);
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, ShutdownDoesNotWaitOutASlowCollectorForEveryQueuedEvent) {
  Collector collector;
  // Applies to posted events alone, so the start-up check stays quick. Twenty events at 500 ms
  // each would take 10 s one after another.
  collector.delayMilliseconds = 500;
  bb::AnalyticsSettings settings;
  settings.collectorUrl = collector.Origin();
  settings.measurementId = "G-1";
  settings.apiSecret = "secret";
  Start(settings);
  ASSERT_TRUE(AnalyticsProvider::Instance().available());
  for (int i = 0; i < 20; ++i) Analytics::Send(bb::AnalyticsEvents::MatchStart, bb::MatchStartPayload{i, 0, "ShotGunner:1"});
  EXPECT_EQ(sent.size(), 20u);  // Send itself never waited for the collector
  // The 0.2 s allowed here is shorter than a single delayed post, so most of the queue cannot have
  // been delivered when it returns.
  AnalyticsProvider::Instance().Shutdown(0.2);
  EXPECT_LE(collector.Bodies().size(), 2u);  // the rest were dropped instead of holding up the exit
}

}  // namespace
