/*
 * Pages through a garage's entries and keeps the player's record in step with what is bought or
 * selected. RecordOwned() and RecordSelected() hand out references, so writing through them
 * changes the record itself. The arrows move currentID, ShowPage() redraws everything from it, and
 * Select() and BuyCar() act on that same ID. BuyCar() charges price_, which is read only while
 * showing a page that is not owned, so paging comes before buying.
 */
#include "menu/GarageBrowser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "menu/MainMenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"

void GarageBrowser::OnStart() {
  std::vector<int>& owned = RecordOwned();
  // An empty record gets entry 0, the same ID LoadSavedData() falls back to.
  if (owned.empty()) owned.push_back(0);
  // This has to run before the write below: it reads the saved selection into currentID, and the
  // other order would overwrite that selection with currentID's initial 0.
  LoadSavedData();
  // The start shows the saved selection; it is committed with the player's next choice.
  RecordSelected() = currentID;
  Show(Look::OwnedSelected);
}

void GarageBrowser::LoadSavedData() {
  const int count = EntryCount();
  currentID = RecordSelected();
  if (currentID < 0 || currentID >= count) {
    // The run scene falls back to ID 0 for a selection it does not have; so does the garage.
    dh::Log::Warning("garage", "selected ID " + std::to_string(currentID) + " is not among the " +
                                   std::to_string(count) + " entries; showing 0");
    currentID = 0;
  }
  ShowCurrent();
  ShowPageNumber();
}

void GarageBrowser::Select() {
  RecordSelected() = currentID;
  Show(Look::OwnedSelected);
  SaveManager::SaveSelectedItems();
}

void GarageBrowser::ArrowRight() {
  const int count = EntryCount();
  if (count == 0) return;
  // Past the last entry the page wraps to the first: with 3 entries, 2 goes to 0.
  currentID = currentID + 1 >= count ? 0 : currentID + 1;
  ShowPage();
}

void GarageBrowser::ArrowLeft() {
  const int count = EntryCount();
  if (count == 0) return;
  // Wraps the other way: with 3 entries, 0 goes to 2. With no entries this would give -1, hence
  // the return above.
  currentID = currentID - 1 < 0 ? count - 1 : currentID - 1;
  ShowPage();
}

void GarageBrowser::ShowPageNumber() {
  if (!Text) return;
  // Two ints of at most 11 characters, the separator and the terminator need 26 bytes, so 32 is
  // enough.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d / %d", currentID + 1, EntryCount());
  Text->SetText(buf);
}

void GarageBrowser::ShowPage() {
  ShowPageNumber();
  ShowCurrent();
  if (DoIOwn()) {
    Show(IsCurrentSelected() ? Look::OwnedSelected : Look::OwnedNotSelected);
  } else {
    Show(Look::NotOwned);
    SetBuyButtonPrice();
  }
}

void GarageBrowser::ShowCurrent() {
  const std::vector<dh::SceneObject*>& entries = Entries();
  // Every entry goes off before one comes on, so whichever page was up before, a single entry is
  // left showing.
  for (dh::SceneObject* e : entries)
    if (e) e->SetActive(false);
  if (currentID >= 0 && currentID < int(entries.size()) && entries[std::size_t(currentID)])
    entries[std::size_t(currentID)]->SetActive(true);
  LoadBars();
}

void GarageBrowser::LoadBars() {
  if (currentID < 0 || currentID >= EntryCount()) return;
  // The components x, y and z are the targets of bars 0, 1 and 2; the texts jump to their values
  // at once while the bars glide there.
  const glm::vec3 values = EntryBars(currentID);
  for (int i = 0; i < 3; ++i) {
    if (ValueTexts[i]) ValueTexts[i]->SetText(EntryValue(currentID, i));
    dh::Slider* bar = Bar(i);
    if (!bar) continue;
    // A new page lands the running bars first, so no bar is left between two targets.
    dh::TweenManager::Get().Complete(bar);
    dh::Tweens::To<float>(
        bar, &bar->GetObject(), [bar] { return bar->Value(); },
        [bar](float v) { bar->SetValue(v); }, values[i], 0.2f)
        .SetEase(dh::Ease::Linear);
  }
}

// Spaces may group digits: "1 500" gives 1500. On failure `price` is left untouched, which is what
// lets SetBuyButtonPrice() return early without side effects.
bool GarageBrowser::ParsePrice(const std::string& text, int& price) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text)
    if (c != ' ') digits.push_back(c);
  if (digits.empty()) return false;
  int value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // Requiring the parse to reach the end rejects "12a", which would otherwise pass as 12; a number
  // too large for int fails through the error code.
  if (ec != std::errc() || ptr != end) return false;
  price = value;
  return true;
}

void GarageBrowser::SetBuyButtonPrice() {
  const std::string& text = EntryPrice(currentID);
  int parsed = 0;
  if (!ParsePrice(text, parsed)) return;
  price_ = parsed;
  // The button shows the entry's own text, spaces included, not the parsed number.
  if (BuyButtonTextValue) BuyButtonTextValue->SetText(text);
}

bool GarageBrowser::DoIOwn() const {
  const std::vector<int>& owned = RecordOwned();
  return std::find(owned.begin(), owned.end(), currentID) != owned.end();
}

bool GarageBrowser::IsCurrentSelected() const { return currentID == RecordSelected(); }

void GarageBrowser::BuyCar() {
  // The buy button only shows on an entry not owned; nothing is charged for one already owned.
  if (DoIOwn()) return;
  // Wide arithmetic: a damaged save's balance near the int limits must not wrap.
  if (std::int64_t(SaveDataManager::GoldCoins) - price_ < 0) {
    if (MenuManager) MenuManager->RefuseForCoins(BuyButton);
    return;
  }
  SaveDataManager::GoldCoins -= price_;
  if (MenuManager) MenuManager->UpdateCoinsUI();
  // The early return for owned entries keeps this from adding an ID twice.
  RecordOwned().push_back(currentID);
  Show(Look::OwnedNotSelected);
  if (MenuManager) MenuManager->PlayChaching();
  // Buying also selects, so the look set just above gives way to OwnedSelected within the same
  // call.
  Select();
  SaveManager::SaveSpendables();
  SaveManager::SaveSelectedItems();
}

// Each look turns on one part of the display: the select prompt, the check mark, or the lock
// together with the buy button. Parts that are null are skipped.
void GarageBrowser::Show(Look look) {
  look_ = look;
  auto set = [](dh::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
  };
  set(TapToSelectObjetc, look == Look::OwnedNotSelected);
  set(CheckMarkObject, look == Look::OwnedSelected);
  set(LockedObject, look == Look::NotOwned);
  set(BuyButton, look == Look::NotOwned);
}
