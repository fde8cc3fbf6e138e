/*
 * Builds a developer scene that runs the trophy road, reward reveal, hero list, hero view and
 * new-hero reveal over a sample profile. BuildRoadAndHeroes swaps the sample into PlayerModel,
 * builds the launcher and the views, and hands them to a driver component. The driver's Wire
 * connects the views' events, so a claim on the road leads to the reward view and a hero reward on
 * to the reveal, while its Update turns keys into the same calls. All of them share the
 * PlayerModel singleton and its stored copy, so the driver must read the player's own profile
 * before the sample is saved; it puts it back in OnDestroy.
 */
#include "meta/gallery/RoadAndHeroesScene.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "data/DataErrors.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "meta/PlayerModel.h"
#include "meta/heroes/CharacterSelectionView.h"
#include "meta/heroes/CharacterUnlockView.h"
#include "meta/heroes/CharacterView.h"
#include "meta/road/TrophyRoadView.h"
#include "meta/ui/MetaUi.h"
#include "meta/views/MenuViews.h"
#include "meta/views/OpenRewardsView.h"
#include "services/feedback/SetCanvasSafeArea.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

// Routes the views' events to each other, as the menu controller will, and drives them from the keys.
// Keeps the player's own stored profile aside while the sample is shown and puts it back at the end.
class RoadAndHeroesDriver : public engine::Cloneable<RoadAndHeroesDriver> {
 public:
  engine::Ref<TrophyRoadView> road;
  engine::Ref<OpenRewardsView> rewards;
  engine::Ref<CharacterSelectionView> list;
  engine::Ref<CharacterView> hero;
  engine::Ref<CharacterUnlockView> reveal;
  engine::Ref<GameObject> launcher;
  // Empty when the store held no profile as the scene began; OnDestroy then deletes the key
  // instead of writing one.
  std::optional<std::string> storedProfile;
  // When set, OnDestroy leaves the store and the profile in memory as the scene left them.
  bool keepStore = false;

  void OpenRoad() {
    if (!road) return;
    road->Show();
    road->RefreshTrophyRoad(true);
    engine::UiFader::FadeIn(road->gameObject(), 0.4f);
  }
  void OpenList() {
    if (!list) return;
    list->Show();
    list->RefreshUI();
    engine::UiFader::FadeIn(list->gameObject(), 0.4f);
  }
  // The view is filled for the hero before it is shown. The list is not hidden here, so it is
  // still there when the hero view closes.
  void OpenHero(HeroType type) {
    if (!hero) return;
    hero->RefreshUI(type);
    hero->Show();
    engine::UiFader::FadeInSimple(hero->gameObject(), 0.3f);
  }
  // The hero's name is looked up only for a reward that unlocks a hero; for coins or tokens, or
  // without game data, Setup gets an empty name.
  void OpenRewards(RewardType reward, std::int32_t amount) {
    if (!rewards) return;
    std::string heroName;
    // Left unset here: it is read only after IsHeroUnlock has returned true.
    HeroType unlocked;
    if (ProtoData::IsHeroUnlock(reward, unlocked)) {
      if (std::shared_ptr<ProtoData> data = ProtoData::Instance())
        heroName = data->GetHeroStatData(unlocked).Name.value_or("");
    }
    rewards->Setup(reward, amount, heroName);
    rewards->gameObject().SetActive(true);
    // The reveal animation starts when the fade ends. The callback holds a Ref and tests it,
    // because the view may be gone by then if the scene closes during the fade.
    engine::Ref<OpenRewardsView> shown = rewards;
    engine::UiFader::FadeIn(rewards->gameObject(), 0.4f)->OnComplete([shown] {
      if (shown) shown->PlayAnimation();
    });
  }
  void OpenReveal(HeroType type) {
    if (!reveal) return;
    reveal->Show();
    reveal->Setup(type);
    engine::Ref<CharacterUnlockView> shown = reveal;
    engine::UiFader::FadeInSimple(reveal->gameObject(), 0.3f)->OnComplete([shown] {
      if (shown) shown->PlayAnimation();
    });
  }

  // Call once, after road, rewards, list and hero are set: they are dereferenced here without a
  // test, and a second call would add every listener again. The listeners hold a Ref to the driver
  // and test it, so an event raised after the driver is destroyed does nothing.
  void Wire() {
    engine::Ref<RoadAndHeroesDriver> self(this);
    road->OnRequestOpenRewardsView.AddListener([self](RewardType reward, std::int32_t amount) {
      if (self) self->OpenRewards(reward, amount);
    });
    // The road has saved the claim already; the menu saves once more when the reveal is done.
    rewards->OnRevealed.AddListener([] { PlayerModel::Save(); });
    rewards->RequestCharacterUnlockView.AddListener([self](HeroType type) {
      if (self) self->OpenReveal(type);
    });
    list->CharacterViewRequested.AddListener([self](HeroType type) {
      if (self) self->OpenHero(type);
    });
    // The hero view says through closeList whether the player leaves the heroes altogether; with
    // false the list stays open beneath.
    hero->OnClosing.AddListener([self](bool closeList) {
      if (self && closeList && self->list) self->list->Hide();
    });
    // An upgrade changes what the list's cards show, so a list that is open is filled again. A
    // closed one can wait, since OpenList refreshes it.
    hero->OnUpgraded.AddListener([self] {
      if (self && self->list && self->list->IsShowing()) self->list->RefreshUI();
    });
  }

  // Has to run before the sample profile is saved under the same key, or the sample itself would
  // be kept as the player's profile.
  void Awake() override {
    if (engine::PlayerPrefs::HasKey(PlayerModel::StoreKey))
      storedProfile = engine::PlayerPrefs::GetString(PlayerModel::StoreKey);
  }

  void OnDestroy() override {
    if (keepStore) return;
    if (storedProfile) {
      engine::PlayerPrefs::SetString(PlayerModel::StoreKey, *storedProfile);
    } else {
      // There was no profile before the scene, so the sample must not stay behind as one.
      engine::PlayerPrefs::DeleteKey(PlayerModel::StoreKey);
    }
    engine::PlayerPrefs::Save();
    // Drops the sample held in memory too; otherwise the next Save would write it over the profile
    // just restored.
    PlayerModel::ClearInstance();
  }

  // Gives the keys to one view per frame, testing the views that open over others first: rewards
  // before the road, hero before the list. Each branch returns, so a single Escape closes only the
  // front view and does not reach the one beneath.
  void Update() override {
    using engine::Input;
    const bool anyOpen = (road && road->IsShowing()) || (list && list->IsShowing()) || (hero && hero->IsShowing()) ||
                         (reveal && reveal->IsShowing()) || RewardsShowing();
    // The launcher's buttons are shown only while no view is open.
    metaui::SetShown(launcher.get(), !anyOpen);
    if (RewardsShowing()) {
      // Until the reward is revealed the keys are swallowed, so the view cannot be closed by key
      // in the middle of its animation.
      if (rewards->IsRevealed() && (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_ESCAPE))) {
        rewards->Close();
      }
      return;
    }
    if (reveal && reveal->IsShowing()) {
      if (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) reveal->Close();
      return;
    }
    if (hero && hero->IsShowing()) {
      if (Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) hero->CloseView();
      if (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_U)) hero->UpgradeClicked();
      if (Input::GetKeyDown(SDL_SCANCODE_S)) hero->SelectClicked();
      if (Input::GetKeyDown(SDL_SCANCODE_LEFT)) StepHero(-1);
      if (Input::GetKeyDown(SDL_SCANCODE_RIGHT)) StepHero(1);
      return;
    }
    if (list && list->IsShowing()) {
      if (Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) list->BackButtonPress(false);
      // Raises the list's own event instead of calling OpenHero, so the key takes the route set up
      // in Wire.
      if (Input::GetKeyDown(SDL_SCANCODE_RETURN)) list->CharacterViewRequested.Invoke(PlayerHero());
      return;
    }
    if (road && road->IsShowing()) {
      if (Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) road->Close();
      if (Input::GetKeyDown(SDL_SCANCODE_LEFT)) road->ScrollByItems(-1);
      if (Input::GetKeyDown(SDL_SCANCODE_RIGHT)) road->ScrollByItems(1);
      if (Input::GetKeyDown(SDL_SCANCODE_RETURN)) road->ClaimFirstClaimable();
      return;
    }
    // Reached only from the launcher, so the profile is not changed by W or C while a view is
    // showing it.
    if (Input::GetKeyDown(SDL_SCANCODE_T)) OpenRoad();
    if (Input::GetKeyDown(SDL_SCANCODE_H)) OpenList();
    if (Input::GetKeyDown(SDL_SCANCODE_W)) WinMatch();
    if (Input::GetKeyDown(SDL_SCANCODE_C)) GiveCoinsAndTokens();
  }

  // The milestones are worked out after the trophies are added and before the save, so the stored
  // profile holds both. From the sample's 140 trophies one win gives 180.
  void WinMatch() {
    PlayerModel& profile = PlayerModel::Instance();
    profile.Trophies += 40;
    profile.SetCollectableMileStones();
    PlayerModel::Save();
  }
  // One save at the end covers the coins and the tokens of all three heroes.
  void GiveCoinsAndTokens() {
    PlayerModel& profile = PlayerModel::Instance();
    profile.GiveRewards(RewardType::Coin, 250);
    for (RewardType token : {RewardType::ShotgunnerToken, RewardType::RiflerToken, RewardType::SniperToken}) {
      profile.GiveRewards(token, 25);
    }
    PlayerModel::Save();
  }

 private:
  bool RewardsShowing() const { return rewards && rewards->gameObject().activeInHierarchy(); }
  // The first hero marked as selected, or ShotGunner when no record is marked.
  static HeroType PlayerHero() {
    for (const auto& record : PlayerModel::Instance().HeroModels) {
      if (record.Selected) return record.HeroType;
    }
    return HeroType::ShotGunner;
  }
  // Moves through three heroes numbered 0 to 2 and wraps at both ends. Adding 3 keeps the sum from
  // going negative, as C++ would give a negative remainder: from 0 a step of -1 gives (0 - 1 + 3)
  // % 3 = 2, and from 2 a step of 1 gives 6 % 3 = 0. Needs hero to be set, which Update tests
  // before calling.
  void StepHero(int step) {
    const int next = (static_cast<int>(hero->heroType) + step + 3) % 3;
    hero->RefreshUI(static_cast<HeroType>(next));
  }
};

// Loads the local data unless some is loaded already. A DataError is logged and the scene is built
// all the same, so code here must still expect ProtoData::Instance() to be null; other exceptions
// pass through.
void EnsureGameData() {
  if (ProtoData::Instance()) return;
  try {
    ProtoDataLoader::Instance().LoadLocalData();
  } catch (const DataError& e) {
    engine::Log::Error("RoadAndHeroes", "no game data: {}", e.what());
  }
}

// The buttons are 120 high, so the launcher's two, placed at -30 and -180, leave a gap of 30
// between them.
GameObject& LauncherButton(GameObject& parent, const char* name, const char* label, float y, const char* sheet,
                           const Color& colour) {
  return metaui::Button(name, parent, {0, y}, {520, 120}, label, sheet, colour);
}

}  // namespace

// The values have to agree with each other: with 140 trophies the milestones up to 80 are
// collected and 120 is reached but unclaimed. FindHero's result is dereferenced untested, so Fresh
// must hold a record for both heroes. The third hero stays as Fresh makes it.
PlayerModel SampleRoadAndHeroesProfile() {
  PlayerModel profile = PlayerModel::Fresh();
  profile.TutorialDone = true;
  profile.Trophies = 140;
  profile.Coins = 180;
  profile.MatchesPlayed = 23;
  profile.PlayerName = "Digger";
  profile.ChosenHat = 2;
  profile.CollectedTrophyRoadMilestones = {10, 25, 50, 80};
  profile.CollectableTrophyRoadMilestones = {120};
  PlayerModel::HeroModel& shotgunner = *profile.FindHero(HeroType::ShotGunner);
  shotgunner.Level = 3;
  shotgunner.Tokens = 41;
  PlayerModel::HeroModel& rifler = *profile.FindHero(HeroType::Rifler);
  rifler.Unlocked = true;
  rifler.Tokens = 6;
  return profile;
}

void BuildRoadAndHeroes(RoadAndHeroesStart start) {
  using namespace metaui;
  EnsureGameData();
  GameObject& services = GameObject::Create("RoadAndHeroes");
  // Added before the sample is saved below, so that the driver's Awake finds the player's own
  // profile in the store.
  auto& driver = services.AddComponent<RoadAndHeroesDriver>();
  PlayerModel::ClearInstance();
  PlayerModel::Instance() = SampleRoadAndHeroesProfile();
  PlayerModel::Save();

  GameObject& canvas = engine::UiFactory::Canvas("RoadAndHeroesCanvas");
  MenuViews::BuildBackdrop(canvas);
  // The backdrop hangs on the canvas itself, while the launcher and the views go under this panel
  // and so keep to the safe area.
  GameObject& safe = engine::UiFactory::Node("SafePanel", canvas);
  safe.GetComponent<RectTransform>()->StretchToParent();
  safe.AddComponent<SetCanvasSafeArea>();

  GameObject& launcher = engine::UiFactory::Node("Launcher", safe);
  launcher.GetComponent<RectTransform>()->StretchToParent();
  Picture("Logo", launcher, {0, 270}, {768, 256}, "Logo", Gold);
  Label("Caption", launcher, {0, 110}, {1200, 60}, "Trophy road and heroes", 44, engine::TextAlign::Center);
  GameObject& roadButton =
      LauncherButton(launcher, "RoadButton", "TROPHY ROAD", -30, "ButtonOrange", Color::FromBytes(255, 162, 31));
  GameObject& heroesButton =
      LauncherButton(launcher, "HeroesButton", "HEROES", -180, "ButtonBlue", Color::FromBytes(58, 141, 255));
  GameObject& keys = Panel("Keys", launcher, {0, -350}, {1240, 84}, "PanelDark", Plum);
  Label("Label", keys, {}, {1200, 60}, "T road   H heroes   W win a match   C coins and tokens   Esc back", 32,
        engine::TextAlign::Center, Cream);

  driver.road = TrophyRoadView::Build(safe);
  driver.rewards = OpenRewardsView::Build(safe);
  driver.list = CharacterSelectionView::Build(safe);
  driver.hero = CharacterView::Build(safe);
  driver.reveal = CharacterUnlockView::Build(safe);
  driver.launcher = launcher;
  driver.Wire();
  engine::Ref<RoadAndHeroesDriver> self(driver);
  roadButton.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->OpenRoad();
  });
  heroesButton.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->OpenList();
  });

  // Hero and Hats open the list first, so closing the hero view leads back to it as in normal use.
  // Reveal opens alone, without the reward view that comes before it after a claim.
  switch (start.view) {
    case RoadAndHeroesStart::View::Launcher: break;
    case RoadAndHeroesStart::View::TrophyRoad: driver.OpenRoad(); break;
    case RoadAndHeroesStart::View::HeroList: driver.OpenList(); break;
    case RoadAndHeroesStart::View::Hero:
      driver.OpenList();
      driver.OpenHero(start.hero);
      break;
    case RoadAndHeroesStart::View::Hats:
      driver.OpenList();
      driver.OpenHero(start.hero);
      if (driver.hero) driver.hero->OpenHatChooser();
      break;
    case RoadAndHeroesStart::View::Reveal: driver.OpenReveal(start.hero); break;
  }
}

void RegisterRoadAndHeroesScene() {
  // By name the scene always starts at the launcher; another first view needs a direct call of
  // BuildRoadAndHeroes.
  engine::SceneManager::Register(RoadAndHeroesSceneName, [] { BuildRoadAndHeroes({}); });
}

}  // namespace bb
