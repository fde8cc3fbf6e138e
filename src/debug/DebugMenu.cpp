/*
 * Runs an ImGui overlay in which the user walks a tree of registered commands and switches and
 * runs or changes them. Start builds the tree from DebugMenuRegistry and hands Draw to the ImGui
 * system, while Update watches for the gestures that open or close the menu. Buttons lead to
 * Press, which navigates with GoTo, runs a command or sets a switch. currentParent, buttonIndex,
 * inputs and lastError are the shared page state; currentParent points into the tree and must be
 * moved whenever its node is destroyed.
 */
#include "debug/DebugMenu.h"

#include <imgui.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/PersistentObject.h"
#include "engine/core/Time.h"
#include "engine/imgui/ImGuiSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace bb {
namespace {

engine::Ref<DebugMenu>& InstanceRef() {
  static engine::Ref<DebugMenu> instance;
  return instance;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  // "Game/HUD" yields "Game" and then "HUD". On the last segment slash is npos, and the huge count
  // makes substr take the rest. An empty path gives one empty segment.
  for (;;) {
    std::size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

const std::string& ClassOf(const DebugMenuItem& node) {
  static const std::string none;
  if (node.command) return node.command->className;
  if (node.field) return node.field->className;
  return none;
}

}  // namespace

void DebugMenu::Create(bool shown) {
  if (!shown) return;
  engine::GameObject& object = engine::GameObject::Create("Debug Menu");
  DebugMenu& menu = object.AddComponent<DebugMenu>();
  // Start and Update return at once unless this flag is set.
  menu.isDebugMenu = true;
  InstanceRef() = &menu;
  object.AddComponent<engine::PersistentObject>().SetDestroyOnReload();
}

DebugMenu* DebugMenu::Instance() { return InstanceRef().get(); }

void DebugMenu::Start() {
  if (!isDebugMenu) return;
  InstanceRef() = this;
  openKeycode = DefaultOpenKeyCode;
  if (engine::Screen::height() > 0) buttonHeight = static_cast<float>(engine::Screen::height()) / 9.0f;
  BuildTree();
  // The callback captures this, so OnDestroy has to remove the window. Without an ImGui system
  // windowId stays 0, which OnDestroy reads as no window.
  if (auto* imgui = engine::ImGuiSystem::Instance()) windowId = imgui->AddWindow(WindowName, [this] { Draw(); }, isOpen);
}

void DebugMenu::OnDestroy() {
  // Open switched the UI event system off, so destroying an open menu must switch it back on.
  if (isOpen) engine::EventSystem::SetEnabled(true);
  if (windowId != 0) {
    if (auto* imgui = engine::ImGuiSystem::Instance()) imgui->RemoveWindow(windowId);
    windowId = 0;
  }
}

void DebugMenu::BuildTree() {
  root.Children.clear();
  for (const DebugMenuEntry& entry : DebugMenuRegistry::Entries()) {
    std::vector<std::string> segments = SplitPath(entry.attribute.Path);
    DebugMenuItem* node = &root;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      // Paths share nodes: after "Game/HUD", "Game/Reset" reuses Game and adds only Reset. An
      // entry whose full path already exists adds nothing, so the first one in Entries order keeps
      // the node.
      if (DebugMenuItem* existing = node->FindChild(segments[i])) {
        node = existing;
        continue;
      }
      DebugMenuItem& created = node->AddChild(segments[i]);
      created.Attribute = entry.attribute;
      if (i + 1 == segments.size()) {
        created.command = entry.command;
        created.field = entry.field;
      }
      node = &created;
    }
  }
  // Clearing the root destroyed the node currentParent may have pointed to, so navigation restarts
  // at the top.
  currentParent = &root;
  buttonIndex = 0;
}

DebugMenuItem* DebugMenu::Find(const std::string& path) {
  DebugMenuItem* node = &root;
  for (const std::string& segment : SplitPath(path)) {
    node = node->FindChild(segment);
    if (!node) return nullptr;
  }
  return node;
}

void DebugMenu::Update() {
  if (!isDebugMenu) return;
  // isOpenOrClosing outlasts isOpen by ClosingSeconds: a menu closed at 10.0 still counts as
  // closing until 10.1. Close only records the time; the flag drops here.
  if (!isOpen && isOpenOrClosing && engine::Time::unscaledTime() - closedAt >= ClosingSeconds) isOpenOrClosing = false;
  HandleOpenGestures();
}

void DebugMenu::HandleOpenGestures() {
  using engine::Input;
  if (isOpen) {
    if (Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) {
      Close();
    } else if (Input::GetKeyDown(SDL_SCANCODE_BACKSPACE)) {
      GoBack();
    }
    return;
  }
  bool key = Input::GetKeyDown(static_cast<SDL_Scancode>(openKeycode));
  bool bothButtons = Input::GetMouseButton(SDL_BUTTON_LEFT) && Input::GetMouseButton(SDL_BUTTON_RIGHT);
  const auto& touches = Input::Touches();
  bool threeStill = touches.size() == 3 && std::all_of(touches.begin(), touches.end(), [](const engine::Touch& t) {
                      return t.phase == engine::TouchPhase::Stationary;
                    });
  if (key || bothButtons || threeStill) Open();
}

void DebugMenu::Open() {
  isOpen = true;
  isOpenOrClosing = true;
  engine::EventSystem::SetEnabled(false);
  GoTo(&root);
  if (auto* imgui = engine::ImGuiSystem::Instance()) imgui->SetShown(WindowName, true);
  // Listeners run last and find the menu open at the root. One that adds to OnOpened from inside
  // this loop could invalidate the iteration.
  for (const auto& listener : OnOpened) listener();
}

void DebugMenu::Close() {
  engine::EventSystem::SetEnabled(true);
  isOpen = false;
  closedAt = engine::Time::unscaledTime();
  if (auto* imgui = engine::ImGuiSystem::Instance()) imgui->SetShown(WindowName, false);
}

void DebugMenu::GoBack() {
  if (currentParent && currentParent->Parent) GoTo(currentParent->Parent);
}

// The node is not owned and must belong to the tree. Page offset and last error belong to the page
// being left, so both are reset; inputs are left for Press to clear.
void DebugMenu::GoTo(DebugMenuItem* node) {
  currentParent = node;
  buttonIndex = 0;
  lastError.clear();
}

void DebugMenu::PageUp() { buttonIndex = std::max(0, buttonIndex - NumberButtonsPerPage); }

void DebugMenu::PageDown() {
  // Paging moves by one column of 7, not by the full 21. With 30 children the offset goes 0, 7, 14
  // and stops there, as 14 + 21 is past the end.
  if (currentParent && buttonIndex + ButtonsPerPage < static_cast<int>(currentParent->Children.size())) {
    buttonIndex += NumberButtonsPerPage;
  }
}

std::vector<std::vector<DebugMenuItem*>> DebugMenu::VisibleColumns() const {
  std::vector<std::vector<DebugMenuItem*>> columns;
  if (!currentParent || currentParent->Children.empty()) return columns;
  columns.emplace_back();
  int shown = 0;
  for (std::size_t i = static_cast<std::size_t>(buttonIndex); i < currentParent->Children.size() && shown < ButtonsPerPage; ++i) {
    columns.back().push_back(currentParent->Children[i].get());
    ++shown;
    // Opens another column only if something will go in it: 14 children give two full columns and
    // no empty third.
    bool more = i + 1 < currentParent->Children.size() && shown < ButtonsPerPage;
    if (shown % NumberButtonsPerPage == 0 && more) columns.emplace_back();
  }
  return columns;
}

std::string DebugMenu::PathLabel() const {
  std::vector<const DebugMenuItem*> chain;
  for (const DebugMenuItem* node = currentParent; node; node = node->Parent) chain.push_back(node);
  std::string label;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) label += " > ";
    label += (*it)->Name;
  }
  return label.empty() && currentParent ? std::string() : label;
}

std::string DebugMenu::ButtonLabel(const DebugMenuItem& node) {
  if (node.field) return node.Name + ": " + node.field->text();
  return node.Name;
}

// AutoClose wins over AutoHierarchyGoUp. Going up leads to the list above the one holding the
// command: for "Game/Level/Reset" that is Game. A top-level command has no such list, so the menu
// stays put.
void DebugMenu::AfterCommand(DebugMenuItem& node) {
  const DebugMenuAttribute* attribute = node.Attribute ? &*node.Attribute : nullptr;
  if (attribute && attribute->AutoClose) {
    Close();
  } else if (attribute && attribute->AutoHierarchyGoUp && node.Parent && node.Parent->Parent) {
    GoTo(node.Parent->Parent);
  }
}

// Takes the first case that fits: open a node with children, generate choices, apply a generated
// value, change a switch, show or run a command. The order matters, because a generating entry can
// also hold a command or switch and must list its choices first.
void DebugMenu::Press(DebugMenuItem& node) {
  if (!node.Children.empty()) {
    GoTo(&node);
    return;
  }
  if (node.Attribute && node.Attribute->GeneratesSelection) {
    node.Children.clear();
    const DebugSelectionGenerator* generator =
        DebugMenuRegistry::FindGenerator(ClassOf(node), node.Attribute->SelectionGeneratorMethodName);
    const auto& arguments = node.Attribute->SelectionGeneratorMethodParameters;
    // With at most one argument the generator runs now. Each text becomes a child without command,
    // field or attribute, which is how a later press recognises it as a value.
    if (generator && (!arguments || arguments->size() <= 1)) {
      std::optional<std::string> argument;
      if (arguments && !arguments->empty()) argument = arguments->front();
      if (auto texts = (*generator)(argument)) {
        for (const std::string& text : *texts) node.AddChild(text);
      }
    } else if (generator) {
      // Several arguments make the choice take two steps: for {"a", "b"} the children a and b each
      // get the command and an attribute cut down to their own argument, so pressing a runs the
      // generator with "a".
      for (const std::string& value : *arguments) {
        DebugMenuItem& child = node.AddChild(value);
        child.command = node.command;
        child.Attribute = node.Attribute;
        child.Attribute->SelectionGeneratorMethodParameters = std::vector<std::string>{value};
      }
    }
    GoTo(&node);
    return;
  }
  if (!node.command && !node.field) {
    // A generated value: hand it to its parent's command or switch, then forget the list so that it is
    // generated afresh next time. `node` dies with the list, so nothing reads it after that.
    DebugMenuItem* parent = node.Parent;
    if (!parent) return;
    std::string value = node.Name;
    try {
      if (parent->command) {
        // A command that refuses the value throws DebugConversionError, logged below; the list is
        // cleared either way.
        parent->command->invoke({value});
        Close();
      } else if (parent->field) {
        parent->field->setFromText(value);
        GoTo(parent->Parent);
      } else {
        engine::Log::Warning("DebugMenu", "Can't process selection");
      }
    } catch (const DebugConversionError& error) {
      engine::Log::Error("DebugMenu", "{}", error.what());
    }
    // The next line destroys node, so currentParent must not be left pointing at it.
    if (currentParent == &node) GoTo(parent);
    parent->Children.clear();
    return;
  }
  if (node.field) {
    if (node.field->isBool) {
      node.field->flip();
    } else if (node.Attribute && !node.Attribute->FieldOptions.empty()) {
      const auto& options = node.Attribute->FieldOptions;
      // Options are matched as text, so they must be spelled the way text() writes them: a value
      // shown as "0.5" does not match "0.50" and restarts at the first option. From the last of
      // three, (2 + 1) % 3 wraps to 0.
      auto current = std::find(options.begin(), options.end(), node.field->text());
      std::size_t next = current == options.end() ? 0 : (static_cast<std::size_t>(current - options.begin()) + 1) % options.size();
      try {
        node.field->setFromText(options[next]);
      } catch (const DebugConversionError& error) {
        engine::Log::Error("DebugMenu", "{}", error.what());
      }
    }
    return;
  }
  // From here on the entry is a command. A text command is not run by the press; its page calls
  // PageText when drawn, and AfterCommand does not apply.
  if (node.command->returnsText) {
    GoTo(&node);
    return;
  }
  if (node.command->parameters.empty()) {
    node.command->invoke({});
    AfterCommand(node);
    return;
  }
  // Texts typed for another command must not appear on this page.
  inputs.clear();
  GoTo(&node);
}

bool DebugMenu::SubmitCommandPage() {
  if (!currentParent || !currentParent->command) return false;
  DebugMenuItem& node = *currentParent;
  // Gives the command one text per parameter; a parameter without input is passed as an empty
  // string.
  inputs.resize(node.command->parameters.size());
  try {
    node.command->invoke(inputs);
  } catch (const DebugConversionError& error) {
    lastError = error.what();
    engine::Log::Error("DebugMenu", "{}: {}", node.command->name, lastError);
    return false;
  }
  AfterCommand(node);
  return true;
}

std::string DebugMenu::PageText() {
  if (!currentParent || !currentParent->command || !currentParent->command->returnsText) return {};
  // Runs the command on every call, and DrawPage calls this each frame, so the text stays current
  // and the function should be cheap.
  return currentParent->command->invoke({});
}

// Drawing: the ImGui pass of the overlay. A press is applied after the buttons are drawn, since it may
// replace the very list being drawn.
void DebugMenu::Draw() {
  if (!isOpen || !currentParent) return;
  const ImGuiIO& io = ImGui::GetIO();
  float width = io.DisplaySize.x;
  float height = io.DisplaySize.y;
  buttonHeight = height / 9.0f;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.1f, 0.1f, 0.1f, 1));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(20, 20));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10, 10));
  ImGui::Begin(WindowName, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  // At a height of 1080 the scale is 32 / 13, about 2.46. It shrinks with the height and stops at
  // 1, reached at roughly 439.
  ImGui::SetWindowFontScale(std::max(1.0f, 32.0f / 13.0f * height / 1080.0f));

  // Navigation clicks are only noted here, because moving currentParent now would change what the
  // rest of this pass draws.
  enum class Action { None, Back, Close, Up, Down } action = Action::None;
  float left = width / 10.0f;
  ImGui::BeginChild("##nav", ImVec2(left, std::min(1000.0f, height - 20)), false);
  if (currentParent->Parent ? ImGui::Button("<", ImVec2(-1, buttonHeight)) : ImGui::Button("X", ImVec2(-1, buttonHeight))) {
    action = currentParent->Parent ? Action::Back : Action::Close;
  }
  if (ImGui::Button("^", ImVec2(-1, buttonHeight))) action = Action::Up;
  if (ImGui::Button("v", ImVec2(-1, buttonHeight))) action = Action::Down;
  ImGui::EndChild();
  ImGui::SameLine(left + 10);
  ImGui::BeginChild("##entries", ImVec2(width * 8.8f / 10.0f, height - 20), false);
  ImGui::TextUnformatted(PathLabel().c_str());
  if (currentParent->Children.empty()) {
    DrawPage(width * 8.8f / 10.0f, height);
  } else {
    DrawEntries(width * 8.8f / 10.0f);
  }
  ImGui::EndChild();
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(2);

  switch (action) {
    case Action::Back: GoTo(currentParent->Parent); break;
    case Action::Close: Close(); break;
    case Action::Up: PageUp(); break;
    case Action::Down: PageDown(); break;
    case Action::None: break;
  }
}

void DebugMenu::DrawEntries(float width) {
  DebugMenuItem* pressed = nullptr;
  float columnWidth = width / numberColumns - 10;
  auto columns = VisibleColumns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) ImGui::SameLine();
    ImGui::BeginGroup();
    for (DebugMenuItem* node : columns[c]) {
      // ImGui derives a button's identity from its label, and generated texts may repeat; the
      // node's address keeps them apart.
      ImGui::PushID(node);
      if (ImGui::Button(ButtonLabel(*node).c_str(), ImVec2(columnWidth, buttonHeight))) pressed = node;
      ImGui::PopID();
    }
    ImGui::EndGroup();
  }
  if (pressed) Press(*pressed);
}

void DebugMenu::DrawPage(float width, float height) {
  DebugMenuItem& node = *currentParent;
  if (!node.command) return;
  if (node.command->returnsText) {
    std::string text = PageText();
    // ImGui takes a writable, zero-terminated buffer even for read-only text.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    ImGui::SetWindowFontScale(std::max(1.0f, 14.0f / 13.0f * height / 1080.0f));
    ImGui::InputTextMultiline("##text", buffer.data(), buffer.size(), ImVec2(width - 20, height - 80),
                              ImGuiInputTextFlags_ReadOnly);
    return;
  }
  const auto& parameters = node.command->parameters;
  if (parameters.empty()) return;
  if (inputs.size() < parameters.size()) inputs.resize(parameters.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    ImGui::Button(parameters[i].name.c_str(), ImVec2(std::max(200.0f, width / 5), 0));
    ImGui::SameLine();
    if (parameters[i].type == DebugParameterType::Enum) {
      // No typing for an enumeration: the button steps through its members.
      const auto& names = parameters[i].enumNames;
      if (inputs[i].empty() && !names.empty()) inputs[i] = names.front();
      if (ImGui::Button(inputs[i].c_str(), ImVec2(std::max(600.0f, width / 2), 0)) && !names.empty()) {
        auto at = std::find(names.begin(), names.end(), inputs[i]);
        // Steps to the next member and wraps: A, B, A for two members. A text not among them goes
        // to the first.
        inputs[i] = at == names.end() || at + 1 == names.end() ? names.front() : *(at + 1);
      }
    } else {
      std::array<char, 256> buffer{};
      // Copies at most 255 characters; the zero-filled array keeps its last byte as terminator.
      std::strncpy(buffer.data(), inputs[i].c_str(), buffer.size() - 1);
      ImGui::SetNextItemWidth(std::max(600.0f, width / 2));
      if (ImGui::InputText("##value", buffer.data(), buffer.size())) inputs[i] = buffer.data();
    }
    ImGui::PopID();
  }
  if (!lastError.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", lastError.c_str());
  // Kept last, since a successful submit may move currentParent or close the menu. An error it
  // sets shows in the next frame, as the error line is drawn above.
  if (ImGui::Button(node.command->name.c_str(), ImVec2(0, buttonHeight))) SubmitCommandPage();
}

}  // namespace bb
