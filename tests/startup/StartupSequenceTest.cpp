/*
 * Runs the whole start-up from the ProtoLoader scene and judges it by the scene reached, the game
 * data, the log and the analytics file. A test puts an environment in place first, then loads
 * ProtoLoader and steps frames until the expected scene or message appears. The bundle identifier
 * and the sheet settings decide whether data comes from a local spreadsheet service or from the
 * shipped document. Configuration, log, environment variables and resource root are shared by the
 * process, so they are set before the scene is loaded and, where a test repeats the start, renewed
 * for each pass.
 */
#include <fstream>
#include <sstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "StartupFixture.h"
#include "data/ProtoDataLoader.h"
#include "debug/DebugMenu.h"
#include "engine/core/GameObject.h"
#include "engine/platform_info/Guid.h"
#include "engine/platform_info/PlatformInfo.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Text.h"
#include "fakes/FakeSheetsService.h"
#include "startup/ProtoDataStartupLoader.h"
#include "startup/Reloader.h"
#include "startup/UserId.h"
#include "support/TempDir.h"

namespace {

// The fake service and the environments are given the same id and key.
constexpr const char* SheetId = "1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdEF";
constexpr const char* SheetKey = "test-key-123";

// A title row, a header row and one entry. The milestone 777 marks live data: the first shipped
// entry has another value.
bb::SheetGrid LiveTrophyRoad() {
  return {{"Trophy road, authored live"}, {"", "Milestone", "Reward", "Amount"}, {"x", "777", "Coin", "5"}};
}

// Each line is a JSON document of its own. A missing file gives an empty list, while a damaged
// line throws and fails the test.
std::vector<nlohmann::json> AnalyticsLines() {
  std::vector<nlohmann::json> lines;
  std::ifstream file(engine::DataFolder() / "analytics.jsonl");
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class StartupSequenceTest : public StartupTest {
 protected:
  // Waits for the first scene for up to 3000 frames with 2 ms between them, so for at least six
  // seconds. A failed assertion here ends only this helper, not the calling test. Once a first
  // scene has been built the condition is already true, so a test that starts again has to wait in
  // its own way.
  void Start() {
    engine::SceneManager::LoadScene("ProtoLoader");
    ASSERT_TRUE(StepUntil([this] { return firstSceneBuilds > 0; }));
  }
};

TEST_F(StartupSequenceTest, ReleaseBuildPlaysWithShippedDataAndNeverAsksTheService) {
  // The service is running and holds a usable sheet, so only the release bundle explains why
  // nothing is asked of it.
  fakes::FakeSheetsService sheets(SheetId, SheetKey);
  sheets.AddSheet("TrophyRoad", LiveTrophyRoad());
  auto release = Environment("release", "com.burrowbrawl.game");
  release.SheetUrl = std::string("https://docs.google.com/spreadsheets/d/") + SheetId + "/edit";
  release.SheetApiKey = SheetKey;
  release.SheetServiceOrigin = sheets.Origin();
  Use({Environment("develop", "com.burrowbrawl.game.dev"), release}, "release");

  Start();

  EXPECT_EQ(firstSceneBuilds, 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "First");
  EXPECT_TRUE(sheets.Requests().empty());
  auto data = bb::ProtoDataLoader::Instance().Data();
  ASSERT_TRUE(data && data->TrophyRoadDatas);
  EXPECT_NE(data->TrophyRoadDatas->front().Milestone, 777);
}

TEST_F(StartupSequenceTest, DevelopmentBuildLoadsTheSpreadsheetLive) {
  fakes::FakeSheetsService sheets(SheetId, SheetKey);
  sheets.AddSheet("TrophyRoad", LiveTrophyRoad());
  auto develop = Environment("develop", "com.burrowbrawl.game.dev");
  // The bare id will do in place of a full link.
  develop.SheetUrl = SheetId;
  develop.SheetApiKey = SheetKey;
  develop.SheetServiceOrigin = sheets.Origin();
  Use({develop}, "develop");

  Start();

  EXPECT_EQ(firstSceneBuilds, 1);
  EXPECT_FALSE(sheets.Requests().empty());
  auto data = bb::ProtoDataLoader::Instance().Data();
  ASSERT_TRUE(data && data->TrophyRoadDatas);
  // One entry means the live sheet replaced the shipped list and was not merged into it.
  ASSERT_EQ(data->TrophyRoadDatas->size(), 1u);
  EXPECT_EQ(data->TrophyRoadDatas->front().Milestone, 777);
  EXPECT_FALSE(Logged("Loading proto data from resources"));
}

TEST_F(StartupSequenceTest, DevelopmentBuildWithTheServiceDownFallsBackToShippedData) {
  std::string deadOrigin;
  {
    fakes::FakeSheetsService gone(SheetId, SheetKey);
    deadOrigin = gone.Origin();  // nothing listens there once it is gone
  }
  auto develop = Environment("develop", "com.burrowbrawl.game.dev");
  develop.SheetUrl = SheetId;
  develop.SheetApiKey = SheetKey;
  develop.SheetServiceOrigin = deadOrigin;
  Use({develop}, "develop");

  Start();

  EXPECT_EQ(firstSceneBuilds, 1);
  bool errorBeforeFallback = false;
  bool sawError = false;
  // Entries are read in the order they were logged. The flag takes over sawError at the moment the
  // fallback message comes by, so an error logged only after the fallback does not count.
  for (const auto& entry : engine::Log::Snapshot()) {
    if (entry.module == "Startup" && entry.level == engine::LogLevel::Error) sawError = true;
    if (entry.text == "Loading proto data from resources") errorBeforeFallback = sawError;
  }
  EXPECT_TRUE(errorBeforeFallback);
  auto data = bb::ProtoDataLoader::Instance().Data();
  ASSERT_TRUE(data && data->TrophyRoadDatas);
  // The shipped list is longer than the single row of the live sheet.
  EXPECT_GT(data->TrophyRoadDatas->size(), 1u);
  // The key must stay out of the log, also when the failed request is reported.
  EXPECT_FALSE(Logged(SheetKey));
}

TEST_F(StartupSequenceTest, ShowsNameAndBuildNumberUnlessHiddenAndRunsTheRestEitherWay) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "title hidden" : "title shown");
    bb::EnvironmentConfigurationManager::Instance().Reset();
    auto release = Environment("release", "com.burrowbrawl.game");
    release.HideStartupTitle = hidden;
    release.FirstScene = "Nowhere";  // keeps the start-up screen up once the sequence is done
    Use({release}, "release", 1234);
    engine::SceneManager::LoadScene("ProtoLoader");
    // No scene "Nowhere" is registered, so its name in the log shows that the sequence has reached
    // its last step. Start would not do here, because "First" is never built.
    ASSERT_TRUE(StepUntil([] { return Logged("Nowhere"); }));
    engine::GameObject* title = engine::GameObject::Find("Title");
    engine::GameObject* version = engine::GameObject::Find("Version");
    if (hidden) {
      EXPECT_EQ(title, nullptr);
      EXPECT_EQ(version, nullptr);
    } else {
      ASSERT_TRUE(title && version);
      EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Burrow Brawl Test");
      EXPECT_EQ(version->GetComponent<engine::Text>()->text, "1234");
    }
    EXPECT_NE(bb::UserId::Get(), engine::EmptyGuidText);
    EXPECT_NE(bb::DebugMenu::Instance(), nullptr);
    EXPECT_NE(bb::ProtoDataLoader::Instance().Data(), nullptr);
    // The first pass has logged "Nowhere" too; if that stayed, the wait in the second pass would
    // end at once.
    engine::Log::ClearMemory();
  }
}

TEST_F(StartupSequenceTest, ReportsAppStartToTheAnalyticsFile) {
  Use({Environment("release", "com.burrowbrawl.game")}, "release");
  Start();
  // Events still waiting have to be written before the file is read.
  bb::AnalyticsProvider::Instance().Flush();

  auto lines = AnalyticsLines();
  // SetUp removed the old file, so the one line comes from this start.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["user_id"], bb::UserId::Get());
  const auto& event = lines[0]["events"][0];
  EXPECT_EQ(event["name"], "app_start");
  EXPECT_EQ(event["params"]["install_source"], "unknown");
  EXPECT_EQ(event["params"]["device_id"], engine::PlatformInfo::DeviceUniqueIdentifier());
  EXPECT_TRUE(event["params"]["install_mode"].is_string());
}

// BURROW_DATA_DIR naming a file: the store keeps its values in memory and analytics stays off; the start-up
// runs to the first scene with one error in the log.
TEST_F(StartupSequenceTest, AnUnusableDataFolderKeepsSettingsInMemoryAndTheStartUpGoesOn) {
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "a-file") << "x";
  // Copied into a string, because the pointer from getenv may not survive the setenv below. Empty
  // also stands for "was not set", and the variable is then removed at the end.
  std::string previous = std::getenv("BURROW_DATA_DIR") ? std::getenv("BURROW_DATA_DIR") : "";
  ::setenv("BURROW_DATA_DIR", (dir.Path() / "a-file").c_str(), 1);
  // SetUp has already used the store, so it is closed; the next access opens it again, now with
  // the unusable folder. The log is emptied as well, because the errors are counted below.
  engine::PlayerPrefs::Close();
  engine::Log::ClearMemory();
  Use({Environment("release", "com.burrowbrawl.game")}, "release");

  Start();
  bb::AnalyticsProvider::Instance().Flush();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "First");
  EXPECT_NE(bb::UserId::Get(), "00000000-0000-0000-0000-000000000000");  // made, and kept in memory
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("userId"));
  EXPECT_FALSE(bb::AnalyticsProvider::Instance().available());
  std::vector<engine::LogEntry> errors;
  for (const auto& entry : engine::Log::Snapshot())
    if (entry.level == engine::LogLevel::Error) errors.push_back(entry);
  // The missing analytics must not log an error of its own, so the store's is the only one.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].module, "Store");

  // Closed before the variable is restored, so the next test opens its store in the usual folder
  // and does not go on with the values in memory.
  engine::PlayerPrefs::Close();
  if (previous.empty()) ::unsetenv("BURROW_DATA_DIR");
  else ::setenv("BURROW_DATA_DIR", previous.c_str(), 1);
}

// With no game data at all (the shipped document missing or damaged, and no live data) the start-up stops on
// its own scene and says why, in the log and on the loading screen.
TEST_F(StartupSequenceTest, UnreadableShippedDataStopsTheStartUpWithTheErrorOnScreen) {
  struct Case {
    const char* label;
    const char* environment;
    const char* bundle;
    const char* document;  // nullptr: no document at all
    const char* reason;
  };
  // The second document is well-formed JSON, but 1e999 is beyond the range of a double, so the
  // parser refuses it. That environment has no spreadsheet link, so live data cannot step in.
  for (const Case& c : {Case{"release, document missing", "release", "com.burrowbrawl.game", nullptr,
                             "The packaged resource ProtoData is missing"},
                        Case{"development, no live data, document damaged", "develop", "com.burrowbrawl.game.dev",
                             R"({"TrophyRoadDatas": [{"L": 1e999}]})", "cannot be read"}}) {
    SCOPED_TRACE(c.label);
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "data");
    if (c.document) std::ofstream(assets.Path() / "data" / "ProtoData.json") << c.document;
    engine::Resources::SetRoot(assets.Path());
    engine::Log::ClearMemory();
    firstSceneBuilds = 0;
    Use({Environment(c.environment, c.bundle)}, c.environment);
    // SetUp does this only once per test; the second case needs a loader without the state of the
    // first.
    bb::ProtoDataStartupLoader::ResetInstance();
    engine::SceneManager::LoadScene("Empty");  // off the previous case's screen
    app->Step();

    engine::SceneManager::LoadScene("ProtoLoader");
    auto errorText = [] {
      engine::GameObject* shown = engine::GameObject::Find("Error");
      return shown ? shown->GetComponent<engine::Text>()->text : std::string();
    };
    EXPECT_TRUE(StepUntil([&] { return !errorText().empty(); }));
    // Ten more frames give a start-up that wrongly goes on after the error time to reach the first
    // scene.
    for (int i = 0; i < 10; ++i) app->Step();
    // The temporary folder is deleted at the end of this pass, so the root must leave it first.
    // The error text is already on screen.
    engine::Resources::SetRoot({});

    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ProtoLoader");
    EXPECT_EQ(firstSceneBuilds, 0);
    EXPECT_NE(errorText().find(c.reason), std::string::npos) << errorText();
    EXPECT_TRUE(Logged(std::string("The start-up stopped: ")));
    EXPECT_TRUE(Logged(c.reason));
    // TearDown runs once for both cases, so analytics is shut down here after each.
    bb::AnalyticsProvider::Instance().Shutdown();
  }
}

TEST_F(StartupSequenceTest, AStartWithoutAnyMatchingEnvironmentStopsOnTheFirstScene) {
  // Neither "nightly" nor the fallback "develop" exists, so there is no active configuration.
  Use({Environment("staging", "com.burrowbrawl.game")}, "nightly");
  engine::SceneManager::LoadScene("ProtoLoader");
  // A fixed number of frames, because the expected outcome is that nothing more happens and there
  // is no event to wait for.
  for (int i = 0; i < 30; ++i) app->Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ProtoLoader");
  EXPECT_EQ(firstSceneBuilds, 0);
  EXPECT_TRUE(Logged("none named 'develop'"));
}

TEST_F(StartupSequenceTest, ReloadPassesThroughEmptyDestroysTheDebugMenuAndLoadsNewData) {
  Use({Environment("release", "com.burrowbrawl.game")}, "release");
  Start();
  ASSERT_NE(bb::DebugMenu::Instance(), nullptr);
  // The reference does not keep the menu alive: it turns false once the object is destroyed, which
  // is checked below.
  engine::Ref<bb::DebugMenu> firstMenu = bb::DebugMenu::Instance();
  auto firstData = bb::ProtoDataLoader::Instance().Data();

  std::vector<std::string> scenes;
  // Added after the first start, so it records only the scenes of the reload. It writes to a local
  // vector and is therefore removed again further down.
  int listener = engine::SceneManager::AddSceneLoadedListener([&scenes](const std::string& name) { scenes.push_back(name); });
  bb::DebugMenuItems::Reload();
  // The first start has already counted 1, so the reload is done at 2.
  ASSERT_TRUE(StepUntil([this] { return firstSceneBuilds == 2; }));
  engine::SceneManager::RemoveSceneLoadedListener(listener);

  EXPECT_EQ(scenes, (std::vector<std::string>{"Empty", "ProtoLoader", "First"}));
  EXPECT_EQ(engine::GameObject::Find("Reloader"), nullptr);
  ASSERT_NE(bb::DebugMenu::Instance(), nullptr);
  EXPECT_FALSE(firstMenu);
  // Exactly one menu: the old one was destroyed and not joined by the new one.
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<bb::DebugMenu>().size(), 1u);
  // Both starts read the same shipped document, so the difference lies in the data object, which
  // was loaded anew.
  EXPECT_NE(bb::ProtoDataLoader::Instance().Data(), firstData);
}

TEST_F(StartupSequenceTest, HiddenDebugMenuIsNotCreated) {
  auto release = Environment("release", "com.burrowbrawl.game");
  release.HideDebugMenu = true;
  Use({release}, "release");
  Start();
  EXPECT_EQ(bb::DebugMenu::Instance(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Debug Menu"), nullptr);
}

}  // namespace

namespace {

TEST_F(StartupSequenceTest, PackagedDevelopmentEnvironmentStartsOnShippedDataWithoutASpreadsheetLink) {
  // Either variable could supply live data and hide the case tested here.
  unsetenv("BURROW_SHEET_URL");
  unsetenv("BURROW_SHEET_API_KEY");
  int menuBuilds = 0;
  // The packaged environment names its own first scene, not "First", so this test counts builds of
  // the menu and does without Start.
  engine::SceneManager::Register("MainMenu", [&menuBuilds] { ++menuBuilds; });
  // Drops any set a test has put in, so the packaged configurations are loaded.
  bb::EnvironmentConfigurationManager::Instance().Reset();
  bb::EnvironmentConfigurationManager::Instance().SetActiveNameOverride("develop");
  engine::SceneManager::LoadScene("ProtoLoader");
  ASSERT_TRUE(StepUntil([&menuBuilds] { return menuBuilds > 0; })) << "the packaged first scene is the menu";
  EXPECT_TRUE(Logged("No spreadsheet link is configured"));
  EXPECT_TRUE(Logged("Loading proto data from resources"));
  EXPECT_NE(bb::ProtoDataLoader::Instance().Data(), nullptr);
  EXPECT_NE(bb::DebugMenu::Instance(), nullptr);
  // The registered builder refers to the local counter and would outlive it, so an empty one takes
  // its place.
  engine::SceneManager::Register("MainMenu", [] {});
}

}  // namespace

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A service that takes the connection and never answers: only the total timeout ends the wait.
TEST_F(StartupSequenceTest, ASilentSpreadsheetServiceTimesOutAndTheShippedDataIsUsed) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The port stays zero, which lets the system pick a free one; getsockname below reads which it
  // was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nothing ever calls accept. The system still completes the connection from the waiting queue,
  // so the client connects and then waits for an answer.
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  auto develop = Environment("develop", "com.burrowbrawl.game.dev");
  develop.SheetUrl = SheetId;
  develop.SheetApiKey = SheetKey;
  develop.SheetServiceOrigin = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  // Shorter than the 5 seconds of Environment, so the fallback comes well within the time Start
  // waits.
  develop.SheetTotalTimeoutSeconds = 1;
  Use({develop}, "develop");

  Start();
  // Closed only after the start-up is through. Closed earlier, the connection would fail at once
  // and the timeout would not be reached.
  close(listener);

  EXPECT_EQ(firstSceneBuilds, 1);
  EXPECT_TRUE(Logged("Loading proto data from resources"));
  EXPECT_TRUE(Logged("timed out"));
  auto data = bb::ProtoDataLoader::Instance().Data();
  ASSERT_TRUE(data && data->TrophyRoadDatas);
}

}  // namespace
