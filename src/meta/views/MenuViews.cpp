/*
 * Builds the menu's canvas and returns a MenuViews struct with Refs to it and to the views on it.
 * Build has BuildBackdrop fill the canvas first, then hangs the views from a safe-area node
 * stretched over it. The results view is linked to its partners last, since they have to exist by
 * then.
 */
#include "meta/views/MenuViews.h"

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "meta/views/MenuStyle.h"
#include "services/feedback/SetCanvasSafeArea.h"

namespace bb {

using namespace engine;

void MenuViews::BuildBackdrop(GameObject& canvas) {
  GameObject& backdrop = UiFactory::Node("Backdrop", canvas);
  backdrop.GetComponent<RectTransform>()->StretchToParent();
  GameObject& sky = UiFactory::Image("Sky", backdrop, {}, {100, 100}, Color::FromBytes(110, 190, 250));
  sky.GetComponent<RectTransform>()->StretchToParent();
  menu::SetPicture(sky, "BgSky", Color::FromBytes(110, 190, 250));
  auto strip = [&backdrop](const char* name, const char* sheet, float height, const Color& fallback) {
    GameObject& layer = UiFactory::Image(name, backdrop, {}, {100, height}, fallback);
    auto* rect = layer.GetComponent<RectTransform>();
    // Both anchors lie on the parent's bottom edge, one at each corner, so a sizeDelta.x of 0
    // means full parent width and the layer stands on that edge.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, height};
    rect->anchoredPosition = {0, 0};
    menu::SetPicture(layer, sheet, fallback);
  };
  strip("Mountains", "BgMountains", 620, Color::FromBytes(110, 115, 190));
  strip("Hills", "BgHills", 380, Color::FromBytes(80, 170, 90));
  // Reaches direct children only, which covers the sky and both strips.
  for (Transform* child : backdrop.transform().children()) {
    if (auto* image = child->gameObject().GetComponent<Image>()) image->raycastTarget = false;
  }
}

MenuViews MenuViews::Build() {
  MenuViews views;
  GameObject& canvas = UiFactory::Canvas("MenuCanvas");
  canvas.AddComponent<FocusScope>();
  views.canvas = canvas;
  BuildBackdrop(canvas);
  GameObject& safe = UiFactory::Node("SafeArea", canvas);
  safe.GetComponent<RectTransform>()->StretchToParent();
  safe.AddComponent<SetCanvasSafeArea>();
  views.safeArea = safe;

  // The order of these calls is the stacking order, so moving a line changes which view covers
  // which.
  views.mainMenu = MainMenuView::Build(safe);
  views.topBar = TopBar::Build(safe);
  views.results = ResultsView::Build(safe);
  views.searchingPlayers = SearchingPlayersView::Build(safe);
  views.loading = LoadingView::Build(safe);
  views.openRewards = OpenRewardsView::Build(safe);
  views.setName = SetNameView::Build(safe);
  views.floaters = FloaterManager::Build(safe);
  views.errorPopup = ErrorPopup::Build(safe);

  views.results->mainMenu = views.mainMenu;
  views.results->topBar = views.topBar;
  views.results->floaters = views.floaters;
  return views;
}

}  // namespace bb
