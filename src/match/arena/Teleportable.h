#pragma once
// A character as a portal sees it: its player id and the way to put it somewhere else at once. The player
// controller implements it on the object tagged "Player".
#include "engine/core/Vec.h"

namespace bb {

class Teleportable {
 public:
  virtual ~Teleportable() = default;
  // The playerID of its record (the owner's actor number for a human, the bot's id for a bot).
  virtual int PlayerId() const = 0;
  // Places the character at `position` at once, on every client; the owner's stream goes on from there.
  virtual void Teleport(engine::Vec3 position) = 0;
};

}  // namespace bb
