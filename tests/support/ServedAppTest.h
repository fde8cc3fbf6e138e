#pragma once
// A fast, windowless frame loop (game time on a virtual clock) whose room client talks to a real room
// server on a thread of the test process over ENet; other players are plain room clients that the step
// helpers service alongside the loop.
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"

class ServedAppTest : public ::testing::Test {
 protected:
  // connectTimeoutSeconds: how long the loop's client waits for the server; waitSeconds: how long
  // StepUntil gives a condition in real time unless told otherwise.
  ServedAppTest(double connectTimeoutSeconds, double waitSeconds)
      : connectTimeoutSeconds_(connectTimeoutSeconds), waitSeconds_(waitSeconds) {}

  // Points the client at the server and starts the loop with the client's network system in it.
  void SetUp() override {
    ASSERT_TRUE(server_.Started());
    net::ConnectSettings settings;
    settings.port = server_.Port();
    settings.peerTimeoutSeconds = 2.0;
    settings.connectTimeoutSeconds = connectTimeoutSeconds_;
    client_.SetAppSettings(settings);
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app_ = std::make_unique<engine::Application>(config);
    app_->AddSystem(&network_);
  }
  void TearDown() override { app_.reset(); }

  // Steps frames (servicing the other clients) until `done` holds; gives up after some seconds of real time.
  template <typename Done>
  bool StepUntil(Done done, std::initializer_list<nettest::TestClient*> others = {},
                 std::optional<double> seconds = std::nullopt) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds.value_or(waitSeconds_));
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto* other : others) other->client.Service();
      app_->Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  void StepFor(int frames, std::initializer_list<nettest::TestClient*> others = {}) {
    for (int i = 0; i < frames; ++i) {
      for (auto* other : others) other->client.Service();
      app_->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  nettest::ServerThread server_;
  net::RoomClient client_{engine::SystemClock::Shared()};
  net::NetworkSystem network_{client_};
  std::unique_ptr<engine::Application> app_;  // reset first: a connector leaves the client before it goes

 private:
  double connectTimeoutSeconds_;
  double waitSeconds_;
};
