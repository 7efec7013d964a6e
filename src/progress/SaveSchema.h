#pragma once
#include <climits>
#include <span>
#include <string_view>
#include <vector>

#include "game/GameSettingIds.h"
#include "progress/SaveDataManager.h"

// The save groups, each committed by the SaveManager call of its name. None: the field is not
// saved and lives only as long as the process.
enum class SaveGroup {
  None,
  SaveSpendables,
  SaveSelectedItems,
  SavePrefs,
  SaveUpgrades,
  SaveTutorial
};

enum class SaveType { Int, Bool, IntList };

// The values a saved number (or each entry of a saved list) may hold: [lo, hi], or only the
// listed ones when `allowed` is not empty.
struct SaveRange {
  int lo = INT_MIN;
  int hi = INT_MAX;
  std::span<const int> allowed = {};

  constexpr bool Holds(int v) const {
    if (allowed.empty()) return v >= lo && v <= hi;
    for (int a : allowed)
      if (a == v) return true;
    return false;
  }
};

// A field of the progress record, by its type.
class SaveMember {
 public:
  constexpr SaveMember(int* field) : type_(SaveType::Int), int_(field) {}
  constexpr SaveMember(bool* field) : type_(SaveType::Bool), bool_(field) {}
  constexpr SaveMember(std::vector<int>* field) : type_(SaveType::IntList), list_(field) {}

  constexpr SaveType Type() const { return type_; }
  int& Int() const { return *int_; }
  bool& Bool() const { return *bool_; }
  std::vector<int>& IntList() const { return *list_; }
  constexpr const void* Address() const {
    return type_ == SaveType::Int    ? static_cast<const void*>(int_)
           : type_ == SaveType::Bool ? static_cast<const void*>(bool_)
                                     : static_cast<const void*>(list_);
  }

 private:
  SaveType type_;
  int* int_ = nullptr;
  bool* bool_ = nullptr;
  std::vector<int>* list_ = nullptr;
};

// One row of the record's table.
struct SaveField {
  std::string_view name;  // the record's field, and its key in the save
  SaveMember member;
  int fallback = 0;  // the default: a number, 1 or 0 for a bool; a list starts empty
  SaveRange range = {};
  SaveGroup group = SaveGroup::None;
  int groupOrder = 0;  // 1, 2, ...: the group writes its keys in this order
};

// The progress record as a table: every field's key, type, default, range and save group.
// SaveDataManager takes its defaults from it; SaveManager creates, loads and commits the save
// from it. Changing a default or a range is one edit here; the README's copy of the table
// is held to it by a test.
class SaveSchema {
  using SDM = SaveDataManager;
  static constexpr SaveRange kItemIds{.lo = 0, .hi = SDM::kMaxItemId};

 public:
  static constexpr SaveField kFields[] = {
      // Saved: in the order the initial save writes them and the load reads them.
      {.name = "UpgradeIndex",
       .member = &SDM::UpgradeIndex,
       .fallback = -1,
       .range = {.lo = -1, .hi = SDM::kMaxUpgradeIndex},
       .group = SaveGroup::SaveUpgrades,
       .groupOrder = 1},
      {.name = "PlayerLevel",
       .member = &SDM::PlayerLevel,
       .fallback = 1,
       .range = {.lo = 1, .hi = SDM::kMaxPlayerLevel},
       .group = SaveGroup::SaveSpendables,
       .groupOrder = 3},
      {.name = "SelectedCarID",
       .member = &SDM::SelectedCarID,
       .fallback = 0,
       .range = kItemIds,
       .group = SaveGroup::SaveSelectedItems,
       .groupOrder = 1},
      {.name = "SelectedWeaponID",
       .member = &SDM::SelectedWeaponID,
       .fallback = 0,
       .range = kItemIds,
       .group = SaveGroup::SaveSelectedItems,
       .groupOrder = 2},
      {.name = "OwnedCarsIDs",
       .member = &SDM::OwnedCarsIDs,
       .range = kItemIds,
       .group = SaveGroup::SaveSelectedItems,
       .groupOrder = 3},
      {.name = "OwnedWeaponsIDs",
       .member = &SDM::OwnedWeaponsIDs,
       .range = kItemIds,
       .group = SaveGroup::SaveSelectedItems,
       .groupOrder = 4},
      {.name = "GoldCoins",
       .member = &SDM::GoldCoins,
       .fallback = 0,
       .range = {.lo = 0},
       .group = SaveGroup::SaveSpendables,
       .groupOrder = 1},
      {.name = "GasTanks",
       .member = &SDM::GasTanks,
       .fallback = 2,
       .range = {.lo = 0},
       .group = SaveGroup::SaveSpendables,
       .groupOrder = 2},
      {.name = "TutorialCompleted",
       .member = &SDM::TutorialCompleted,
       .fallback = false,
       .group = SaveGroup::SaveTutorial,
       .groupOrder = 1},
      {.name = "Quality_ID",
       .member = &SDM::Quality_ID,
       .fallback = GameSettingIds::kQualityMedium,
       .range = {.allowed = GameSettingIds::kQualityIds},
       .group = SaveGroup::SavePrefs,
       .groupOrder = 1},
      {.name = "FPS_ID",
       .member = &SDM::FPS_ID,
       .fallback = GameSettingIds::kFps60,
       .range = {.lo = 0, .hi = GameSettingIds::kFpsIdCount - 1},
       .group = SaveGroup::SavePrefs,
       .groupOrder = 2},
      {.name = "isMusicOn",
       .member = &SDM::isMusicOn,
       .fallback = true,
       .group = SaveGroup::SavePrefs,
       .groupOrder = 3},
      {.name = "isSoundOn",
       .member = &SDM::isSoundOn,
       .fallback = true,
       .group = SaveGroup::SavePrefs,
       .groupOrder = 4},
      {.name = "isVibrationOn",
       .member = &SDM::isVibrationOn,
       .fallback = true,
       .group = SaveGroup::SavePrefs,
       .groupOrder = 5},
      // Not saved: rebuilt or captured again in every process.
      {.name = "UpgradeAttack", .member = &SDM::UpgradeAttack, .fallback = 0},
      {.name = "UpgradeHealth", .member = &SDM::UpgradeHealth, .fallback = 0},
      {.name = "UpgradeArmor", .member = &SDM::UpgradeArmor, .fallback = 0},
      {.name = "ScreenWidth", .member = &SDM::ScreenWidth, .fallback = 0},  // 0: not captured yet
      {.name = "ScreenHeight", .member = &SDM::ScreenHeight, .fallback = 0},
      {.name = "ShowRewardAnimationAtStart",
       .member = &SDM::ShowRewardAnimationAtStart,
       .fallback = false},
  };

  // A field's value at first use in the process, by its key; only a key of the table, of that
  // type, compiles. (By key, not by address: a sanitizer build cannot compare two globals'
  // addresses at compile time.)
  static constexpr int IntDefault(std::string_view key) { return Row(key, SaveType::Int).fallback; }
  static constexpr bool BoolDefault(std::string_view key) {
    return Row(key, SaveType::Bool).fallback != 0;
  }

  // Calls `visit` with each field of `group`, in the order the group writes them.
  template <class Visit>
  static void ForEachInGroup(SaveGroup group, Visit&& visit) {
    for (int order = 1;; ++order) {
      const SaveField* next = nullptr;
      for (const SaveField& f : kFields)
        if (f.group == group && f.groupOrder == order) next = &f;
      if (!next) return;
      visit(*next);
    }
  }

  static constexpr std::string_view GroupName(SaveGroup group) {
    switch (group) {
      case SaveGroup::SaveSpendables:
        return "SaveSpendables";
      case SaveGroup::SaveSelectedItems:
        return "SaveSelectedItems";
      case SaveGroup::SavePrefs:
        return "SavePrefs";
      case SaveGroup::SaveUpgrades:
        return "SaveUpgrades";
      case SaveGroup::SaveTutorial:
        return "SaveTutorial";
      case SaveGroup::None:
        break;
    }
    return "";
  }
  static constexpr std::string_view TypeName(SaveType type) {
    return type == SaveType::Int ? "int" : type == SaveType::Bool ? "bool" : "list of int";
  }

  // The table's own rules, checked when it compiles; that no two rows name one member is
  // checked by the schema's test (addresses compare only at run time in every build).
  static constexpr bool Holds() {
    const SaveGroup groups[] = {SaveGroup::SaveSpendables, SaveGroup::SaveSelectedItems,
                                SaveGroup::SavePrefs, SaveGroup::SaveUpgrades,
                                SaveGroup::SaveTutorial};
    for (const SaveField& f : kFields) {
      for (const SaveField& g : kFields)
        if (&f != &g && f.name == g.name) return false;
      if (f.group == SaveGroup::None && f.groupOrder != 0) return false;
      switch (f.member.Type()) {
        case SaveType::Int:
          if (f.group != SaveGroup::None && !f.range.Holds(f.fallback)) return false;
          break;
        case SaveType::Bool:
          if (f.fallback != 0 && f.fallback != 1) return false;
          break;
        case SaveType::IntList:
          if (f.fallback != 0) return false;
          break;
      }
    }
    // Each group writes at least one key, ordered 1..n without gaps or repeats.
    for (SaveGroup group : groups) {
      int count = 0, orderSum = 0;
      for (const SaveField& f : kFields)
        if (f.group == group) ++count, orderSum += f.groupOrder;
      for (int order = 1; order <= count; ++order) {
        int same = 0;
        for (const SaveField& f : kFields) same += f.group == group && f.groupOrder == order;
        if (same != 1) return false;
      }
      if (count == 0 || orderSum != count * (count + 1) / 2) return false;
    }
    return true;
  }

 private:
  static constexpr const SaveField& Row(std::string_view key, SaveType type) {
    for (const SaveField& f : kFields)
      if (f.name == key) {
        if (f.member.Type() != type) throw "the progress record's field has another type";
        return f;
      }
    throw "not a field of the progress record";
  }
};

static_assert(SaveSchema::Holds(), "the save table breaks its own rules");
