#pragma once
// The overview of a side's weapon loadouts, opened from the character profile: it shows the
// open loadouts with their choices and the new-item markers, steps between the loadouts (296 and
// 297, or the page bar) and opens the edit screen of the highlighted category (primary,
// secondary, thrown, booster, relic: states 67 to 71). Back (83) returns.
//
//   Show(kMenuStateWeaponLoadoutsOverview);  ...  OnButtonDown(kMenuCodeSelect)  ->  edit view

#include <cstdint>
#include <vector>

#include "game/ui/menus/UiLoadoutLists.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateWeaponLoadoutsOverview final : public UiMenuStateGeneric {
 public:
  /// The categories the overview opens, and the edit state of the first.
  static constexpr int32_t kCategoryCount = 5;
  static constexpr int32_t kFirstEditState = 67;
  /// The side shown before the character profile chose one.
  static constexpr int32_t kDefaultSide = 4;
  /// The wait before an edit screen opens and before going back.
  static constexpr float kTransitionSeconds = 0.35f;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnAccept(int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;

  /// Moves the current loadout by one, wrapping within the open loadouts.
  void StepLoadout(int32_t step);

  uint8_t loadoutCount = 0;
  int32_t currentLoadout = 0;
  int32_t side = kDefaultSide;
  std::vector<UiLoadoutLists::Row> entries;

 private:
  /// Counts the open loadouts, from the first up to the first locked one.
  void CountLoadouts();
  /// Rebuilds the entries and sends them with the new-item markers; nothing without a profile.
  void SendEntries();
  /// Opens the edit state of the highlighted category; other values are ignored.
  void OpenEditView();
  /// The highlight of the hovered page-bar element or loadout tab: `on` false sends -1; false for
  /// other targets.
  bool SendRollOver(int32_t index, const char* target, bool on);

  bool counted_ = false;
};

}  // namespace zyn
