#pragma once
// Ready-made lobby widgets: an option selector (arrows through a list of named items with an icon and an
// int value), room rows, player rows and a chat box with system lines for players joining and leaving.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace shooter {

struct OptionItem {
  std::string name;
  std::string icon;  // sprite sheet name; empty for none
  int value = 0;
};

class OptionSelector : public engine::Component {
 public:
  // Replaces the items; the selection goes to `selected` (clamped; -1 when there are no items).
  virtual void SetItems(std::vector<OptionItem> items, int selected = 0) = 0;
  virtual const std::vector<OptionItem>& items() const = 0;
  virtual int selectedIndex() const = 0;
  virtual void Select(int index) = 0;  // out-of-range indices are ignored
  virtual void Next() = 0;             // wraps around
  virtual void Previous() = 0;
  // The selected item, or nullptr when there is none.
  virtual const OptionItem* selected() const = 0;
  engine::UiEvent<int> onSelectionChanged;
};

// One listed room: its name, its seats and a join button.
class RoomRow : public engine::Component {
 public:
  virtual void Setup(const std::string& roomName, int players, int maxPlayers) = 0;
  virtual const std::string& roomName() const = 0;
  engine::UiEvent<const std::string&> onJoin;
};

// One player in a room.
class PlayerRow : public engine::Component {
 public:
  virtual void Setup(const std::string& nickname, bool isMaster, bool isLocal) = 0;
  virtual const std::string& nickname() const = 0;
};

enum class ChatLineKind { Player, Join, Leave };

struct ChatLine {
  ChatLineKind kind = ChatLineKind::Player;
  std::string sender;  // empty for system lines
  std::string text;
};

class ChatBox : public engine::Component {
 public:
  virtual void AddLine(ChatLine line) = 0;
  void AddSystemLine(ChatLineKind kind, std::string text) { AddLine({kind, {}, std::move(text)}); }
  virtual const std::vector<ChatLine>& lines() const = 0;
  virtual void Clear() = 0;
  // Raised when the local player sends a line (the lobby relays it to the room).
  engine::UiEvent<const std::string&> onSend;
};

}  // namespace shooter
