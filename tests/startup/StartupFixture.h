#pragma once
// A fast, windowless application with the start-up's scenes, an environment chosen by the test, and a
// scene "First" that notes when it is built.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "support/FastAppTest.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "startup/ProtoDataStartupLoader.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "startup/StartupSettings.h"
#include "telemetry/AnalyticsProvider.h"

class StartupTest : public FastAppTest {
 protected:
  void SetUp() override {
    FastAppTest::SetUp();
    bb::RegisterStartupScenes();
    engine::SceneManager::Register("First", [this] { ++firstSceneBuilds; });
    engine::Log::ClearMemory();
    // Each test starts as a fresh installation, also when the whole program runs in one process.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    std::filesystem::remove(engine::DataFolder() / "analytics.jsonl");
    bb::ProtoDataStartupLoader::ResetInstance();
  }
  void TearDown() override {
    bb::AnalyticsProvider::Instance().Shutdown();
    FastAppTest::TearDown();
    bb::EnvironmentConfigurationManager::Instance().Reset();
  }

  static bb::EnvironmentConfiguration Environment(std::string name, std::string bundle) {
    bb::EnvironmentConfiguration c;
    c.Name = std::move(name);
    c.BundleIdentifier = std::move(bundle);
    c.FirstScene = "First";
    c.DisplayName = "Burrow Brawl Test";
    c.SheetConnectTimeoutSeconds = 2;
    c.SheetTotalTimeoutSeconds = 5;
    return c;
  }
  static void Use(std::vector<bb::EnvironmentConfiguration> list, std::string active, int buildCode = 42) {
    bb::EnvironmentConfigurations set;
    set.Configurations = std::move(list);
    set.ActiveConfigurationName = std::move(active);
    set.BuildCode = buildCode;
    bb::EnvironmentConfigurationManager::Instance().SetConfigurations(std::move(set));
  }

  // Steps frames until the condition holds; web answers arrive in real time, so this also waits a little
  // between frames. False when it never held.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      app->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  static bool Logged(const std::string& text) {
    for (const auto& entry : engine::Log::Snapshot())
      if (entry.text.find(text) != std::string::npos) return true;
    return false;
  }

  int firstSceneBuilds = 0;
};
