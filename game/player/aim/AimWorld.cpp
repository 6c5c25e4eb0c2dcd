#include "game/player/aim/AimWorld.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"

namespace zyn {

float LeastAimWorld::ChestHeight(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr ? owner->GetChestHeight() : 0.0f;
}

Instance* LeastAimWorld::Resolve(InstanceHandle handle) { return GetInstance(handle); }

bool LeastAimWorld::IsAimTarget(Instance& target) { return (target.flags & Instance::kCorpse) == 0; }

bool LeastAimWorld::TargetPoint(Instance&, Instance& target, Vector3* out) {
  *out = target.position;
  return true;
}

Vector3 LeastAimWorld::FocusPoint(Instance& candidate) {
  Vector3 focus;
  candidate.GetFocusPosition(focus);
  return focus;
}

void LeastAimWorld::SendEvent(Instance& instance, const char* name) {
  if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName(name, &instance, 0);
}

void LeastAimWorld::BroadcastEvent(const char* name, Instance* data) {
  if (EventManager* events = GetEventManager()) events->BroadcastByName(name, data, 0, nullptr, 0);
}

ServiceSlot<AimWorld>& AimWorldSlot() {
  static LeastAimWorld least;
  static ServiceSlot<AimWorld> slot(least);
  return slot;
}

}  // namespace zyn
