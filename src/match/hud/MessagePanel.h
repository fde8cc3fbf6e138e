#pragma once
// The centre messages under the clock: kills, deaths and players leaving, newest on top, each on a plate in
// its type's colour, fading out at the end of its time (MessageFeed holds the timing).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/hud/MessageFeed.h"

namespace bb {

class MessagePanel : public engine::Cloneable<MessagePanel> {
 public:
  engine::Color deathColor = engine::Color::FromBytes(255, 96, 84);
  engine::Color killColor = engine::Color::FromBytes(255, 214, 64);
  engine::Color playerLeftTheGameColor = engine::Color::FromBytes(176, 184, 204);
  engine::Color normalColor = engine::Color::White();

  MessageFeed feed;
  // One plate per line the feed may hold, reused from the top down.
  std::vector<engine::Ref<engine::GameObject>> lines;

  void DisplayMessage(const HudMessage& message);
  const engine::Color& ColorOf(MessageType type) const;
  void Update() override;
  // Shows the feed's lines on the plates now.
  void Refresh();

  static MessagePanel& Build(engine::GameObject& parent, engine::Vec2 position);
};

}  // namespace bb
