#pragma once
// The on-screen debug menu of development builds: the registered commands and switches (DebugMenuRegistry)
// in a tree by path, three columns of seven buttons a page, drawn with ImGui over everything. While it is
// open the game's UI event system is off. It opens with F12, while both mouse buttons are held, or when
// exactly three touches rest still on the screen; Escape closes it and Backspace goes up one level.
//
// Only the menu made by Create does anything. It survives scene loads and a reload destroys it. The
// navigation functions below are what the buttons call, so tests drive the menu through them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugMenuItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace bb {

class DebugMenu : public engine::Component {
 public:
  static constexpr int DefaultOpenKeyCode = 69;  // SDL_SCANCODE_F12
  static constexpr int numberColumns = 3;
  static constexpr int NumberButtonsPerPage = 7;  // per column
  static constexpr int ButtonsPerPage = numberColumns * NumberButtonsPerPage;
  static constexpr float ClosingSeconds = 0.1f;
  static constexpr const char* WindowName = "Debug menu";

  // When shown, creates the object "Debug Menu" with the menu and a PersistentObject marked destroy-on-reload.
  static void Create(bool shown);
  // The menu made by Create, or nullptr.
  static DebugMenu* Instance();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Open();
  void Close();
  // Up one level; nothing at the top.
  void GoBack();
  bool IsOpen() const { return isOpen; }
  bool IsOpenOrClosing() const { return isOpenOrClosing; }
  std::vector<std::function<void()>> OnOpened;

  // Builds the tree from the registry (Start does it on the menu made by Create).
  void BuildTree();
  DebugMenuItem& Root() { return root; }
  DebugMenuItem* CurrentParent() const { return currentParent; }
  int ButtonIndex() const { return buttonIndex; }
  // The node at that path ("Game/Profiler HUD"), or nullptr.
  DebugMenuItem* Find(const std::string& path);
  void GoTo(DebugMenuItem* node);
  // "^" and "v".
  void PageUp();
  void PageDown();
  // The children shown now, column by column (at most 3 columns of 7).
  std::vector<std::vector<DebugMenuItem*>> VisibleColumns() const;
  // The names from the root down joined by " > " (the root has no name, so it begins with " > ").
  std::string PathLabel() const;
  // A switch reads "name: value"; everything else its name.
  static std::string ButtonLabel(const DebugMenuItem& node);
  // What pressing an entry's button does.
  void Press(DebugMenuItem& node);
  // The typed-in argument texts of the current command's page.
  std::vector<std::string> inputs;
  // Converts `inputs` and runs the current page's command; false, with the error logged and kept in
  // LastError, when an argument does not convert (the menu then stays on the page).
  bool SubmitCommandPage();
  const std::string& LastError() const { return lastError; }
  // The text a text command's page shows.
  std::string PageText();

  bool isDebugMenu = false;
  float buttonHeight = 80;

 private:
  void AfterCommand(DebugMenuItem& node);
  void HandleOpenGestures();
  void Draw();
  void DrawEntries(float width);
  void DrawPage(float width, float height);

  DebugMenuItem root;
  DebugMenuItem* currentParent = nullptr;
  int buttonIndex = 0;
  bool isOpen = false;
  bool isOpenOrClosing = false;
  float closedAt = 0;
  int openKeycode = DefaultOpenKeyCode;
  int windowId = 0;
  std::string lastError;
};

}  // namespace bb
