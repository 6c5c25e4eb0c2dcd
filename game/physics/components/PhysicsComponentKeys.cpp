/*
 * Serves one shared stream, built on first call from the seed's low and high halves.
 */
#include "game/physics/components/PhysicsComponentKeys.h"

namespace zyn {

Random& PhysicsComponentKeyStream() {
  static Random stream{static_cast<uint32_t>(kPhysicsComponentKeySeed),
                       static_cast<uint32_t>(kPhysicsComponentKeySeed >> 32)};
  return stream;
}

}  // namespace zyn
