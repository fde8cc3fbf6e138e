#pragma once
// The cosmetics: every hat with its icon and the picture worn on the head. A hat index is a position in
// `hats`; -1 means no hat. The sample inventory is what the selection screen offers, one slot per item, in
// the database's order.
#include <string>
#include <vector>

namespace shooter {

enum class CosmeticItemType { Hat = 0 };

struct CosmeticItem {
  std::string name;
  CosmeticItemType itemType = CosmeticItemType::Hat;
  std::string iconSheet;  // sprite sheet of the icon, and the frame in it
  int iconFrame = 0;
  std::string visualSheet;  // sprite sheet of the worn picture, and the frame in it
  int visualFrame = 0;
};

struct HatDatabase {
  std::vector<CosmeticItem> hats;

  // The hat at an index, or nullptr for -1 and anything out of range.
  const CosmeticItem* HatAt(int index) const {
    return index >= 0 && index < static_cast<int>(hats.size()) ? &hats[static_cast<std::size_t>(index)] : nullptr;
  }
  int count() const { return static_cast<int>(hats.size()); }

  // The resource "Hats" (assets/data/Hats.json), kept after the first load; raises std::runtime_error when
  // it is missing or malformed.
  static const HatDatabase& Instance();
  static HatDatabase Parse(const std::string& text);
};

struct SampleInventory {
  std::vector<CosmeticItem> items;
  // Every hat of the database, in order, so that item i is hat index i.
  static SampleInventory FromDatabase(const HatDatabase& database) { return {database.hats}; }
};

}  // namespace shooter
