#pragma once
// The tutorial's example scene ("TutorialGallery"): the tutorial map with its script, hint views and
// controls, and a stand-in hero that the pilot plays through every step (walking, collecting, tap and drag
// shots at the dummies) without the network or the match. Finishing it here leaves the profile and the
// analytics alone. Run it with `--scene TutorialGallery`; the screen
// tests photograph it at chosen steps.
#include <functional>
#include <optional>

#include "platform/ControlSet.h"
#include "tutorial/TutorialState.h"

namespace bb {

inline constexpr const char* TutorialGallerySceneName = "TutorialGallery";

struct TutorialGalleryOptions {
  // The pilot stops (and the script stays) this many frames after the script enters this step; it plays to
  // the end when empty.
  std::optional<TutorialState> stopAt;
  int holdFrames = 45;
  // Builds the on-screen controls on the canvas (the program passes the template's); none when empty.
  std::function<shooter::ControlSet*(engine::GameObject& canvas)> controls;
};

void RegisterTutorialGallery(TutorialGalleryOptions options = {});
// Builds the gallery into the active scene; a map that does not load is logged and builds nothing.
void BuildTutorialGallery(const TutorialGalleryOptions& options);

}  // namespace bb
