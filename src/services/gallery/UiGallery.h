#pragma once
// The UI gallery: one scene that shows every widget of the toolkit, the tweens, a pooled effect, floating
// texts and world-space bars, built the way game screens build theirs. `burrowbrawl --scene UiGallery`.
#include <string>

namespace bb {

inline constexpr const char* UiGallerySceneName = "UiGallery";

// Registers the scene "UiGallery" with the SceneManager. The game's main calls it at start-up.
void RegisterUiGallery();
// Builds the gallery's objects into the active scene (what loading the scene does).
void BuildUiGallery();

}  // namespace bb
