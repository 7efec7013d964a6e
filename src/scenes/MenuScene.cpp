/*
 * Builds the main menu's scene out of plain objects, in seven slices that the entry function at
 * the bottom queues on a scene build. The slices share one MenuBuild, where each leaves pointers
 * to managers and panels that later slices read, so their order matters: core first, then home,
 * garage, tree and settings, then the tab bar that opens those four panels, then rewards and
 * guide. Loaded content supplies names, prices, bar values and tunables. The managers get pointers
 * to the widgets made for them, and the buttons call back into the managers through listeners, so
 * the game logic stays in the managers.
 */
#include "scenes/MenuScene.h"

#include <string>
#include <vector>

#include "game/GamePalette.h"
#include "game/GameSettingIds.h"
#include "game/GameSounds.h"
#include "menu/BuyCardHolder.h"
#include "menu/CarHolderUI.h"
#include "menu/CarSelectorManager.h"
#include "menu/CarWeaponSelectorManager.h"
#include "menu/MainMenuManager.h"
#include "menu/MapPictureCar.h"
#include "menu/RefusalNotice.h"
#include "menu/ShowroomSlot.h"
#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "menu/WeaponHolderUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIInputSwitch.h"
#include "progress/SaveManager.h"
#include "scenes/BuildHelpers.h"
#include "scenes/GuideContentLoader.h"
#include "scenes/MenuContentLoader.h"
#include "scenes/MenuIcons.h"
#include "scenes/MenuPictures.h"
#include "scenes/MenuRewardsBuild.h"
#include "scenes/RunContentLoader.h"
#include "scenes/TransitionBuild.h"
#include "settings/SettingsManager.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

const glm::vec2 kMid{0.5f, 0.5f};
const glm::vec4 kPanel{0.12f, 0.13f, 0.17f, 0.92f};
const glm::vec4 kGreen{0.3f, 0.78f, 0.35f, 1.0f};
const glm::vec4 kGrey{0.55f, 0.57f, 0.62f, 1.0f};
// Vertical distance between the centres of two neighbouring upgrade nodes. The nodes, the dots
// between them and the height of the scroll content are worked out from it, so changing it here
// keeps all three in step.
constexpr float kTreeSpacing = 300.0f;

// What the slices hand to one another. The raw pointers do not own anything: the scene's objects
// belong to the scene. Each stays null until the slice that makes its object has run, so a slice
// may read only what an earlier one has set.
struct MenuBuild {
  std::shared_ptr<const MenuContent> content;
  bool bootedDirectly = false;
  // Lower-case name of the tab to open at the start, compared in BuildTabs with the lower-cased
  // tab labels; "tree" is accepted as a second name for "upgrades".
  std::string startTab;
  bool startTabOnlyIfOpen = false;

  MainMenuManager* menu = nullptr;
  SettingsManager* settings = nullptr;
  UpgradeTreeManager* tree = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* panels = nullptr;
  SceneObject* tabBar = nullptr;
  SceneObject* home = nullptr;
  SceneObject* garage = nullptr;
  SceneObject* treePanel = nullptr;
  SceneObject* settingsPanel = nullptr;
};

// Registers a picture under the "menu." prefix, which keeps this scene's names apart from names
// registered without it: "panel" becomes "menu.panel".
dh::PictureId Pic(const std::string& name, dh::PictureDef def) {
  return dh::PictureLibrary::Register("menu." + name, std::move(def));
}

dh::PictureId Rounded(glm::vec4 color, std::string glyph = {}, float glyphScale = 0.6f,
                      glm::vec4 glyphColor = glm::vec4(1.0f)) {
  // The name is put together from the glyph and the red, green and blue parts scaled to 0..255, so
  // callers need not invent one. Plain white without a glyph gives "rounded..255.255.255", and Pic
  // puts "menu." before it.
  const std::string name = "rounded." + glyph + "." + std::to_string(int(color.r * 255)) + "." +
                           std::to_string(int(color.g * 255)) + "." +
                           std::to_string(int(color.b * 255));
  return Pic(name, dh::PictureDef{.shape = dh::PictureShape::RoundedRect,
                                  .color = color,
                                  .cornerRadius = 0.25f,
                                  .glyph = std::move(glyph),
                                  .glyphColor = glyphColor,
                                  .glyphScale = glyphScale});
}

// A large panel's rounded rectangle: corners of about 50 units whatever its size.
dh::PictureId PanelPicture() {
  return Pic("panel",
             dh::PictureDef{.shape = dh::PictureShape::RoundedRect, .cornerRadius = 0.05f});
}

// Unlike Rounded, the caller picks the name here. Two different looks therefore need two different
// names, while repeated calls for one look, such as the path dots, pass the same name and the same
// values.
dh::PictureId Round(const std::string& name, glm::vec4 color, std::string glyph,
                    float glyphScale = 0.6f, glm::vec4 glyphColor = glm::vec4(1.0f)) {
  return Pic(name, dh::PictureDef{.shape = dh::PictureShape::Circle,
                                  .color = color,
                                  .glyph = std::move(glyph),
                                  .glyphColor = glyphColor,
                                  .glyphScale = glyphScale});
}

// The base of most visible parts: an object centred on its parent's middle, with an Image. Touches
// are off unless asked for, so decoration laid over a button does not take the button's taps.
SceneObject& Box(Scene& s, SceneObject& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                 glm::vec4 color, dh::PictureId picture = dh::kNoPicture, bool raycast = false) {
  SceneObject& o = UiObject(s, name, parent);
  Rect(o, kMid, pos, size);
  o.Add<dh::Image>(dh::ImageDef{.picture = picture, .color = color, .raycastTarget = raycast});
  return o;
}

// A tappable box; its children are added by the caller (settings toggles need their first
// child to be the marker or knob).
dh::Button& ButtonBox(Scene& s, SceneObject& parent, const char* name, glm::vec2 pos,
                      glm::vec2 size, glm::vec4 color, dh::PictureId picture = dh::kNoPicture) {
  // The image must be a raycast target here, as it is the surface that receives the taps for the
  // Button on the same object.
  SceneObject& o = Box(s, parent, name, pos, size, color, picture, true);
  return o.Add<dh::Button>();
}

dh::Button& LabelButton(Scene& s, SceneObject& parent, const char* name, glm::vec2 pos,
                        glm::vec2 size, glm::vec4 color, const char* text, float fontSize) {
  // The picture itself is plain white and the button's colour goes to the Image, so buttons of
  // different colours share one picture. The label becomes the first child, which is why toggles
  // and options start from ButtonBox instead.
  dh::Button& b = ButtonBox(s, parent, name, pos, size, color, Rounded(glm::vec4(1.0f)));
  Label(s, b.GetObject(), "Label", kMid, {0, 0}, size, text, fontSize);
  return b;
}

// The common frame of the four tab panels. It has no Image of its own, so a panel that wants a
// backing adds one. All four lie in the same place, and BuildTabs leaves just the home panel
// active.
SceneObject& Panel(Scene& s, SceneObject& parent, const char* name) {
  SceneObject& o = UiObject(s, name, parent);
  Rect(o, kMid, {0, 15}, {1080, 1550});
  return o;
}

// --- slice 1: the scene's components, sound, the canvas and the top bar ---

void BuildCore(Scene& s, MenuBuild& b) {
  // Done before any other object of the scene is created. When the menu was not booted directly,
  // this scene makes no SaveManager of its own.
  if (b.bootedDirectly) s.CreateObject("SaveManager").Add<SaveManager>();
  dh::TweenManager::Get().Reserve(128);
  const dh::SoundBank& bank = GameSounds::Bank();

  SceneObject& eventSys = s.CreateObject("EventSystem");
  eventSys.Add<dh::UIInputSwitch>();

  SceneObject& audio = s.CreateObject("MenuAudio");
  // The effects are split by owner: As and MyAs go to the menu shell, TreeAs to the upgrade tree
  // and UIClickAs to the settings. The menu and the tree both use the purchase clip, but each has
  // its own source to play it on.
  auto& as = MakeEmpty(s, "As", &audio, {})
                 .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("click")});
  auto& myAs = MakeEmpty(s, "MyAs", &audio, {})
                   .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("purchase")});
  auto& treeAs = MakeEmpty(s, "TreeAs", &audio, {})
                     .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("purchase")});
  auto& uiClick = MakeEmpty(s, "UIClickAs", &audio, {})
                      .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("click")});
  // Loops and starts by itself when enabled. The settings manager gets a pointer to this source
  // below, so its music switch has something to act on.
  auto& music = MakeEmpty(s, "Music", &audio, {})
                    .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("music"),
                                                             .volume = 0.35f,
                                                             .loop = true,
                                                             .playOnEnable = true,
                                                             .music = true});

  // The shell, the settings and the tree stay active from load: the saved quality, frame
  // rate and upgrade totals are applied by their start steps, whichever tab is opened.
  SceneObject& menuObj = s.CreateObject("MainMenuManager");
  b.menu = &menuObj.Add<MainMenuManager>();
  b.menu->EventSys = &eventSys;
  b.menu->As = &as;
  b.menu->MyAs = &myAs;
  b.menu->ClickAs = bank.Clip("click");
  b.menu->NegativeClick = bank.Clip("refuse");
  b.menu->easeMove = dh::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Overshoots before it settles: the value climbs from 0 to 1.08 at 0.6 of the time, then falls
  // back to exactly 1 at the end.
  b.menu->easeScale = dh::AnimationCurve({{0, 0, 0, 3}, {0.6f, 1.08f, 0, 0}, {1, 1, 0, 0}});

  SceneObject& settingsObj = s.CreateObject("SettingsManager");
  b.settings = &settingsObj.Add<SettingsManager>();
  b.settings->UIClickAs = &uiClick;
  b.settings->MusicAudioSource = &music;

  SceneObject& treeObj = s.CreateObject("UpgradeTreeManager");
  b.tree = &treeObj.Add<UpgradeTreeManager>();
  b.tree->MyAs = &treeAs;
  b.tree->myEase = dh::AnimationCurve::EaseInOut(0, 0, 1, 1);

  SceneObject& canvas = s.CreateObject("MenuCanvas");
  canvas.SetLayer(dh::Layers::kUI);
  canvas.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = 0});
  b.canvas = &canvas;
  SceneObject& bg = UiObject(s, "Background", canvas);
  // Anchors at opposite corners with a zero sizeDelta stretch the rectangle over the whole canvas,
  // whatever the screen's shape. The background is the canvas's first child, so everything added
  // later draws over it.
  bg.Add<dh::RectTransform>(
      dh::RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {1, 1}});
  bg.Add<dh::Image>(dh::ImageDef{.color = {0.16f, 0.2f, 0.27f, 1.0f}, .raycastTarget = false});

  // Balances and level along the top.
  SceneObject& top = UiObject(s, "TopBar", canvas);
  Rect(top, {0.5f, 1.0f}, {0, -90}, {1060, 150});
  top.Add<dh::Image>(
      dh::ImageDef{.picture = Rounded(glm::vec4(1.0f)), .color = kPanel, .raycastTarget = false});
  Box(s, top, "CoinIcon", {-450, 0}, {90, 90}, glm::vec4(1.0f), menuicons::Coin());
  b.menu->GoldCoinsText = &Label(s, top, "GoldCoinsText", kMid, {-270, 0}, {240, 80}, "0", 56,
                                 dh::TextAlignment::MiddleLeft, GamePalette::kGold);
  Box(s, top, "GasIcon", {-60, 0}, {90, 90}, glm::vec4(1.0f), menuicons::Gas());
  b.menu->GasText = &Label(s, top, "GasText", kMid, {110, 0}, {200, 80}, "0", 56,
                           dh::TextAlignment::MiddleLeft, {1.0f, 0.55f, 0.45f, 1.0f});
  b.menu->LevelXpText = &Label(s, top, "LevelXpText", kMid, {390, 0}, {240, 80}, "Lvl 1", 56,
                               dh::TextAlignment::MiddleRight);

  // Holds the tab panels, stretched like the background. It is made in this slice, before the tab
  // bar and the refusal notice join the canvas, so those two draw over the panels.
  SceneObject& panels = UiObject(s, "Panels", canvas);
  panels.Add<dh::RectTransform>(
      dh::RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {1, 1}});
  b.panels = &panels;
}

// --- slice 2: the home tab (map preview and Play) ---

void BuildHome(Scene& s, MenuBuild& b) {
  const MenuContent& c = *b.content;
  SceneObject& home = Panel(s, *b.panels, "HomePanel");
  b.home = &home;
  // Each map's picture is drawn from the map itself, once, the first time it shows.
  menupictures::BuildPictureSun(s, c);
  auto& mapCar = s.CreateObject("MapPictureCar").Add<MapPictureCar>();
  for (const menupictures::MapPicture& m : menupictures::BuildMapPictures(s, c)) {
    // The picture goes to the menu and the camera and cars to MapPictureCar in the same pass, so
    // one index means the same map in both lists.
    b.menu->AllMapsSprites.push_back(m.picture);
    mapCar.Maps.push_back({m.camera, m.cars});
  }
  for (const MenuContent::MapPreview& m : c.maps) b.menu->AllMapsNames.push_back(m.name);
  Label(s, home, "Title", kMid, {0, 640}, {900, 90}, "NEXT MAP", 64);
  SceneObject& frame =
      Box(s, home, "MapFrame", {0, 170}, {820, 820}, {0.05f, 0.05f, 0.07f, 1.0f}, PanelPicture());
  SceneObject& map = UiObject(s, "MapImage", frame);
  // 780 inside a frame of 820 leaves a dark border of 20 units on each side.
  Rect(map, kMid, {0, 0}, {780, 780});
  b.menu->MapImage = &map.Add<dh::Image>(dh::ImageDef{.raycastTarget = false});
  b.menu->MapLevelText = &Label(s, home, "MapLevelText", kMid, {0, -300}, {700, 90}, "MAP 01", 70,
                                dh::TextAlignment::Center, GamePalette::kGold);
  b.menu->MapNameText = &Label(s, home, "MapNameText", kMid, {0, -372}, {700, 50}, "", 42,
                               dh::TextAlignment::Center, {0.8f, 0.82f, 0.88f, 1.0f});

  dh::Button& play = LabelButton(s, home, "PlayButton", {0, -540}, {620, 210}, kGreen, "PLAY", 96);
  MainMenuManager* menu = b.menu;
  // Copies only the MainMenuTunables base part of the manager, so the pointers and curves that
  // BuildCore stored in it are kept. It must stay ahead of the cost text below, which reads
  // playGasCost from the manager.
  static_cast<MainMenuTunables&>(*menu) = c.mainMenu;
  const std::string cost = std::to_string(menu->playGasCost) + " GAS";
  // The cost is written once, at build time. Changing playGasCost later does not change this
  // label.
  Label(s, play.GetObject(), "Cost", kMid, {0, -72}, {500, 50}, cost.c_str(), 38,
        dh::TextAlignment::Center, {1, 1, 1, 0.85f});
  play.AddListener([menu] { menu->PlayButton(); });
  menu->PlayButtonObject = &play.GetObject();
  menu->NotEnoughGasText = c.notEnoughGas;
  menu->NotEnoughCoinsText = c.notEnoughCoins;
}

// --- slice 3: the garage's two browsers ---

// The picture of the entry on show: its model turning in the showroom.
const glm::vec2 kEntryPlace{0, 145};
// The locked overlay uses the same place and size, so it covers the entry exactly. BuildGarage
// passes the ratio, 600 / 250 = 2.4, to both showrooms so that their pictures match this box.
const glm::vec2 kEntrySize{600, 250};

// Copies one loaded entry into its holder. The bars vector fills the three sliders in the order
// speed, health, armor, while values holds the three numbers for the same rows. The overload for
// weapons lets BuildBrowser call one name for both kinds.
void SetEntry(CarHolderUI& h, const MenuContent::GarageEntry& e) {
  h.speed = e.bars.x;
  h.health = e.bars.y;
  h.armor = e.bars.z;
  h.price = e.price;
  for (int i = 0; i < 3; ++i) h.values[i] = e.values[i];
}

// The same bars vector read for a weapon. The rows are labelled differently from the fields: speed
// is shown as "Fire rate", attack as "Damage" and type as "Range", so keep the order in line with
// weaponBars in BuildGarage.
void SetEntry(WeaponHolderUI& h, const MenuContent::GarageEntry& e) {
  h.speed = e.bars.x;
  h.attack = e.bars.y;
  h.type = e.bars.z;
  h.price = e.price;
  for (int i = 0; i < 3; ++i) h.values[i] = e.values[i];
}

// Builds one browser, for cars or for weapons, from one body. Browser must offer ArrowLeft,
// ArrowRight, Select and BuyCar as well as the widget pointers set below; Holder needs a matching
// SetEntry. The list in holders is the browser's own and ends up in the order of entries. The two
// browsers are 700 high and placed at y 400 and -350, so 50 units stay free between them.
template <class Browser, class Holder>
void BuildBrowser(Scene& s, MenuBuild& b, SceneObject& panel, Browser& browser, float y,
                  const char* title, const std::vector<MenuContent::GarageEntry>& entries,
                  const char* barNames[3], const menupictures::Showroom& room,
                  std::vector<Holder*>& holders) {
  SceneObject& root = UiObject(s, title, panel);
  Rect(root, kMid, {0, y}, {1040, 700});
  root.Add<dh::Image>(
      dh::ImageDef{.picture = PanelPicture(), .color = kPanel, .raycastTarget = false});
  Label(s, root, "Title", kMid, {-310, 300}, {360, 70}, title, 54, dh::TextAlignment::MiddleLeft);
  browser.Text = &Label(s, root, "PageText", kMid, {420, 300}, {160, 60}, "1 / 1", 40,
                        dh::TextAlignment::MiddleRight, kGrey);

  // Every entry shows the showroom's picture; its slot switches its own model on with it.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuContent::GarageEntry& e = entries[i];
    SceneObject& entry =
        Box(s, root, "Entry", kEntryPlace, kEntrySize, glm::vec4(1.0f), room.picture);
    Label(s, entry, "Name", kMid, {30, 155}, {440, 70}, e.name.c_str(), 54,
          dh::TextAlignment::Center, GamePalette::kGold);
    Holder& holder = entry.Add<Holder>();
    SetEntry(holder, e);
    holders.push_back(&holder);
    // An entry beyond the end of room.models gets no slot. It still has its name, price and
    // numbers, but switches no model on.
    if (i < room.models.size()) entry.Add<ShowroomSlot>().Model = room.models[i];
    // The entries are stacked in one place, so just the first starts active.
    entry.SetActive(i == 0);
  }

  // Dims the entry and says it is locked at its foot; the name above stays readable.
  SceneObject& locked = Box(s, root, "LockedObject", kEntryPlace, kEntrySize, {0, 0, 0, 0.35f},
                            Rounded(glm::vec4(1.0f)));
  SceneObject& badge =
      Box(s, locked, "Badge", {0, -90}, {250, 58}, {0, 0, 0, 0.6f}, Rounded(glm::vec4(1.0f)));
  Box(s, badge, "Padlock", {-80, 0}, {46, 46}, glm::vec4(1.0f), PadlockPicture());
  Label(s, badge, "Lock", kMid, {25, 0}, {170, 50}, "LOCKED", 36, dh::TextAlignment::Center,
        {0.8f, 0.8f, 0.84f, 1});
  browser.LockedObject = &locked;

  dh::Button& left = LabelButton(s, root, "ArrowLeft", {-400, 140}, {130, 160}, kGrey, "<", 80);
  dh::Button& right = LabelButton(s, root, "ArrowRight", {400, 140}, {130, 160}, kGrey, ">", 80);
  // The listeners copy this pointer rather than refer to the function's parameter, since they run
  // long after the function has returned. They rely on the browser component living as long as its
  // buttons.
  Browser* br = &browser;
  left.AddListener([br] { br->ArrowLeft(); });
  right.AddListener([br] { br->ArrowRight(); });

  // Each bar with its name before it and the run's number after it.
  dh::Slider* bars[3];
  for (int i = 0; i < 3; ++i) {
    // The rows go down in steps of 60: y is -40, -100 and -160.
    const float by = -40.0f - 60.0f * float(i);
    Label(s, root, barNames[i], kMid, {-330, by}, {260, 50}, barNames[i], 40,
          dh::TextAlignment::MiddleLeft);
    bars[i] = &Bar(s, root, "StatBar", kMid, {60, by}, {460, 40},
                   i == 0   ? glm::vec4(0.35f, 0.75f, 1, 1)
                   : i == 1 ? glm::vec4(0.95f, 0.4f, 0.35f, 1)
                            : glm::vec4(0.95f, 0.8f, 0.3f, 1),
                   0.0f);
    browser.ValueTexts[i] = &Label(s, root, "StatValue", kMid, {400, by}, {200, 50}, "", 40,
                                   dh::TextAlignment::MiddleRight);
  }
  browser.SpeedSlider = bars[0];
  // The two browsers name their second and third slider differently, so the choice has to be made
  // at compile time: with a plain if, the branch for the other type would not compile.
  if constexpr (std::is_same_v<Browser, CarSelectorManager>) {
    browser.HealthSlider = bars[1];
    browser.ArmorSlider = bars[2];
  } else {
    browser.AttackSlider = bars[1];
    browser.TypeSlider = bars[2];
  }

  // Select, the check mark and Buy share one place and size, so no more than one of them should be
  // active at a time. The browser gets a pointer to each; here Select and Buy are switched off and
  // the check mark is left on.
  dh::Button& select = LabelButton(s, root, "TapToSelectObjetc", {0, -270}, {480, 110},
                                   {0.25f, 0.5f, 0.9f, 1}, "SELECT", 52);
  select.AddListener([br] { br->Select(); });
  browser.TapToSelectObjetc = &select.GetObject();
  SceneObject& check = Box(s, root, "CheckMarkObject", {0, -270}, {480, 110},
                           {0.15f, 0.35f, 0.2f, 1}, Rounded(glm::vec4(1.0f)));
  Label(s, check, "Label", kMid, {0, 0}, {460, 90}, "\xE2\x9C\x93 SELECTED", 50,
        dh::TextAlignment::Center, kGreen);
  browser.CheckMarkObject = &check;
  dh::Button& buy = ButtonBox(s, root, "BuyButton", {0, -270}, {480, 110}, GamePalette::kGold,
                              Rounded(glm::vec4(1.0f)));
  Box(s, buy.GetObject(), "Coin", {-170, 0}, {70, 70}, glm::vec4(1.0f), menuicons::Coin());
  browser.BuyButtonTextValue = &Label(s, buy.GetObject(), "Price", kMid, {40, 0}, {340, 90}, "0",
                                      54, dh::TextAlignment::Center, {0.25f, 0.15f, 0.0f, 1.0f});
  buy.AddListener([br] { br->BuyCar(); });
  browser.BuyButton = &buy.GetObject();
  select.GetObject().SetActive(false);
  buy.GetObject().SetActive(false);
  locked.SetActive(false);
  browser.MenuManager = b.menu;
}

// Both selector managers sit on objects inside the garage panel, unlike the shell, the settings
// and the tree, which have objects of their own. They are therefore inactive whenever the panel
// is, which includes the end of the build.
void BuildGarage(Scene& s, MenuBuild& b) {
  const MenuContent& c = *b.content;
  SceneObject& garage = Panel(s, *b.panels, "GaragePanel");
  b.garage = &garage;

  SceneObject& carsObj = UiObject(s, "CarSelectorManager", garage);
  Rect(carsObj, kMid, {0, 0}, {1080, 1550});
  auto& cars = carsObj.Add<CarSelectorManager>();
  const float aspect = kEntrySize.x / kEntrySize.y;
  const char* carBars[3] = {"Speed", "Health", "Armor"};
  // Passing cars.CarsObjects lets the browser builder fill the manager's own list directly; the
  // weapons below do the same with WeaponObjects.
  BuildBrowser(s, b, carsObj, cars, 400, "CAR", c.cars, carBars,
               menupictures::BuildCarShowroom(s, c, aspect), cars.CarsObjects);

  SceneObject& weaponsObj = UiObject(s, "CarWeaponSelectorManager", garage);
  Rect(weaponsObj, kMid, {0, 0}, {1080, 1550});
  auto& weapons = weaponsObj.Add<CarWeaponSelectorManager>();
  const char* weaponBars[3] = {"Fire rate", "Damage", "Range"};
  BuildBrowser(s, b, weaponsObj, weapons, -350, "WEAPON", c.weapons, weaponBars,
               menupictures::BuildWeaponShowroom(s, c, aspect), weapons.WeaponObjects);
}

// --- slice 4: the upgrade tree ---

void BuildTree(Scene& s, MenuBuild& b) {
  const MenuContent& c = *b.content;
  UpgradeTreeManager& tree = *b.tree;
  SceneObject& panel = Panel(s, *b.panels, "TreePanel");
  b.treePanel = &panel;
  Label(s, panel, "Title", kMid, {-120, 720}, {500, 90}, "UPGRADES", 64,
        dh::TextAlignment::MiddleLeft);
  // Back to the home tab even while the level-2 lock leaves only this tab open.
  dh::Button& back = LabelButton(s, panel, "BackButton", {-440, 720}, {120, 90}, kGrey, "<", 56);
  MainMenuManager* menu = b.menu;
  // HomeButton is looked up at the tap because BuildTabs, a later slice, sets it; it is null while
  // this one runs. InvokeClick goes through the home tab's own listeners, so the marker and the
  // icon follow along with the panel.
  back.AddListener([menu] {
    if (menu->HomeButton) menu->HomeButton->InvokeClick();
  });
  dh::Button& centre =
      LabelButton(s, panel, "CenterItem", {380, 720}, {240, 90}, kGrey, "FIND", 44);
  UpgradeTreeManager* tm = &tree;
  centre.AddListener([tm] { tm->CenterItem(); });

  // The order attack, health, armor matters: the buy card below takes its three icons from here by
  // index.
  tree.Icons = {Round("tree.attack", glm::vec4(1.0f), "\xE2\x9A\x94", 0.55f, {0.1f, 0.1f, 0.1f, 1}),
                Round("tree.health", glm::vec4(1.0f), "\xE2\x99\xA5", 0.55f, {0.1f, 0.1f, 0.1f, 1}),
                Round("tree.armor", glm::vec4(1.0f), "\xE2\x97\x86", 0.55f, {0.1f, 0.1f, 0.1f, 1})};

  const glm::vec2 viewSize{1020, 1400};
  SceneObject& viewObj = UiObject(s, "ScrollView", panel);
  Rect(viewObj, kMid, {0, -60}, viewSize);
  viewObj.Add<dh::Image>(dh::ImageDef{.picture = PanelPicture(), .color = kPanel});
  // Ten nodes give 300 * 10 + 200 = 3200 units. The first node is centred at 200 and the last at
  // 200 + 300 * 9 = 2900, which leaves 300 above the last one.
  const float height = kTreeSpacing * float(c.treeNodes) + 200.0f;
  SceneObject& contentObj = UiObject(s, "Content", viewObj);
  // Pivot and anchors are at the bottom centre, so heights count upwards from the content's foot:
  // node 0 is the lowest and the path climbs. More nodes lengthen the content at the top without
  // moving the earlier ones.
  auto& content =
      contentObj.Add<dh::RectTransform>(dh::RectTransformDef{.anchoredPosition = {0, 0},
                                                             .sizeDelta = {viewSize.x, height},
                                                             .pivot = {0.5f, 0.0f},
                                                             .anchorMin = {0.5f, 0.0f},
                                                             .anchorMax = {0.5f, 0.0f}});
  tree.scrollRect = &viewObj.Add<dh::ScrollView>(dh::ScrollViewDef{.content = &content});

  // Sideways place of a node, a zigzag that repeats every four: centre, right, centre, left. Node
  // 5 gives 5 % 4 = 1 and so sits at 230. The index must not be negative.
  auto nodeX = [](int i) {
    static constexpr float kPath[4] = {0.0f, 230.0f, 0.0f, -230.0f};
    return kPath[i % 4];
  };
  // The path from node to node, under the nodes.
  for (int i = 0; i + 1 < c.treeNodes; ++i)
    for (int d = 1; d <= 3; ++d) {
      // Three dots at a quarter, half and three quarters of the way. Between node 0 at (0, 200)
      // and node 1 at (230, 500), the first dot lands at (57.5, 275). With fewer than two nodes
      // the loop draws nothing.
      const float t = float(d) / 4.0f;
      const glm::vec2 a{nodeX(i), 200.0f + kTreeSpacing * float(i)};
      const glm::vec2 z{nodeX(i + 1), 200.0f + kTreeSpacing * float(i + 1)};
      SceneObject& dot = UiObject(s, "PathDot", contentObj);
      dot.Add<dh::RectTransform>(dh::RectTransformDef{.anchoredPosition = a + (z - a) * t,
                                                      .sizeDelta = {26, 26},
                                                      .anchorMin = {0.5f, 0.0f},
                                                      .anchorMax = {0.5f, 0.0f}});
      dot.Add<dh::Image>(dh::ImageDef{.picture = Round("dot", glm::vec4(1.0f), ""),
                                      .color = {1, 1, 1, 0.25f},
                                      .raycastTarget = false});
    }

  // Both pictures are registered once here, ahead of the loop, and shared by all the nodes.
  const dh::PictureId lockPic = Round("tree.locked", {0, 0, 0, 0.6f}, "");
  const dh::PictureId warnPic = Round("tree.warning", {0.95f, 0.25f, 0.2f, 1}, "!", 0.7f);
  for (int i = 0; i < c.treeNodes; ++i) {
    SceneObject& node = UiObject(s, "UpgradeItem", contentObj);
    node.Add<dh::RectTransform>(
        dh::RectTransformDef{.anchoredPosition = {nodeX(i), 200.0f + kTreeSpacing * float(i)},
                             .sizeDelta = {220, 220},
                             .anchorMin = {0.5f, 0.0f},
                             .anchorMax = {0.5f, 0.0f}});
    // Fully transparent: the visible parts are on Face, and this image only gives the button a
    // surface to be tapped on.
    node.Add<dh::Image>(dh::ImageDef{.color = {0, 0, 0, 0}});
    dh::Button& button = node.Add<dh::Button>();
    auto& item = node.Add<UpgradeItemHolder>();
    SceneObject& face = UiObject(s, "Face", node);
    // The holder gets the rectangle of Face, not of the node, so moving or scaling it leaves the
    // node's own tap area and its place on the path alone.
    item.myRect = &Rect(face, kMid, {0, 0}, {220, 220});
    SceneObject& icon = UiObject(s, "Icon", face);
    Rect(icon, kMid, {0, 20}, {170, 170});
    item.Icon = &icon.Add<dh::Image>(dh::ImageDef{.raycastTarget = false});
    item.ValueText = &Label(s, face, "ValueText", kMid, {0, -85}, {220, 54}, "+0", 44);
    SceneObject& overlay =
        Box(s, face, "InactiveOverlay", {0, 20}, {176, 176}, glm::vec4(1.0f), lockPic);
    item.InactiveOverlay = &overlay;
    // The marker sits on the overlay, so it goes with it once the node is bought.
    SceneObject& warning =
        Box(s, overlay, "WarningObject", {80, 75}, {64, 64}, glm::vec4(1.0f), warnPic);
    warning.SetActive(false);
    item.WarningObject = &warning;
    UpgradeItemHolder* ip = &item;
    button.AddListener([ip] { ip->ShowBuyCard(); });
    // Pushed from the bottom of the path upwards, so an index in AllItems is the node's number.
    tree.AllItems.push_back(&item);
  }

  // The buy card lies last in the content: it draws over the nodes and scrolls with them.
  SceneObject& cardObj = UiObject(s, "BuyCard", contentObj);
  // Uses the same anchors as the nodes, so its position is measured from the same point as theirs.
  // None is given here, as the card starts hidden and belongs to no node yet.
  auto& cardRect = cardObj.Add<dh::RectTransform>(dh::RectTransformDef{
      .sizeDelta = {640, 440}, .anchorMin = {0.5f, 0.0f}, .anchorMax = {0.5f, 0.0f}});
  cardObj.Add<dh::Image>(
      dh::ImageDef{.picture = PanelPicture(), .color = {0.22f, 0.24f, 0.3f, 1.0f}});
  auto& card = cardObj.Add<BuyCardHolder>();
  card.rect = &cardRect;
  // This is the rectangle of the scroll view, the part that can be seen, and not of the much
  // taller content in which the card lies.
  card.Viewport = viewObj.Get<dh::RectTransform>();
  card.AttackIcon = tree.Icons[0];
  card.HealthIcon = tree.Icons[1];
  card.ArmorIcon = tree.Icons[2];
  // The descriptions count from 0 and the card's fields from 01, so descriptions[0] goes to
  // BuyCardDescriptions01.
  card.BuyCardDescriptions01 = c.descriptions[0];
  card.BuyCardDescriptions02 = c.descriptions[1];
  card.BuyCardDescriptions03 = c.descriptions[2];
  SceneObject& title = UiObject(s, "TitleIcon", cardObj);
  Rect(title, kMid, {-220, 130}, {130, 130});
  card.TitleIcon = &title.Add<dh::Image>(dh::ImageDef{.raycastTarget = false});
  card.DescriptionText = &Label(s, cardObj, "DescriptionText", kMid, {70, 130}, {420, 120}, "", 36,
                                dh::TextAlignment::MiddleLeft);
  Box(s, cardObj, "Coin", {-90, 10}, {70, 70}, glm::vec4(1.0f), menuicons::Coin());
  card.PriceText = &Label(s, cardObj, "PriceText", kMid, {60, 10}, {240, 70}, "0", 54,
                          dh::TextAlignment::MiddleLeft, GamePalette::kGold);
  // The buy button, the note about the previous node and the check mark all lie at (0, -130). They
  // are left active here, which does not show because the whole card is switched off below;
  // whoever opens the card has to choose between them.
  dh::Button& buy =
      LabelButton(s, cardObj, "ButtonObject", {0, -130}, {420, 120}, kGreen, "BUY", 60);
  // Buying and closing go to the tree manager, not to the card, so the tree has to know which node
  // the card was opened for.
  buy.AddListener([tm] { tm->BuyButton(); });
  card.ButtonObject = &buy.GetObject();
  card.PreviousTextObject = &Label(s, cardObj, "PreviousTextObject", kMid, {0, -130}, {600, 100},
                                   c.previousNote.c_str(), 38, dh::TextAlignment::Center, kGrey)
                                 .GetObject();
  card.CheckMarkObject = &Label(s, cardObj, "CheckMarkObject", kMid, {0, -130}, {600, 100},
                                "\xE2\x9C\x93 BOUGHT", 54, dh::TextAlignment::Center, kGreen)
                              .GetObject();
  dh::Button& close =
      LabelButton(s, cardObj, "Close", {280, 180}, {80, 80}, {0.6f, 0.25f, 0.25f, 1}, "X", 46);
  close.AddListener([tm] { tm->DisableBuyCard(); });
  cardObj.SetActive(false);
  tree.BuyCard = &card;
}

// --- slice 5: the settings panel ---

dh::Button& Option(Scene& s, SceneObject& row, const char* text, float x) {
  // One choice in a row of options. At 220 wide, with the callers placing them 240 apart,
  // neighbours are 20 units from each other.
  dh::Button& b = ButtonBox(s, row, "Option", {x, 0}, {220, 110}, {0.3f, 0.32f, 0.38f, 1},
                            Rounded(glm::vec4(1.0f)));
  // The selection marker is the first child.
  SceneObject& marker = Box(s, b.GetObject(), "Marker", {0, 0}, {220, 110}, {0.3f, 0.6f, 1.0f, 1},
                            Rounded(glm::vec4(1.0f)));
  // The marker is as large as the button and covers its grey when shown. The label is added after
  // it and so stays readable on top.
  marker.SetActive(false);
  Label(s, b.GetObject(), "Label", kMid, {0, 0}, {210, 100}, text, 40);
  return b;
}

// An on/off row: the caption on the panel at the left, the switch at the right. The knob has to be
// the switch's first child, so the State label must stay after it. Both are built in the "on"
// look.
dh::Button& Toggle(Scene& s, SceneObject& panel, const char* text, float y) {
  Label(s, panel, text, kMid, {-230, y}, {500, 90}, text, 54, dh::TextAlignment::MiddleLeft);
  dh::Button& b = ButtonBox(s, panel, "Toggle", {300, y}, {170, 80}, {0.08f, 0.08f, 0.1f, 1},
                            Rounded(glm::vec4(1.0f)));
  SceneObject& knob = UiObject(s, "Knob", b.GetObject());
  Rect(knob, kMid, {39.7f, -5.6f}, {70, 70});
  knob.Add<dh::Image>(
      dh::ImageDef{.picture = Round("knob", glm::vec4(1.0f), ""), .raycastTarget = false});
  // The state in words, beside the knob; the settings write it with the track's colour.
  Label(s, b.GetObject(), "State", kMid, {-39.7f, 0}, {90, 60}, "ON", 30);
  return b;
}

// Builds the widgets and hands them to the settings manager, which has its own object outside this
// panel and so keeps running while the panel is hidden.
void BuildSettings(Scene& s, MenuBuild& b) {
  SettingsManager& set = *b.settings;
  SceneObject& panel = Panel(s, *b.panels, "SettingsPanel");
  b.settingsPanel = &panel;
  Box(s, panel, "Back", {0, 60}, {1040, 1400}, kPanel, PanelPicture());
  Label(s, panel, "Title", kMid, {0, 680}, {900, 90}, "SETTINGS", 64);

  Label(s, panel, "QualityTitle", kMid, {0, 540}, {900, 70}, "GRAPHICS QUALITY", 44,
        dh::TextAlignment::Center, kGrey);
  SceneObject& quality = UiObject(s, "Quality", panel);
  Rect(quality, kMid, {0, 430}, {1000, 120});
  // The list is indexed by quality id, not by button position, so it is sized for the highest id
  // and filled with null first. An id without a button keeps its null.
  set.QualityToggles.assign(GameSettingIds::kQualityVeryHigh + 1, nullptr);
  const struct {
    int id;
    const char* text;
  } levels[] = {{GameSettingIds::kQualityLow, "LOW"},
                {GameSettingIds::kQualityMedium, "MEDIUM"},
                {GameSettingIds::kQualityHigh, "HIGH"},
                {GameSettingIds::kQualityVeryHigh, "ULTRA"}};
  SettingsManager* sp = &set;
  for (int i = 0; i < 4; ++i) {
    // The four centres are at x -360, -120, 120 and 360.
    dh::Button& o = Option(s, quality, levels[i].text, -360.0f + 240.0f * float(i));
    const int id = levels[i].id;
    o.AddListener([sp, id] { sp->SetQuality(id); });
    set.QualityToggles[std::size_t(id)] = &o;
  }

  Label(s, panel, "FpsTitle", kMid, {0, 280}, {900, 70}, "FRAME RATE", 44,
        dh::TextAlignment::Center, kGrey);
  SceneObject& fps = UiObject(s, "Fps", panel);
  Rect(fps, kMid, {0, 170}, {1000, 120});
  // Here the loop index is itself the frame rate id, so pushing in order keeps FPS_Toggles indexed
  // by id. The row is 1000 wide and has room for four options: a fifth would be centred at x 600,
  // outside it.
  for (int i = 0; i < GameSettingIds::kFpsIdCount; ++i) {
    dh::Button& o = Option(s, fps, std::to_string(GameSettingIds::kFrameRates[i]).c_str(),
                           -360.0f + 240.0f * float(i));
    o.AddListener([sp, i] { sp->SetFPS(i); });
    set.FPS_Toggles.push_back(&o);
  }

  set.Music = &Toggle(s, panel, "MUSIC", -20);
  set.Sound = &Toggle(s, panel, "SOUND", -170);
  set.Vibration = &Toggle(s, panel, "VIBRATION", -320);
  dh::Button* music = set.Music;
  dh::Button* sound = set.Sound;
  dh::Button* vibration = set.Vibration;
  // The knob is looked up from the button at each tap. The listeners hold copies of the button
  // pointers, as the local names are gone by then.
  set.Music->AddListener([sp, music] { sp->MusicBtn(SettingsManager::KnobOf(music)); });
  set.Sound->AddListener([sp, sound] { sp->SoundBtn(SettingsManager::KnobOf(sound)); });
  set.Vibration->AddListener(
      [sp, vibration] { sp->VibrationBtn(SettingsManager::KnobOf(vibration)); });
  MainMenuManager* menu = b.menu;
  // A second listener on the three switches, so a tap also plays the menu's click. The quality and
  // frame rate options do not get it here.
  for (dh::Button* t : {set.Music, set.Sound, set.Vibration})
    t->AddListener([menu] { menu->PlayClickSFX(); });
}

// --- slice 6: the tab bar, which opens the panels ---

void BuildTabs(Scene& s, MenuBuild& b) {
  // Has to run after the four panel slices: the table below copies their panel pointers as they
  // are at this moment.
  MainMenuManager& menu = *b.menu;
  SceneObject& bar = UiObject(s, "TabBar", *b.canvas);
  Rect(bar, {0.5f, 0.0f}, {0, 100}, {1080, 200});
  bar.Add<dh::Image>(dh::ImageDef{.color = {0.08f, 0.09f, 0.12f, 1.0f}});
  // Added before the buttons, so it lies under them. It can be seen through them because their own
  // background has zero alpha.
  SceneObject& marker = Box(s, bar, "Marker", {0, 0}, {250, 180}, {0.3f, 0.6f, 1.0f, 0.35f},
                            Rounded(glm::vec4(1.0f)));
  menu.Marker = marker.Get<dh::RectTransform>();

  // One row per tab. The name serves as the object's name, as the label and, in lower case, as the
  // key matched against startTab, so renaming a tab also changes what callers must pass.
  struct Tab {
    const char* name;
    dh::PictureShape icon;
    SceneObject* panel;
  };
  // The upgrades tab is the fourth and last: the level-2 tab lock leaves that one open.
  const Tab tabs[] = {{"GARAGE", dh::PictureShape::TabGarage, b.garage},
                      {"HOME", dh::PictureShape::TabHome, b.home},
                      {"SETTINGS", dh::PictureShape::TabSettings, b.settingsPanel},
                      {"UPGRADES", dh::PictureShape::TabUpgrades, b.treePanel}};
  MainMenuManager* mp = &menu;
  for (int i = 0; i < 4; ++i) {
    const Tab& t = tabs[i];
    dh::Button& button =
        ButtonBox(s, bar, t.name, {-405.0f + 270.0f * float(i), 0}, {260, 190}, {0, 0, 0, 0});
    SceneObject& icon = Box(s, button.GetObject(), "Icon", {0, 25}, {110, 110}, glm::vec4(1.0f),
                            menuicons::Tab(t.icon));
    icon.GetTransform().SetLocalScale(glm::vec3(0.9f));
    Label(s, button.GetObject(), "Label", kMid, {0, -62}, {260, 46}, t.name, 34);
    dh::RectTransform* rect = button.GetObject().Get<dh::RectTransform>();
    // Each listener needs its own copies of these pointers, because the table and the loop's
    // reference are gone when a tap arrives.
    SceneObject* panel = t.panel;
    SceneObject* iconObj = &icon;
    // A tap does three things: moves the marker, scales the icon and opens the panel. Code that
    // calls InvokeClick on a tab button gets all three.
    button.AddListener([mp, rect] { mp->MarkMenuTab(rect); });
    button.AddListener([mp, iconObj] { mp->ScaleIcon(iconObj); });
    button.AddListener([mp, panel] { mp->ActivateObject(panel); });
    menu.AllTabs.push_back(panel);
    // Index 1 is HOME in the table above. If the tabs are reordered, this number has to follow,
    // since the tree's back button relies on HomeButton.
    if (i == 1) menu.HomeButton = &button;
    std::string lower = t.name;
    for (char& ch : lower) ch = char(std::tolower(ch));
    // Opening "tree" or "upgrades" picks the fourth tab. A name that matches none of the tabs
    // leaves StartTabButton untouched.
    if (lower == b.startTab || (b.startTab == "tree" && lower == "upgrades"))
      menu.StartTabButton = &button;
  }
  menu.StartTabOnlyIfOpen = b.startTabOnlyIfOpen;
  // Until the start routine replays the home tap, the menu shows the home panel.
  for (SceneObject* p : menu.AllTabs) p->SetActive(p == b.home);

  // A refused tap's message, just above the tab bar; it takes no touches.
  SceneObject& notice = UiObject(s, "RefusalNotice", *b.canvas);
  // The notice is centred at 250 and 80 high, so it begins at 210, ten units above the top of the
  // 200-high tab bar.
  Rect(notice, {0.5f, 0.0f}, {0, 250}, {760, 80});
  notice.Add<dh::Image>(dh::ImageDef{.picture = Rounded(glm::vec4(1.0f)),
                                     .color = {0.72f, 0.14f, 0.12f, 0.96f},
                                     .raycastTarget = false});
  RefusalNotice& refusal = notice.Add<RefusalNotice>();
  // Hidden through zero alpha and not by switching the object off, so the notice stays active and
  // can fade in when a message comes.
  refusal.Group = &notice.Add<dh::UIGroup>(
      dh::UIGroupDef{.alpha = 0.0f, .interactable = false, .blocksRaycasts = false});
  refusal.MessageText = &Label(s, notice, "Message", kMid, {0, 0}, {740, 70}, "", 42);
  menu.Notice = &refusal;
}

}  // namespace

// Loads what the slices need, then queues them in the order they depend on each other. Nothing is
// built in this function itself. The shared pointer to MenuBuild is copied into each slice, so the
// state lives until the last of them is released, even after this function has returned.
void BuildMenuScene(dh::SceneBuild& build, const MenuSceneOptions& options) {
  auto b = std::make_shared<MenuBuild>();
  b->content = options.content;
  // Content handed in by the caller is used as it is, without reading the menu files. Otherwise it
  // is loaded from the given folder, or from the run content's default folder when no folder is
  // named.
  if (!b->content) {
    std::string dir =
        options.contentDir.empty() ? RunContentLoader::DefaultDirectory() : options.contentDir;
    b->content = std::make_shared<const MenuContent>(MenuContentLoader::Load(dir));
  }
  // Copied out of options because the slices may run when the caller's options no longer exist.
  b->bootedDirectly = options.bootedDirectly;
  b->startTab = options.startTab;
  b->startTabOnlyIfOpen = options.startTabOnlyIfOpen;
  build.AddSlice([b](Scene& s) { BuildCore(s, *b); });
  build.AddSlice([b](Scene& s) { BuildHome(s, *b); });
  build.AddSlice([b](Scene& s) { BuildGarage(s, *b); });
  build.AddSlice([b](Scene& s) { BuildTree(s, *b); });
  build.AddSlice([b](Scene& s) { BuildSettings(s, *b); });
  build.AddSlice([b](Scene& s) {
    BuildTabs(s, *b);
    // The run comes back here behind the transition, which opens on this scene.
    b->menu->TM = &BuildTransition(s);
  });
  const std::string guideDir =
      options.contentDir.empty() ? RunContentLoader::DefaultDirectory() : options.contentDir;
  // The guide is loaded in any case, even when the menu content was handed in, and uses the same
  // choice of folder. The last slice owns it through the captured pointer.
  auto guide = std::make_shared<const GuideContent>(GuideContentLoader::Load(guideDir));
  // Must stay last, since this slice finds the objects of the earlier ones by their names.
  build.AddSlice([guide, b](Scene& s) { BuildMenuRewardsAndGuide(s, *guide, *b->content); });
}
