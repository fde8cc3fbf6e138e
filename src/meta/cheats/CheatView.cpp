/*
 * Builds a hidden panel with a grid of cheat buttons that edit the player's profile. A press runs
 * the cheat, then CheatButtonPressed leads to AfterCheat, which updates the milestones, saves and
 * raises OnCheated. Most cheats therefore only change the profile in memory.
 */
#include "meta/cheats/CheatView.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiFactory.h"
#include "meta/PlayerModel.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

namespace {

constexpr Vec2 kCellSize{590, 96};
constexpr float kRowPitch = 112;
constexpr float kColumnPitch = 620;
constexpr float kTop = 250;

// Changes only heroes that have a record; a profile without any is left as it is.
void ForEachHero(const std::function<void(PlayerModel::HeroModel&)>& change) {
  for (PlayerModel::HeroModel& hero : PlayerModel::Instance().HeroModels) change(hero);
}

}  // namespace

CheatButton& CheatView::AddCheat(const std::string& label, std::function<void()> cheatAction) {
  GameObject& parent = buttonParent ? *buttonParent.get() : gameObject();
  const int index = static_cast<int>(buttons_.size());
  const int row = index / Columns;
  const int column = index % Columns;
  // Centres the columns on x = 0: with two columns they sit at -310 and 310. Rows go down from y =
  // 250, the second at 138.
  const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(Columns - 1)) * kColumnPitch;
  const float y = kTop - static_cast<float>(row) * kRowPitch;
  GameObject& object = menu::Button("Cheat", parent, {x, y}, kCellSize, label, menu::ButtonStyle::Blue, 27);
  auto& cheat = object.AddComponent<CheatButton>();
  cheat.button = *object.GetComponent<engine::Button>();
  cheat.textLabel = menu::ButtonLabel(object);
  cheat.Setup(label, std::move(cheatAction));
  Ref<CheatView> self(this);
  cheat.CheatButtonPressed.AddListener([self] {
    if (CheatView* view = self.get()) view->AfterCheat();
  });
  buttons_.emplace_back(cheat);
  return cheat;
}

// Deletes every stored preference, including kept copies of unreadable profiles. The profile in
// memory must go too, or the next Save would write the old one back.
void CheatView::ClearStore() {
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  PlayerModel::ClearInstance();
}

void CheatView::AddGameCheats() {
  AddCheat("Unlock all character", [] { ForEachHero([](PlayerModel::HeroModel& hero) { hero.Unlocked = true; }); });
  AddCheat("Add 10 trophies", [] { PlayerModel::Instance().Trophies += 10; });
  AddCheat("Add 100 trophies", [] { PlayerModel::Instance().Trophies += 100; });
  AddCheat("Remove 100 trophies", [] { PlayerModel::Instance().Trophies -= 100; });
  AddCheat("Add 10 coins", [] { PlayerModel::Instance().Coins += 10; });
  AddCheat("Add 100 coins", [] { PlayerModel::Instance().Coins += 100; });
  AddCheat("Add 10 tokens to all characters",
           [] { ForEachHero([](PlayerModel::HeroModel& hero) { hero.Tokens += 10; }); });
  AddCheat("Add 100 tokens to all characters",
           [] { ForEachHero([](PlayerModel::HeroModel& hero) { hero.Tokens += 100; }); });
  Ref<CheatView> self(this);
  AddCheat("SetName", [self] {
    CheatView* view = self.get();
    if (view == nullptr) return;
    if (view->openSetNameView) view->openSetNameView();
    // Hides the panel once the naming view has been asked to open; the press still goes on to
    // AfterCheat.
    view->gameObject().SetActive(false);
  });
  AddCheat("Clear PlayerModel", [self] {
    ClearStore();
    if (CheatView* view = self.get(); view && view->reloadMenu) view->reloadMenu();
  });
  AddCheat("Clear PlayerModel but skip tutorial", [self] {
    ClearStore();
    // The store is empty by now, so Load gives a fresh profile. It is saved before the menu
    // reloads, so a reload that reads the store finds the tutorial done.
    PlayerModel::Load().TutorialDone = true;
    PlayerModel::Save();
    if (CheatView* view = self.get(); view && view->reloadMenu) view->reloadMenu();
  });
}

void CheatView::AfterCheat() {
  // After a clear this loads a fresh profile from the emptied store and saves it.
  PlayerModel& profile = PlayerModel::Instance();
  // The trophy cheats set Trophies directly instead of using GiveRewards, so newly reached
  // milestones are picked up here, before the save.
  profile.SetCollectableMileStones();
  PlayerModel::Save();
  OnCheated.Invoke();
}

void CheatView::Close() { gameObject().SetActive(false); }

// Captions must match exactly; the first match wins, and buttons that no longer exist are passed
// over.
CheatButton* CheatView::Find(const std::string& label) const {
  for (const Ref<CheatButton>& button : buttons_) {
    if (CheatButton* found = button.get(); found && found->Caption() == label) return found;
  }
  return nullptr;
}

CheatView& CheatView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("CheatView", parent);
  menu::Blocker("Shade", root);
  GameObject& window = menu::Panel("Window", root, {0, -20}, {1340, 900});
  menu::Label("Title", window, {0, 380}, {1000, 90}, "CHEATS", 64, menu::Gold);
  GameObject& grid = UiFactory::Node("Buttons", window, {0, -20}, {1240, 700});
  GameObject& close = menu::Button("CloseButton", window, {580, 380}, {110, 110}, "X", menu::ButtonStyle::Red, 56);
  auto& view = root.AddComponent<CheatView>();
  // Set before the cheats are added, because AddCheat places buttons directly on the view's own
  // object when there is no buttonParent.
  view.buttonParent = grid;
  view.AddGameCheats();
  Ref<CheatView> self(view);
  close.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (CheatView* panel = self.get()) panel->Close();
  });
  root.SetActive(false);
  return view;
}

}  // namespace bb
