/*
 * Builds the matchmaking screen in code and keeps its texts and seat lights in step with a player
 * count. Build creates the objects, stores references to them in the component and returns the
 * view inactive, so its owner has to activate it. ShowSearch and ShowTutorial switch one set of
 * objects between two looks; the search path ends in SetPlayersFound, which sets the count, the
 * line and the lights together. Update just adds up errorPopupTimer and leaves it to the caller to
 * act on it.
 */
#include "meta/views/SearchingPlayersView.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "meta/AudioClipType.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

std::string SearchingPlayersView::PlayersFoundText(int found) {
  return "Players found " + std::to_string(found) + "/" + std::to_string(Seats);
}

void SearchingPlayersView::ShowSearch(int tipIndex) {
  if (Text* t = titleText.get()) t->SetText("SEARCHING FOR PLAYERS");
  if (Text* t = tipTitle.get()) t->SetText("TIP:");
  if (Text* t = tipBody.get()) {
    int count = static_cast<int>(tipTexts.size());
    if (count == 0) {
      t->SetText("");
    } else {
      // The default argument of -1 lands here too, so ShowSearch() without an index draws a random
      // tip.
      if (tipIndex < 0 || tipIndex >= count) tipIndex = Random::Range(0, count);
      t->SetText(tipTexts[static_cast<std::size_t>(tipIndex)]);
    }
  }
  ShowSeats(true);
  // Clears what an earlier search or the tutorial left: the subtitle shows a count again and the
  // seats after the first go dark.
  SetPlayersFound(1);
}

void SearchingPlayersView::ShowTutorial() {
  if (Text* t = titleText.get()) t->SetText("Loading Tutorial...");
  if (Text* t = subtitleText.get()) t->SetText("Loading Tutorial...");
  if (Text* t = tipTitle.get()) t->SetText("TIP:");
  if (Text* t = tipBody.get()) t->SetText("Finish the tutorial to enter a real match!.\nGood luck!");
  ShowSeats(false);
}

void SearchingPlayersView::SetPlayersFound(int found) {
  // A count of 11 is kept as 8 and -2 as 0, so the text and the lights cannot disagree.
  found_ = std::clamp(found, 0, Seats);
  if (Text* t = subtitleText.get()) t->SetText(PlayersFoundText(found_));
  for (std::size_t i = 0; i < seatLights.size(); ++i) {
    GameObject* light = seatLights[i].get();
    if (!light) continue;
    bool lit = static_cast<int>(i) < found_;
    // Only a light that was off is animated. Going from 3 to 5 pops seats 3 and 4 (counted from
    // 0), and repeating the same count restarts nothing.
    if (lit && !light->activeSelf()) {
      light->transform().localScale = {0.2f, 0.2f, 1};
      light->SetActive(true);
      UiTweens::Scale(*light, 1.0f, 0.25f)->SetEase(Ease::OutBack);
    } else if (!lit) {
      light->SetActive(false);
    }
  }
}

void SearchingPlayersView::ShowSeats(bool shown) {
  // The row is found by the names Build gives its objects; after a rename there this would
  // silently do nothing.
  if (Transform* seats = transform().Find("Window")) {
    if (Transform* row = seats->Find("Seats")) row->gameObject().SetActive(shown);
  }
}

void SearchingPlayersView::CancelClicked() {
  OnCancelClicked.Invoke();
  menu::PlaySfx(AudioClipType::UIClick);
}

void SearchingPlayersView::OnEnable() { errorPopupTimer = 0; }

void SearchingPlayersView::Update() { errorPopupTimer += Time::deltaTime(); }

SearchingPlayersView& SearchingPlayersView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("SearchingPlayersView", parent);
  menu::Blocker("Shade", root, Color::FromBytes(20, 14, 44, 150));
  GameObject& window = menu::Panel("Window", root, {0, 80}, {1240, 660}, true);
  GameObject& title = menu::Label("Title", window, {0, 240}, {1140, 100}, "SEARCHING FOR PLAYERS", 68, menu::Gold);
  GameObject& subtitle = menu::Label("Subtitle", window, {0, 130}, {1140, 80}, PlayersFoundText(1), 52);

  GameObject& seats = UiFactory::Node("Seats", window, {0, -20}, {1120, 150});
  auto& view = root.AddComponent<SearchingPlayersView>();
  const char* portraits[] = {"PortraitMottlewhisk", "PortraitRolfEmber", "PortraitTamsinVole"};
  for (int i = 0; i < Seats; ++i) {
    // Centres the row for eight seats: the first is at -490, the last at -490 + 7 * 140 = 490.
    // Another seat count needs another start value.
    float x = -490.0f + 140.0f * static_cast<float>(i);
    GameObject& slot = UiFactory::Image("Seat", seats, {x, 0}, {124, 124}, Color::FromBytes(70, 80, 120));
    menu::SetPicture(slot, "Slot", Color::FromBytes(70, 80, 120));
    menu::ImageOf(slot).color = Color::FromBytes(120, 120, 170);
    menu::ImageOf(slot).raycastTarget = false;
    GameObject& light = menu::Picture("Player", slot, {}, {108, 104}, portraits[i % 3]);
    light.SetActive(false);
    // The push order is the seat order, which SetPlayersFound relies on to light the row from the
    // left.
    view.seatLights.push_back(light);
  }

  GameObject& tip = menu::Panel("TipPanel", root, {0, -390}, {1240, 170});
  GameObject& tipTitle = menu::InkLabel("TipTitle", tip, {-500, 0}, {180, 120}, "TIP:", 48);
  GameObject& tipBody = menu::InkLabel("TipBody", tip, {90, 0}, {960, 150}, "", 38, TextAlign::Left);
  GameObject& cancel =
      menu::Button("CancelButton", window, {0, -200}, {340, 120}, "CANCEL", menu::ButtonStyle::Red, 48);

  view.titleText = menu::TextOf(title);
  view.subtitleText = menu::TextOf(subtitle);
  view.tipTitle = menu::TextOf(tipTitle);
  view.tipBody = menu::TextOf(tipBody);
  view.cancelButton = *cancel.GetComponent<engine::Button>();
  view.tipTexts = {"Dig down with your shovel to escape the poison cloud.",
                   "Grab the glowing crates: power-ups make the difference in a close fight.",
                   "Portals take you across the map in a blink. Bullets too!",
                   "Jump packs refuel on the ground: land before you run dry."};
  // The listener keeps a Ref and tests it at each click, so a click that finds no view does
  // nothing.
  Ref<SearchingPlayersView> self(view);
  cancel.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (SearchingPlayersView* v = self.get()) v->CancelClicked();
  });
  root.SetActive(false);
  return view;
}

}  // namespace bb
