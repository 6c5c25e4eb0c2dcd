/*
 * Runs the usable-object side of an interaction: who may use it, where user and object meet, and
 * how the object moves there. Birth fills a component from the object's block and lists the
 * block's profiles and advertisements by address, and removal undoes those listings with the same
 * addresses, so the block must stay in place in between. CanUse only answers whether a user may
 * come in; AddUser takes the slot and RemoveUser gives it back. ComputeAlignment works out the
 * user's pose and stores the owner's start and target, marking them pending. Update then moves the
 * owner between the two, one step per call, while alignmentRunning is set.
 */
#include "game/components/interact/InteractComponent.h"

#include <cmath>
#include <cstdio>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/components/RagdollComponent.h"
#include "game/physics/components/RagdollComponentArray.h"

namespace zyn {

namespace interact_component {

constexpr float kMsPerSecond = 1000.0f;
// A blend at or below this counts as none: the owner stays where it is and the user covers the
// whole gap.
constexpr float kBlendEpsilon = 1.1920929e-7f;
// The one transition number that marks the object as held; SendTransition clears the object's flag
// 200 for other numbers.
constexpr int32_t kHeldTransition = 25;
/// The collision kinds the ground probe meets, and those of its second cast past a character.
constexpr uint32_t kGroundMask = 0x2418C7;
// Holds a subset of the bits in kGroundMask, so the second cast meets fewer kinds and can miss
// where the first one hit.
constexpr uint32_t kSecondGroundMask = 0x47;
/// Facing types whose target rotation turns the owner by the heading to the user.
constexpr uint8_t kFacingTurnA = 0;
constexpr uint8_t kFacingTurnB = 2;

// The heading rotation that looks along the direction (no pitch or roll).
Quaternion FacingRotation(const Vector3& direction) {
  // The model's forward is -Y, hence the added half turn. For direction (1, 0) the arc tangent
  // gives -90 degrees, plus 180 makes 90, and turning -Y by 90 degrees about Z gives +X.
  const float heading = FastAtan2(-direction.x, direction.y) + kPi;
  Quaternion q;
  q.SetAxisAngle(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, heading);
  return q;
}

Vector3 Plus(const Vector3& a, const Vector3& b) {
  Vector3 out = a;
  out += b;
  return out;
}

Vector3 Minus(const Vector3& a, const Vector3& b) {
  Vector3 out = a;
  out.SubAssign(b);
  return out;
}

// A dynamic body of a live instance whose object is not marked 0x800.
bool IsCharacterHit(const RayHit& hit) {
  if (hit.kind != kRayHitDynamic || hit.entry == nullptr) return false;
  Instance* struck = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  if (!GetEntryInstances().GetShapeUser(*hit.entry, &struck, &primitive) || struck == nullptr) return false;
  const ObjectComponent* object = GetObjectComponent(struck);
  // A struck instance without an object component also counts as a character.
  return object == nullptr || (object->stateFlags & ObjectComponent::kHeaderFlag200) == 0;
}

// Moves the position onto the ground found between the two heights (unchanged without a hit).
void ProbeGround(Vector3& position, const AlignmentSettings& settings, Instance& owner) {
  // Both probe heights are offsets from the position's own height: at z = 10 with a start of 1 and
  // an end of -2, the ray runs from 11 down to 8.
  const Vector3 from{position.x, position.y, position.z + settings.probeStart, 1.0f};
  const Vector3 to{position.x, position.y, position.z + settings.probeEnd, 1.0f};
  SimpleRayHit hit{};
  if (!RayCastGameWorld(kGroundMask, from, to, &hit, &owner)) return;
  // A character standing there is looked past: the ground under it counts when found.
  if (settings.probeCharactersTwice != 0 && IsCharacterHit(hit.hit)) {
    // If this second cast misses, the first hit stands and the position lands on the struck
    // character.
    SimpleRayHit ground{};
    if (RayCastGameWorld(kSecondGroundMask, from, to, &ground, &owner)) hit = ground;
  }
  position.x = hit.hit.point.x;
  position.y = hit.hit.point.y;
  position.z = hit.hit.point.z;
}

// The alignment record of the profile for the user's character type (mode 2), or its single
// record (modes 1 and 3); null when none applies.
const PointOfInterest* AlignmentRecord(const InteractProfile& profile, int32_t characterType) {
  // The profile's alignment pointer carries no type; the mode alone decides what it is read as, so
  // mode and data must agree. The per-type table has no count and ends at the first row with a
  // null record.
  const void* alignment = profile.alignment.Get();
  if (alignment == nullptr) return nullptr;
  switch (static_cast<AlignmentMode>(profile.alignmentMode)) {
    case AlignmentMode::kSingle:
    case AlignmentMode::kAroundPoint: return static_cast<const PointOfInterest*>(alignment);
    case AlignmentMode::kPerCharacterType:
      for (const auto* row = static_cast<const TypedAlignment*>(alignment); row->record.Get() != nullptr; ++row)
        if (row->characterType == characterType) return row->record;
      return nullptr;
    default: return nullptr;
  }
}

// The frame's pass over the array: each component's alignment step.
class AlignmentUpdater final : public ComponentUpdater {
 public:
  // Find is given the slot's recorded owner and may return null, in which case the slot is passed
  // over.
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    InteractComponentStore& array = InteractComponentArray();
    if (InteractComponent* component = array.Find(slot, array.OwnerOf(slot))) component->Update();
  }
};

}  // namespace interact_component

// Keeps a pointer to the block and reads the records through it later, so the block must outlive
// the component. Registry entries and alignment fields are not touched here.
void InteractComponent::Initialise(Instance& ownerInstance, const InteractBlock& data) {
  owner = &ownerInstance;
  block = &data;
  // A nonzero value makes CanUse turn down requests that are not forced.
  dataFlag = data.flags & InteractBlock::kForcedOnly;
  interactionCount = data.interactionCount;
  if (interactionCount > kMaxInteractions) {
    Log("[Interact] %s lists %u interactions; the component holds %u", ownerInstance.GetObjectName() != nullptr
                                                                           ? ownerInstance.GetObjectName()
                                                                           : "an object",
        interactionCount, kMaxInteractions);
    // The cut keeps later loops inside the fixed timer and slot arrays and gives each interaction
    // its own bit in the mask. Interactions past the limit cannot be found or used.
    interactionCount = kMaxInteractions;
  }
  disabledMask = 0;
  for (uint32_t i = 0; i < interactionCount; ++i) {
    if ((data.interactions[i].flags & InteractionRecord::kStartsDisabled) != 0) disabledMask |= 1u << i;
    timers[i] = 0;
    for (UserSlot& slot : slots[i]) slot = UserSlot{};
  }
  InteractComponentManager::RegisterInteractive(ownerInstance, data.flags);
  NetworkNeighbour& net = GetNetworkNeighbour();
  if (net.InSession() && net.IsHost()) net.QueueInstanceCallback(ownerInstance, *this);
}

void InteractComponent::CreateNetObject() {
  if (!GetNetworkNeighbour().IsHost() || owner == nullptr || block == nullptr) return;
  StoreNetObjectHandle(*this, GetNetComponentNeighbour().CreateNetInteract(owner->netHandle, *block));
}

// The first match in block order wins, so the order of the records is their priority. A negative
// listed type is a group and is resolved through the interact services. With record 0 listing only
// type 3 and record 1 listing none, type 9 and id 0 give index 1. Disabled bits, timers and users
// are not looked at; CanUse covers those.
int32_t InteractComponent::FindInteraction(int32_t characterType, uint32_t id) const {
  for (uint32_t i = 0; i < interactionCount; ++i) {
    const InteractionRecord& record = block->interactions[i];
    if (id != 0 && record.id != id) continue;
    bool allowed = record.characterTypeCount == 0;
    for (uint32_t t = 0; t < record.characterTypeCount && !allowed; ++t) {
      const int32_t listed = record.characterTypes[t];
      allowed = listed == characterType || (listed < 0 && GetInteractServices().IsInGroup(listed, characterType));
    }
    if (allowed) return static_cast<int32_t>(i);
  }
  return -1;
}

void InteractComponent::SetInteractionEnabled(int32_t index, bool enable) {
  if (!ValidIndex(index)) return;
  // One bit per interaction: disabling index 2 sets bit value 4 and leaves the others as they
  // were.
  disabledMask = enable ? disabledMask & ~(1u << index) : disabledMask | (1u << index);
}

bool InteractComponent::IsInteractionEnabled(int32_t index) const {
  return ValidIndex(index) && (disabledMask & (1u << index)) == 0;
}

void InteractComponent::SetInteractionTimer(int32_t index, float seconds) {
  if (!ValidIndex(index)) return;
  // Stored as an absolute clock value in milliseconds: 1.5 seconds at clock 10000 gives 11500, and
  // CanUse lets users in again from 11500 on. The initial 0 blocks nobody.
  timers[index] = GetShellNeighbour().GameClockMs() + static_cast<uint32_t>(seconds * interact_component::kMsPerSecond);
}

// The index serves only as a range check; neither the event's name nor its payload carries it. The
// owner's flags are changed before the event is sent, so handlers meet the new state.
void InteractComponent::SendTransition(int32_t index, Instance& user, int32_t transition) {
  if (!ValidIndex(index) || owner == nullptr) return;
  if (ObjectComponent* object = GetObjectComponent(owner)) {
    if (transition == interact_component::kHeldTransition)
      object->stateFlags |= ObjectComponent::kHeld;
    else
      object->ClearFlag200();
  }
  // The prefix takes 9 characters and a 32-bit number at most 11, so the name fits with its
  // terminator.
  char name[32];
  std::snprintf(name, sizeof name, "ObjTrans_%d", transition);
  // Four zero floats put the user's handle at byte 16; the size check below guards this layout.
  struct TransitionPayload {
    float zero[4];
    InstanceHandle user;
  } payload{{0.0f, 0.0f, 0.0f, 0.0f}, user.handle};
  static_assert(sizeof(TransitionPayload) == 24);
  GetEventManager()->SendByName(name, owner, sizeof payload, &payload, 0);
}

// Slots are judged by whether their handle still resolves, so a user that has gone stops counting
// without a call to RemoveUser.
uint32_t InteractComponent::CountUsers(int32_t index, bool onlyFlagged) const {
  if (!ValidIndex(index)) return 0;
  uint32_t users = 0;
  for (const UserSlot& slot : slots[index])
    if (GetInstance(slot.user) != nullptr && (!onlyFlagged || slot.flag != 0)) ++users;
  return users;
}

// Compares handles only and does not ask whether the user is still live, so a departing user's
// slot can still be found and cleared.
int32_t InteractComponent::GetUserSlot(int32_t index, const Instance& user) const {
  if (!ValidIndex(index)) return -1;
  for (uint32_t i = 0; i < kUserSlots; ++i)
    if (slots[index][i].user == user.handle) return static_cast<int32_t>(i);
  return -1;
}

bool InteractComponent::HasUser(int32_t index, const Instance& user) const { return GetUserSlot(index, user) >= 0; }

void InteractComponent::RemoveUser(int32_t index, const Instance& user) {
  const int32_t slot = GetUserSlot(index, user);
  // Clearing the first match is enough, because AddUser leaves a user with no more than one slot
  // per interaction.
  if (slot >= 0) slots[index][slot] = UserSlot{};
}

// A key of -1 means no key and may be shared, which is why CanUse and AddUser call this only for
// keys of 0 or more.
const InteractComponent::UserSlot* InteractComponent::FindUserByKey(int32_t index, int32_t key) const {
  if (!ValidIndex(index)) return nullptr;
  for (const UserSlot& slot : slots[index])
    if (slot.key == key && GetInstance(slot.user) != nullptr) return &slot;
  return nullptr;
}

// Forcing skips the forced-only flag and the disabled bit, but the index, timer, user limit and
// key still apply. Nothing is reserved here, so the caller must still take a slot with AddUser and
// check its result.
bool InteractComponent::CanUse(int32_t index, uint32_t maximumUsers, int32_t key, bool forced,
                               const Instance& user) const {
  if (!forced && dataFlag != 0) return false;
  if (!ValidIndex(index) || (!forced && !IsInteractionEnabled(index))) return false;
  if (GetShellNeighbour().GameClockMs() < timers[index]) return false;
  uint32_t others = 0;
  // The user's own slot is left out of the count, so a holder may ask again. With a maximum of 1,
  // the holder sees 0 others and passes, while a second user sees 1 and is refused.
  for (const UserSlot& slot : slots[index])
    if (!(slot.user == user.handle) && GetInstance(slot.user) != nullptr) ++others;
  if (others >= maximumUsers) return false;
  if (key >= 0) {
    const UserSlot* held = FindUserByKey(index, key);
    if (held != nullptr && !(held->user == user.handle)) return false;
  }
  return true;
}

// Checks only the key and the slots; the enabled bit, timer and user limit are CanUse's part.
// Adding a user who already holds a slot replaces the key and resets the flag byte.
bool InteractComponent::AddUser(int32_t index, Instance* user, int32_t key) {
  if (user == nullptr || !ValidIndex(index)) return false;
  if (key >= 0) {
    const UserSlot* held = FindUserByKey(index, key);
    if (held != nullptr && !(held->user == user->handle)) return false;
  }
  bool taken = false;
  // The loop goes on after a slot is taken, to clear an older one of the same user. If slot 0 is
  // free and the user sits in slot 3, slot 0 gets the new entry and slot 3 is emptied.
  for (UserSlot& slot : slots[index]) {
    const bool mine = slot.user == user->handle;
    if (!taken && (mine || GetInstance(slot.user) == nullptr)) {
      slot = UserSlot{user->handle, key, 0};
      taken = true;
    } else if (mine) {
      slot = UserSlot{};
    }
  }
  return taken;
}

// Outputs are written only when a record applies; on false they keep the caller's values. Besides
// the user's pose, the interpolated path stores the owner's own move for Update.
bool InteractComponent::ComputeAlignment(const Instance& user, const InteractProfile& profile, Vector3& position,
                                         Quaternion& rotation, float& duration) {
  using namespace interact_component;
  if (owner == nullptr) return false;
  const AlignmentMode mode = static_cast<AlignmentMode>(profile.alignmentMode);
  const PointOfInterest* record = AlignmentRecord(profile, static_cast<int32_t>(user.objectData != nullptr
                                                                                     ? user.objectData->objectType
                                                                                     : 0));
  if (record == nullptr) return false;
  const AlignmentSettings& settings = profile.settings;
  Matrix frame;
  GetPoiFrame(frame, record, *owner);
  const Vector3 point = frame.GetTranslation();
  // Outside the around-point mode, the radius is the owner's distance from the point of interest.
  const float radius = mode == AlignmentMode::kAroundPoint ? settings.radius : Distance(point, owner->position);
  Vector3 t = Minus(user.position, point);
  // Scales the offset so that its horizontal length equals the radius; height scales by the same
  // factor. An offset of (3, 4, 1) with radius 10 becomes (6, 8, 2). A user straight above or
  // below the point has no horizontal direction, so the offset is left alone instead of dividing
  // by zero.
  if (!(std::fabs(t.x) < kNearZeroLane && std::fabs(t.y) < kNearZeroLane)) t.MulAssign(radius / t.LengthXY());
  const Vector3 away{-t.x, -t.y, -t.z, 0.0f};
  // Without interpolation the user does all the moving: onto the ring around the point, or into
  // the point's own frame. The pending mark is cleared, as the owner has nothing to do.
  if (settings.interpolate == 0) {
    position = mode == AlignmentMode::kAroundPoint ? Plus(point, t) : point;
    if (settings.probeGround != 0) ProbeGround(position, settings, *owner);
    if (mode == AlignmentMode::kAroundPoint)
      rotation = FacingRotation(away);
    else
      QuaternionFromMatrix(&rotation, frame);
    alignmentPending = 0;
  } else {
    const Vector3 origin = owner->position;
    // The gap between the user and the meeting place if the owner stayed put. The blend shares it
    // out: 0 sends the user all the way, 1 leaves the user in place. With owner and point at 0,
    // user at x = 5, radius 1 and blend 0.5, the gap is 4, the user's target is 3 and the owner's
    // is 2.
    const Vector3 s = Minus(user.position, Plus(origin, t));
    Vector3 blended = s;
    blended.MulAssign(settings.blend);
    position = Plus(Plus(origin, t), blended);
    // Facing type 0 turns both sides, 1 the user only, 2 the owner only, and higher values
    // neither.
    rotation = settings.facingType <= 1 ? FacingRotation(away) : user.GetRotationQuaternion();
    ownerStartPosition = origin;
    ownerTargetPosition = origin;
    // A gap of no length gives no direction to place the owner along, so its target then stays at
    // its starting position.
    if (settings.blend > kBlendEpsilon && s.IsNormalizable()) {
      Vector3 direction = s;
      direction.NormalizeOrZero();
      direction.MulAssign(radius);
      ownerTargetPosition = Minus(position, direction);
    }
    const Quaternion ownerRotation = owner->GetRotationQuaternion();
    ownerStartRotation = ownerRotation;
    // Runs after the owner's target is taken from the position, so ground height corrects the
    // user's place only.
    if (settings.probeGround != 0) ProbeGround(position, settings, *owner);
    if (settings.facingType == kFacingTurnA || settings.facingType == kFacingTurnB) {
      const Vector3 forward = QuaternionRotate(ownerRotation, Vector3{0.0f, -1.0f, 0.0f, 0.0f});
      // The angle from the owner's forward to the user's side: forward (0, -1) lies at -90 degrees
      // and a user along +X at 0, giving a turn of 90.
      const float turn = FastAtan2(t.y, t.x) - FastAtan2(forward.y, forward.x);
      Quaternion heading;
      heading.SetAxisAngle(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, turn);
      // The order of the factors matters only for an owner that is pitched or rolled; for an
      // upright one both turns are about the same axis and give the same result.
      if (settings.keepRelativeRotation != 0)
        QuaternionMultiply(&ownerTargetRotation, heading, ownerRotation);
      else
        QuaternionMultiply(&ownerTargetRotation, ownerRotation, heading);
    } else {
      ownerTargetRotation = ownerRotation;
    }
    // Restarts the count and marks the move as pending. alignmentRunning is not set here, and
    // Update leaves the owner alone until it is.
    alignmentProgress = 0.0f;
    alignmentPending = 1;
    alignmentDuration = settings.duration;
    movingIntoPlace = settings.blend > kBlendEpsilon ? 1 : 0;
  }
  duration = settings.duration;
  return true;
}

// Progress counts calls, not time: a duration of 4 gives shares of 0.25, 0.5, 0.75 and 1. Each
// pose is worked out afresh from the stored start and target, so errors do not add up. The flag is
// not cleared at the end, so the owner is held at its target while it stays set.
void InteractComponent::Update() {
  if (alignmentRunning == 0 || owner == nullptr) return;
  alignmentProgress += 1.0f;
  // A duration of 0 (or less) puts the owner at its target at once.
  const float t = alignmentDuration > 0.0f ? std::fmin(alignmentProgress / alignmentDuration, 1.0f) : 1.0f;
  Vector3 step = interact_component::Minus(ownerTargetPosition, ownerStartPosition);
  step.MulAssign(t);
  Quaternion rotation;
  QuaternionSlerp(&rotation, ownerStartRotation, ownerTargetRotation, t);
  const Vector3 position = interact_component::Plus(ownerStartPosition, step);
  // A built ragdoll is placed as a whole (it carries the owner along), so that its bodies
  // are not left behind where the owner stood.
  const RagdollComponent* ragdollComponent = FindRagdollComponent(owner);
  Ragdoll* ragdoll = ragdollComponent != nullptr ? ragdollComponent->GetRagdoll() : nullptr;
  // A ragdoll that has no bones yet is passed over, and the owner is placed directly.
  if (ragdoll != nullptr && ragdoll->BoneCount() > 0) {
    ragdoll->SetTransform(rotation);  // turns about where the owner stands, then moves
    ragdoll->Translate(position);
    return;
  }
  owner->position = position;
  Euler angles;
  angles.FromQuaternion(rotation);
  owner->rotation = angles;
}

InteractProfileEntry* InteractComponent::FindEntryForProfile(const InteractProfile* profile) const {
  for (InteractProfileEntry* entry : entries)
    if (entry->profile == profile) return entry;
  return nullptr;
}

// Only drops the pointer from this list; the entry itself is not destroyed.
void InteractComponent::RemoveEntryPointer(const InteractProfileEntry* entry) {
  for (uint32_t i = 0; i < entries.Count(); ++i) {
    if (entries[i] == entry) {
      entries.EraseAt(i);
      return;
    }
  }
}

InteractComponentStore& InteractComponentArray() {
  static interact_component::AlignmentUpdater updater;
  static InteractComponentStore array;
  // Rewritten with the same pointer on each call, so whoever reaches the array first also gets it
  // with its updater in place.
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

// The component is filled in before its profiles are registered. Each profile is passed with its
// index in the block. A missing registry or advertise table is skipped and the component is still
// returned.
InteractComponent* CreateInteractComponent(Instance& instance, const InteractBlock* block) {
  if (block == nullptr) return nullptr;
  InteractComponent* component = AddFor(InteractComponentArray(), instance);
  if (component == nullptr) return nullptr;
  component->Initialise(instance, *block);
  if (InteractProfileRegistry* registry = InteractComponentManager::Registry())
    for (uint32_t i = 0; i < block->profileCount; ++i)
      registry->AddInteractProfile(&instance, &block->profiles[i], static_cast<int16_t>(i));
  if (AdvertiseProfileTable* table = InteractComponentManager::AdvertiseTable())
    for (uint32_t i = 0; i < block->advertiseCount; ++i) table->Add(instance, &block->advertises[i]);
  return component;
}

InteractComponent* FindInteractComponent(const Instance* instance) {
  return FindFor(InteractComponentArray(), instance);
}

// Players are told of each profile before its registry entry goes, and the component itself is
// removed last. An instance without a component is left untouched, so a second call does nothing.
void RemoveInteractComponent(Instance& instance) {
  InteractComponent* component = FindInteractComponent(&instance);
  if (component == nullptr) return;
  const InteractBlock* block = component->block;
  PlayerNeighbour& players = GetPlayerNeighbour();
  if (block != nullptr) {
    for (uint32_t i = 0; i < block->profileCount; ++i) {
      players.InteractProfileRemoved(instance, &block->profiles[i]);
      if (InteractProfileRegistry* registry = InteractComponentManager::Registry())
        registry->RemoveInteractProfile(instance, &block->profiles[i]);
    }
    for (uint32_t i = 0; i < block->advertiseCount; ++i) {
      players.InteractProfileRemoved(instance, &block->advertises[i]);
      if (AdvertiseProfileTable* table = InteractComponentManager::AdvertiseTable())
        table->Remove(instance, &block->advertises[i]);
    }
  }
  InteractComponentManager::UnregisterInteractive(instance);
  InteractComponentArray().Remove(instance.handle.slotIndex);
}

void UpdateInteractComponents() {
  InteractComponentStore& array = InteractComponentArray();
  // The next slot is read after the update, so an update must not remove its own component. Each
  // call advances the alignments by a full step; running this as well as the array's updater pass
  // in one frame would move owners at double speed.
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot))
    array.FindUnchecked(slot)->Update();
}

uintptr_t InteractQuery(Instance* instance, uint32_t queryId) {
  if (queryId != kLinkedInstanceQuery) return 0;
  const InteractComponent* component = FindInteractComponent(instance);
  // The link is kept as a handle and resolved at each query, so a linked instance that has gone
  // yields 0 and not a stale pointer.
  return component != nullptr ? reinterpret_cast<uintptr_t>(GetInstance(component->linkedInstance)) : 0;
}

void InstallInteractRoutines() { SetDefaultQueryRoutine(DefaultQuerySlot::kInteract, &InteractQuery); }

// Uses neither the user nor the profile: the pose is the owner's placement at the time of the
// call. Without an owner the outputs are left unwritten.
bool InteractComponent::GetSyncPose(const Instance&, const InteractProfile&, Vector3& position, Quaternion& rotation,
                                    float& time) const {
  if (owner == nullptr) return false;
  position = owner->position;
  rotation.FromEuler(owner->rotation);
  time = 0.0f;
  return true;
}

}  // namespace zyn
