#pragma once
// The optional overrides a spawner hands with a new effect: scales, a duration, a position, an
// orientation, a bone and, for beam-like emitters, a target. `mask` says which are given.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"

namespace zyn {

struct EffectSpawnParams {
  static constexpr uint32_t kScaleA = 1u << 0;
  static constexpr uint32_t kScaleB = 1u << 1;
  static constexpr uint32_t kDuration = 1u << 2;
  static constexpr uint32_t kPosition = 1u << 3;
  static constexpr uint32_t kOrientation = 1u << 5;
  static constexpr uint32_t kPlacement = 1u << 6;
  static constexpr uint32_t kOverrideBone = 1u << 7;
  static constexpr uint32_t kCallerValue = 1u << 8;
  static constexpr uint32_t kStopIdOverride = 1u << 9;
  static constexpr uint32_t kSourceEmitter = 1u << 10;
  static constexpr uint32_t kSourceParticle = 1u << 11;
  static constexpr uint32_t kTargetInstance = 1u << 12;
  static constexpr uint32_t kTargetObject = 1u << 13;

  uint32_t mask = 0;
  float scaleA = 1.0f;
  float scaleB = 1.0f;
  float duration = 0.0f;
  int16_t overrideBone = 0;  ///< the override value (bit 7): a bone for emitters, a marker for lights
  Vector3 position = {};
  Matrix orientation = {};
  InstanceHandle targetInstance = {0, 0};
  const void* targetObject = nullptr;
  uint32_t callerValue = 0;
  int16_t stopIdOverride = 0;
  const void* sourceEmitter = nullptr;   ///< the emitter of a particle event (bit 10)
  const void* sourceParticle = nullptr;  ///< its particle (bit 11)

  bool Has(uint32_t bit) const { return (mask & bit) != 0; }
};

}  // namespace zyn
