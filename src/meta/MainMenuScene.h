#pragma once
// The menu scene "MainMenu": every view of the menu on its canvas, the cheat panel in development builds,
// the menu controller with the matchmaking screen's flow, and the pieces that outlive the scene (the one
// connector, the app's music and effect player). Building it again (a reload) reuses those. The profanity
// filter starts loading on a worker thread the first time the scene is built.
namespace bb {

class MetaManager;

// Registers the scene "MainMenu".
void RegisterMainMenuScene();
// Builds the menu into the active scene; returns its controller.
MetaManager& BuildMainMenuScene();

}  // namespace bb
