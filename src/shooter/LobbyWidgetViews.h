#pragma once
// The template's lobby widgets on the engine UI. Each Build function makes the widget's nodes under a parent
// and returns the component; the components also work without nodes (their state is the contract's).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/LobbyWidgets.h"

namespace shooter {

// "<  name  >" with the item's icon above the name; the arrows step through the items, wrapping.
class OptionSelectorView : public OptionSelector {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> icon;

  static OptionSelectorView& Build(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size);

  void SetItems(std::vector<OptionItem> items, int selected = 0) override;
  const std::vector<OptionItem>& items() const override { return items_; }
  int selectedIndex() const override { return selected_; }
  void Select(int index) override;
  void Next() override;
  void Previous() override;
  const OptionItem* selected() const override;

 private:
  void Refresh();
  std::vector<OptionItem> items_;
  int selected_ = -1;
};

class RoomRowView : public RoomRow {
 public:
  engine::Ref<engine::Text> label;
  static RoomRowView& Build(engine::GameObject& parent, engine::Vec2 size);
  void Setup(const std::string& roomName, int players, int maxPlayers) override;
  const std::string& roomName() const override { return roomName_; }
  // What the join button does.
  void Join() { onJoin.Invoke(roomName_); }

 private:
  std::string roomName_;
};

class PlayerRowView : public PlayerRow {
 public:
  engine::Ref<engine::Text> label;
  static PlayerRowView& Build(engine::GameObject& parent, engine::Vec2 size);
  void Setup(const std::string& nickname, bool isMaster, bool isLocal) override;
  const std::string& nickname() const override { return nickname_; }
  // The row's text: the nickname, " (host)" for the master, " (you)" for the local player.
  const std::string& text() const { return text_; }

 private:
  std::string nickname_;
  std::string text_;
};

// The last maxLines lines, oldest first; system lines (joins, leaves) carry no sender.
class ChatBoxView : public ChatBox {
 public:
  int maxLines = 8;
  std::size_t maxLineLength = 120;  // longer player lines are cut (in characters)
  engine::Ref<engine::Text> display;
  engine::Ref<engine::InputField> input;

  static ChatBoxView& Build(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size);

  void AddLine(ChatLine line) override;
  const std::vector<ChatLine>& lines() const override { return lines_; }
  void Clear() override;
  // Sends what the input holds (not when empty or blank) and clears it.
  void Submit(const std::string& text);
  // The display text: one line per entry, "sender: text" for players.
  std::string Render() const;

 private:
  void Refresh();
  std::vector<ChatLine> lines_;
};

}  // namespace shooter
