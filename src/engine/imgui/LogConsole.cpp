/*
 * Shows the in-memory log as an ImGui window. Each Draw takes a fresh snapshot, filters it by
 * level and prints it in colour, so nothing is kept between frames except the tick boxes.
 */
#include "engine/imgui/LogConsole.h"

#include <imgui.h>

#include "engine/imgui/ImGuiSystem.h"

namespace engine {
namespace {

// Shared by the whole program: ImGui edits these in place, so they must outlive each Draw.
LogConsole::Filter filter;
bool followNewest = true;

ImVec4 ColourOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return {0.85f, 0.85f, 0.85f, 1};
    case LogLevel::Warning: return {1.0f, 0.8f, 0.3f, 1};
    case LogLevel::Error: return {1.0f, 0.4f, 0.4f, 1};
  }
  return {1, 1, 1, 1};
}

}  // namespace

int LogConsole::Install(ImGuiSystem& system, bool shown) { return system.AddWindow(WindowName, &LogConsole::Draw, shown); }

std::vector<LogEntry> LogConsole::Visible(const std::vector<LogEntry>& entries, const Filter& f) {
  std::vector<LogEntry> shown;
  for (const LogEntry& e : entries) {
    bool pass = (e.level == LogLevel::Info && f.info) || (e.level == LogLevel::Warning && f.warning) ||
                (e.level == LogLevel::Error && f.error);
    if (pass) shown.push_back(e);
  }
  return shown;
}

void LogConsole::Draw() {
  ImGui::SetNextWindowSize({720, 360}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos({20, 20}, ImGuiCond_FirstUseEver);
  if (!ImGui::Begin(WindowName)) {
    // ImGui requires End even when Begin returns false, as it does for a collapsed window.
    ImGui::End();
    return;
  }
  ImGui::Checkbox("Info", &filter.info);
  ImGui::SameLine();
  ImGui::Checkbox("Warning", &filter.warning);
  ImGui::SameLine();
  ImGui::Checkbox("Error", &filter.error);
  ImGui::SameLine();
  ImGui::Checkbox("Follow", &followNewest);
  ImGui::SameLine();
  if (ImGui::Button("Clear")) Log::ClearMemory();
  ImGui::Separator();
  ImGui::BeginChild("lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
  for (const LogEntry& e : Visible(Log::Snapshot(), filter)) {
    ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(e.level));
    // Unformatted, so a percent sign in a log text is printed as it stands.
    ImGui::TextUnformatted(("[" + e.module + "] " + e.text).c_str());
    ImGui::PopStyleColor();
  }
  // Follows only from the bottom: with a maximum of 500, a position of 499 scrolls on, while 300
  // stays put for reading.
  if (followNewest && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace engine
