/*
 * Smooths the engine's per-phase frame timings and paints them as an ImGui overlay. Each Update
 * passes the last frame's timings to Record, which feeds one recorder per ProfilerKind and then
 * ticks them. The window callback registered in Start runs Draw, which reads the averages through
 * Values, has ProfilerLayout::Compute turn them into pixel positions and draws those. Compute
 * depends only on its arguments, so the geometry can be worked out without a window or a running
 * engine.
 */
#include "debug/HudProfiler.h"

#include <imgui.h>

#include <cfloat>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/imgui/ImGuiSystem.h"

namespace bb {
namespace {

constexpr std::size_t Index(ProfilerKind kind) { return static_cast<std::size_t>(kind); }

ImU32 ToImColor(const engine::Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

void FrameTimeRecorder::AddSample(double nanoseconds) {
  samples_.push_back(nanoseconds);
  if (samples_.size() > SampleCount) samples_.pop_front();
}

// While `running` is false a call only sets it, so the window starts filling one frame later. With
// samples 0, 4 and 8 the new entry is 12 / 2 = 6: zeros do not pull the average down.
void FrameTimeRecorder::Tick() {
  if (!running) {
    running = true;
    return;
  }
  if (samples_.size() < 2) return;
  double sum = 0;
  int nonZero = 0;
  for (double s : samples_) {
    sum += s;
    if (s != 0) ++nonZero;
  }
  // With nothing but zeros there is no average to take; returning avoids a division by zero and
  // leaves the earlier window entries in force.
  if (nonZero == 0) return;
  window_.push_back(sum / nonZero);
  if (window_.size() > WindowSize) window_.pop_front();
}

double FrameTimeRecorder::Value() const {
  if (window_.empty()) return 0;
  double sum = 0;
  for (double v : window_) sum += v;
  return sum / static_cast<double>(window_.size());
}

ProfilerLayout ProfilerLayout::Compute(const std::array<double, Index(ProfilerKind::Count)>& ns, float screenWidth) {
  ProfilerLayout layout;
  double frame = ns[Index(ProfilerKind::Frame)];
  // The empty label tells Draw there is nothing to show yet, and the return guards the divisions
  // by `frame` below.
  if (frame <= 0) return layout;
  layout.label = fmt::format("{:.1f} ms", frame / 1e6);
  float x = 0;
  double used = 0;
  // Appends a section where the previous one ended. With a 20 ms frame on a 1000-pixel screen, 5
  // ms of physics becomes 0.25 * 1000 = 250 pixels, and the next section starts at x = 250.
  auto add = [&](std::string name, double value, engine::Color color) {
    float width = static_cast<float>(value / frame) * screenWidth;
    layout.sections.push_back({std::move(name), color, x, width});
    x += width;
    used += value;
  };
  add("Physics", ns[Index(ProfilerKind::Physics)], engine::Color{1, 0.5f, 0, 1});
  // The script steps are labelled with the component hook the engine calls in them.
  add("Update()", ns[Index(ProfilerKind::Updates)],
      engine::Color{0.1f, 0.5f, 0.9f, 1});
  add("LateUpdate()", ns[Index(ProfilerKind::LateUpdates)],
      engine::Color{0.1f, 0.1f, 1, 1});
  add("Render", ns[Index(ProfilerKind::Render)], engine::Color{0.1f, 0.7f, 0.1f, 1});
  // Must follow the calls above, since it subtracts what they added to `used`. A 16 ms frame with
  // 4 waiting, 2 present and 7 used leaves 3. Each recorder averages over its own non-zero
  // samples, so the parts can add up to more than the frame; the clamp below keeps the width from
  // going negative.
  double other = frame - ns[Index(ProfilerKind::Waiting)] - ns[Index(ProfilerKind::Present)] - used;
  add("Other", std::max(0.0, other), engine::Color{0.6f, 0.6f, 0.6f, 1});
  layout.greenWidth = static_cast<float>(ns[Index(ProfilerKind::Present)] / frame) * screenWidth;
  return layout;
}

void HudProfiler::ToggleProfilerHud() {
  if (HudProfiler* existing = engine::GameObject::FindObjectOfType<HudProfiler>()) {
    engine::GameObject::Destroy(existing->gameObject());
    return;
  }
  engine::GameObject& object = engine::GameObject::Create("Profiler");
  object.AddComponent<HudProfiler>();
  engine::GameObject::DontDestroyOnLoad(object);
}

// The callback captures `this`, so the window must not outlive the component; OnDestroy removes
// it. Without an ImGui system windowId_ stays 0 and the recorders run with nothing drawn.
void HudProfiler::Start() {
  if (auto* imgui = engine::ImGuiSystem::Instance()) windowId_ = imgui->AddWindow(WindowName, [this] { Draw(); });
}

void HudProfiler::OnDestroy() {
  if (windowId_ != 0) {
    if (auto* imgui = engine::ImGuiSystem::Instance()) imgui->RemoveWindow(windowId_);
    windowId_ = 0;
  }
}

void HudProfiler::Update() {
  if (engine::Application::HasCurrent()) Record(engine::Application::Current().lastFrameTimings());
}

void HudProfiler::Record(const engine::FrameTimings& timings) {
  using engine::FramePhase;
  // Timings arrive in seconds and the recorders keep nanoseconds: 0.016 s is stored as 16,000,000.
  auto feed = [this](ProfilerKind kind, double seconds) { recorders_[Index(kind)].AddSample(seconds * 1e9); };
  feed(ProfilerKind::Frame, timings.total);
  feed(ProfilerKind::Physics, timings[FramePhase::Physics]);
  feed(ProfilerKind::Updates, timings[FramePhase::Updates]);
  feed(ProfilerKind::LateUpdates, timings[FramePhase::LateUpdates]);
  feed(ProfilerKind::Render, timings[FramePhase::Drawing]);
  feed(ProfilerKind::Present, timings[FramePhase::Present]);
  feed(ProfilerKind::Waiting, timings[FramePhase::Waiting]);
  for (auto& recorder : recorders_) recorder.Tick();
}

std::array<double, Index(ProfilerKind::Count)> HudProfiler::Values() const {
  std::array<double, Index(ProfilerKind::Count)> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = recorders_[i].Value();
  return values;
}

void HudProfiler::Draw() {
  const ImGuiIO& io = ImGui::GetIO();
  float width = io.DisplaySize.x;
  ProfilerLayout layout = ProfilerLayout::Compute(Values(), width);
  if (layout.label.empty()) return;
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetFont();
  ImU32 white = IM_COL32(255, 255, 255, 255);
  ImVec2 labelSize = font->CalcTextSizeA(40, FLT_MAX, 0, layout.label.c_str());
  draw->AddText(font, 40, ImVec2((width - labelSize.x) / 2, (50 - labelSize.y) / 2), white, layout.label.c_str());
  // Present and waiting time have no section, so the bar stops short of the right edge when they
  // take a share of the frame.
  for (const ProfilerSection& section : layout.sections) {
    draw->AddRectFilled(ImVec2(section.x, 95), ImVec2(section.x + section.width, 145), ToImColor(section.color));
  }
  // Legend boxes split the width equally, whatever the times, with a tenth of a share as margin on
  // both sides: five sections on 1000 pixels get 200 each, and the first box runs from 20 to 180.
  float share = layout.sections.empty() ? width : width / static_cast<float>(layout.sections.size());
  for (std::size_t i = 0; i < layout.sections.size(); ++i) {
    float left = share * static_cast<float>(i) + share / 10;
    float right = share * static_cast<float>(i + 1) - share / 10;
    draw->AddRectFilled(ImVec2(left, 50), ImVec2(right, 85), ToImColor(layout.sections[i].color));
    draw->AddText(font, 20, ImVec2(left + 4, 57), white, layout.sections[i].name.c_str());
  }
  draw->AddRectFilled(ImVec2(0, 155), ImVec2(layout.greenWidth, 205), IM_COL32(0, 255, 0, 255));
}

}  // namespace bb
