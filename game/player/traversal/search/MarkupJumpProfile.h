#pragma once
// The per-markup-kind jump profile of the player's object data (loaded data, read in place):
// which grab offsets a jump toward the kind tries, how the arc meets it, the reach capsule
// around the player at the hit, and the limits on tilt and height. The object data holds one
// pointer per kind (PlayerMarkupKinds.h).
//
//   const zyn::MarkupJumpProfile* p = zyn::GetMarkupProfileForInstance(instance, markup);
//   for (int32_t i = 0; p != nullptr && i < p->grabOffsetCount; ++i) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct MarkupJumpProfile {
  /// intersectionKind: how the arc is met.
  static constexpr int32_t kSegmentEnds = 1;
  static constexpr int32_t kPatch = 2;
  static constexpr int32_t kPatchWithEdge = 3;
  /// flags: a landing on this kind may face any way.
  static constexpr uint8_t kSkipLandingFacing = 2;

  uint8_t unread0[40];
  Ptr32<const int32_t> grabOffsetIds;  ///< one id per grab-offset index
  int32_t grabOffsetCount;
  float reachHeadingOffset[3];  ///< x, y, z in the heading frame
  float reachFacingOffset[3];   ///< side, forward, up along the markup facing
  float reachOriginOffset[3];   ///< side, forward, up along the way from the reach origin
  float capsuleLength;          ///< the reach capsule's vertical axis
  float capsuleRadius;
  uint8_t unread92[8];
  float apexAllowance;  ///< how far above the arc's apex a target may lie
  uint8_t unread104[8];
  float maximumTilt;  ///< degrees; 0: no limit
  int32_t intersectionKind;
  int32_t lowestSegment;   ///< negative: no bound
  int32_t highestSegment;  ///< negative: no bound
  uint8_t unread128[4];
  uint8_t flags;
  uint8_t unread133[3];
  int16_t rangeMinimum;
  uint8_t unread138[4];
  int16_t rangeMaximum;
  uint8_t unread144[24];
  int16_t startInset;
  int16_t endInset;

  /// rangeMinimum <= value < rangeMaximum, compared as floats.
  bool InRange(float value) const {
    return static_cast<float>(rangeMinimum) <= value && value < static_cast<float>(rangeMaximum);
  }
  /// The segment lies between the lowest and highest segment (a negative bound is none).
  bool SegmentInWindow(int32_t segment) const {
    return (lowestSegment < 0 || segment >= lowestSegment) && (highestSegment < 0 || segment <= highestSegment);
  }
};
static_assert(offsetof(MarkupJumpProfile, grabOffsetIds) == 40);
static_assert(offsetof(MarkupJumpProfile, reachHeadingOffset) == 48);
static_assert(offsetof(MarkupJumpProfile, reachFacingOffset) == 60);
static_assert(offsetof(MarkupJumpProfile, reachOriginOffset) == 72);
static_assert(offsetof(MarkupJumpProfile, capsuleLength) == 84);
static_assert(offsetof(MarkupJumpProfile, capsuleRadius) == 88);
static_assert(offsetof(MarkupJumpProfile, apexAllowance) == 100);
static_assert(offsetof(MarkupJumpProfile, maximumTilt) == 112);
static_assert(offsetof(MarkupJumpProfile, flags) == 132);
static_assert(offsetof(MarkupJumpProfile, rangeMinimum) == 136);
static_assert(offsetof(MarkupJumpProfile, rangeMaximum) == 142);
static_assert(offsetof(MarkupJumpProfile, startInset) == 168);
static_assert(offsetof(MarkupJumpProfile, endInset) == 170);
static_assert(sizeof(MarkupJumpProfile) == 172);

}  // namespace zyn
