#pragma once
// One character of a match as the match controller sees it: whose record it plays, whether it is alive,
// its hit points, and the two things the controller asks of it. The player controller implements this
// (and PlaceholderCharacter, the flow tests' stand-in). A character joins the controller's
// playerControllers when it is enabled and leaves when it is destroyed; when it dies it tells the
// controller of its room (GameManager::SomeoneDied) on every client.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace bb {

class MatchCharacter : public engine::Component {
 public:
  // The playerID of its record: the owner's actor number for a human, the bot's id for a bot; 0 until the
  // character knows it (its network view tells it at creation).
  virtual int PlayerId() const = 0;
  virtual bool IsBot() const = 0;
  virtual bool IsDead() const = 0;
  virtual int Hp() const = 0;
  virtual int MaxHp() const = 0;
  // Kills the character on its driver (the client that drives it); `killer` is a playerID, the dying one's
  // own for a death by the zone or a fall. Nothing on a copy or on a dead character.
  virtual void Die(int killer) = 0;
  // Places the character, alive, with its feet at `feet`.
  virtual void SpawnAt(engine::Vec3 feet) = 0;
  // The kills in its running multi-kill chain (0 when none); -1 for characters that keep no chain.
  virtual int CurMultikill() const { return -1; }
  // The bot AI is switched off (the room's "customDisableAi"); characters without AI ignore it.
  virtual void SetDisableAi(bool /*disabled*/) {}
};

}  // namespace bb
