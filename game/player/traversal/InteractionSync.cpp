/*
 * Carries a player's interaction with an object from its start to the attach at the hold deadline.
 * InteractEntry_Begin settles the object and entry, arms the deadlines, publishes the meeting pose
 * as variables on the hero and notifies the object. InteractEntry_Update then refreshes the pose
 * and attaches once; InteractSync_Begin sends the request and publishes again on an online network
 * master. All three share the PlayerInteractionRecord in the activity data, which must already
 * name an object and entry when the master begins. The object is looked up by handle in each call
 * that uses the record, so work stops when none is found.
 */
#include "game/player/traversal/InteractionSync.h"

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace interaction_sync {

constexpr const char* kWeaponSelectorClose = "uiplus_HUD_weapon_select_force_close";
/// Attach modes acted on at the hold deadline.
constexpr uint32_t kAttachToSegment = 2, kAttachToMarker = 3, kAttachToObject = 4;
/// Sync modes whose keep-take-off byte is the first, and the others that have one.
constexpr int32_t kSyncModeFirst = 1, kSyncModeSecond = 2, kSyncModeThird = 3;
/// The body record's bit of a body that stays put (the pose published at the start holds).
constexpr uint32_t kBodyStaysPut = 1u << 0;
/// The motion source her moves to the object count under.
constexpr uint32_t kAttachSource = 6;

// The handle counts only while valid is set; callers must handle null.
Instance* LiveObject(const PlayerInteractionRecord& record) {
  return record.valid != 0 ? GetInstance(record.object) : nullptr;
}

uint32_t DeadlineAfter(uint32_t now, float frames) {
  // The product is cut to whole milliseconds and the sum may wrap past 32 bits, which is why
  // InteractEntry_Update compares by signed difference.
  return now + static_cast<uint32_t>(frames * kInteractMsPerFrame);
}

/// The entry's index in the object's table, looked up by name; false when none has it.
bool IndexByName(const Instance& object, const InteractProfile& entry, uint16_t* index) {
  const InteractComponent* component = FindInteractComponent(&object);
  const char* name = entry.name.Get();
  if (component == nullptr || name == nullptr) return false;
  // Names are compared as text and the first match wins. The result is the entry's own index
  // field, not its position in this list, and index is left untouched when nothing matches.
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
  // The bound is checked before the address is formed, so an index equal to profileCount already
  // gives null.
  return index < block.profileCount ? &block.profiles.Get()[index] : nullptr;
}

/// Publishes the meeting pose (with the time and wait when `full`), or only the wait.
void PublishSync(Instance& hero, Instance& object, const InteractProfile& entry, bool full) {
  Vector3 position{};
  Quaternion rotation{0, 0, 0, 1};
  float time = 0.0f;
  const InteractComponent* component = FindInteractComponent(&object);
  // Without a pose the position, rotation and time variables are not written and keep what they
  // held.
  const bool pose = component != nullptr && component->GetSyncPose(hero, entry, position, rotation, time);
  if (pose) {
    VariableRef::MakeInstanceVariable(hero, "sync_anim_pos").SetVector(position.x, position.y, position.z);
    VariableRef::MakeInstanceVariable(hero, "sync_anim_rot").SetQuaternion(rotation.x, rotation.y, rotation.z,
                                                                           rotation.w);
  }
  // A refresh that is not full ends here: it has updated position and rotation only, leaving time
  // and wait as the full publish set them.
  if (!full) return;
  if (pose) VariableRef::MakeInstanceVariable(hero, "sync_anim_time").SetFloat(time);
  // Wait is 1 when there is no pose or the sync mode is 0; a pose with sync mode 2 gives 0.
  VariableRef::MakeInstanceVariable(hero, "sync_anim_wait").SetBool(!pose || entry.syncMode == 0 ? 1 : 0);
}

void ArmDeadlines(PlayerInteractionRecord& record, const InteractProfile& entry, uint32_t now) {
  record.started = 1;
  record.waitArmed = entry.waitDisabled == 0 ? 1 : 0;
  // A disabled wait leaves the old waitDeadline in place, so the value means something only while
  // waitArmed is set.
  if (record.waitArmed != 0) record.waitDeadline = DeadlineAfter(now, entry.waitTime);
  if (entry.holdEnabled == 0) {
    record.holdArmed = 0;
    record.holdDeadline = 0;
    return;
  }
  // Modes 1 and 3 share holdTime and mode 2 has its own. Any other mode holds for 0 frames, so its
  // deadline is now and passes as soon as the clock advances.
  const float hold = entry.syncMode == 1 || entry.syncMode == 3 ? entry.holdTime
                     : entry.syncMode == 2                      ? entry.holdTimeMode2
                                                                : 0.0f;
  record.holdArmed = 1;
  record.holdDeadline = DeadlineAfter(now, hold);
}

/// Sync modes 1 to 3 clear her jump take-off unless the entry keeps it.
void ClearTakeOffUnlessKept(Player& player, const InteractProfile& entry) {
  // Mode 1 looks at its own keep byte, modes 2 and 3 at the shared one; for any other mode clears
  // is false and the flag stays.
  const bool clears = entry.syncMode == kSyncModeFirst
                          ? entry.keepTakeOffMode1 == 0
                          : (entry.syncMode == kSyncModeSecond || entry.syncMode == kSyncModeThird) &&
                                entry.keepTakeOffMode23 == 0;
  if (clears) player.jumpTakeOffFlag = 0;
}

/// True when the object may have moved since the pose was published: a rigid body without
/// its record or not staying put, or a parent it hangs from.
bool ObjectMayMove(const Instance& object) {
  // A body that stays put does not settle the answer: the object may still hang from a moving
  // parent, so the hierarchy is checked next.
  if (const RigidbodyComponent* rigid = FindRigidbodyComponent(&object))
    if (rigid->body == nullptr || (rigid->body->flags & kBodyStaysPut) == 0) return true;
  const HierarchyComponent* links = HierarchyComponent::Of(&object);
  return links != nullptr && links->parent != nullptr;
}

// The object's side hears of the start first, then the proxy bit is applied to the hero, and only
// then are the listeners told. An object without an interact component skips just its own
// callback.
void NotifyObject(Instance& hero, Instance& object, const InteractProfile& entry) {
  GetPlayerInteractionServices().NotifyObjectFamily(object, entry.familyWord);
  if (InteractComponent* component = FindInteractComponent(&object)) component->OnInteractStart(hero, entry);
  ApplyProfileProxyBit(hero, entry);
  GetPlayerInteractionServices().NotifyInteractionListeners(hero, object, &entry);
  if ((entry.entryFlags & InteractProfile::kClosesWeaponSelector) != 0)
    if (EventManager* events = GetEventManager()) events->SendByName(kWeaponSelectorClose, &hero, 0, nullptr, 0);
}

/// Moves and turns her onto a placement (position and Euler rotation).
void MoveOnto(Instance& hero, Player& player, const Vector3& position, const Euler& rotation) {
  // Both calls below take a displacement, not a target: a hero at x 2 going to x 5 gets 3. It is
  // computed once beforehand so that both receive the same vector.
  const Vector3 move = {position.x - hero.position.x, position.y - hero.position.y, position.z - hero.position.z,
                        0.0f};
  player.AddSourceVector(move, kAttachSource);
  player.MoveBy(move, kAttachSource);
  Euler turn = rotation;
  // The turn is likewise a difference per axis: from z 1.0 to a placement at 1.5 it is 0.5.
  turn.x -= hero.rotation.x;
  turn.y -= hero.rotation.y;
  turn.z -= hero.rotation.z;
  player.RotateBy(turn, kAttachSource);
}

/// The entry's attach at the hold deadline.
void AttachAtHold(Instance& hero, Player& player, Instance& object, const InteractProfile& entry) {
  switch (entry.attachMode) {
    case kAttachToSegment:
      // This mode makes her a child of the object through her hierarchy component and does nothing
      // without one; the marker and object modes instead move her once onto a placement.
      if (HierarchyComponent* links = HierarchyComponent::Of(&hero)) {
        NamedAttachRequest request;
        request.parent = &object;
        request.parentMarker = {entry.attachKind, static_cast<int16_t>(entry.attachIndex)};
        links->AttachToNamed(request);
      }
      break;
    case kAttachToMarker: {
      Matrix frame;
      const MarkerRef marker = {entry.attachKind, 0, entry.attachIndex};
      // When the marker yields no matrix she stays where she is, since frame holds nothing usable.
      if (GetMarkerMatrix(&object, marker, &frame, false) == 0) break;
      Euler rotation;
      MatrixToEulerXYZr(&rotation, frame);
      MoveOnto(hero, player, frame.GetTranslation(), rotation);
      break;
    }
    case kAttachToObject:
      MoveOnto(hero, player, object.position, object.rotation);
      break;
    default:
      break;
  }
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
  // The two routes fill the same record: the master relies on the object and entry already chosen
  // there, while any other machine takes them from the replicated interaction.
  if (hero->IsNetMaster()) {
    object = is::LiveObject(record);
    if (object == nullptr || record.entry == nullptr) return;
    PlayerNetObjectState net;
    uint16_t index = 0;
    // The request needs both a network object and an index found by name. If either is lacking,
    // the interaction still starts locally.
    if (services.NetObject(*hero, &net) && is::IndexByName(*object, *record.entry, &index))
      services.SendInteractionRequest(*hero, *object, index);
  } else {
    uint16_t index = 0;
    if (!services.ReplicatedInteraction(*hero, &object, &index) || object == nullptr) return;
    // The index comes from the network: one outside the object's table ends the Enter.
    const InteractProfile* entry = is::EntryAt(*object, index);
    if (entry == nullptr) return;
    // Stored so that later updates on this machine find the same object and entry; valid has to be
    // set, or LiveObject would return null.
    record.object = object->handle;
    record.entry = entry;
    record.entryIndex = index;
    record.valid = 1;
  }
  // Both routes guarantee a non-null entry and object here.
  const InteractProfile& entry = *record.entry;
  // The deadlines use the same game clock that InteractEntry_Update reads, so the two can be
  // compared directly.
  is::ArmDeadlines(record, entry, GetShellNeighbour().GameClockMs());
  is::PublishSync(*hero, *object, entry, true);
  is::ClearTakeOffUnlessKept(*Player::Of(hero), entry);
  is::NotifyObject(*hero, *object, entry);
}

void InteractSync_Begin(StateControl* ctx) {
  namespace is = interaction_sync;
  PlayerActivityData* data = GetActivityData(ctx);
  Instance* hero = ctx != nullptr ? ctx->owner : nullptr;
  // Offline, or away from the master, nothing is sent and the pose is not published again.
  if (data == nullptr || hero == nullptr || GetPlayerNetwork().IsOffline() || !hero->IsNetMaster()) return;
  PlayerInteractionRecord& record = data->interaction;
  Instance* object = is::LiveObject(record);
  if (object == nullptr) return;
  // Only the low eight bits of the stored index go out. The request does not depend on
  // record.entry, which is needed just for the publish after it.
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
  // An object that cannot have moved keeps the pose published at the start; otherwise position and
  // rotation are refreshed on each update, before and after the hold deadline.
  if (is::ObjectMayMove(*object)) is::PublishSync(*hero, *object, *record.entry, false);
  const uint32_t now = GetShellNeighbour().GameClockMs();
  // The signed difference survives a wrapped clock: with a deadline of 0xFFFFFFF0 and now at 0x10
  // it is 32, so the deadline has passed. At exactly the deadline it is 0 and the attach waits for
  // a later update.
  if (record.holdArmed == 0 || static_cast<int32_t>(now - record.holdDeadline) <= 0) return;
  // Disarmed before attaching, so the attach is tried once even if its marker or hierarchy
  // component is missing.
  record.holdArmed = 0;
  is::AttachAtHold(*hero, *player, *object, *record.entry);
}

}  // namespace zyn
