#pragma once
// What the round highlights offer as unlocked by a level: the progression tables' multiplayer
// characters (with their images), each weapon of each weapon group followed by the entries of
// its two upgrade lists, the entries of the two skill lists, and the loadout slots, in that
// order, each with its unlock record. The player profile's progression answers it; the least
// answer offers nothing.
//
//   zyn::RoundUnlockOffer offer;
//   for (uint32_t i = 0; zyn::GetUiRoundUnlocks().OfferAt(i, &offer); ++i) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct RoundUnlockOffer {
  /// Unlock kinds: reached by a level, or by a prestige count.
  static constexpr int32_t kLevelKind = 1;
  static constexpr int32_t kPrestigeKind = 2;

  int32_t kind = 0;
  int32_t requiredValue = 0;   ///< the level or prestige count
  bool prestigeFlag = false;   ///< a level unlock any prestige has already met
  const char* name = nullptr;  ///< localised; null for a loadout slot (the screen names it)
  int32_t value = 0;
  bool isLoadoutSlot = false;
  const char* imageName = nullptr;  ///< a character's image; null for the others
};

class UiRoundUnlocks {
 public:
  virtual ~UiRoundUnlocks() = default;
  /// The offer at `index` in the tables' order; false past the last.
  virtual bool OfferAt(uint32_t index, RoundUnlockOffer* out) = 0;
};

/// No progression tables: nothing is offered.
class LeastUiRoundUnlocks final : public UiRoundUnlocks {
 public:
  bool OfferAt(uint32_t, RoundUnlockOffer*) override { return false; }
};

ServiceSlot<UiRoundUnlocks>& UiRoundUnlocksSlot();
/// UiRoundUnlocksSlot().Get().
UiRoundUnlocks& GetUiRoundUnlocks();

}  // namespace zyn
