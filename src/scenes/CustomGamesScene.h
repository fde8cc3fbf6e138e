#pragma once
// The developer scene of the custom games: the menu panel with its lobby on the menu's backdrop, on the
// game's own room connection. `burrowbrawl --scene CustomGames` (with `--server HOST:PORT` to meet other
// players on a standalone server). The back button goes to "MainMenu" when the game has that scene.
#include "engine/core/GameObject.h"

namespace bb {

class SampleMainMenu;

inline constexpr const char* CustomGamesSceneName = "CustomGames";

// Registers the scene "CustomGames" and installs the template's lobby widgets in the menu's look as
// LobbyBrowserUI::DefaultWidgets, for menus that build the panel with SampleMainMenu::Build(parent).
void RegisterCustomGamesScene();
// Builds the scene's objects into the active scene: the connector (made when there is none), the menu
// canvas and the panel, shown. Returns the panel.
SampleMainMenu& BuildCustomGamesScene();

}  // namespace bb
