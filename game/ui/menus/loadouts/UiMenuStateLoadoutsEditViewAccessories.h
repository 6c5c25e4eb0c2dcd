#pragma once
// The edit screen of a loadout's thrown item, booster skill or relic skill (states 69 to 72):
// one section listing the side's thrown items, the boosters or the relics. A thrown item is
// kept by its id, a booster or relic by its position in the list; thrown items have nothing to
// buy.
//
//   ApplyItem(nav, 0, i)  ->  thrown: the id at i; booster, relic: i

#include <cstdint>

#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewBase.h"

namespace zyn {

class UiMenuStateLoadoutsEditViewAccessories final : public UiMenuStateLoadoutsEditViewBase {
 public:
  static constexpr int32_t kSections = 1;
  /// Up to this many items the panel's layout is read once it has settled (the next frame).
  static constexpr int32_t kSettledLayoutItems = 4;

  UiMenuStateLoadoutsEditViewAccessories(int32_t id, int32_t movieNumber, const char* panelClip)
      : UiMenuStateLoadoutsEditViewBase(id, movieNumber, panelClip, kSections) {}

  bool OnEnter(int32_t from, int32_t to) override;
  void Update(float seconds) override;

  void ApplyItem(int32_t navIndex, int32_t section, int32_t itemIndex) override;
  void FillSection(int32_t section, bool refresh) override;
  int32_t GetSectionSelection(int32_t section) override;
  void LoadSelection() override;
  void SaveSelection() override;
  const char* GetPurchaseDialogTitle(const EntryRecord& record) override;

  /// The layout is read again at the next update.
  bool layoutRefreshPending = false;

 private:
  /// The block's word of the category's choice.
  int32_t* ChoiceIn(LoadoutBlock& block) const;
};

}  // namespace zyn
