/*
 * Advances a damped spring by one implicit step per call.
 */
#include "engine/core/math/SpringDamper.h"

#include "engine/core/math/Scalar.h"

namespace zyn {

void SpringDamper::Update(float newInput, float dt) {
  // An input step from 0 to 10 turns offset 0 into -10, so Value() stays 0.
  offset = offset - (newInput - input);
  input = newInput;
  const float w = frequency * kTwoPi;
  velocity = (velocity - w * w * dt * offset) / (1.0f + dt * 2.0f * damping * w + dt * w * w * dt);
  offset = offset + dt * velocity;
}

}  // namespace zyn
