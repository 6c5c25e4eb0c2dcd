#pragma once
// The object data of a limb lock: the settings record (chain, probing, blend frames, end and
// attach bones, cone) and its per-situation override entries that lock messages switch to.
// Both are loaded data: CheckLimbLockSettings proves them against the data, the IK component's
// chains and the skeleton before a controller uses them.

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/core/Ptr32.h"

namespace zyn {

/// Settings flag bits.
enum LimbLockSettingsFlags : uint8_t {
  kLimbLockUsable = 0x01,
  kLimbLockEnableOnAssign = 0x02,
  kLimbLockOption3 = 0x04,
  kLimbLockOption2 = 0x08,
  kLimbLockCone = 0x10,           // also option flag 1
  kLimbLockNeverHandProbe = 0x20,
};

/// Override entry flag bits.
enum LimbLockOverrideFlags : uint8_t {
  kLimbLockOverrideEngage = 0x01,  // also: the blend frames are the blend-in
  kLimbLockOverrideOption2 = 0x02,
  kLimbLockOverrideOption1 = 0x04,
  kLimbLockOverrideOption3 = 0x08,
};

struct LimbLockOverride {
  uint16_t lockId;
  uint16_t unread2;
  uint32_t probeMode;   // 0: the settings'
  uint32_t updateMode;
  float rayUp;
  float rayDown;
  uint8_t blendFrames;
  uint8_t unread21[3];
  int16_t endBone;      // used when above 0
  uint16_t unread26;
  float offset[3];      // all 0: the settings'
  uint8_t flags;        // LimbLockOverrideFlags
  uint8_t unread41[3];
  uint32_t unread44;
};
static_assert(sizeof(LimbLockOverride) == 48);

struct LimbLockSettings {
  int32_t chain;
  uint32_t probeMode;
  uint32_t updateMode;   // 1 and 2: probe again every frame
  uint16_t engageId;
  uint16_t disengageId;
  float minimumNormalZ;
  float rayUp;
  float rayDown;
  float offset[3];
  uint32_t blendInFrames;    // low byte used
  uint32_t blendOutFrames;   // low byte used
  Ptr32<const int32_t> furtherChains;
  uint16_t unread52;
  int16_t endBone;           // used when above 0
  int16_t attachBone;        // above 0: the chain follows this bone of the owner
  uint16_t unread58;
  Ptr32<const LimbLockOverride> overrides;
  uint16_t furtherChainCount;
  uint16_t overrideCount;
  uint8_t flags;             // LimbLockSettingsFlags
  uint8_t unread69[3];
  float coneDegrees;
};
static_assert(sizeof(LimbLockSettings) == 76);
static_assert(offsetof(LimbLockSettings, furtherChains) == 48 && offsetof(LimbLockSettings, overrides) == 60);
static_assert(offsetof(LimbLockSettings, flags) == 68 && offsetof(LimbLockSettings, coneDegrees) == 72);

enum class LimbLockCheck : uint8_t {
  kGood,
  kOutside,       // the record, its further chains or its overrides outside the data
  kBadChain,      // a chain index past the IK component's chains
  kBadBone,       // an end or attach bone past the skeleton
  kBadNumber,     // a length, normal z or cone that is no number
};

const char* LimbLockCheckName(LimbLockCheck check);

/// Checks a settings record against the data it lies in, the owner's chain count and bone count.
LimbLockCheck CheckLimbLockSettings(const LimbLockSettings* settings, const AnimDataExtent& data, uint32_t chainCount,
                                    uint32_t boneCount);

}  // namespace zyn
