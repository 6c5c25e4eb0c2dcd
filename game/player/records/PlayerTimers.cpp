// The player's countdown timers, run once per frame by her per-frame routine.
#include "engine/core/events/EventId.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

namespace player_timers {
constexpr EventId kTargettedJumpRing = MakeEventId("evControlTargettedJumpRing");
constexpr const char* kInventoryStateVariable = "inventorystatetimer";
// An expired jump-ring timer holds this, so it expires again next frame.
constexpr float kJumpRingRepeat = 0.01f;
}  // namespace player_timers

void Player::UpdateTimers() {
  namespace pt = player_timers;
  const float t = GetShellNeighbour().FrameTime();
  // Once above zero this timer doesn't come to rest here, since expiry puts it back to 0.01.
  // Frames of at least that length each send the message until other code sets the timer to zero
  // or below.
  if (jumpRingTimer > 0.0f) {
    jumpRingTimer -= t;
    if (jumpRingTimer <= 0.0f) {
      jumpRingTimer = pt::kJumpRingRepeat;
      Instance::SendMessage(instance, pt::kTargettedJumpRing, nullptr);
    }
  }
  if (inventoryStateTimer > 0.0f) {
    const float value =
        inventoryStateSource.Id() != 0 && instance != nullptr ? VariableRef(*instance, inventoryStateSource).GetFloat() : 0.0f;
    // The variable can shorten the timer but not lengthen it: with 5 left, a new value of 2 is
    // taken and 8 is ignored. The cached value stops an old 2 from cutting a timer that has been
    // started again.
    if (value != inventoryStateCached && value < inventoryStateTimer) {
      inventoryStateTimer = inventoryStateCached = value;
      if (instance != nullptr) VariableRef::MakeInstanceVariable(*instance, pt::kInventoryStateVariable).SetFloat(value);
    }
    inventoryStateTimer -= t;
    if (inventoryStateTimer < 0.0f) inventoryStateTimer = 0.0f;
  }
  for (uint32_t n = 0; n < kFurtherTimers; ++n) {
    if (!(timers[n] > 0.0f)) continue;
    timers[n] -= t;
    // The activity timer ends at -1, which tells expired from zero. Neither end value passes the
    // test above, so a timer expires once per start.
    if (timers[n] <= 0.0f) timers[n] = n == kActivityTimer ? -1.0f : 0.0f;
  }
  groundProbeCountdown = groundProbeCountdown > t ? groundProbeCountdown - t : 0.0f;
  if (combat != nullptr) combat->targeting.CountDown(t);
  adrenaline.Update();
}

}  // namespace zyn
