#pragma once
// The item a character holds, as the shared-set conditions and activities read it: for a
// player, the held-item block of her activity record (written by the activities that put an
// item in her hand) with the item's use record; for an NPC, row 0 of its held-item list while
// that row is in hand.
//
//   if (zyn::Instance* item = zyn::GetHeldItem(character)) ...
//   if (const zyn::HeldItemUse* use = zyn::GetHeldItemUseRecord(character)) ... use->mode

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;

/// What the conditions read of a held item's use record (the interaction advertisement
/// record the item is used through).
struct HeldItemUse {
  /// Values of `state` that leave the item free to use.
  static constexpr int32_t kStateIdle = 0;
  static constexpr int32_t kStateReady = 125;
  /// The bit of `flags` entry 525 tests.
  static constexpr uint32_t kFlagBit1 = 0x2;
  /// The modes entry 523 accepts.
  static constexpr int32_t kModeOne = 1;
  static constexpr int32_t kModeTwo = 2;

  int32_t state = kStateIdle;
  uint32_t flags = 0;
  int32_t mode = 0;
  const uint32_t* keys = nullptr;  ///< the 32-bit keys the record answers
  uint32_t keyCount = 0;
};

/// A player's held-item block: the item exists only while `inHand` is set and the handle
/// names a live instance; the use record may be there without it.
struct HeldItemBlock {
  InstanceHandle item = {0, 0};
  const HeldItemUse* use = nullptr;
  uint8_t inHand = 0;
};

/// The held item instance of a player or an NPC; null otherwise.
Instance* GetHeldItem(Instance* character);
/// The use record of a player's held-item block (also without a held item); null for others.
const HeldItemUse* GetHeldItemUseRecord(Instance* character);

}  // namespace zyn
