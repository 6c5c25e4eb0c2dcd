// Whether players look at an NPC, and for how long they have or have not: the timers that
// tell the rest of the NPC code it has been watched, or left alone, long enough.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSteps.h"

namespace {

// The NPC is looked at through the point this high above its position.
constexpr float kViewPointHeight = 100.0f;
constexpr float kInViewDegrees = 40.0f;

// Keeps `running` started while its side holds; once it has run for `seconds`, the other
// side's timer stops.
void KeepTimer(uint32_t now, float seconds, bool* running, uint32_t* since, bool* otherRunning) {
  if (!*running) {
    *running = true;
    *since = now;
  }
  if (static_cast<float>(now - *since) * kNpcMsToSeconds >= seconds) *otherRunning = false;
}

}  // namespace

void NpcComponent::UpdatePlayerView() {
  if (instance == nullptr || npcData == nullptr) return;
  zyn::Vector3 point = instance->position;
  point.z += kViewPointHeight;
  const float degrees = GetNpcSteps().SmallestPlayerViewAngle(point) * -kNpcDegreesPerRadian;
  const bool seen = GetNpcNetwork().ShareInView(*instance, degrees >= -kInViewDegrees && degrees <= kInViewDegrees);
  inView = seen;
  if (!RunsNpcMovement()) return;
  const uint32_t now = NpcNow();
  if (seen)
    KeepTimer(now, npcData->visibleSeconds, &inViewTiming, &inViewSince, &outOfViewTiming);
  else
    KeepTimer(now, npcData->hiddenSeconds, &outOfViewTiming, &outOfViewSince, &inViewTiming);
}
