#pragma once
// A travelling shock wave: a curved front, cut into slices that may be harmless, moves from its
// previous to its new position each frame and hits every instance it passes, once per entry of
// its hit list.
//
//   zyn::ShockWaveSweep sweep = {...};    // the wave's front, slices and hit list
//   zyn::SweepShockWave(sweep);           // every frame, after moving the front

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

class Instance;

/// Object-data flag-word bits that pick an instance's reference point.
inline constexpr uint32_t kWaveBonePoint = 0x8;         ///< matrix entry 3
inline constexpr uint32_t kWaveAimPoint = 0x10;         ///< aim point, else the fallback
inline constexpr uint32_t kWaveAimOrBody = 0x100000;    ///< aim point, else the fallback for bodies

struct ShockWaveSweep {
  Vector3* frontPoints;          ///< out, optional: sliceCount + 1 points along the front
  const uint8_t* sliceEnables;   ///< sliceCount bytes; 0 makes a slice harmless
  int32_t sliceCount;            ///< slices across the front; 0 or less is refused
  uint32_t* hitList;             ///< birth serials already hit (0 = empty entry)
  int32_t hitListSize;           ///< 0 or less is refused
  Instance* wave;                ///< never hit
  float damage;                  ///< 0 or less: nothing happens
  Vector3 start;                 ///< where the wave started
  Vector3 previousFront;
  Vector3 front;
  float initialWidth;
  float width;
  float curvature;               ///< depth of the front's bend per squared lateral unit
  float halfThickness;
  float heightOffset;
  Instance* alwaysHit;           ///< optional: hit whenever the sweep runs
  bool verticalFront;
  ShockWavePassOn passOn;
};

/// Hits the instances between the previous and the new front (skipping those in the hit list,
/// which records the new ones). False (nothing hit) for no damage, a front that did not move
/// or has no frame, or a sweep without slices or hit list.
bool SweepShockWave(const ShockWaveSweep& sweep);

}  // namespace zyn
