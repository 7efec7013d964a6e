/*
 * Fills two areas the HUD has already made: the upgrade offer panel, and the bar of picked items.
 * BuildCards registers the pictures first, then hands their ids to one builder for each area. The
 * builders read the areas' sizes once, lay out child objects from them, and store the resulting
 * components in both the GameController and the RunBuild. From then on control runs through the
 * button listeners, which call the GameController when a card, reroll or skip is pressed. The
 * layout constants also feed MinOfferPanelSize, so the content check and the real layout stay in
 * step.
 */
#include "scenes/BuildCards.h"

#include <algorithm>
#include <string>

#include "cards/AffordableLook.h"
#include "cards/CardItemHolder.h"
#include "cards/PickedItemHolder.h"
#include "game/GamePalette.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "run/GameController.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"
#include "scenes/RunPictures.h"

using dh::SceneObject;
using namespace scenebuild;

namespace {

// Used as the anchor throughout, so positions are offsets from the parent's centre, with y growing
// upwards.
const glm::vec2 kMiddle{0.5f, 0.5f};

// Given both to the box and to its AffordableLook; the two must agree, or the face would change
// colour when the look restores it.
const glm::vec4 kCardFace{0.17f, 0.19f, 0.25f, 1.0f};
const glm::vec4 kRerollFace{0.2f, 0.45f, 0.75f, 1.0f};

struct Pictures {
  dh::PictureId star, ball, question, iconFrame;
};

Pictures RegisterPictures() {
  Pictures p;
  p.star = dh::PictureLibrary::Register(
      "card.star", dh::PictureDef{.shape = dh::PictureShape::Star, .color = glm::vec4(1.0f)});
  // Prices are in balls: the puzzle's ball, not the menu's coin.
  p.ball = RunPictures::Register().ball;
  p.iconFrame = dh::PictureLibrary::Register("card.iconFrame",
                                             dh::PictureDef{.shape = dh::PictureShape::RoundedRect,
                                                            .color = {0.26f, 0.28f, 0.36f, 1.0f},
                                                            .cornerRadius = 0.18f});
  p.question = dh::PictureLibrary::Register("card.question",
                                            dh::PictureDef{.shape = dh::PictureShape::RoundedRect,
                                                           .color = {0.25f, 0.27f, 0.32f, 1.0f},
                                                           .glyph = "?",
                                                           .glyphColor = {0.7f, 0.72f, 0.78f, 1.0f},
                                                           .glyphScale = 0.6f});
  return p;
}

// Boxes laid over a button pass raycastTarget = false, so that a tap on an icon or a star still
// reaches the button underneath.
SceneObject& Box(dh::Scene& s, SceneObject& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                 dh::ImageDef look) {
  SceneObject& o = UiObject(s, name, parent);
  Rect(o, kMiddle, pos, size);
  o.Add<dh::Image>(look);
  return o;
}

// A tappable box with a caption; the box's image shows the press.
dh::Button& ButtonBox(dh::Scene& s, SceneObject& parent, const char* name, glm::vec2 pos,
                      glm::vec2 size, glm::vec4 color) {
  SceneObject& o = Box(s, parent, name, pos, size, dh::ImageDef{.color = color});
  return o.Add<dh::Button>();
}

// Lays out one card: the icon at the left, the description at the upper right, and below it the
// stars and the price on one row. The whole card is the button.
CardItemHolder& BuildCardSlot(dh::Scene& s, RunBuild& b, SceneObject& panel, glm::vec2 pos,
                              glm::vec2 size, const Pictures& pics) {
  const int stars = b.content->offer.stars;
  dh::Button& buy = ButtonBox(s, panel, "CardSlot", pos, size, kCardFace);
  SceneObject& card = buy.GetObject();
  CardItemHolder& holder = card.Add<CardItemHolder>();

  // Leaves at least 25 units above and below the icon: a card 300 high gets the full 210, one 200
  // high gets 150.
  const float icon = std::min(size.y - 50.0f, 210.0f);
  const float left = -size.x * 0.5f;
  SceneObject& frame = Box(s, card, "IconFrame", {left + 30.0f + icon * 0.5f, 0.0f}, {icon, icon},
                           dh::ImageDef{.picture = pics.iconFrame, .raycastTarget = false});
  SceneObject& iconObj = Box(s, card, "ItemIcon", {left + 30.0f + icon * 0.5f, 0.0f},
                             glm::vec2(icon * 0.8f), dh::ImageDef{.raycastTarget = false});
  holder.ItemIcon = iconObj.Get<dh::Image>();

  // A margin of 30 stands on each side of the icon and at the right edge. For a card of 900 by
  // 300, left is -450 and icon 210, so the text starts at -180 and is 600 wide.
  const float textLeft = left + 60.0f + icon;
  const float textWidth = size.x * 0.5f - textLeft - 30.0f;
  SceneObject& desc = UiObject(s, "Description", card);
  Rect(desc, kMiddle, {textLeft + textWidth * 0.5f, size.y * 0.16f}, {textWidth, size.y * 0.45f});
  holder.Description = &desc.Add<dh::Text>(
      dh::TextDef{.fontSize = 40.0f, .alignment = dh::TextAlignment::MiddleLeft, .bold = true});
  // Allows 22 units a character, so a width of 600 gives 27. The figure goes with the font size of
  // 40 above; change them together.
  holder.descriptionLineChars = static_cast<int>(textWidth / 22.0f);

  // Stars shrink once there are too many for the row: with a text width of 600, five stay at 52
  // while ten drop to 33. They are set 1.1 star widths apart.
  const float star = std::min(52.0f, (textWidth * 0.55f) / static_cast<float>(stars));
  for (int i = 0; i < stars; ++i) {
    SceneObject& o =
        Box(s, card, "Star", {textLeft + star * 0.5f + i * star * 1.1f, -size.y * 0.25f},
            {star, star}, dh::ImageDef{.picture = pics.star, .raycastTarget = false});
    holder.Stars.push_back(o.Get<dh::Image>());
  }

  // The ball and the price keep fixed distances from the right edge, whatever the card's width.
  const float right = size.x * 0.5f;
  holder.PriceIcon = Box(s, card, "BallIcon", {right - 250.0f, -size.y * 0.25f}, {48, 48},
                         dh::ImageDef{.picture = pics.ball, .raycastTarget = false})
                         .Get<dh::Image>();
  SceneObject& price = UiObject(s, "PriceText", card);
  Rect(price, kMiddle, {right - 130.0f, -size.y * 0.25f}, {180, 60});
  holder.PriceText = &price.Add<dh::Text>(dh::TextDef{.text = "FREE",
                                                      .fontSize = 52.0f,
                                                      .color = GamePalette::kBall,
                                                      .alignment = dh::TextAlignment::MiddleLeft,
                                                      .bold = true});

  // This look is tied to the holder, while the reroll button's look gets a fixed price.
  AffordableLook& look = card.Add<AffordableLook>();
  look.card = &holder;
  look.face = card.Get<dh::Image>();
  look.faceColor = kCardFace;
  // Darkens the colour by 30 percent and leaves the alpha at 1, so the card stays opaque.
  look.shortFaceColor = kCardFace * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
  look.dimImages = {holder.ItemIcon, frame.Get<dh::Image>()};
  look.dimTexts = {holder.Description};
  look.priceText = holder.PriceText;

  // The listener runs after this function has returned, so it captures copies of the pointers, not
  // references to the locals or to the RunBuild.
  GameController* gc = b.gc;
  CardItemHolder* h = &holder;
  buy.AddListener([gc, h] { gc->AssignItemIconToLastFreeItemHolder(h); });
  holder.AddStarLevel(0);
  return holder;
}

// The offer panel's layout: the title above the cards, the controls below them.
constexpr float kCardsTopMargin = 160.0f;
// The controls are 130 high and centred 100 above the panel's bottom edge, so they reach from 35
// to 165 and stay inside this margin.
constexpr float kCardsBottomMargin = 200.0f;
constexpr float kCardGap = 24.0f;
// Both sides together: the cards are centred, so 40 is left on each side.
constexpr float kCardSideMargin = 80.0f;
// The controls are centred a quarter of the width either side of the middle, so 0.08 of the width
// stays between them. A share of 0.5 would make them touch.
constexpr float kControlShare = 0.42f;  // of the panel's width, each of reroll and skip
constexpr float kMinTap = 80.0f;        // the smallest side of a card or control

void BuildOfferPanel(dh::Scene& s, RunBuild& b, const Pictures& pics) {
  GameController& gc = *b.gc;
  SceneObject& panel = gc.CG_Upgrades_Panels->GetObject();
  b.offerPanel = &panel;
  // Read once: a panel resized later keeps the layout worked out here, so its size must be final
  // by now.
  const glm::vec2 size = panel.Get<dh::RectTransform>()->SizeDelta();
  panel.Add<dh::Image>(dh::ImageDef{.color = {0.05f, 0.06f, 0.09f, 0.93f}});
  Label(s, panel, "OfferTitle", kMiddle, {0, size.y * 0.5f - 80.0f}, {size.x - 60.0f, 90},
        "CHOOSE AN UPGRADE", 64);

  // The card slots fill the space between the title and the controls, top to bottom.
  const int slots = b.content->offer.cardSlots;
  const float top = size.y * 0.5f - kCardsTopMargin, bottom = -size.y * 0.5f + kCardsBottomMargin;
  // Each slot gets an equal share of the height, with the card in its middle. A panel 1500 high
  // with three slots has top 590, bottom -550 and pitch 380, so the cards are 300 high and centred
  // at 400, 20 and -360.
  const float pitch = (top - bottom) / static_cast<float>(slots);
  const glm::vec2 cardSize{size.x - kCardSideMargin, std::min(300.0f, pitch - kCardGap)};
  for (int i = 0; i < slots; ++i) {
    const float y = top - pitch * (static_cast<float>(i) + 0.5f);
    CardItemHolder& holder = BuildCardSlot(s, b, panel, {0.0f, y}, cardSize, pics);
    gc.Cards.push_back(&holder);
    b.cardSlots.push_back(&holder);
  }

  const float y = -size.y * 0.5f + 100.0f;
  // One value feeds the shown price, the affordable look and the listener, so what the player sees
  // is what the press passes on.
  const int price = b.content->offer.rerollPrice;
  dh::Button& reroll = ButtonBox(s, panel, "RerollButton", {-size.x * 0.25f, y},
                                 {size.x * kControlShare, 130}, kRerollFace);
  dh::Text& caption =
      Label(s, reroll.GetObject(), "Caption", kMiddle, {-60, 0}, {260, 80}, "REROLL", 50);
  Box(s, reroll.GetObject(), "BallIcon", {85, 0}, {44, 44},
      dh::ImageDef{.picture = pics.ball, .raycastTarget = false});
  // The string behind c_str() lives only until this statement ends.
  dh::Text& priceText =
      Label(s, reroll.GetObject(), "RerollPrice", kMiddle, {160, 0}, {100, 70},
            std::to_string(price).c_str(), 46, dh::TextAlignment::MiddleLeft, GamePalette::kBall);
  AffordableLook& look = reroll.GetObject().Add<AffordableLook>();
  look.price = price;
  look.face = reroll.GetObject().Get<dh::Image>();
  look.faceColor = kRerollFace;
  look.dimTexts = {&caption};
  look.dim = 0.6f;
  look.priceText = &priceText;
  GameController* g = &gc;
  reroll.AddListener([g, price] { g->RandomizeCardsWithPrice(price); });
  b.rerollButton = &reroll;

  // Skipping has no price, so this button gets no AffordableLook.
  dh::Button& skip = ButtonBox(s, panel, "SkipButton", {size.x * 0.25f, y},
                               {size.x * kControlShare, 130}, {0.35f, 0.36f, 0.4f, 1.0f});
  Label(s, skip.GetObject(), "Caption", kMiddle, {0, 0}, {300, 80}, "SKIP", 50);
  skip.AddListener([g] { g->TurnOffUpgradesPanel(); });
  b.skipButton = &skip;
}

// Each slot of the bar: a question mark until taken, then the icon and level, with a
// darkening sweep over the icon while its weapon cools down.
void BuildPickedItems(dh::Scene& s, RunBuild& b, const Pictures& pics) {
  GameController& gc = *b.gc;
  SceneObject& bar = gc.HUD_ITEMS->GetObject();
  // The slots are the bar's existing children, and each must have a RectTransform. New objects go
  // under the slots, not the bar, so the count holds steady during the loop.
  for (std::size_t i = 0; i < bar.ChildCount(); ++i) {
    SceneObject& slot = *bar.Child(i);
    const glm::vec2 size = slot.Get<dh::RectTransform>()->SizeDelta();
    PickedItemHolder& holder = slot.Add<PickedItemHolder>();
    holder.QuestionMarkObject =
        &Box(s, slot, "QuestionMark", {0, 0}, size - 10.0f,
             dh::ImageDef{.picture = pics.question, .raycastTarget = false});
    SceneObject& icon =
        Box(s, slot, "MyIcon", {0, 0}, size - 6.0f, dh::ImageDef{.raycastTarget = false});
    holder.MyIcon = icon.Get<dh::Image>();
    // An empty slot starts with just the question mark showing; the icon and the sweep are built
    // switched off.
    icon.SetActive(false);
    SceneObject& sweep = UiObject(s, "Cooldown", slot);
    Rect(sweep, kMiddle, {0, 0}, size - 6.0f);
    // The fill is a child of the sweep object, so switching that parent off hides it whatever its
    // fill amount. It has the icon's size, so it covers the icon exactly.
    SceneObject& fill = Box(s, sweep, "CooldownImage", {0, 0}, size - 6.0f,
                            dh::ImageDef{.color = {0.0f, 0.0f, 0.0f, 0.6f},
                                         .fillMethod = dh::FillMethod::Radial,
                                         .raycastTarget = false});
    holder.CooldownImage = fill.Get<dh::Image>();
    sweep.SetActive(false);
    // Sits in the lower right: in a slot of 100 by 100 the box is 50 by 36, and its lower edge
    // meets the slot's.
    holder.UpgradeLevelText =
        &Label(s, slot, "UpgradeLevelText", kMiddle, {size.x * 0.3f, -size.y * 0.32f},
               {size.x * 0.5f, size.y * 0.36f}, "", 34, dh::TextAlignment::MiddleRight,
               GamePalette::kGold);
    gc.PickedItemHolders.push_back(&holder);
    b.pickedItems.push_back(&holder);
  }
}

}  // namespace

// Works the layout backwards from the smallest tap size. The width is the larger of 160, for the
// cards, and about 190, for a control at 0.42 of the panel. Three slots need a height of 160 + 200
// + 3 * 104 = 672, which BuildOfferPanel turns back into a pitch of 104 and cards 80 high.
glm::vec2 MinOfferPanelSize(int cardSlots) {
  const float width = std::max(kMinTap + kCardSideMargin, kMinTap / kControlShare);
  return {width, kCardsTopMargin + kCardsBottomMargin +
                     static_cast<float>(cardSlots) * (kMinTap + kCardGap)};
}

void BuildCards(dh::Scene& s, RunBuild& b) {
  const Pictures pics = RegisterPictures();
  BuildOfferPanel(s, b, pics);
  BuildPickedItems(s, b, pics);
}
