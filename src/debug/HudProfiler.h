#pragma once
// The frame-time overlay behind "Game/Profiler HUD": the frame time in milliseconds, a stacked bar of where
// it went (physics, script updates, late updates, drawing, the rest), a legend and a green bar for the
// present. Its timing sources are the engine's own per-phase timers (Application::lastFrameTimings).
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace bb {

// One timing source: its last 10 samples (nanoseconds), and a rolling window of the last 30 averages.
class FrameTimeRecorder {
 public:
  static constexpr std::size_t SampleCount = 10;
  static constexpr std::size_t WindowSize = 30;

  void AddSample(double nanoseconds);
  // Once a frame: with at least 2 samples, adds their sum over the number of non-zero samples (when there
  // is one) to the window.
  void Tick();
  // The mean of the window, in nanoseconds; 0 while it is empty.
  double Value() const;
  bool running = false;

 private:
  std::deque<double> samples_;
  std::deque<double> window_;
};

enum class ProfilerKind { Frame, Physics, Updates, LateUpdates, Render, Present, Waiting, Count };

struct ProfilerSection {
  std::string name;
  engine::Color color;
  float x = 0;
  float width = 0;
};

// What the overlay draws for a set of recorder values, on a screen that wide.
struct ProfilerLayout {
  std::string label;  // "16.7 ms"
  std::vector<ProfilerSection> sections;  // the stacked bar, left to right; also the legend's entries
  float greenWidth = 0;
  static ProfilerLayout Compute(const std::array<double, static_cast<std::size_t>(ProfilerKind::Count)>& nanoseconds,
                                float screenWidth);
};

class HudProfiler : public engine::Component {
 public:
  static constexpr const char* WindowName = "Profiler HUD";

  // Shows the overlay (an object "Profiler" kept across scene loads) or, when one exists, removes it.
  static void ToggleProfilerHud();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Feeds every recorder one frame's timings and ticks them.
  void Record(const engine::FrameTimings& timings);
  std::array<double, static_cast<std::size_t>(ProfilerKind::Count)> Values() const;

 private:
  void Draw();
  std::array<FrameTimeRecorder, static_cast<std::size_t>(ProfilerKind::Count)> recorders_;
  int windowId_ = 0;
};

}  // namespace bb
