#include "game/player/traversal/InteractionSync.h"

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/handlers/LedgeState.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/services/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace interaction_sync {

constexpr const char* kWeaponSelectorClose = "uiplus_HUD_weapon_select_force_close";
/// Attach modes acted on at the hold deadline.
constexpr uint32_t kAttachToObject = 4;
/// The motion source her moves to the object count under.
constexpr uint32_t kAttachSource = 6;

Instance* LiveObject(const PlayerInteractionRecord& record) {
  return record.valid != 0 ? GetInstance(record.object) : nullptr;
}

uint32_t DeadlineAfter(uint32_t now, float frames) {
  return now + static_cast<uint32_t>(frames * kInteractMsPerFrame);
}

/// The entry's index in the object's table, looked up by name; false when none has it.
bool IndexByName(const Instance& object, const InteractProfile& entry, uint16_t* index) {
  const InteractComponent* component = FindInteractComponent(&object);
  const char* name = entry.name.Get();
  if (component == nullptr || name == nullptr) return false;
  for (const InteractProfileEntry* e : component->entries) {
    const char* own = e != nullptr && e->profile != nullptr ? e->profile->name.Get() : nullptr;
    if (own != nullptr && std::strcmp(own, name) == 0) {
      *index = static_cast<uint16_t>(e->index);
      return true;
    }
  }
  return false;
}

/// The entry at `index` of the object's table; null outside it or without a table.
const InteractProfile* EntryAt(const Instance& object, uint16_t index) {
  const InteractComponent* component = FindInteractComponent(&object);
  if (component == nullptr || component->block == nullptr) return nullptr;
  const InteractBlock& block = *component->block;
  return index < block.profileCount ? &block.profiles.Get()[index] : nullptr;
}

/// Publishes the meeting pose (with the time and wait when `full`), or only the wait.
void PublishSync(Instance& hero, Instance& object, const InteractProfile& entry, bool full) {
  Vector3 position{};
  Quaternion rotation{0, 0, 0, 1};
  float time = 0.0f;
  const InteractComponent* component = FindInteractComponent(&object);
  const bool pose = component != nullptr && component->GetSyncPose(hero, entry, position, rotation, time);
  if (pose) {
    VariableRef::MakeInstanceVariable(hero, "sync_anim_pos").SetVector(position.x, position.y, position.z);
    VariableRef::MakeInstanceVariable(hero, "sync_anim_rot").SetQuaternion(rotation.x, rotation.y, rotation.z,
                                                                           rotation.w);
  }
  if (!full) return;
  if (pose) VariableRef::MakeInstanceVariable(hero, "sync_anim_time").SetFloat(time);
  VariableRef::MakeInstanceVariable(hero, "sync_anim_wait").SetBool(!pose || entry.syncMode == 0 ? 1 : 0);
}

void ArmDeadlines(PlayerInteractionRecord& record, const InteractProfile& entry, uint32_t now) {
  record.started = 1;
  record.waitArmed = entry.waitDisabled == 0 ? 1 : 0;
  if (record.waitArmed != 0) record.waitDeadline = DeadlineAfter(now, entry.waitTime);
  if (entry.holdEnabled == 0) {
    record.holdArmed = 0;
    record.holdDeadline = 0;
    return;
  }
  const float hold = entry.syncMode == 1 || entry.syncMode == 3 ? entry.holdTime
                     : entry.syncMode == 2                      ? entry.holdTimeMode2
                                                                : 0.0f;
  record.holdArmed = 1;
  record.holdDeadline = DeadlineAfter(now, hold);
}

void NotifyObject(Instance& hero, Instance& object, const InteractProfile& entry) {
  if (InteractComponent* component = FindInteractComponent(&object)) component->OnInteractStart(hero, entry);
  ApplyProfileProxyBit(hero, entry);
  GetPlayerInteractionServices().NotifyInteractionListeners(hero, object, &entry);
  if ((entry.entryFlags & InteractProfile::kClosesWeaponSelector) != 0)
    if (EventManager* events = GetEventManager()) events->SendByName(kWeaponSelectorClose, &hero, 0, nullptr, 0);
}

/// Moves and turns her onto the object's own placement.
void MoveOntoObject(Instance& hero, Player& player, const Instance& object) {
  const Vector3 move = {object.position.x - hero.position.x, object.position.y - hero.position.y,
                        object.position.z - hero.position.z, 0.0f};
  player.AddSourceVector(move, kAttachSource);
  player.MoveBy(move, kAttachSource);
  Euler turn = object.rotation;
  turn.x -= hero.rotation.x;
  turn.y -= hero.rotation.y;
  turn.z -= hero.rotation.z;
  player.RotateBy(turn, kAttachSource);
}

}  // namespace interaction_sync

void InteractEntry_Begin(StateControl* ctx) {
  namespace is = interaction_sync;
  PlayerActivityData* data = GetActivityData(ctx);
  Instance* hero = ctx != nullptr ? ctx->owner : nullptr;
  if (data == nullptr || hero == nullptr || Player::Of(hero) == nullptr) return;
  PlayerInteractionRecord& record = data->interaction;
  PlayerInteractionServices& services = GetPlayerInteractionServices();
  Instance* object = nullptr;
  if (hero->IsNetMaster()) {
    object = is::LiveObject(record);
    if (object == nullptr || record.entry == nullptr) return;
    PlayerNetObjectState net;
    uint16_t index = 0;
    if (services.NetObject(*hero, &net) && is::IndexByName(*object, *record.entry, &index))
      services.SendInteractionRequest(*hero, *object, index);
  } else {
    uint16_t index = 0;
    if (!services.ReplicatedInteraction(*hero, &object, &index) || object == nullptr) return;
    // The index comes from the network: one outside the object's table ends the Enter.
    const InteractProfile* entry = is::EntryAt(*object, index);
    if (entry == nullptr) return;
    record.object = object->handle;
    record.entry = entry;
    record.entryIndex = index;
    record.valid = 1;
  }
  const InteractProfile& entry = *record.entry;
  is::ArmDeadlines(record, entry, GetShellNeighbour().GameClockMs());
  is::PublishSync(*hero, *object, entry, true);
  is::NotifyObject(*hero, *object, entry);
}

void InteractSync_Begin(StateControl* ctx) {
  namespace is = interaction_sync;
  PlayerActivityData* data = GetActivityData(ctx);
  Instance* hero = ctx != nullptr ? ctx->owner : nullptr;
  if (data == nullptr || hero == nullptr || GetPlayerNetwork().IsOffline() || !hero->IsNetMaster()) return;
  PlayerInteractionRecord& record = data->interaction;
  Instance* object = is::LiveObject(record);
  if (object == nullptr) return;
  GetPlayerInteractionServices().SendInteractionRequest(*hero, *object, record.entryIndex & 0xFFu);
  if (record.entry != nullptr) is::PublishSync(*hero, *object, *record.entry, true);
}

void InteractEntry_Update(StateControl* ctx) {
  namespace is = interaction_sync;
  PlayerActivityData* data = GetActivityData(ctx);
  Instance* hero = ctx != nullptr ? ctx->owner : nullptr;
  Player* player = Player::Of(hero);
  if (data == nullptr || player == nullptr) return;
  PlayerInteractionRecord& record = data->interaction;
  Instance* object = is::LiveObject(record);
  if (object == nullptr || record.entry == nullptr) return;
  const HierarchyComponent* links = HierarchyComponent::Of(object);
  if (links != nullptr && links->parent != nullptr) is::PublishSync(*hero, *object, *record.entry, false);
  const uint32_t now = GetShellNeighbour().GameClockMs();
  if (record.holdArmed == 0 || static_cast<int32_t>(now - record.holdDeadline) <= 0) return;
  record.holdArmed = 0;
  if (record.entry->attachMode == is::kAttachToObject) is::MoveOntoObject(*hero, *player, *object);
}

}  // namespace zyn
