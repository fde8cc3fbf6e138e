#pragma once
// The player's persistent id: a random GUID made on the first start of an installation and kept in the
// store under "userId"; the game never changes it afterwards.
#include <string>

namespace bb {

class UserId {
 public:
  static constexpr const char* Key = "userId";
  // Stores a new GUID text under "userId" and saves the store, unless one is already there.
  static void Initialize();
  // The stored id, or "00000000-0000-0000-0000-000000000000" when none is stored yet.
  static std::string Get();
};

}  // namespace bb
