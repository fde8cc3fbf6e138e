/*
 * Builds the lobby widgets as node trees and keeps what they show in their components. Each Build
 * makes the root, adds the component, hangs the child nodes below it and stores references to
 * those written later. Clicks and typed text reach the component through listeners and end in a
 * state change, a raised event or both. State changes first and is then copied to the nodes still
 * alive, so the members stay right when a node has gone.
 */
#include "shooter/LobbyWidgetViews.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Application.h"
#include "engine/ui/UiFactory.h"
#include "engine/render/SpriteSheets.h"

namespace shooter {
namespace {

// Cuts a UTF-8 string to at most `limit` characters without splitting one.
std::string CutCharacters(const std::string& text, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; every other byte starts one. The cut falls
    // where character limit + 1 would start: "aéb" is 61 C3 A9 62, so with limit 2 it happens at i
    // = 3 and keeps "aé" whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == limit) return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

// True for an empty string too. Only these four ASCII characters count as blank; a no-break space
// is content.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

OptionSelectorView& OptionSelectorView::Build(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& root = engine::UiFactory::Node("OptionSelector", parent, position, size);
  auto& view = root.AddComponent<OptionSelectorView>();
  // The arrows are squares as high as the widget. At 400 x 80 their centres lie at -160 and 160,
  // which leaves 240 for the label.
  float arrow = size.y;
  auto& previous = engine::UiFactory::Button("Previous", root, {-(size.x - arrow) / 2, 0}, {arrow, arrow}, "<",
                                             engine::Color::FromBytes(70, 80, 110));
  auto& next = engine::UiFactory::Button("Next", root, {(size.x - arrow) / 2, 0}, {arrow, arrow}, ">",
                                         engine::Color::FromBytes(70, 80, 110));
  // The listeners hold a Ref, not a plain reference, so a click after the component is gone does
  // nothing.
  engine::Ref<OptionSelectorView> self(view);
  previous.GetComponent<engine::Button>()->onClick.AddListener([self] { if (self) self->Previous(); });
  next.GetComponent<engine::Button>()->onClick.AddListener([self] { if (self) self->Next(); });
  auto& label = engine::UiFactory::Text("Label", root, {0, -size.y * 0.2f}, {size.x - 2 * arrow, size.y * 0.5f}, "",
                                        size.y * 0.35f);
  view.label = label.GetComponent<engine::Text>();
  auto& icon = engine::UiFactory::Image("Icon", root, {0, size.y * 0.2f}, {size.y * 0.5f, size.y * 0.5f},
                                        engine::Color::White());
  icon.GetComponent<engine::Image>()->raycastTarget = false;
  icon.GetComponent<engine::Image>()->preserveAspect = true;
  view.icon = icon.GetComponent<engine::Image>();
  return view;
}

void OptionSelectorView::SetItems(std::vector<OptionItem> items, int selectedIndex) {
  items_ = std::move(items);
  // Keeps the index valid or at -1 for an empty list: of 3 items, 7 becomes 2 and -4 becomes 0.
  selected_ = items_.empty() ? -1 : std::clamp(selectedIndex, 0, static_cast<int>(items_.size()) - 1);
  Refresh();
  // Raised even when the index is unchanged, since a different item may now stand behind it; an
  // empty list reports -1.
  onSelectionChanged.Invoke(selected_);
}

void OptionSelectorView::Select(int index) {
  // Choosing the current item again raises no event, so the arrows of a one-item list stay silent.
  if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) return;
  selected_ = index;
  Refresh();
  onSelectionChanged.Invoke(selected_);
}

void OptionSelectorView::Next() {
  if (items_.empty()) return;
  Select((selected_ + 1) % static_cast<int>(items_.size()));
}

void OptionSelectorView::Previous() {
  if (items_.empty()) return;
  int n = static_cast<int>(items_.size());
  // Adding n first keeps the remainder from going negative: from 0 of 3 items, (0 + 3 - 1) % 3
  // gives 2, while -1 % 3 would be -1 and Select would ignore it.
  Select((selected_ + n - 1) % n);
}

const OptionItem* OptionSelectorView::selected() const {
  // Points into items_, so the result must not be kept across a SetItems call.
  return selected_ >= 0 ? &items_[static_cast<std::size_t>(selected_)] : nullptr;
}

void OptionSelectorView::Refresh() {
  const OptionItem* item = selected();
  if (auto* text = label.get()) text->SetText(item ? item->name : "");
  if (auto* image = icon.get()) {
    SDL_Renderer* renderer = engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;
    image->sprite = item && !item->icon.empty() ? engine::SpriteSheets::Frame(renderer, item->icon) : engine::Sprite{};
    // Covers no item, an item without an icon and a sheet that gave no valid sprite; a later item
    // with a picture switches the node on again.
    image->gameObject().SetActive(image->sprite.valid());
  }
}

RoomRowView& RoomRowView::Build(engine::GameObject& parent, engine::Vec2 size) {
  engine::GameObject& root = engine::UiFactory::Image("RoomRow", parent, {}, size, engine::Color::FromBytes(40, 44, 64, 220));
  auto& view = root.AddComponent<RoomRowView>();
  // The label spans -0.475 to 0.175 of the width and the button 0.25 to 0.47, so the two never
  // overlap.
  auto& label = engine::UiFactory::Text("Label", root, {-size.x * 0.15f, 0}, {size.x * 0.65f, size.y}, "",
                                        size.y * 0.4f, engine::Color::White(), engine::TextAlign::Left);
  view.label = label.GetComponent<engine::Text>();
  auto& join = engine::UiFactory::Button("Join", root, {size.x * 0.36f, 0}, {size.x * 0.22f, size.y * 0.8f}, "Join",
                                         engine::Color::FromBytes(60, 170, 90));
  engine::Ref<RoomRowView> self(view);
  join.GetComponent<engine::Button>()->onClick.AddListener([self] { if (self) self->Join(); });
  return view;
}

void RoomRowView::Setup(const std::string& name, int players, int maxPlayers) {
  // Kept apart from the label, which also carries the count ("Arena  2/4"): Join must send the
  // bare name.
  roomName_ = name;
  if (auto* text = label.get())
    text->SetText(name + "  " + std::to_string(players) + "/" + std::to_string(maxPlayers));
}

PlayerRowView& PlayerRowView::Build(engine::GameObject& parent, engine::Vec2 size) {
  engine::GameObject& root = engine::UiFactory::Image("PlayerRow", parent, {}, size, engine::Color::FromBytes(40, 44, 64, 200));
  auto& view = root.AddComponent<PlayerRowView>();
  auto& label = engine::UiFactory::Text("Label", root, {}, size, "", size.y * 0.45f, engine::Color::White(),
                                        engine::TextAlign::Left);
  view.label = label.GetComponent<engine::Text>();
  return view;
}

void PlayerRowView::Setup(const std::string& name, bool isMaster, bool isLocal) {
  nickname_ = name;
  text_ = name + (isMaster ? " (host)" : "") + (isLocal ? " (you)" : "");
  if (auto* text = label.get()) text->SetText(text_);
}

ChatBoxView& ChatBoxView::Build(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& root = engine::UiFactory::Image("Chat", parent, position, size, engine::Color::FromBytes(20, 22, 34, 200));
  auto& view = root.AddComponent<ChatBoxView>();
  // The input takes a strip at the bottom and the lines get the rest. At height 400 the lines are
  // 320 high, centred at 30, and the field is 52 high, centred at -170.
  float inputHeight = 60;
  auto& display = engine::UiFactory::Text("Lines", root, {0, inputHeight / 2}, {size.x - 20, size.y - inputHeight - 20},
                                          "", 28, engine::Color::White(), engine::TextAlign::Left);
  view.display = display.GetComponent<engine::Text>();
  auto& field = engine::UiFactory::InputField("Input", root, {0, -(size.y - inputHeight) / 2}, {size.x - 20, inputHeight - 8},
                                              "Say something...");
  auto* input = field.GetComponent<engine::InputField>();
  view.input = input;
  engine::Ref<ChatBoxView> self(view);
  input->onEndEdit.AddListener([self](const std::string& text) { if (self) self->Submit(text); });
  return view;
}

void ChatBoxView::AddLine(ChatLine line) {
  // Cut here as well as in Submit, because a line added here need not have passed through Submit.
  // System lines stay whole.
  if (line.kind == ChatLineKind::Player) line.text = CutCharacters(line.text, maxLineLength);
  lines_.push_back(std::move(line));
  // Zero or less means no limit; the test also keeps a negative maxLines from turning into a huge
  // unsigned number. If maxLines was lowered meanwhile, several old lines go at once.
  if (maxLines > 0 && lines_.size() > static_cast<std::size_t>(maxLines))
    lines_.erase(lines_.begin(), lines_.end() - maxLines);
  Refresh();
}

void ChatBoxView::Clear() {
  lines_.clear();
  Refresh();
}

void ChatBoxView::Submit(const std::string& text) {
  if (text.empty() || Blank(text)) return;
  // Only raises the event: the line shows up in the box when AddLine is called with it. Blank
  // input returns earlier and leaves the field as it is.
  onSend.Invoke(CutCharacters(text, maxLineLength));
  if (auto* field = input.get()) field->SetText("");
}

std::string ChatBoxView::Render() const {
  std::string out;
  for (const auto& line : lines_) {
    if (!out.empty()) out += '\n';
    out += line.kind == ChatLineKind::Player && !line.sender.empty() ? line.sender + ": " + line.text : line.text;
  }
  return out;
}

void ChatBoxView::Refresh() {
  if (auto* text = display.get()) text->SetText(Render());
}

}  // namespace shooter
