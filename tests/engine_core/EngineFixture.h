#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A fast, windowless Application per test: frames run on a virtual clock at 60 per second.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
  }
  void TearDown() override { app.reset(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step();
  }
  // Outlives the application, whose teardown still runs OnDisable and OnDestroy of probes.
  std::vector<std::string> journal;
  std::unique_ptr<engine::Application> app;
};

// Records every hook it gets, as "name:Hook", into a shared journal.
class Probe : public engine::Cloneable<Probe> {
 public:
  Probe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};
