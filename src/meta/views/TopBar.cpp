/*
 * Draws the coin and trophy counters along the top of the menus. Update copies the profile's
 * numbers into coins_ and trophies_ when it may, then Show writes them out. Trophies() puts a held
 * value in front of the live one, so a hold changes what is shown while trophies_ keeps following
 * the profile.
 */
#include "meta/views/TopBar.h"

#include <string>

#include "engine/ui/UiFactory.h"
#include "meta/PlayerModel.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

void TopBar::SetValues(int coins, int trophies) {
  // With followProfile set and a profile present, the next Update replaces these numbers.
  coins_ = coins;
  trophies_ = trophies;
  Show();
}

void TopBar::HoldTrophies(int shown) {
  held_ = shown;
  Show();
}

void TopBar::ReleaseTrophies() {
  held_.reset();
  Show();
}

void TopBar::Update() {
  if (followProfile && PlayerModel::HasInstance()) {
    const PlayerModel& profile = PlayerModel::Instance();
    coins_ = profile.Coins;
    trophies_ = profile.Trophies;
  }
  Show();
}

void TopBar::Show() {
  if (Text* c = coinsText.get()) c->SetText(std::to_string(coins_));
  if (Text* t = trophiesText.get()) t->SetText(std::to_string(Trophies()));
}

TopBar& TopBar::Build(GameObject& parent) {
  GameObject& root = UiFactory::Node("TopBar", parent, {}, {1920, 130});
  auto* rect = root.GetComponent<RectTransform>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  // The anchors span the parent's top edge, so a width of 0 here means exactly as wide as the
  // parent, in place of the 1920 given above.
  rect->sizeDelta = {0, 130};
  rect->anchoredPosition = {0, 0};

  auto pill = [&root](const char* name, float x, const char* icon, GameObject*& number) -> GameObject& {
    GameObject& back = menu::Panel(name, root, {}, {330, 96}, true);
    menu::Pin(back, {0, 1}, {x, -18});
    GameObject& picture = menu::Picture("Icon", back, {-150, 2}, {120, 120}, icon);
    number = &menu::Label("Value", back, {30, 0}, {240, 90}, "0", 52, Color::White(), TextAlign::Center);
    return picture;
  };
  GameObject* coins = nullptr;
  GameObject* trophies = nullptr;
  pill("Coins", 90, "Coin", coins);
  GameObject& trophyPicture = pill("Trophies", 470, "Trophy", trophies);

  auto& bar = root.AddComponent<TopBar>();
  bar.coinsText = menu::TextOf(*coins);
  bar.trophiesText = menu::TextOf(*trophies);
  bar.trophyIcon = *trophyPicture.GetComponent<RectTransform>();
  return bar;
}

}  // namespace bb
