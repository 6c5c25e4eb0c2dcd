#pragma once
// The custom navigation helper an NPC walks: the helper's record (a copy taken from its link),
// the segment of the record being walked and the direction they are walked in, whether the
// animation moves the body, and the markup segment and transition point of the current step.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/navigation/NavigationQueries.h"

struct NpcNavHelperState {
  static constexpr int32_t kNoSegment = -1;

  bool active = false;  ///< a helper record is held
  zyn::NavLinkData::CustomHelper record;
  int32_t segmentIndex = kNoSegment;  ///< of `record.segments`
  bool forward = true;  ///< segments are walked from first to last
  bool animationDriven = false;
  zyn::Vector3 transition = {};
  int32_t markupSegment = 0;

  /// The segment index names one of the record's segments.
  bool HasSegment() const {
    return active && segmentIndex >= 0 && static_cast<uint32_t>(segmentIndex) < record.segmentCount;
  }
  void Clear() { *this = {}; }
};
