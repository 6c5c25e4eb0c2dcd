// The limb-lock commands her animation alarms carry: the alarm's opcode is a lock id (the
// other side's on a mirrored layer) and its argument the blend the locks switch with.
#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/ik/LimbLockSettings.h"
#include "engine/anim/layered/AnimLayer.h"
#include "game/player/Player.h"
#include "game/player/PlayerOperations.h"

namespace zyn {

uint32_t Player::CountLimbLocks(uint32_t id, bool activeOnly) const {
  uint32_t count = 0;
  for (uint32_t i = 0; i < limbLockCount; ++i) {
    const GenericLimbLockController* lock = limbLocks[i];
    const LimbLockSettings* settings = lock != nullptr ? lock->Settings() : nullptr;
    if (settings == nullptr || (activeOnly && !lock->IsEnabled())) continue;
    if (settings->engageId == id || settings->disengageId == id) return count + 1;
    const LimbLockOverride* overrides = settings->overrides.Get();
    for (uint32_t n = 0; overrides != nullptr && n < settings->overrideCount; ++n) {
      if (overrides[n].lockId == id) {
        ++count;
        break;
      }
    }
  }
  return count;
}

void Player::HandleLimbOpAlarm(const AnimLayer& layer, uint32_t op, int32_t argument) {
  if (IsLayerMirrored(layer)) op = MirrorLimbOp(op);
  if (CountLimbLocks(op, true) == 0) return;
  for (uint32_t i = 0; i < limbLockCount; ++i) {
    if (limbLocks[i] != nullptr) limbLocks[i]->HandleLockMessage(static_cast<uint16_t>(op), static_cast<uint8_t>(argument));
  }
}

}  // namespace zyn
