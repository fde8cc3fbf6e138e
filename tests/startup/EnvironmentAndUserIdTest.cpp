/*
 * Checks what the start-up relies on before any scene matters: the kind of build, the active
 * environment and its secrets, the user and device ids, stored booleans and the first values of
 * DataCarrier. Tests either hand the manager a set through Use or call Reset so that it loads the
 * packaged one. Closing PlayerPrefs plays the part of quitting the app, since the next read must
 * come from disk. The resource root and the editor flag belong to the whole process, so the tests
 * that change them put them back.
 */
#include <cstdlib>
#include <regex>

#include "StartupFixture.h"
#include "support/TempDir.h"
#include "engine/platform_info/Guid.h"
#include "engine/platform_info/PlatformInfo.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsBool.h"
#include "startup/DataCarrier.h"
#include "startup/UserId.h"

namespace {

using bb::EnvironmentConfigurationManager;

TEST_F(StartupTest, BundleIdentifierDecidesTheBuildKind) {
  struct Case {
    const char* bundle;
    bool development;
  };
  // "dev" has to be the last part of the dotted name, in lower case; standing alone it counts too.
  // In the middle, as in "com.dev.game", it does not, and an empty identifier makes a release
  // build.
  for (const Case& c : {Case{"com.burrowbrawl.game.dev", true}, Case{"dev", true}, Case{"com.burrowbrawl.game", false},
                        Case{"com.dev.game", false}, Case{"com.burrowbrawl.game.Dev", false}, Case{"", false}}) {
    SCOPED_TRACE(c.bundle);
    bb::EnvironmentConfiguration environment;
    environment.BundleIdentifier = c.bundle;
    EXPECT_EQ(environment.IsDevelopmentBuild(), c.development);
    EXPECT_EQ(environment.IsReleaseBuild(), !c.development);
  }
}

TEST_F(StartupTest, ActiveConfigurationIsChosenByNameWithDevelopAsFallback) {
  auto& manager = EnvironmentConfigurationManager::Instance();
  // Two entries share the name, with bundles "a" and "c"; the search stops at the first. Each Use
  // replaces the whole set.
  Use({Environment("release", "a"), Environment("develop", "b.dev"), Environment("release", "c")}, "release");
  EXPECT_EQ(manager.ActiveConfiguration().BundleIdentifier, "a");  // the first of that name
  EXPECT_TRUE(Logged("Active configuration name release"));

  Use({Environment("release", "a"), Environment("develop", "b.dev")}, "no-such-environment");
  EXPECT_EQ(manager.ActiveConfiguration().Name, "develop");

  // Neither the wanted name nor the fallback is in this set, so the manager throws instead of
  // taking whatever entry there is.
  Use({Environment("release", "a")}, "no-such-environment");
  EXPECT_THROW(manager.ActiveConfiguration(), std::runtime_error);
  // Nothing was cached: a set that gains "develop" is searched again.
  Use({Environment("release", "a"), Environment("develop", "b.dev")}, "no-such-environment");
  EXPECT_EQ(manager.ActiveConfiguration().Name, "develop");

  EXPECT_EQ(manager.ResolveConfigurationForBranch("release")->BundleIdentifier, "a");
  // An unknown branch gets the same fallback as an unknown active name.
  EXPECT_EQ(manager.ResolveConfigurationForBranch("feature-x")->Name, "develop");
}

TEST_F(StartupTest, PackagedConfigurationsHoldDevelopAndReleaseWithoutSecrets) {
  // These variables take precedence over the document, so they are removed before Reset. Otherwise
  // a developer's own values would show up in the check for empty secrets below.
  unsetenv("BURROW_SHEET_API_KEY");
  unsetenv("BURROW_ANALYTICS_API_SECRET");
  auto& manager = EnvironmentConfigurationManager::Instance();
  manager.Reset();
  const bb::EnvironmentConfigurations* set = manager.Configurations();
  ASSERT_NE(set, nullptr);
  EXPECT_GT(set->BuildCode, 0);
  EXPECT_EQ(manager.ResolveConfigurationForBranch("develop")->IsDevelopmentBuild(), true);
  const auto* release = manager.ResolveConfigurationForBranch("release");
  // The name is checked because a package without "release" would not give null here but fall back
  // to "develop".
  ASSERT_EQ(release->Name, "release");
  EXPECT_TRUE(release->IsReleaseBuild());
  EXPECT_TRUE(release->HideDebugMenu);
  for (const auto& c : set->Configurations) {
    EXPECT_EQ(c.SheetApiKey, "") << c.Name;
    EXPECT_EQ(c.AnalyticsApiSecret, "") << c.Name;
    EXPECT_FALSE(c.FirstScene.empty()) << c.Name;
  }
  // The build's choice, then the command line's.
  EXPECT_EQ(manager.ActiveConfiguration().Name, EnvironmentConfigurationManager::BuildEnvironmentName());
  // The override wins over the name the build was made with.
  manager.SetActiveNameOverride("release");
  EXPECT_EQ(manager.ActiveConfiguration().Name, "release");
}

TEST_F(StartupTest, SecretsComeFromTheEnvironmentWhenItSetsThem) {
  const char* text = R"({"Configurations":[{"Name":"develop","SheetApiKey":"from-file","Unknown":1}],"BuildCode":7})";
  setenv("BURROW_SHEET_API_KEY", "from-environment", 1);
  // Set but empty, and the document has no such member either, so the secret stays empty.
  setenv("BURROW_ANALYTICS_API_SECRET", "", 1);
  // The member "Unknown" does not disturb the reading.
  auto set = bb::EnvironmentConfigurations::FromJson(text);
  // Removed before the first assertion, so a failure below cannot leave it set for later tests.
  unsetenv("BURROW_SHEET_API_KEY");
  ASSERT_EQ(set.Configurations.size(), 1u);
  EXPECT_EQ(set.Configurations[0].SheetApiKey, "from-environment");
  EXPECT_EQ(set.Configurations[0].AnalyticsApiSecret, "");
  EXPECT_EQ(set.Configurations[0].SheetTotalTimeoutSeconds, 20);  // missing members keep their defaults
  EXPECT_EQ(set.BuildCode, 7);
  // A document without the list is an empty set and not an error.
  EXPECT_EQ(bb::EnvironmentConfigurations::FromJson("{}").Configurations.size(), 0u);
  // A member of the wrong type fails with the same exception type as text that is no JSON at all.
  EXPECT_THROW(bb::EnvironmentConfigurations::FromJson(R"({"BuildCode":"seven"})"), std::runtime_error);
  EXPECT_THROW(bb::EnvironmentConfigurations::FromJson("not json"), std::runtime_error);
}

TEST_F(StartupTest, MissingResourceLogsNoEnvironmentConfigurations) {
  auto& manager = EnvironmentConfigurationManager::Instance();
  manager.Reset();
  // An empty folder as the resource root makes the packaged document missing.
  testing_support::TempDir empty;
  engine::Resources::SetRoot(empty.Path());
  EXPECT_EQ(manager.Configurations(), nullptr);
  EXPECT_TRUE(Logged("No environment configurations"));
  EXPECT_THROW(manager.ActiveConfiguration(), std::runtime_error);
  // The root outlives this test while the folder does not, so it must not go on pointing there.
  engine::Resources::SetRoot({});
}

TEST_F(StartupTest, UserIdIsMadeOnceAndSurvivesARestart) {
  // Get does not make an id by itself; that is left to Initialize.
  EXPECT_EQ(bb::UserId::Get(), "00000000-0000-0000-0000-000000000000");
  bb::UserId::Initialize();
  std::string id = bb::UserId::Get();
  // The form of a random (version 4) GUID: the third group begins with 4 and the fourth with 8, 9,
  // a or b.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
  engine::PlayerPrefs::Close();  // as if the app had quit; the next read opens the file again
  // A second Initialize must find the stored id and keep it, not make a new one.
  bb::UserId::Initialize();
  EXPECT_EQ(bb::UserId::Get(), id);
  EXPECT_NE(engine::NewGuidText(), engine::NewGuidText());
}

TEST_F(StartupTest, DeviceIdentifierIsARandomInstallIdKeptInTheStore) {
  std::string id = engine::PlatformInfo::DeviceUniqueIdentifier();
  // 32 hex digits without hyphens, unlike the user id.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  engine::PlayerPrefs::Close();
  EXPECT_EQ(engine::PlatformInfo::DeviceUniqueIdentifier(), id);
  EXPECT_EQ(engine::PlatformInfo::InstallerName(), "");
  engine::PlatformInfo::SetRunningInEditor(true);
  EXPECT_EQ(engine::ToString(engine::PlatformInfo::GetInstallMode()), "Editor");
  // The flag is process-wide, so it goes back to false, which also lets the mode of an ordinary
  // run be checked.
  engine::PlatformInfo::SetRunningInEditor(false);
  EXPECT_EQ(engine::ToString(engine::PlatformInfo::GetInstallMode()), "DeveloperBuild");  // a build-tree run
}

TEST_F(StartupTest, PlayerPrefsBoolReadsIntsAboveZeroAsTrue) {
  engine::PlayerPrefs::SetInt("zero", 0);
  engine::PlayerPrefs::SetInt("five", 5);
  engine::PlayerPrefs::SetInt("negative", -1);
  // Each default is the opposite of the expected answer, so the result can only come from the
  // stored value.
  EXPECT_FALSE(engine::PlayerPrefsBool::Get("zero", true));
  EXPECT_TRUE(engine::PlayerPrefsBool::Get("five", false));
  // The test is "above zero" and not "other than zero", so -1 reads as false.
  EXPECT_FALSE(engine::PlayerPrefsBool::Get("negative", true));
  EXPECT_TRUE(engine::PlayerPrefsBool::Get("missing", true));
  EXPECT_FALSE(engine::PlayerPrefsBool::Get("missing", false));
}

TEST_F(StartupTest, DataCarrierStartsUndecidedAndLoadsScenesByName) {
  // These are static members shared by the whole process; -1 stands for not decided yet.
  EXPECT_EQ(bb::DataCarrier::matchPosition, -1);
  EXPECT_EQ(bb::DataCarrier::chosenHat, -1);
  EXPECT_FALSE(bb::DataCarrier::comingFromMatch);
  EXPECT_FALSE(bb::DataCarrier::disconnected);
  EXPECT_EQ(bb::DataCarrier::chosenCharacter, bb::HeroType::ShotGunner);
  bb::DataCarrier::LoadScene("First");
  // The new scene is looked at only after a frame has run.
  app->Step();
  EXPECT_EQ(bb::DataCarrier::sceneToLoad, "First");
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "First");
}

}  // namespace
