#pragma once
// An entity's fade: a four-float vector and two scalars moving toward their targets by at
// most the time step each frame, while the entity is on the scene's fade list (chained
// through these records).
//
//   zyn::EntityFade& fade = ...;              // the entity's record
//   fade.target = {1, 1, 1, 1};
//   scene.AddToFadeList(entity);              // UpdateEntityFades moves it until it settles

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class SceneEntity;

struct EntityFade {
  /// The reference vector holds a value.
  static constexpr uint8_t kHasReference = 0x01;
  /// The record is on the scene's fade list.
  static constexpr uint8_t kListed = 0x02;
  /// Steps of the vector's first three components below this settle them.
  static constexpr float kVectorTolerance = 6.103515625e-05f;
  /// Scalar steps below this settle them.
  static constexpr float kScalarTolerance = 0.001f;

  Vector4 current{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 target{0.0f, 0.0f, 0.0f, 0.0f};
  float currentScalars[2] = {0.0f, 0.0f};
  float targetScalars[2] = {0.0f, 0.0f};
  Vector4 reference{0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t flags = 0;
  SceneEntity* previous = nullptr;
  SceneEntity* next = nullptr;

  /// False when the fade has settled (what is left of the vector's first three components
  /// and of both scalars is within the tolerances): every value is then exactly its target.
  /// Otherwise moves every value toward its target by the difference clamped to [-dt, dt].
  bool Step(float dt);
  /// Forgets the reference: cleared flag, the largest float in x, y and z.
  void ResetReference();
};

}  // namespace zyn
