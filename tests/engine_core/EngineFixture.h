#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/FastAppTest.h"

class EngineTest : public FastAppTest {
 protected:
  // Outlives the application (a member of the fixture), whose teardown still runs OnDisable and OnDestroy
  // of probes.
  std::vector<std::string> journal;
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
