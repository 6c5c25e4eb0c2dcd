#pragma once
// A bendable prop's data (stored layouts, checked once at load): its touch sphere, the
// distance it stays awake within, its sway sounds and a damped two-dimensional spring per
// bendable bone.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateBendieDef(*def, &why)) the prop gets no bendie component (why says why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct BendieBoneDef {
  float mass;
  float offsetGain;
  float shearGain;
  float frequency;  ///< omega
  float damping;    ///< zeta
  float windStrength;
  float gustRate;  ///< 0 or less: steady wind
  int16_t bone;    ///< skeleton bone index
  uint8_t pad30[2];
  float shakeThreshold;
  float touchThreshold;
  float baseCoupling;
  float pushBase;
  float pushSpeedFactor;
  float pushSpeedSquaredFactor;
  int32_t pushFalloffPercent;
};
static_assert(sizeof(BendieBoneDef) == 60);
static_assert(offsetof(BendieBoneDef, bone) == 28 && offsetof(BendieBoneDef, shakeThreshold) == 32);
static_assert(offsetof(BendieBoneDef, pushFalloffPercent) == 56);

struct BendieDef {
  uint8_t pad0[2];
  uint16_t touchRadius;
  int16_t touchCentre[3];  ///< in the owner's frame
  uint8_t pad10[2];
  float activeDistance;  ///< 0 or less: no limit
  uint8_t pad16[4];
  uint32_t swaySound;
  uint32_t secondSound;
  float swayThreshold;
  uint8_t pad32[4];
  Ptr32<const BendieBoneDef> bones;
  uint32_t boneCount;
};
static_assert(sizeof(BendieDef) == 44);
static_assert(offsetof(BendieDef, touchRadius) == 2 && offsetof(BendieDef, activeDistance) == 12);
static_assert(offsetof(BendieDef, swaySound) == 20 && offsetof(BendieDef, swayThreshold) == 28);
static_assert(offsetof(BendieDef, bones) == 36 && offsetof(BendieDef, boneCount) == 40);

/// Most bendable bones a prop may have.
inline constexpr uint32_t kMaxBendieBones = 64;

/// True when the springs can run: a bone array for at most kMaxBendieBones bones, finite
/// values, a positive mass and a touch radius; else false with the reason in *why (a static
/// text). Bone indexes are checked against the mesh when the component starts.
bool ValidateBendieDef(const BendieDef& def, const char** why);

}  // namespace zyn
