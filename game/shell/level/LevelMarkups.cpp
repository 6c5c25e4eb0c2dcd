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

uint32_t g_started = 0;  // main thread only

}  // namespace

void StartLevelMarkups() {
  g_started = 0;
  DynamicMarkupComponentStore& array = DynamicMarkupComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    DynamicMarkupComponent* line = array.Find(slot, array.OwnerOf(slot));
    if (line == nullptr || line->active != 0 || line->owner == nullptr) continue;
    Vector3 end = QuaternionRotate(line->owner->GetRotationQuaternion(), {kLevelLineReach, 0.0f, 0.0f, 0.0f});
    end += line->owner->position;
    if (line->Start(end, nullptr)) ++g_started;
  }
  Log("[Level] %u run-time markup line(s) started", g_started);
}

void LogLevelMarkups() {
  Log("Flags, markups, tethers and faders: %u flag(s), %u of %u markup line(s) active (%u started), "
      "%u tether joint(s), %u fader(s) alive, %u faded out",
      CountFlags(), CountActiveDynamicMarkups(), DynamicMarkupComponentArray().Count(), g_started, CountTetherJoints(),
      CountLiveFaders(), CountEndedFaders());
}

}  // namespace zyn
