#pragma once
// The NPC's motion state as far as the mover synchronisation reads and writes it, with the
// defaults the component's construction gives it, and the navigation scratch record of
// exit-area searches.

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"

namespace zyn {
struct Markup;
}

struct NpcMotionSlot {
  uint32_t resource = 0;  ///< 0: no resource
  bfx::AreaHandle area;
};

/// The markups an NPC walks one after the other and the one it is on (the traversal code that
/// sets it out keeps the markups alive while it does).
struct NpcMarkupChain {
  static constexpr uint32_t kMost = 8;
  const zyn::Markup* markups[kMost] = {};
  uint32_t count = 0;
  int32_t current = -1;  ///< none

  /// The markup after the current one walking forward, else the one before; null without.
  const zyn::Markup* Neighbour(bool forward) const;
};

struct NpcMotionState {
  static constexpr uint32_t kSlots = 2;
  static constexpr uint32_t kPairs = 4;
  static constexpr uint32_t kWorkEntries = 17;
  static constexpr int32_t kDefaultKind = 6;
  static constexpr int32_t kChannelInUse = 1;  ///< of `firstChannelKind`
  static constexpr uint8_t kArrivalPending = 0x2;  ///< of `flags`: cleared when the arrival action starts
  static constexpr uint8_t kOnLink = 0x2;          ///< of `linkFlags`

  int32_t kind = 0;
  NpcMotionSlot slots[kSlots];
  int32_t indices[2] = {0, 0};
  float scale = 0.0f;
  int32_t count = 0;
  int32_t pairs[kPairs][2] = {};
  int32_t mode = 0;
  uint32_t workCount = 0;
  uint32_t work[kWorkEntries] = {};
  int32_t firstChannelKind = 0;
  uint8_t flags = 0;
  uint8_t linkFlags = 0;
  NpcMarkupChain chain;

  /// The defaults of a new NPC: kind 6, empty slots, indices -1, scale 1, a count of 5, four
  /// pairs {0, 33}, mode 1 and an empty work list; everything else 0.
  void Init();
};

/// The area handles and unit reference an exit-area search works in.
struct NavScratch {
  static constexpr uint32_t kAreas = 35;
  bfx::AreaHandle areas[kAreas];
  int16_t unitId = 0;
  int16_t index = 0;

  /// Every handle empty, the unit reference (-1, -1).
  void Init();
};
