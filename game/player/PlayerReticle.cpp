/*
 * Returns the locked record unless useLocked is true and its handle names no live instance; then
 * the fallback record.
 */
#include "game/player/Player.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

const PlayerReticleRecord& Player::GetReticleTarget(bool useLocked) const {
  if (!useLocked || GetInstance(lockedReticle.handle) != nullptr) return lockedReticle;
  return fallbackReticle;
}

float Player::GetReticleValue(bool useLocked) const { return GetReticleTarget(useLocked).value; }

}  // namespace zyn
