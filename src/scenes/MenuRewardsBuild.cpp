/*
 * Adds the reward icons, the gas shop, the first-run guide and the hover sounds to a menu that
 * already stands. The entry point finds the menu's objects by name, so it has to run after they
 * are built. The guide comes first, then the reward layer, then the shop, which puts its burst
 * source into that layer; the hover sounds come last because they look up the shop button by name.
 * Components are joined by plain pointers and button listeners, so the objects they point to must
 * live as long as the menu uses them.
 */
#include "scenes/MenuRewardsBuild.h"

#include <string>
#include <vector>

#include "game/GamePalette.h"
#include "game/GameSounds.h"
#include "menu/ButtonHoverSFX.h"
#include "menu/CoinHolder.h"
#include "menu/CoinsAnimationManager.h"
#include "menu/UIAnimator.h"
#include "menu/WeaponDragMount.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/PulsingGlowEffect.h"
#include "scenes/BuildHelpers.h"
#include "scenes/GuideContent.h"
#include "scenes/MenuIcons.h"
#include "scenes/MenuPictures.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

const glm::vec2 kMid{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 1.0f};
constexpr int kIconPool = 24;  // two full bursts: the automatic coin and gas bursts
// The guide's card, and the picture of the car on it.
const glm::vec4 kGuideCard{0.1f, 0.11f, 0.15f, 1.0f};
// The ratio of these sides, about 2.17, is also handed to the side view's camera, so the car is
// not stretched.
const glm::vec2 kGuideCarSize{500, 230};
// Where the home panel's centre sits above the canvas centre (the menu lays it there).
constexpr float kHomeLift = 15.0f;

dh::PictureId Pic(const std::string& name, dh::PictureDef def) {
  return dh::PictureLibrary::Register("reward." + name, std::move(def));
}

// Pictures ignore the pointer unless `raycast` is set; those that carry a button pass true.
SceneObject& Picture(Scene& s, SceneObject& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                     dh::PictureId picture, bool raycast = false, glm::vec2 anchor = kMid) {
  SceneObject& o = UiObject(s, name, parent);
  Rect(o, anchor, pos, size);
  o.Add<dh::Image>(dh::ImageDef{.picture = picture, .raycastTarget = raycast});
  return o;
}

// The name is the library key. Looks that differ per slot or frame therefore carry an index, while
// shared ones such as "itemslot" use one name for all.
dh::PictureId Glyph(const std::string& name, dh::PictureShape shape, glm::vec4 color,
                    const std::string& glyph, float scale, glm::vec4 glyphColor = glm::vec4(1.0f),
                    float corner = 0.25f) {
  return Pic(name, dh::PictureDef{.shape = shape,
                                  .color = color,
                                  .cornerRadius = corner,
                                  .glyph = glyph,
                                  .glyphColor = glyphColor,
                                  .glyphScale = scale});
}

// Passes null through, so a top bar icon that was not found leaves a null target instead of a
// crash here.
dh::RectTransform* RectOf(SceneObject* o) { return o ? o->Get<dh::RectTransform>() : nullptr; }

// --- the reward layer: icons, their sources and the counters they fly to ---

CoinsAnimationManager& BuildRewardLayer(Scene& s, SceneObject& canvas, SceneObject* coinIcon,
                                        SceneObject* gasIcon) {
  const dh::SoundBank& bank = GameSounds::Bank();
  SceneObject& layer = UiObject(s, "RewardLayer", canvas);
  // Anchors at opposite corners with no extra size stretch the layer over the whole canvas, so
  // positions in it count from the canvas centre or top.
  layer.Add<dh::RectTransform>(
      dh::RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {1, 1}});
  // The automatic bursts start over the map preview.
  SceneObject& managerObj = UiObject(s, "CoinsAnimationManager", layer);
  // The preview lies at 170 in the home panel, whose centre is 15 up, which makes 185 in this
  // layer.
  Rect(managerObj, kMid, {0, 170 + kHomeLift}, {10, 10});
  auto& m = managerObj.Add<CoinsAnimationManager>();
  m.canvasRect = canvas.Get<dh::RectTransform>();
  m.As = &UiObject(s, "CoinAs", layer)
              .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("coin"), .volume = 0.6f});
  m.As2 = &UiObject(s, "GasAs", layer)
               .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("drop"), .volume = 0.7f});
  // The counters' places in this layer: the top bar's coin and gas icons.
  m.CoinsObject = &Rect(UiObject(s, "CoinsObject", layer), kTop, {-450, -90}, {90, 90});
  m.GasObject = &Rect(UiObject(s, "GasObject", layer), kTop, {-60, -90}, {90, 90});
  // These are the real icons in the top bar, unlike the two empty placeholders above, which only
  // mark places inside this layer.
  m.CoinsObjectToScale = RectOf(coinIcon);
  m.GasObjectToScale = RectOf(gasIcon);
  m.CoinSprite = menuicons::Coin();
  m.GasSprite = menuicons::Gas();
  m.coins.reserve(kIconPool);
  // The whole pool is made up front and switched off. The icons begin with the coin picture, gas
  // icons included.
  for (int i = 0; i < kIconPool; ++i) {
    SceneObject& icon = Picture(s, layer, "CoinHolder", {0, 0}, {80, 80}, m.CoinSprite);
    CoinHolder& holder = icon.Add<CoinHolder>();
    holder.myIMG = icon.Get<dh::Image>();
    icon.SetActive(false);
    m.coins.push_back(&holder);
  }
  return m;
}

// --- the gas shop beside Play: 25 gas for 1500 coins ---

void BuildGasShop(Scene& s, SceneObject& home, SceneObject& layer, CoinsAnimationManager& m) {
  const glm::vec2 pos{430, -540};
  SceneObject& shop =
      Picture(s, home, "GasShopButton", pos, {190, 210},
              Glyph("shop", dh::PictureShape::RoundedRect, GamePalette::kGasRed, "", 0.5f), true);
  // The texts are built from the manager's own constants, so changing the amount or the price
  // there changes the button too.
  const std::string amount = "+" + std::to_string(CoinsAnimationManager::kGasPerPurchase);
  const std::string price = std::to_string(CoinsAnimationManager::kGasPrice);
  Label(s, shop, "Amount", kMid, {0, 45}, {180, 80}, amount.c_str(), 64);
  Label(s, shop, "Gas", kMid, {0, -5}, {180, 40}, "GAS", 34);
  Picture(s, shop, "Coin", {-58, -60}, {44, 44}, menuicons::Coin());
  Label(s, shop, "Price", kMid, {22, -60}, {120, 50}, price.c_str(), 40, dh::TextAlignment::Center,
        {1.0f, 0.85f, 0.3f, 1.0f});
  // The burst leaves from the button, placed in the icons' frame.
  SceneObject& source = UiObject(s, "GasShopSource", layer);
  // The button is placed in the home panel and the source in the reward layer. Adding the lift
  // turns (430, -540) into (430, -525), the same point on screen.
  Rect(source, kMid, pos + glm::vec2(0, kHomeLift), {10, 10});
  auto& button = shop.Add<dh::Button>();
  m.ShopButton = &shop;
  // The listener outlives this function, so it captures pointers to the manager and the source,
  // not the local references.
  CoinsAnimationManager* mp = &m;
  SceneObject* from = &source;
  button.AddListener([mp, from] { mp->SpawnGasWithPrice(from); });
}

// --- the first-run guide: the tapping hand, the tab locks and the mount guide ---

void BuildMountGuide(Scene& s, SceneObject& guide, const GuideContent& g, const MenuContent& menu) {
  const dh::SoundBank& bank = GameSounds::Bank();
  // Laid over the map preview's frame, which it hides while the guide shows.
  SceneObject& card = Picture(
      s, guide, "GuideCard", {0, 170}, {824, 824},
      Glyph("card", dh::PictureShape::RoundedRect, kGuideCard, "", 0.5f, glm::vec4(1.0f), 0.04f));
  Label(s, card, "Caption", kMid, {0, 340}, {780, 70}, g.caption.c_str(), 38,
        dh::TextAlignment::Center, {1.0f, 0.85f, 0.3f, 1.0f});
  auto& mount = guide.Add<WeaponDragMount>();
  mount.AsBuy = &guide.Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("purchase")});
  mount.MarkClip = bank.Clip("click");

  SceneObject& car = Picture(
      s, card, "GuideCar", {0, -30}, kGuideCarSize,
      menupictures::BuildCarSidePicture(s, menu, kGuideCarSize.x / kGuideCarSize.y, kGuideCard));
  mount.car = &car;

  const dh::PictureId question =
      Glyph("question", dh::PictureShape::RoundedRect, {0.25f, 0.27f, 0.33f, 1.0f}, "?", 0.6f);
  // Only `questionMarks` bounds the loop; `icons` and `weapons` are read at the same index and
  // need at least as many entries. The three lists in the mount are filled in step, so index i
  // means the same slot in each.
  for (std::size_t i = 0; i < g.questionMarks.size(); ++i) {
    const std::string n = std::to_string(i);
    const GuideContent::Look& look = g.icons[i];
    mount.QuestioNMarks.push_back(
        &Picture(s, card, "QuestionMark", g.questionMarks[i], {120, 120}, question));
    const dh::PictureId iconPic =
        Glyph("slot" + n, dh::PictureShape::RoundedRect, Rgba(look.color), look.glyph, 0.6f);
    // Shares the question mark's place and starts switched off, so at first only the question mark
    // shows.
    SceneObject& icon = Picture(s, card, "SlotIcon", g.questionMarks[i], {120, 120}, iconPic);
    icon.SetActive(false);
    mount.Icons.push_back(&icon);
    // A child of the car picture, not of the card, so its position counts from the car's centre.
    // Its colour is the slot's at 70 percent.
    SceneObject& weapon = Picture(
        s, car, "SlotWeapon", g.weapons[i], {80, 80},
        Glyph("weapon" + n, dh::PictureShape::Circle, Rgba(look.color * 0.7f), look.glyph, 0.6f));
    weapon.SetActive(false);
    mount.Weapons.push_back(&weapon);
  }

  WeaponDragMount* mp = &mount;
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    // Centres the row: three items land at -220, 0 and 220, two at -110 and 110. The size is at
    // least 1 inside the loop, so subtracting 1 cannot wrap.
    const float x = (float(i) - float(g.items.size() - 1) * 0.5f) * 220.0f;
    SceneObject& itemObj = Picture(
        s, card, "GuideItem", {x, -260}, {170, 170},
        Glyph("itemslot", dh::PictureShape::RoundedRect, {0.2f, 0.22f, 0.28f, 1.0f}, "", 0.5f),
        true);
    dh::Button& button = itemObj.Add<dh::Button>();
    SceneObject& picture = Picture(s, itemObj, "ItemPicture", {0, 0}, {140, 140},
                                   Glyph("item" + std::to_string(i), dh::PictureShape::Circle,
                                         Rgba(g.items[i].color), g.items[i].glyph, 0.6f));
    dh::RectTransform* pictureRect = picture.Get<dh::RectTransform>();
    dh::Button* bp = &button;
    // The target handed over is the item's inner picture, not its slot, and the clicked button is
    // passed along to be disabled.
    button.AddListener([mp, pictureRect, bp] {
      mp->SetMyTarget(pictureRect);
      mp->DisableMyButton(bp);
    });
    auto& hover = itemObj.Add<ButtonHoverSFX>();
    hover.hoverSound = &itemObj.Add<dh::AudioSource>(
        dh::AudioSourceDef{.clip = bank.Clip("hover"), .volume = 0.5f});
  }
  // Drawn over everything in the card; it follows the pointer.
  SceneObject& hand =
      Picture(s, card, "HAND", {0, -420}, {120, 120},
              Glyph("hand", dh::PictureShape::None, glm::vec4(0.0f), "\xE2\x98\x9D", 0.9f));
  // The pivot near the top edge makes the hand's upper end, not its middle, sit at the position it
  // is given.
  hand.Get<dh::RectTransform>()->SetPivot({0.5f, 0.9f});
  mount.HAND = hand.Get<dh::RectTransform>();
}

void BuildGuide(Scene& s, SceneObject& home, SceneObject* tabBar, const GuideContent& g,
                const MenuContent& menu) {
  SceneObject& guide = UiObject(s, "FirstRunGuide", home);
  Rect(guide, kMid, {0, 0}, {1080, 1550});
  auto& anim = guide.Add<UIAnimator>();
  // Assigns only the tunables base, leaving the pointers and lists that belong to the animator
  // itself untouched.
  static_cast<UIAnimatorTunables&>(anim) = g.tapHand;
  anim.LockIcon = PadlockPicture();
  anim.LockedBeforeFirstRunText = g.lockedBeforeFirstRun;
  anim.LockedAtLevelTwoText = g.lockedAtLevelTwo;
  // The level-2 lock leaves the fourth and last tab open: the upgrade tree, so that the
  // player's first coins go into a permanent upgrade. The other tabs keep their bar order.
  std::vector<SceneObject*> tabs;
  SceneObject* upgrades = nullptr;
  if (tabBar)
    for (SceneObject* tab : tabBar->Children()) {
      // Children without a button or an "Icon" child are not tabs. The loop below relies on this
      // when it uses both without a check.
      if (!tab->Get<dh::Button>() || !tab->FindChild("Icon")) continue;
      if (tab->Name() == "UPGRADES")
        upgrades = tab;
      else
        tabs.push_back(tab);
    }
  // A bar of A, UPGRADES, B, C becomes A, B, C, UPGRADES.
  if (upgrades) tabs.push_back(upgrades);
  UIAnimator* ap = &anim;
  for (SceneObject* tab : tabs) {
    dh::Button* button = tab->Get<dh::Button>();
    // Buttons and icons are pushed in pairs, so the same index in both lists is the same tab.
    anim.AllTabButtons.push_back(button);
    anim.TabIcons.push_back(tab->FindChild("Icon")->Get<dh::Image>());
    button->AddRefusedListener([ap, button] { ap->RefuseLockedTab(button); });
  }
  // The hand taps towards Play: a short rise and press, frame by frame.
  for (int i = 0; i < g.tapFrames; ++i) {
    // A triangle wave: with 8 frames, press is 0 at frame 0, 0.5 at 2, 1 at 4 and 0.25 at 7, and
    // the glyph scale runs from 0.75 to 0.95 and back. Dividing by the count leaves out a repeat
    // of the first frame, so the loop closes evenly.
    const float phase = float(i) / float(g.tapFrames);
    const float press = phase < 0.5f ? phase * 2.0f : (1.0f - phase) * 2.0f;
    anim.allSprites.push_back(Glyph("tap" + std::to_string(i), dh::PictureShape::None,
                                    glm::vec4(0.0f), "\xE2\x98\x9D", 0.75f + 0.2f * press));
  }
  // Takes the first frame, so `tapFrames` must be at least 1.
  SceneObject& tap = Picture(s, guide, "TapHand", {250, -640}, {150, 150}, anim.allSprites[0]);
  anim.myImage = tap.Get<dh::Image>();
  BuildMountGuide(s, guide, g, menu);
}

}  // namespace

void BuildMenuRewardsAndGuide(Scene& s, const GuideContent& guide, const MenuContent& menu) {
  SceneObject* canvas = s.Find("MenuCanvas");
  SceneObject* home = s.Find("HomePanel");
  // Checked before anything is added, so a menu lacking either object stays as it was.
  if (!canvas || !home) {
    dh::Log::Error("menu", "no MenuCanvas or HomePanel: rewards and guide left out");
    return;
  }
  // Play breathes to draw the eye.
  if (SceneObject* play = s.Find("PlayButton")) {
    auto& pulse = play->Add<PulsingGlowEffect>();
    pulse.minScale = 0.96f;
    pulse.maxScale = 1.04f;
    pulse.pulseDuration = 1.4f;
  }
  BuildGuide(s, *home, s.Find("TabBar"), guide, menu);
  CoinsAnimationManager& rewards =
      BuildRewardLayer(s, *canvas, s.Find("CoinIcon"), s.Find("GasIcon"));
  // The layer is dereferenced without a check because BuildRewardLayer has just created it; the
  // shop cannot be built earlier.
  BuildGasShop(s, *home, *s.Find("RewardLayer"), rewards);

  // The mouse over Play, the shop and the tabs answers with a soft tick.
  auto& hoverAs = s.CreateObject("HoverAs").Add<dh::AudioSource>(
      dh::AudioSourceDef{.clip = GameSounds::Bank().Clip("hover"), .volume = 0.4f});
  // Either lookup may give null, which the last loop skips. All these buttons share one audio
  // source, while each guide item has its own.
  std::vector<SceneObject*> hovered = {s.Find("PlayButton"), s.Find("GasShopButton")};
  if (SceneObject* bar = s.Find("TabBar"))
    for (SceneObject* tab : bar->Children())
      if (tab->Get<dh::Button>()) hovered.push_back(tab);
  for (SceneObject* o : hovered)
    if (o) o->Add<ButtonHoverSFX>().hoverSound = &hoverAs;
}
