/*
 * Walks component slots twice in a level's life: once to start the idle markup lines and once to
 * log what became of them, with the flags, tethers and faders. The two walks share g_started,
 * which the first one sets and the second one prints.
 */
#include "game/shell/level/LevelMarkups.h"

#include "engine/core/log/Log.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/families/FaderFamily.h"
#include "game/components/families/TetherFamily.h"
#include "game/components/flags/FlagComponent.h"

namespace zyn {

namespace {

// Lines started by the last StartLevelMarkups call, which sets it back to 0 first; lines that were
// already active are not counted.
uint32_t g_started = 0;  // main thread only

}  // namespace

void StartLevelMarkups() {
  g_started = 0;
  DynamicMarkupComponentStore& array = DynamicMarkupComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    DynamicMarkupComponent* line = array.Find(slot, array.OwnerOf(slot));
    if (line == nullptr || line->active != 0 || line->owner == nullptr) continue;
    // The reach is turned by the owner's rotation and then moved to its position: an unrotated
    // owner at (10, 0, 2) gets the end point (14, 0, 2).
    Vector3 end = QuaternionRotate(line->owner->GetRotationQuaternion(), {kLevelLineReach, 0.0f, 0.0f, 0.0f});
    end += line->owner->position;
    // Start can refuse, so the count covers the lines that really began.
    if (line->Start(end, nullptr)) ++g_started;
  }
  Log("[Level] %u run-time markup line(s) started", g_started);
}

void LogLevelMarkups() {
  Log("Flags, markups, tethers and faders: %u flag(s), %u of %u markup line(s) active (%u started), "
      "%u tether joint(s), %u fader(s) alive, %u faded out",
      CountFlags(), CountActiveDynamicMarkups(), DynamicMarkupComponentArray().Count(), g_started, CountTetherJoints(),
      CountLiveFaders(), CountEndedFaders());
  // Each flag's state: who holds it, how far it lies from home, and whether its timers run.
  FlagComponentStore& flags = FlagComponentArray();
  for (uint16_t slot = flags.FirstUsedSlot(); slot != kNoLink; slot = flags.NextUsedSlot(slot)) {
    const FlagComponent* flag = flags.Find(slot, flags.OwnerOf(slot));
    if (flag == nullptr || flag->owner == nullptr) continue;
    // A copy is taken, so the subtraction leaves the owner where it is.
    Vector3 fromHome = flag->owner->position;
    fromHome.SubAssign(flag->homePosition);
    Log("[Flag] slot %u: %s, %.2f units from home, team %d, captured %u, settings %s, timeout %s", slot,
        flag->GetCarrier() != nullptr ? "carried" : "not carried", static_cast<double>(fromHome.Length()),
        flag->Team(), flag->captured, flag->settings != nullptr ? "read" : "missing",
        flag->timeoutTimer.running != 0 ? "running" : "stopped");
  }
}

}  // namespace zyn
