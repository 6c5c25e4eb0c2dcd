// Whether an NPC may be despawned without a player noticing: long enough out of every
// player's view, or far enough from the camera.
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace {

// A drawable drawn this frame counts as visible.
constexpr uint8_t kDrawnThisFrame = zyn::InstanceDrawable::kDrawn | zyn::InstanceDrawable::kDrawnCounted;

bool IsDrawnVisible(const zyn::Instance& instance) {
  const zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(&instance);
  return drawable != nullptr && (drawable->flags & kDrawnThisFrame) != 0;
}

}  // namespace

bool NpcComponent::IsDespawnable() const {
  if (instance == nullptr || npcData == nullptr) return false;
  float distance = npcData->despawnDistance;
  if (!IsDrawnVisible(*instance) && outOfViewTiming) {
    const float hidden = NpcSecondsSince(outOfViewSince);
    if (hidden >= npcData->despawnHiddenSeconds) return true;
    if (hidden > npcData->despawnLongHiddenSeconds) distance = npcData->despawnLongHiddenDistance;
  }
  float d2 = 0.0f;
  if (!(distance > 0.0f) || !NearestCameraDistanceSquared(instance->position, &d2)) return false;
  return d2 >= distance * distance;
}
