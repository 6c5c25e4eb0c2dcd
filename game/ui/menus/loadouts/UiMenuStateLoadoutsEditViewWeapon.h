#pragma once
// The edit screen of a loadout's primary or secondary firearm (states 67 and 68): section 0
// lists the side's firearms of the category, sections 1 and 2 the edited firearm's first and
// second upgrade list. Choosing another firearm clears both upgrades; choosing the chosen
// upgrade again clears it. The panel shows the seven stats of the choice (the firearm's plus
// its chosen upgrades') and previews the highlighted entry's. Left and right move within the
// highlighted section, wrapping.
//
//   ApplyItem(nav, 0, i)  ->  edited firearm, upgrades cleared, sections 1 and 2 refilled,
//                             "SetSelectionStats"

#include <cstdint>

#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewBase.h"

namespace zyn {

class UiMenuStateLoadoutsEditViewWeapon final : public UiMenuStateLoadoutsEditViewBase {
 public:
  /// The weapons, then the first and second upgrade list.
  static constexpr int32_t kSections = 3;
  static constexpr int32_t kWeaponSection = 0;
  /// Key repeats wait this long after a first press or a wrap, and after a repeat.
  static constexpr float kMoveLockSeconds = 0.3f;
  static constexpr float kRepeatLockSeconds = 0.1f;

  UiMenuStateLoadoutsEditViewWeapon(int32_t id, int32_t movieNumber, const char* panelClip)
      : UiMenuStateLoadoutsEditViewBase(id, movieNumber, panelClip, kSections) {}

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;

  void ApplyItem(int32_t navIndex, int32_t section, int32_t itemIndex) override;
  void FillSection(int32_t section, bool refresh) override;
  int32_t GetSectionSelection(int32_t section) override;
  void LoadSelection() override;
  void SaveSelection() override;
  const char* GetPurchaseDialogTitle(const EntryRecord& record) override;

  /// "SetSelectionStats": per stat the edited firearm's value plus its chosen upgrades'
  /// additions; nothing when the firearm is not found.
  void SendSelectionStats();
  /// "SetStatsVisibility", "SetPreviewedWeaponStats" and "SetPreviewedUpgradesStats" of a
  /// firearm with a choice in each upgrade list (kNoChoice: none); nothing when the firearm
  /// is not found.
  void SendPreviewStats(int32_t weaponId, int32_t firstUpgrade, int32_t secondUpgrade);

 private:
  /// Moves the highlight by `step` within the highlighted section, wrapping.
  void MoveInSection(int32_t step, bool repeat);
  /// After a key or the pointer moved the highlight: the layout read again and the preview.
  void AfterHighlightMoved(int32_t before);
  /// The preview of the highlighted entry.
  void PreviewHighlighted();
  /// The choice of upgrade list 1 or 2 as a list position; kNoChoice for none.
  int32_t UpgradeChoice(int32_t list) const;
  void SetUpgradeChoice(int32_t list, int32_t position);
};

}  // namespace zyn
