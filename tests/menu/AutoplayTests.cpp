// The menu walking itself (--autoplay): from the main menu it presses play, and back from a match it closes
// the results and presses play again, so that menu -> match -> results -> menu repeats without a hand. The
// match here is a stand-in that leaves its room at once with a decided rank.
#include "MenuFixture.h"
#include "engine/input/Input.h"

namespace {

using bb::DataCarrier;
using bb::MetaManager;
using menutest::MenuTest;

class AutoplayTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    MetaManager::autoplay = true;
    // The stand-in match: ranked second with 6 trophies, then back to the menu once out of the room.
    engine::SceneManager::Register("Match", [this] {
      ++matchesBuilt_;
      bb::PlayerModel::Instance().Trophies += 6;
      bb::PlayerModel::Save();
      DataCarrier::comingFromMatch = true;
      DataCarrier::matchPosition = 2;
      DataCarrier::trophyAmount = 6;
      leaveMatch_ = true;
    });
  }
  void TearDown() override {
    MetaManager::autoplay = false;
    MenuTest::TearDown();
  }
  bool leaveMatch_ = false;
};

TEST_F(AutoplayTest, TheMenuPlaysClosesTheResultsAndPlaysAgain) {
  StoreProfile(true, std::nullopt, 0);
  EnterMenu();
  int resultsSeen = 0;
  bool wasShowingResults = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (leaveMatch_) {
          leaveMatch_ = false;
          client_.LeaveRoom();
          DataCarrier::LoadScene(MetaManager::SceneName);
        }
        MetaManager* menu = MetaManager::Instance();
        const bool showing = menu != nullptr && Shows(menu->resultsView);
        if (showing && !wasShowingResults) ++resultsSeen;
        wasShowingResults = showing;
        return matchesBuilt_ == 3;
      },
      {}, 30.0));
  EXPECT_EQ(resultsSeen, 2) << "each return shows the results once before the next play";
  EXPECT_EQ(bb::PlayerModel::Load().Trophies, 18);
  EXPECT_TRUE(bb::PlayerModel::Instance().PlayerName.has_value()) << "the naming view took a drawn name";
}

TEST_F(MenuTest, EscapeIsTheBackKey) {
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  int presses = 0;
  Menu().OnBackButtonPresesd.AddListener([&] { ++presses; });
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  engine::Input::HandleEvent(down);
  app_->Step();
  engine::Input::EndFrame();  // what the input system does at a frame's end in a windowed run
  app_->Step();
  EXPECT_EQ(presses, 1) << "once per press";
}

}  // namespace
