#pragma once
// Restarts the app from its first scene without quitting: through the scene "Empty" (for at least one
// frame), destroying the objects marked destroy-on-reload (the debug menu among them), then "ProtoLoader",
// which runs the whole start-up again.
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace bb {

class Reloader : public engine::Component {
 public:
  // Creates an object "Reloader" kept across scene loads and starts its reload.
  static void Reload();
  void StartReload();

 private:
  engine::Task<void> ReloadRoutine();
};

class DebugMenuItems {
 public:
  // The debug-menu entry "Reload".
  static void Reload();
};

}  // namespace bb
