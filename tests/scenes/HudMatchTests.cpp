// The HUD in a match of real characters on two clients: the local human's emote goes through the room and
// pops up over its character on both, an emote id that names no picture is dropped, and the local human's
// ammunition pips follow the clip of its weapon.
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/ui/UiFactory.h"
#include "match/character/PlayerController.h"
#include "match/hud/EmotePopup.h"
#include "match/hud/MatchHud.h"
#include "match/weapons/Weapon.h"

namespace {

class HudMatchTest : public MatchTest {
 protected:
  // The bubble over `character` in this scene, or nullptr.
  static bb::EmotePopup* BubbleOf(const bb::PlayerController& character) {
    for (bb::EmotePopup* popup : engine::GameObject::FindObjectsOfType<bb::EmotePopup>())
      if (popup->owner.get() == &character.gameObject()) return popup;
    return nullptr;
  }
  std::vector<bb::PlayerController*> CharactersOf(const Side& side) {
    std::vector<bb::PlayerController*> found;
    for (bb::PlayerController* c : engine::GameObject::FindObjectsOfType<bb::PlayerController>())
      if (bb::MatchContext::For(c->gameObject()) == side.context) found.push_back(c);
    return found;
  }
  bb::PlayerController* HumanOf(const Side& side, int actor) {
    for (bb::PlayerController* c : CharactersOf(side))
      if (c->playerId() == actor) return c;
    return nullptr;
  }
};

TEST_F(HudMatchTest, AnEmoteShowsOverItsCharacterOnEveryClientAndThePipsFollowTheClip) {
  StartServer();
  Side& host = AddSide("Host");
  Side& guest = AddSide("Guest");
  Enter(host, "QuickRoyale");
  Enter(guest, "QuickRoyale");
  SeatBots(host, 1, 1);
  bb::GameManager& hostManager = StartCharacterMatch(host);
  bb::GameManager& guestManager = StartCharacterMatch(guest);
  bb::MatchHud& hostHud = bb::MatchHud::Build(engine::UiFactory::Canvas("HostHud"));
  bb::MatchHud& guestHud = bb::MatchHud::Build(engine::UiFactory::Canvas("GuestHud"));
  hostManager.hud = hostHud;
  guestManager.hud = guestHud;
  ASSERT_TRUE(StepUntil([&] { return CharactersOf(host).size() == 3 && CharactersOf(guest).size() == 3; }));
  StepFor(30);

  const int hostActor = host.client->LocalPlayer()->actorNumber;
  const int guestActor = guest.client->LocalPlayer()->actorNumber;
  bb::PlayerController* hostOnHost = HumanOf(host, hostActor);
  bb::PlayerController* hostOnGuest = HumanOf(guest, hostActor);
  bb::PlayerController* guestOnHost = HumanOf(host, guestActor);
  ASSERT_TRUE(hostOnHost && hostOnGuest && guestOnHost);
  ASSERT_TRUE(BubbleOf(*hostOnHost) && BubbleOf(*hostOnGuest) && BubbleOf(*guestOnHost));

  hostHud.DoEmote(1);
  guestHud.DoEmote(99);
  StepFor(30);
  EXPECT_TRUE(BubbleOf(*hostOnHost)->shown()) << "the sender sees its own emote";
  EXPECT_TRUE(BubbleOf(*hostOnGuest)->shown()) << "the other client sees it over the same character";
  EXPECT_FALSE(BubbleOf(*guestOnHost)->shown()) << "an id without a picture is dropped";

  // The host's own bar carries one pip per round of its weapon's clip, all full at the start.
  bb::Weapon* weapon = hostOnHost->curWeapon();
  ASSERT_NE(weapon, nullptr);
  auto* characters = hostManager.gameObject().GetComponent<bb::GameManagerCharacterMatch>();
  bb::OverheadBar* bar = characters ? characters->BarOf(*hostOnHost) : nullptr;
  ASSERT_NE(bar, nullptr);
  const bb::AmmoPips* pips = bar->pips.get();
  ASSERT_NE(pips, nullptr);
  int full = 0;
  for (const bb::PipState& pip : pips->states()) full += pip.look == bb::PipLook::Full ? 1 : 0;
  EXPECT_EQ(full, weapon->FireState().ClipAmount());
  EXPECT_EQ(weapon->FireState().ClipAmount(), weapon->settings.clipSize);
  EXPECT_TRUE(weapon->onDryShot) << "a dry shot flashes the pips";
}

}  // namespace
