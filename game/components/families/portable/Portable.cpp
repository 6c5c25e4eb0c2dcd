/*
 * Moves a portable object between a carrier's hands, its stowed state and the world.
 * PortableMessageHandler turns messages into the carry actions, which update the carryState bits
 * and work from the carrier handle in the same state. PortableQuery answers questions about that
 * state and packs it into a snapshot, from which RestorePortableSnapshot sets the state again.
 * PortableComponentQuery does the same kind of packing for an engine PortableComponent and shares
 * the scratch snapshot. GiveCarriedObject stands apart: it creates, returns or drops the object
 * whose handle is remembered.
 */
#include "game/components/families/portable/Portable.h"

#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/inventory/InventoryGrants.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/flags/FlagComponent.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace portable_state {

constexpr uint32_t kPortableMsgEnable = 0x0EA4807A;
constexpr uint32_t kPortableMsgDisable = 0x1243E3A8;
constexpr uint32_t kPortableMsgControlInit = 0xC7E25560;
constexpr uint32_t kPortableMsgWakeUp = 0xB4177285;
constexpr uint32_t kPortableMsgExternalForces = 0xEC230967;
constexpr uint32_t kPortableMsgSetEngagement = 0x4DD64F65;
constexpr uint32_t kPortableMsgCharacterContacts = 0x0DFE6610;

constexpr uint32_t kPortableQueryKind = 2;
constexpr uintptr_t kPortableKindAnswer = 0x10000;
constexpr uint32_t kPortableQuerySnapshot = 23;
constexpr uint32_t kPortableQueryNoObject = 178;
// Stride of the PortableComponent's selection list. PortableComponentQuery uses it to turn the
// selection's address back into an index: entry 2 lies 24 bytes in.
constexpr uint32_t kPortableSelectionBytes = 12;
constexpr uint32_t kPortableQueryEnabled = 24;
constexpr uint32_t kPortableQueryDisabled = 25;
constexpr uint32_t kPortableQueryPickup = 86;
constexpr uint32_t kPortableQueryHasModifiable = 238;
constexpr uint32_t kPortableQueryFirstList = 239;
constexpr uint32_t kPortableQuerySecondList = 240;

constexpr uint32_t kPortableFamilyId = 50;
constexpr float kDropImpulse = 300.0f;
constexpr float kChestShare = 0.7f;
constexpr float kNonPlayerRaise = 50.0f;
constexpr uint32_t kLineOfSightMask = 0xc7a41b83;
constexpr uintptr_t kFirstEngagementId = 1;
constexpr uintptr_t kLastEngagementId = 9999;
// A saved carrier intro id at or above this names a carrier to grab the portable again.
constexpr int32_t kFirstSavedCarrier = -1;

PhysicsBody* StateBodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

// The carrier's hand velocity: its motion this frame over the frame time, none while paused.
Vector3 HandVelocity(const Instance& carrier) {
  const float frameTime = GetShellNeighbour().FrameTime();
  // The negated test also turns away a NaN, and it keeps the division below from a zero frame
  // time. Moving 2 units in a frame of 0.05 s gives 40 units per second.
  if (!(frameTime > 0.0f)) return Vector3{};
  Vector3 velocity = carrier.position;
  velocity.SubAssign(carrier.previousPosition);
  velocity.MulAssign(1.0f / frameTime);
  return velocity;
}

// A turn of 0 faces along -y, and the result has length 1, so callers scale it directly: a drop
// multiplies by 300 and pushes with (0, -300, 0).
Vector3 Facing(const Instance& instance) { return RotateVectorAboutZ(Vector3{0.0f, -1.0f, 0.0f, 0.0f}, instance.rotation.z); }

// The carrier is looked up before the detach, while the state still names it. An argument of 0
// adds a push along the carrier's facing; any other value leaves the hand's velocity alone.
// Without a live carrier the portable is still detached, set free and marked as not carried.
void Drop(Instance& portable, Portable& state, uintptr_t argument) {
  Instance* carrier = GetInstance(state.carrier);
  PhysicsBody* body = StateBodyOf(&portable);
  if (body != nullptr) body->Wake();
  if (carrier != nullptr && body != nullptr) {
    body->SetLinearVelocity(HandVelocity(*carrier));
    if (argument == 0) {
      Vector3 impulse = Facing(*carrier);
      impulse.MulAssign(kDropImpulse);
      body->ApplyImpulse(impulse);
    }
  }
  DetachPortableFromCarrier(portable);
  SetPortablePhysicsMode(portable, kPortableFree);
  PresentPortableEvent(portable, kPortableEventDropped);
  state.carryState &= ~Portable::kCarried;
}

void Throw(Instance& portable, Portable& state) {
  Instance* thrower = GetInstance(state.carrier);
  if (thrower == nullptr) return;  // only a live carrier throws
  // Computed before the detach, because it aims from the place where the portable is held.
  const Vector3 velocity = ComputeThrowVelocity(portable, *thrower);
  DetachPortableFromCarrier(portable);
  SetPortablePhysicsMode(portable, kPortableFree);
  if (PhysicsBody* body = StateBodyOf(&portable)) {
    if (body->IsAsleep()) body->Wake();
    body->SetLinearVelocity(velocity);
  }
  PresentPortableEvent(portable, kPortableEventThrown);
  state.carryState &= ~Portable::kCarried;
  // PortableQuery answers 0 to the pickup query until the game clock reaches this time, so a
  // thrown portable is not offered again at once.
  state.rePickupTime = GetShellNeighbour().GameClockMs() + kPortableReuseDelayMs;
  if ((thrower->flags & Instance::kPlayerFlag) != 0) GetCarryNeighbour().ClearCarriedObject(*thrower);
}

void Store(Instance& portable, Portable& state) {
  if ((state.carryState & Portable::kStowed) != 0) return;
  Instance* carrier = GetInstance(state.carrier);
  DetachPortableFromCarrier(portable);
  SetPortablePhysicsMode(portable, kPortableStowed);
  PresentPortableEvent(portable, kPortableEventStored);
  state.carryState = (state.carryState & ~Portable::kCarried) | Portable::kStowed;
  SetPortableHidden(portable, true);
  // Stowed: it goes along with the carrier as a whole, at no segment.
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&portable);
  if (carrier != nullptr && hierarchy != nullptr) hierarchy->AttachTo(carrier, kSegmentBone, kNoSegment, kSegmentBone, kNoSegment);
  // Written again after the detach, because Retrieve finds the carrier through this handle. {0, 0}
  // stands for no carrier.
  state.carrier = carrier != nullptr ? carrier->handle : InstanceHandle{0, 0};
}

void Retrieve(Instance& portable, Portable& state) {
  if ((state.carryState & Portable::kStowed) == 0) return;
  // Uses the bone that the last pickup or restore left in the state. If the carrier is gone, the
  // portable is still shown and marked as retrieved, only without being attached.
  if (Instance* carrier = GetInstance(state.carrier)) AttachPortableToCarrier(carrier, portable, state.carryBone);
  SetPortablePhysicsMode(portable, kPortableHeld);
  PresentPortableEvent(portable, kPortableEventRetrieved);
  state.carryState = (state.carryState & ~Portable::kStowed) | Portable::kRetrieved;
  SetPortableHidden(portable, false);
}

void Pickup(Instance& portable, Portable& state, const HolderMessage* message) {
  if (message == nullptr || message->holder == nullptr) return;
  state.carryBone = message->bone;
  AttachPortableToCarrier(message->holder, portable, state.carryBone);
  SetPortablePhysicsMode(portable, kPortableHeld);
  PresentPortableEvent(portable, kPortableEventPickedUp);
  state.carryState |= Portable::kCarried;
}

/// The external forces message: {point, impulse, force, torque}.
struct PortableExternalForces {
  // The handler casts the message argument straight to this struct, so the order and types of the
  // fields must match what the sender fills in. A point near zero means the body's own position.
  Vector3 point;
  Vector3 impulse;
  Vector3 force;
  Vector3 torque;
};

// A character's contact pushes the portable: the first contact's normal times the length of its
// impact velocity, at the contact point.
void ApplyContactImpulse(Instance& portable, const ContactRecordsPayload* contacts) {
  PhysicsBody* body = StateBodyOf(&portable);
  if (body == nullptr || contacts == nullptr || contacts->records == nullptr || contacts->count == 0) return;
  if (body->IsAsleep()) body->Wake();
  const ContactPoint& first = contacts->records[0];
  // Only the speed of the impact counts; the direction comes from the normal. A normal of (0, 0,
  // 1) with a relative velocity of (3, 4, 0) gives an impulse of (0, 0, 5).
  Vector3 impulse = first.normal;
  impulse.MulAssign(first.relativeVelocity.Length());
  body->ApplyImpulseAtPoint(impulse, first.position);
}

void ApplyExternalForces(Instance& portable, const PortableExternalForces* forces) {
  PhysicsBody* body = StateBodyOf(&portable);
  if (forces == nullptr || body == nullptr) return;
  const Vector3 point = forces->point.IsNearZero() ? body->position : forces->point;
  // Impulse, force and torque are skipped one by one when near zero, so a message may carry just
  // one of them.
  if (!forces->impulse.IsNearZero()) body->ApplyImpulseAtPoint(forces->impulse, point);
  if (!forces->force.IsNearZero()) body->AddForceAtPoint(forces->force, point);
  if (!forces->torque.IsNearZero()) body->AddTorque(forces->torque);
}

// The engagement entry whose id (1 to 9999) is the argument; unchanged when none has it.
void ChooseEngagement(Portable& state, uintptr_t id) {
  if (id < kFirstEngagementId || id > kLastEngagementId) return;
  for (uint32_t i = 0; i < state.record.engagementCount; ++i) {
    // The list is raw bytes with the id in the first four of an entry. The id is copied out
    // because the bytes promise no alignment. If an id occurs twice, the first entry wins.
    const std::byte* entry = state.record.engagements + i * PortableRecord::kEngagementBytes;
    uint32_t entryId = 0;
    std::memcpy(&entryId, entry, sizeof entryId);
    if (entryId == id) {
      // The entry's address is stored, not its index, so the record's list must stay in place for
      // as long as the choice is in use.
      state.engagement = reinterpret_cast<uintptr_t>(entry);
      return;
    }
  }
}

// The chosen engagement entry's index in the record's list; none when not chosen or found.
int32_t EngagementIndex(const Portable& state) {
  // An address means nothing after a reload, so the snapshot takes the index. A value set by
  // kPortableMsgSetEngagement that is no entry's address gives kNoEntry.
  for (uint32_t i = 0; i < state.record.engagementCount; ++i) {
    if (state.engagement == reinterpret_cast<uintptr_t>(state.record.engagements + i * PortableRecord::kEngagementBytes))
      return static_cast<int32_t>(i);
  }
  return PortableSnapshot::kNoEntry;
}

}  // namespace portable_state

using namespace portable_state;

void SetPortableHidden(Instance& portable, bool hidden) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&portable)) {
    if (hidden) {
      drawable->Hide();
    } else {
      drawable->Show();
    }
  }
  if (ObjectComponent* object = GetObjectComponent(&portable)) object->SetDisabled(hidden);
}

Portable* FindPortable(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  // The cast gives null when the user data holds another kind of state; the message, query and
  // restore functions recognise an instance that is not a portable by this.
  return dynamic_cast<Portable*>(instance->userData->head);
}

Vector3 ComputeThrowVelocity(Instance& portable, Instance& thrower) {
  const Portable* state = FindPortable(&portable);
  if (state == nullptr || !state->hasRecord) return Vector3{};
  CarryNeighbour& carry = GetCarryNeighbour();
  const bool player = (thrower.flags & Instance::kPlayerFlag) != 0;
  const bool aims = player && (carry.PlayerFlags(thrower) & CarryNeighbour::kAimingFlag) != 0;
  const float* set = state->record.throwSets[aims ? PortableRecord::kAimingSet : 0];
  // The first four floats of a set are, in order, the range that splits near from far, the
  // distance of the point ahead, and the speeds for near and far targets.
  const float range = set[0], lead = set[1], nearSpeed = set[2], farSpeed = set[3];

  Vector3 chest = thrower.position;
  // The ray starts at chest height: a player 180 high gives 126 above the position, anyone else a
  // fixed 50.
  chest.z += player ? kChestShare * carry.BodyHeight(thrower) : kNonPlayerRaise;
  Vector3 end = chest;
  Vector3 aimPoint;
  // AimPoint is asked only while aiming. When it gives no point, the throw goes to the point
  // ahead, still with the aiming set's numbers.
  if (aims && carry.AimPoint(thrower, aimPoint)) {
    end = aimPoint;
  } else {
    Vector3 ahead = Facing(thrower);
    ahead.MulAssign(lead);
    end += ahead;
  }
  RayHit hit;
  Vector3 target = end;
  // Something in the way pulls the target in to the hit point, which can also change the speed
  // picked below.
  if (GetCollisionWorld().RayCast(kLineOfSightMask, chest, end, &hit, &thrower, nullptr)) target = hit.point;

  Vector3 horizontal = target;
  horizontal.SubAssign(chest);
  // Height is left out of the distance. With a range of 500, a target 499 away gets the near speed
  // and one at exactly 500 the far speed.
  const float speed = horizontal.LengthXY() < range ? nearSpeed : farSpeed;
  Vector3 direction = target;
  // The distance was measured from the chest, but the flight starts at the portable, so the
  // direction is taken from there.
  direction.SubAssign(portable.position);
  const float length = direction.Length();
  if (!(length > 0.0f)) return Vector3{};
  // Normalises and scales in one step, which is why a zero length returns above: (30, 40, 0) has
  // length 50, and at speed 100 it becomes (60, 80, 0).
  direction.MulAssign(speed / length);
  return direction;
}

uintptr_t PortableMessageHandler(Instance* instance, const StateMessage& message) {
  Portable* state = FindPortable(instance);
  if (instance == nullptr || state == nullptr) return 0;
  Instance& portable = *instance;
  DispatchFlagMessage(portable.handle.slotIndex, portable.handle.uniqueId, message);  // a flag riding on it
  switch (message.id) {
    case kPortableMsgEnable:
    case kPortableMsgDisable:
      // The state flag answers the enabled and disabled queries, while the object component gets
      // the same setting below; changing one alone would let them disagree.
      state->stateFlags = message.id == kPortableMsgDisable ? state->stateFlags | FamilyState::kDisabled
                                                    : state->stateFlags & ~FamilyState::kDisabled;
      if (ObjectComponent* object = GetObjectComponent(&portable)) object->SetDisabled(message.id == kPortableMsgDisable);
      return 0;
    case kObjectPickupId:
      Pickup(portable, *state, reinterpret_cast<const HolderMessage*>(message.argument));
      return 0;
    case kObjectDropId:
      Drop(portable, *state, message.argument);
      return 0;
    case kObjectStoreId:
      Store(portable, *state);
      return 0;
    case kObjectRetrieveId:
      Retrieve(portable, *state);
      return 0;
    case kObjectThrowId:
      Throw(portable, *state);
      return 0;
    case kPortableMsgControlInit:
    case kObjectBurnEvent:  // taken; the burning of portables is not built yet
      return 0;
    case kPortableMsgWakeUp:
      if (PhysicsBody* body = StateBodyOf(&portable)) {
        if (message.argument != 0) {
          body->Wake();
        } else {
          body->Sleep();
        }
      }
      return 0;
    case kPortableMsgCharacterContacts:
      ApplyContactImpulse(portable, reinterpret_cast<const ContactRecordsPayload*>(message.argument));
      return 0;
    case kPortableMsgExternalForces:
      ApplyExternalForces(portable, reinterpret_cast<const PortableExternalForces*>(message.argument));
      return 0;
    case kPortableMsgSetEngagement:
      // Stores the argument as it comes, while kObjectUseEngagementId looks an id up in the
      // record.
      state->engagement = message.argument;
      return 0;
    case kObjectUseEngagementId:
      ChooseEngagement(*state, message.argument);
      return 0;
    case kObjectInsertId:
      InsertPortable(portable, reinterpret_cast<Instance*>(message.argument));
      return 0;
    case kObjectUninsertId:
      UninsertPortable(portable, reinterpret_cast<const HolderMessage*>(message.argument));
      return 0;
    case kControlSaveDataEvent: {
      // The restore sends the saved bytes themselves; the event manager knows their count.
      const EventManager* events = GetEventManager();
      const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
      // A missing event manager or a size below 0 is passed as 0, which the restore refuses as too
      // short.
      RestorePortableSnapshot(portable, reinterpret_cast<const void*>(message.argument),
                              size > 0 ? static_cast<uint32_t>(size) : 0u);
      return 0;
    }
    default:
      return HandleStandardMessage(portable, message);
  }
}

// The query scratch: an answer is read before the next query.
PortableSnapshot& SnapshotScratch() {
  static PortableSnapshot snapshot;
  return snapshot;
}

// Query 23 answers the blob header over the snapshot, as every family's saved-state answer
// does: the save keeps the bytes it points to and gives them back in "evControlSaveData".
uintptr_t SnapshotAnswer() {
  static StateBlob blob;
  // Header and snapshot are both static: the receiver must not free them, and the next snapshot
  // query, from either query function, overwrites them.
  blob = StateBlob{sizeof(PortableSnapshot), &SnapshotScratch()};
  return reinterpret_cast<uintptr_t>(&blob);
}

int32_t IntroIdOf(const Instance* instance) {
  return instance != nullptr ? static_cast<int32_t>(instance->uniqueId) : PortableSnapshot::kNoCarrier;
}

uintptr_t PortableComponentQuery(const PortableComponent& component, uint32_t queryId) {
  switch (queryId) {
    case kPortableQueryPickup:
      // The reuse time itself already counts as ready: with a value of 1000, the answer is 0 at
      // 999 and the selection at 1000.
      return GetShellNeighbour().GameClockMs() >= component.reuseTime ? component.selection : 0;
    case kPortableQueryNoObject: {
      const ObjectData* object = component.owner != nullptr ? component.owner->objectData : nullptr;
      return object == nullptr || object->objectId == 0 ? 1 : 0;
    }
    case kPortableQuerySnapshot: {
      PortableSnapshot& snapshot = SnapshotScratch();
      snapshot = {};
      snapshot.flags = component.animationFlags;
      snapshot.carryState = component.stateFlags;
      snapshot.carrierIntroId = IntroIdOf(GetInstance(component.holder));
      snapshot.carryBone = component.attachBone;
      std::memcpy(snapshot.grip, component.spawnBlock, sizeof snapshot.grip);
      snapshot.engagementIndex = PortableSnapshot::kNoEntry;
      for (uint32_t i = 0; i < component.selectionCount; ++i) {
        if (component.selection == reinterpret_cast<uintptr_t>(component.selectionList + i * kPortableSelectionBytes))
          snapshot.engagementIndex = static_cast<int32_t>(i);
      }
      return SnapshotAnswer();
    }
    default:
      return 0;
  }
}

uintptr_t PortableQuery(Instance* instance, uint32_t queryId) {
  Portable* state = FindPortable(instance);
  // An instance without portable state, a null one included, is passed on to the base query.
  if (state == nullptr) return ObjectFamilyBaseQuery(instance, queryId);
  switch (queryId) {
    case kPortableQueryKind:
      return kPortableKindAnswer;
    case kPortableQuerySnapshot: {
      PortableSnapshot& snapshot = SnapshotScratch();
      snapshot = {};
      snapshot.flags = state->stateFlags;
      snapshot.carryState = state->carryState;
      snapshot.carrierIntroId = IntroIdOf(GetInstance(state->carrier));
      snapshot.carryBone = static_cast<uint16_t>(state->carryBone);
      std::memcpy(snapshot.grip, &state->grip, sizeof snapshot.grip);
      snapshot.engagementIndex = EngagementIndex(*state);
      return SnapshotAnswer();
    }
    case kPortableQueryEnabled:
      return (state->stateFlags & FamilyState::kDisabled) == 0 ? 1 : 0;
    case kPortableQueryDisabled:
      return (state->stateFlags & FamilyState::kDisabled) != 0 ? 1 : 0;
    case kPortableQueryPickup:
      return GetShellNeighbour().GameClockMs() >= state->rePickupTime ? state->engagement : 0;
    case kFlammableQueryBurning:
    case kFlammableQueryBurnt:
      return 0;
    case kPortableQueryHasModifiable:
      return instance->modifiable != nullptr ? 1 : 0;
    case kPortableQueryFirstList:
    case kPortableQuerySecondList:
      return 0;
    default:
      return ObjectFamilyBaseQuery(instance, queryId);
  }
}

bool RestorePortableSnapshot(Instance& portable, const void* bytes, uint32_t byteCount) {
  Portable* state = FindPortable(&portable);
  PortableSnapshot saved;
  // Checked before anything is written, so a refused restore leaves the state as it was. A longer
  // blob is accepted and its extra bytes are ignored.
  if (state == nullptr || bytes == nullptr || byteCount < sizeof saved) return false;
  std::memcpy(&saved, bytes, sizeof saved);
  state->stateFlags = saved.flags;
  state->carryState = saved.carryState;
  // The bone went out as an unsigned 16-bit value; the cast back restores the sign, so -1 saved as
  // 0xFFFF is -1 again.
  state->carryBone = static_cast<int16_t>(saved.carryBone);
  std::memcpy(&state->grip, saved.grip, sizeof state->grip);
  // Runs after the fields are restored, since it is given the bone from the state. An id of -1
  // still passes the test; -2 and below do not.
  if (saved.carrierIntroId >= kFirstSavedCarrier) OnPortableGrabbedWhenBorn(portable, saved.carrierIntroId, state->carryBone);
  return true;
}

void RegisterPortableQuery() {
  const ObjectFamilyHandlers* current = FindObjectFamily(kPortableFamilyId);
  // Starts from the handlers already registered, so that only the query changes; a fresh struct
  // would lose the others.
  ObjectFamilyHandlers portable = current != nullptr ? *current : ObjectFamilyHandlers{};
  portable.query = &PortableQuery;
  RegisterObjectFamily(kPortableFamilyId, portable);
}

Instance* GiveCarriedObject(Instance& owner, Instance& holder, uint32_t mode) {
  // A reference, so the assignment below is remembered for the next call. It is fetched without
  // naming an owner or holder, so they share one handle.
  InstanceHandle& carried = RememberedHealthBag();
  if (Instance* live = GetInstance(carried)) {
    // With a live object, mode 1 just returns it and other modes drop it. Without one, mode 0 does
    // nothing and other modes try to create it.
    if (mode == 1) return live;
    Instance::SendMessage(live, kObjectDropId, nullptr);
    return nullptr;
  }
  if (mode == 0) return nullptr;
  // The owner's object record names the object handed out.
  PortableRecord record;
  const char* why = nullptr;
  const ObjectData* ownerData = owner.objectData;
  if (ownerData == nullptr || ownerData->familyRecord == nullptr ||
      !ReadPortableRecord(std::span(static_cast<const std::byte*>(ownerData->familyRecord), ownerData->familyRecordSize),
                          &record, &why))
    return nullptr;
  InventoryGrantObjects& objects = GetInventoryGrantObjects();
  const ObjectData* object = objects.LoadedObject(record.carriedObject);
  Instance* born = object != nullptr ? objects.BirthAttached(holder, *object) : nullptr;
  carried = born != nullptr ? born->handle : InstanceHandle{0, 0};
  if (born != nullptr) {
    HolderMessage pickup;
    // The message lives on the stack, so its receiver has to copy what it needs during the call,
    // as Pickup does with the bone.
    pickup.holder = &holder;
    Instance::SendMessage(born, kObjectPickupId, &pickup);
  }
  return born;
}

}  // namespace zyn
