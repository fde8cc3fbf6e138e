/*
 * Plays one side of a custom game by itself, moving one step at a time from entering a room to
 * seeing the match load. Update looks at the room and the lobby each frame and advances only when
 * the awaited state is there, so nothing blocks. It works through the same lobby calls and chat
 * event as the screen, and prints its progress.
 */
#include "matchmaking/lobby/LobbyScript.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "matchmaking/lobby/SampleMainMenu.h"

namespace bb {

LobbyScript::Role& LobbyScript::Requested() {
  static Role role = Role::None;
  return role;
}

LobbyScript::Role LobbyScript::Parse(const std::string& text) {
  if (text == "host") return Role::Host;
  if (text == "join") return Role::Join;
  return Role::None;
}

void LobbyScript::Print(const std::string& line) const {
  std::printf("lobby-script: %s\n", line.c_str());
  // Flushed per line, so a reader on a pipe sees each step as it happens.
  std::fflush(stdout);
}

// Scans the whole chat for a player's line whose sender is not this client's nickname, so a
// greeting that arrived before the Listening step still counts.
bool LobbyScript::HeardOther() const {
  const LobbyBrowserUI* lobby = panel ? panel->lobby.get() : nullptr;
  const shooter::ChatBox* chat = lobby ? lobby->chatSystem.get() : nullptr;
  const Connector* connector = Connector::instance();
  const net::RoomService* room = connector ? connector->service() : nullptr;
  if (!chat || !room) return false;
  for (const shooter::ChatLine& line : chat->lines()) {
    if (line.kind == shooter::ChatLineKind::Player && line.sender != room->Nickname()) {
      Print("heard " + line.sender + ": " + line.text);
      return true;
    }
  }
  return false;
}

void LobbyScript::Update() {
  SampleMainMenu* menu = panel.get();
  LobbyBrowserUI* lobby = menu ? menu->lobby.get() : nullptr;
  Connector* connector = Connector::instance();
  net::RoomService* room = connector ? connector->service() : nullptr;
  if (step_ == Step::Done) {
    // A second of grace, so what this client sent last (the closed room, the scene) reaches the other.
    if (++lingered_ == LingerFrames) engine::Application::Current().Quit();
    return;
  }
  if (role == Role::None || !lobby || !room) return;
  switch (step_) {
    case Step::Entering:
      if (room->InRoom()) {
        Print("in the room " + room->RoomName() + " as " + room->Nickname());
        step_ = Step::Greeting;
      } else if (!asked_ && SampleMainMenu::StatusOf(room).ready) {
        if (role == Role::Host) {
          lobby->playerNumberSelector->Select(0);  // 2 seats
          if (lobby->enableBotsOption) lobby->enableBotsOption->SetIsOn(false);
          lobby->Create();
          asked_ = true;
        } else if (!lobby->roomRows().empty()) {
          lobby->Join(lobby->roomRows().front()->roomName());
          asked_ = true;
        }
      }
      break;
    case Step::Greeting:
      // A joiner sees only what is said after joining, so a greeting sent any earlier would be
      // lost on the guest.
      if (room->PlayerCount() == 2) {
        const std::string hello = "hello from " + room->Nickname();
        if (auto* chat = lobby->chatSystem.get()) chat->onSend.Invoke(hello);
        Print("said " + hello);
        step_ = Step::Listening;
      }
      break;
    case Step::Listening:
      if (HeardOther()) {
        step_ = Step::Starting;
        if (role == Role::Host) {
          Print(lobby->CanStart() ? "starting the match" : "cannot start");
          lobby->StartGame();
        }
      }
      break;
    case Step::Starting:
      // The host can watch its own connector load the scene; the guest goes by the room no longer
      // being open. The connector is not null here, as room was obtained from it.
      if ((role == Role::Host && connector->isLoadingGameScene()) || (role == Role::Join && !room->IsOpen())) {
        Print("the match is loading for " + std::to_string(room->PlayerCount()) + " players");
        step_ = Step::Done;
      }
      break;
    case Step::Done: break;
  }
}

}  // namespace bb
