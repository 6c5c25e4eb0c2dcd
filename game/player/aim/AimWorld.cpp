/*
 * Answers the aim code's questions from the running game: time from the shell neighbour, state
 * control, items and chest height from Player, the view from the camera service, and messages
 * through the event manager. Sources are looked up on each call and nothing is cached between
 * calls. Where a player, camera view or event manager is missing, the answer is false, -1 or 0, or
 * the request is dropped. AimWorldSlot hands out the slot built around this implementation.
 */
#include "game/player/aim/AimWorld.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraService.h"

namespace zyn {

namespace aim_world {

/// Her main state controller.
constexpr uint32_t kMainController = 0;
/// The entry the meter waits on while it is false.
constexpr int16_t kMeterHoldEntry = 477;
/// Thirtieths of a second per millisecond.
constexpr float kFrameUnitsPerMs = 30.0f / 1000.0f;

}  // namespace aim_world

uint32_t LeastAimWorld::NowMs() { return GetShellNeighbour().GameClockMs(); }

float LeastAimWorld::FrameStep() { return GetShellNeighbour().FrameTime(); }

// Converts real milliseconds to the frame units used elsewhere in the aim: 50 ms becomes 1.5.
float LeastAimWorld::UnscaledFrameTime() {
  return static_cast<float>(GetShellNeighbour().FrameDurationMs()) * aim_world::kFrameUnitsPerMs;
}

bool LeastAimWorld::ReadControl(Instance& player, AimControl property, bool* out) {
  // Only the meter's entry is placed; the keep-aim and hold-aim properties have none yet.
  const Player* owner = Player::Of(&player);
  // False means no value was read, and out stays untouched. AdrenalineMeter::Update takes that as
  // leave to activate, so this result is not the same as a control reading false.
  if (owner == nullptr || property != AimControl::kMeterHold) return false;
  return owner->GetStateControlBool(aim_world::kMeterHoldEntry, out, aim_world::kMainController);
}

bool LeastAimWorld::ReadControlInt(Instance& player, int16_t entry, int32_t* out) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr && owner->GetStateControlInt(entry, out, aim_world::kMainController);
}

// A player without an inventory and an instance that is no player both give -1, the value
// AimLayerState uses for no item.
int32_t LeastAimWorld::CurrentItemType(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr && owner->inventory != nullptr ? owner->inventory->GetCurrentSlotItemType() : -1;
}

// On failure out is left as the caller set it up.
bool LeastAimWorld::View(Instance& player, AimView* out) {
  PlayerCameraView camera;
  if (!GetPlayerCameraService().GetView(player, &camera)) return false;
  const Matrix& world = camera.world;
  // Row 3 holds the position and row 2 the forward axis. The w of 1 marks a point and 0 a
  // direction; the far point in UpdateAimTarget inherits the 1.
  out->position = {world.m[3][0], world.m[3][1], world.m[3][2], 1.0f};
  out->forward = {world.m[2][0], world.m[2][1], world.m[2][2], 0.0f};
  return true;
}

// With 0, UpdateAimPoint measures from her instance position itself.
float LeastAimWorld::ChestHeight(Instance& player) {
  const Player* owner = Player::Of(&player);
  return owner != nullptr ? owner->GetChestHeight() : 0.0f;
}

Instance* LeastAimWorld::Resolve(InstanceHandle handle) { return GetInstance(handle); }

bool LeastAimWorld::IsAimTarget(Instance& target) { return (target.flags & Instance::kCorpse) == 0; }

// Takes the target's own position, whoever is aiming, and succeeds for any target.
bool LeastAimWorld::TargetPoint(Instance&, Instance& target, Vector3* out) {
  *out = target.position;
  return true;
}

Vector3 LeastAimWorld::Velocity(Instance& instance) {
  Vector3 velocity;
  instance.GetVelocity(velocity);
  return velocity;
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

void LeastAimWorld::DetachFromParent(Instance& instance) {
  if (HierarchyComponent* hierarchy = HierarchyComponent::Of(&instance)) hierarchy->Detach();
}

// The zyn:: prefix is needed: an unqualified name would find this method first and call itself
// without end.
void LeastAimWorld::KillInstance(Instance& instance) { zyn::KillInstance(instance); }

// Both statics are built on the first call, least before slot, so the slot never refers to an
// unbuilt object.
ServiceSlot<AimWorld>& AimWorldSlot() {
  static LeastAimWorld least;
  static ServiceSlot<AimWorld> slot(least);
  return slot;
}

}  // namespace zyn
