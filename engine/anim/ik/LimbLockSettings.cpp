/*
 * Decides whether a loaded limb lock record can be used with a given skeleton and set of IK
 * chains. The check moves from memory to meaning: first that the record and its two tables lie
 * inside the data, then chain indices, bones and floats, and the first failure is the one
 * returned. Nothing is changed or repaired.
 */
#include "engine/anim/ik/LimbLockSettings.h"

#include <cmath>

namespace zyn {

namespace {

bool Holds(const AnimDataExtent& data, const void* pointer, uint64_t count, uint64_t size) {
  if (count == 0) return true;
  // The 64-bit product cannot wrap for the 16-bit counts used here, and it is compared with the
  // extent before being narrowed to size_t. Three overrides of 48 bytes need 144.
  const uint64_t bytes = count * size;
  return pointer != nullptr && bytes <= data.end - data.begin && data.Holds(pointer, static_cast<size_t>(bytes));
}

// Zero and negative bones pass because they mean that no bone is set; only values above 0 are used
// as an index.
bool BoneFits(int32_t bone, uint32_t boneCount) { return bone <= 0 || static_cast<uint32_t>(bone) < boneCount; }

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

const char* LimbLockCheckName(LimbLockCheck check) {
  switch (check) {
    case LimbLockCheck::kGood: return "good";
    case LimbLockCheck::kOutside: return "a table lies outside the data";
    case LimbLockCheck::kBadChain: return "a chain index past the IK chains";
    case LimbLockCheck::kBadBone: return "a bone past the skeleton";
    case LimbLockCheck::kBadNumber: return "a length or angle that is no number";
  }
  return "unknown";
}

LimbLockCheck CheckLimbLockSettings(const LimbLockSettings* s, const AnimDataExtent& data, uint32_t chainCount,
                                    uint32_t boneCount) {
  // The record itself is tested first, so the short circuit keeps its pointers and counts from
  // being read when it lies outside the data.
  if (!data.Holds(s, sizeof(LimbLockSettings)) || !Holds(data, s->furtherChains.Get(), s->furtherChainCount, 4) ||
      !Holds(data, s->overrides.Get(), s->overrideCount, sizeof(LimbLockOverride))) {
    return LimbLockCheck::kOutside;
  }
  if (s->chain >= 0 && static_cast<uint32_t>(s->chain) >= chainCount) return LimbLockCheck::kBadChain;
  for (uint32_t i = 0; i < s->furtherChainCount; ++i) {
    const int32_t chain = s->furtherChains.Get()[i];
    // Unlike the main chain, which may be negative, a further chain must be a real index.
    if (chain < 0 || static_cast<uint32_t>(chain) >= chainCount) return LimbLockCheck::kBadChain;
  }
  if (!BoneFits(s->endBone, boneCount) || !BoneFits(s->attachBone, boneCount)) return LimbLockCheck::kBadBone;
  if (!Finite(s->minimumNormalZ) || !Finite(s->rayUp) || !Finite(s->rayDown) || !Finite(s->coneDegrees) ||
      !Finite(s->offset[0]) || !Finite(s->offset[1]) || !Finite(s->offset[2])) {
    return LimbLockCheck::kBadNumber;
  }
  for (uint32_t i = 0; i < s->overrideCount; ++i) {
    const LimbLockOverride& o = s->overrides.Get()[i];
    if (!BoneFits(o.endBone, boneCount)) return LimbLockCheck::kBadBone;
    if (!Finite(o.rayUp) || !Finite(o.rayDown) || !Finite(o.offset[0]) || !Finite(o.offset[1]) || !Finite(o.offset[2])) {
      return LimbLockCheck::kBadNumber;
    }
  }
  return LimbLockCheck::kGood;
}

}  // namespace zyn
