#pragma once
// The loadout lists the loadout screens show and the shared panel setters send: one row per
// loadout of a side of a profile's loadout block, with its name, whether it is the side's
// selected one, whether it is locked, and the display ids of its nine choices. The game puts
// the catalogue's rows (CatalogueLoadoutLists) in force at start-up; the least answer lists no
// loadout.
//
//   zyn::UiLoadoutLists::Row rows[zyn::kLoadoutsPerSide];
//   const uint32_t n = zyn::GetUiLoadoutLists().ListLoadouts(4, *block, rows, zyn::kLoadoutsPerSide);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfileData.h"

namespace zyn {

class UiLoadoutLists {
 public:
  /// A loadout name's room, its terminating zero included.
  static constexpr uint32_t kNameBytes = 128;
  /// The choices shown per loadout: primary weapon and its two upgrades, secondary weapon and
  /// its two upgrades, thrown item, booster, relic.
  static constexpr uint32_t kDisplayIds = 9;
  /// The panel values of one row: name, selected, locked and the display ids.
  static constexpr uint32_t kValuesPerRow = 3 + kDisplayIds;
  /// The display id of a choice that is not made or not in its list.
  static constexpr int32_t kNoDisplayId = -1;

  struct Row {
    char name[kNameBytes] = {};
    bool selected = false;
    bool locked = false;
    int32_t displayIds[kDisplayIds] = {kNoDisplayId, kNoDisplayId, kNoDisplayId, kNoDisplayId, kNoDisplayId,
                                       kNoDisplayId, kNoDisplayId, kNoDisplayId, kNoDisplayId};
  };

  virtual ~UiLoadoutLists() = default;
  /// Fills at most `capacity` rows with the loadouts of the team's side of `block` (team 4 is
  /// side 0, any other side 1); the count written.
  virtual uint32_t ListLoadouts(int32_t team, const LoadoutBlock& block, Row* rows, uint32_t capacity) = 0;
};

/// No loadout screens yet: no loadout is listed.
class LeastUiLoadoutLists final : public UiLoadoutLists {
 public:
  uint32_t ListLoadouts(int32_t, const LoadoutBlock&, Row*, uint32_t) override { return 0; }
};

ServiceSlot<UiLoadoutLists>& UiLoadoutListsSlot();
/// UiLoadoutListsSlot().Get().
UiLoadoutLists& GetUiLoadoutLists();

}  // namespace zyn
