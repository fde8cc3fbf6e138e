#pragma once
// A scripted player of the custom-games scene, for runs without hands (`burrowbrawl --lobby-script host`
// or `join`): two games on one room server meet in a custom game, greet each other in the chat and start.
// The host creates a 2-seat game without bots; the guest joins the first listed game. Each says
// "hello from <name>" once both are in the room, and waits to hear the other. Then the host starts the
// match; the game quits a second after the match is loading (host) or the room has closed behind the two
// (guest).
// Each step is printed as a line "lobby-script: ..." on standard output. Frame thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace bb {

class SampleMainMenu;

class LobbyScript final : public engine::Component {
 public:
  enum class Role { None, Host, Join };

  // The role the command line asked for; None (the default) adds no script to the scene.
  static Role& Requested();
  // "host" or "join"; nullopt-like None for anything else.
  static Role Parse(const std::string& text);

  Role role = Role::None;
  engine::Ref<SampleMainMenu> panel;

  void Update() override;

 private:
  enum class Step { Entering, Greeting, Listening, Starting, Done };
  void Print(const std::string& line) const;
  bool HeardOther() const;

  static constexpr int LingerFrames = 60;
  Step step_ = Step::Entering;
  int lingered_ = 0;
  bool asked_ = false;
};

}  // namespace bb
