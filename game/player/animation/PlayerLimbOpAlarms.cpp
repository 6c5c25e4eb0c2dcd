// The limb-lock commands her animation alarms carry: the alarm's opcode is a lock id (the
// other side's on a mirrored layer) and its argument the blend the locks switch with.
#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/ik/LimbLockSettings.h"
#include "engine/anim/layered/AnimLayer.h"
#include "game/player/Player.h"
#include "game/player/PlayerOperations.h"

namespace zyn {

namespace {

// The settings of a lock the walk looks at: null for an empty slot, a lock without settings,
// or (with `activeOnly`) a disabled one.
const LimbLockSettings* WalkedSettings(const GenericLimbLockController* lock, bool activeOnly) {
  if (lock == nullptr || (activeOnly && !lock->IsEnabled())) return nullptr;
  return lock->Settings();
}

bool OwnsLockId(const LimbLockSettings& settings, uint32_t id) {
  return settings.engageId == id || settings.disengageId == id;
}

}  // namespace

uint32_t Player::CountLimbLocks(uint32_t id, bool activeOnly) const {
  uint32_t count = 0;
  for (uint32_t i = 0; i < limbLockCount; ++i) {
    const LimbLockSettings* settings = WalkedSettings(limbLocks[i], activeOnly);
    if (settings == nullptr) continue;
    if (OwnsLockId(*settings, id)) return count + 1;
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

GenericLimbLockController* Player::FindLimbLock(uint32_t id, bool activeOnly) const {
  for (uint32_t i = 0; i < limbLockCount; ++i) {
    const LimbLockSettings* settings = WalkedSettings(limbLocks[i], activeOnly);
    if (settings != nullptr && OwnsLockId(*settings, id)) return limbLocks[i];
  }
  return nullptr;
}

void Player::HandleLimbOpAlarm(const AnimLayer& layer, uint32_t op, int32_t argument) {
  if (IsLayerMirrored(layer)) op = MirrorLimbOp(op);
  if (CountLimbLocks(op, true) == 0) return;
  for (uint32_t i = 0; i < limbLockCount; ++i) {
    if (limbLocks[i] != nullptr) limbLocks[i]->HandleLockMessage(static_cast<uint16_t>(op), static_cast<uint8_t>(argument));
  }
}

}  // namespace zyn
