/*
 * Records the latest sensed source, and separately the latest one within the player's sense range,
 * each with the game clock's time.
 */
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

void Player::RememberSensedSource(const Instance* source) {
  if (combat == nullptr) return;
  SensedSources& sensed = combat->sensed;
  const uint32_t now = GetShellNeighbour().GameClockMs();
  const InstanceHandle handle = source != nullptr ? source->handle : InstanceHandle{0, 0};
  // A null source clears this handle and still stamps the time, while the nearby pair keeps its
  // older value.
  sensed.last = handle;
  sensed.lastMs = now;
  if (source == nullptr || instance == nullptr) return;
  const float range = data.F32(PlayerRecordField::kSenseRange);
  Vector3 apart = source->position;
  apart.SubAssign(instance->position);
  if (apart.LengthSquared() > range * range) return;
  sensed.nearby = handle;
  sensed.nearbyMs = now;
}

}  // namespace zyn
