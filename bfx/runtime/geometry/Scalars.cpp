/*
 * Maps one draw of the runtime's random generator linearly from a to b.
 */
#include "bfx/runtime/geometry/Scalars.h"

#include "engine/core/random/RuntimeRand.h"

namespace bfx {

float RandomRange(float a, float b) {
  return a + static_cast<float>(zyn::RuntimeRand()) / static_cast<float>(zyn::kRuntimeRandMax) * (b - a);
}

}  // namespace bfx
