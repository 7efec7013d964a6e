#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class SceneObject;
class Slider;
class Text;
}  // namespace dh

class MainMenuManager;

// What the car and the weapon browser of the garage share: paging through the entries with
// their three stat bars, the owned / selected / buy states, buying with coins and selecting
// for the next run. The two browsers differ only in their entries and their record fields.
class GarageBrowser : public dh::Component {
 public:
  // The three display states of the entry on show.
  enum class Look { OwnedSelected, OwnedNotSelected, NotOwned };

  int currentID = 0;
  // The page on show as a player counts it, "2 / 3" (the first entry is page 1).
  dh::Text* Text = nullptr;
  // Beside each bar, the number it stands for (the entry's own texts).
  dh::Text* ValueTexts[3] = {nullptr, nullptr, nullptr};
  dh::Text* BuyButtonTextValue = nullptr;
  dh::SceneObject* TapToSelectObjetc = nullptr;
  dh::SceneObject* CheckMarkObject = nullptr;
  dh::SceneObject* LockedObject = nullptr;
  dh::SceneObject* BuyButton = nullptr;
  MainMenuManager* MenuManager = nullptr;

  void OnStart() override;
  void ArrowRight();
  void ArrowLeft();
  // The buy button of either browser.
  void BuyCar();
  // The select prompt: the entry on show becomes the selection for the next run.
  void Select();

  Look ShownLook() const { return look_; }
  // The price of the entry on show (the last one that parsed).
  int ShownPrice() const { return price_; }
  int EntryCount() const { return int(Entries().size()); }
  const std::vector<int>& OwnedIDs() const { return RecordOwned(); }

  // A price text with its spaces removed, as a whole number; false when it is none.
  static bool ParsePrice(const std::string& text, int& price);

 protected:
  virtual const std::vector<dh::SceneObject*>& Entries() const = 0;
  virtual glm::vec3 EntryBars(int id) const = 0;
  virtual const std::string& EntryPrice(int id) const = 0;
  virtual const std::string& EntryValue(int id, int bar) const = 0;
  virtual std::vector<int>& RecordOwned() const = 0;
  virtual int& RecordSelected() const = 0;
  virtual dh::Slider* Bar(int i) const = 0;  // 0, 1, 2 in the bars' order

  bool DoIOwn() const;
  bool IsCurrentSelected() const;
  void ShowCurrent();
  void LoadBars();
  void SetBuyButtonPrice();
  void LoadSavedData();
  void Show(Look look);
  void ShowPage();
  void ShowPageNumber();

  // The price parsed last; kept when an entry's price text is not a number.
  int price_ = 0;

 private:
  Look look_ = Look::OwnedSelected;
};
