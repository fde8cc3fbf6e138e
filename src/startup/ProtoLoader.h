#pragma once
// The script of the first scene, "ProtoLoader": brings the app up in a fixed order, then loads the
// environment's first scene. When its object is created it hides the title and version labels if the
// environment says so and shows the log console unless it is hidden; on its first frame it runs LoadAsync:
//   1. target frame rate 60;          2. the active environment;   3. install attribution (not in the editor);
//   4. the persistent user id;        5. analytics and `app_start` (waiting at most 4 s);
//   6. the title and version labels;  7. the debug menu unless hidden;
//   8. the spreadsheet link;          9. the game data, live or shipped (a failed live load falls back to the
//                                        shipped data);
//  10. the first scene.
// A failure of any other step (the shipped data unreadable too, no environment) stops the start-up on this
// scene: the error is logged and shown on the loading screen, so the player is not left at a silent title.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"

namespace bb {

class ProtoLoader : public engine::Component {
 public:
  static constexpr int AnalyticsWaitMilliseconds = 4000;
  // The scene the sequence ends in instead of the environment's FirstScene (a quick match); empty: that one.
  static inline std::string firstSceneOverride;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> version;
  // Empty and hidden until the start-up stops with an error.
  engine::Ref<engine::Text> error;

  void Awake() override;
  void Start() override;

  engine::Task<void> LoadAsync();
  // LoadAsync, with a failure logged and shown by ShowError.
  engine::Task<void> RunAsync();
  // Shows why the start-up stopped in the error label, in words a player can read.
  void ShowError(const std::string& reason);
  static engine::Task<void> InitializeAnalyticsAsync();

  // Builds the scene: a canvas with the name and build number, the (hidden) error label, and this script.
  static void BuildScene();
};

}  // namespace bb
