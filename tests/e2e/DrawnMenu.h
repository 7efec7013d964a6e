#pragma once
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "DrawFixture.h"
#include "autoplay/BotHands.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "scenes/MenuScene.h"
#include "support/TempFolder.h"

// The menu drawn in a window from a save that `save` sets up, opened.
struct DrawnMenu {
  TempFolder dir{"menu-locks"};
  std::unique_ptr<WindowedScene> w;
  int openingPictureViews = 0;  // in the frames that open the menu

  explicit DrawnMenu(const std::function<void()>& save) {
    w = std::make_unique<WindowedScene>(
        WindowedScene::Setup{.dataDir = dir.path, .quietLog = true});
    SaveDataManager::ResetToDefaults();
    save();
    SaveManager::SaveUpgrades();
    SaveManager::SaveSpendables();
    SaveManager::SaveSelectedItems();
    SaveManager::SaveTutorial();
    SaveManager::SavePrefs();
    SaveDataManager::ResetToDefaults();
    if (!Ready()) return;
    w->engine.Scenes().Register(0, "Menu", [](dh::SceneBuild& b) {
      BuildMenuScene(b, MenuSceneOptions{.bootedDirectly = true});
    });
    w->engine.Scenes().LoadScene(0);
    openingPictureViews = Frames(40);
  }
  // Runs `n` frames; returns how many pictures cameras drew in them.
  int Frames(int n) {
    int views = 0;
    for (int i = 0; i < n; ++i) {
      w->Frames(1);
      views += w->renderer->Stats().pictureViews;
    }
    return views;
  }
  ~DrawnMenu() {
    w.reset();
    SaveDataManager::ResetToDefaults();
  }
  bool Ready() const { return w && w->Ready(); }
  dh::SceneObject* Find(const char* name, const dh::SceneObject* under = nullptr) {
    return BotHands::Find(w->S(), name, under);
  }
  // Opens a tab the way its button does, with no frame run.
  void OpenTab(const char* name) {
    if (dh::SceneObject* tab = Find(name))
      if (auto* button = tab->Get<dh::Button>()) button->InvokeClick();
  }
  // A finger's tap on the middle of `o`; returns how many pictures cameras drew meanwhile.
  int Tap(dh::SceneObject* o) {
    const glm::vec2 at = o->Get<dh::RectTransform>()->ScreenRect().Center();
    dh::Input::PointerDown(at);
    int views = Frames(1);
    dh::Input::PointerUp(at);
    return views + Frames(1);
  }
  Picture Shot(const char* name) {
    Picture p = w->Shot();
    if (const char* out = std::getenv("DEADHAUL_SHOT_DIR"))
      dh::Screenshot::WritePng(std::string(out) + "/" + name + ".png", p.width, p.height, p.rgb);
    return p;
  }
  // A point of `o`'s rectangle, 0..1 from its bottom-left corner, in screen pixels.
  static glm::vec2 At(const dh::SceneObject* o, glm::vec2 share) {
    const dh::UIRect r = o->Get<dh::RectTransform>()->ScreenRect();
    return r.min + share * r.size;
  }
};
