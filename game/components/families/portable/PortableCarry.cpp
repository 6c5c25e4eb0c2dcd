/*
 * Moves a carried object between being held, handed on, placed at a target, dropped, thrown and
 * sliding down a line. Messages enter through HandlePortableMessage; a throw or a slide starts at
 * once, while a drop only raises releasePending, which UpdatePortable later turns into a
 * ReleasePortable. A change of hands pairs the holder handle and the hierarchy link with a physics
 * mode, and stateFlags then tells the frame update which timers and movements to run. Order
 * matters throughout: detaching empties the holder handle, so the old holder is looked up first,
 * and the body is looked up after the mode switch, which takes the object out of the physics
 * world.
 */
#include "game/components/families/portable/PortableCarry.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/parts/BodyMass.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyGameParts.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace portable_carry {

// Primitive flag bits the physics modes switch, and the surface types they single out.
constexpr uint8_t kCarryPrimitiveOn = 0x1;
constexpr uint8_t kCarryPrimitiveSecondOn = 0x2;
constexpr uint32_t kSurfaceTrigger = 9;
constexpr uint32_t kSurfaceTouch = 8;
constexpr int32_t kMainGroup = 0;

// Frame time divided by this gives seconds: a frame time of 1 becomes about 0.033. The hold and
// collision timers add up that quotient.
constexpr float kCarryFramesPerSecond = 30.0f;
constexpr float kDropTorque = 30.0f;
// Gravity times the same 0.24 that divides slideFactor in StartPortableSlide. The two constants
// belong to one formula, so changing one alone bends the slide's speed curve.
constexpr float kSlideGravityScale = 9.81f * 0.24f;
constexpr float kSlideFactorScale = 0.24f;
constexpr float kSlideRateScale = 100.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kGroundProbe = 30.0f;
constexpr uint32_t kGroundMask = 0xC7241B83;
constexpr uint32_t kNoHostAnimation = 0x10000000;
constexpr uint32_t kAnimationHeld = 0x2000;
constexpr uint32_t kAnimationEnded = 0x100000;
constexpr uint32_t kCarryMsgAnimationEnded = 0x796FC3B0;
constexpr uint32_t kPlaceQuery = 382;

// Message ids.
constexpr uint32_t kCarryMsgTake = 0x2B0BCDCC;
constexpr uint32_t kCarryMsgEnable = 0x0EA4807A;
constexpr uint32_t kCarryMsgDisable = 0x1243E3A8;
constexpr uint32_t kCarryMsgDrop = 0x293EC205;
constexpr uint32_t kCarryMsgHandOver = 0x34A613F7;
constexpr uint32_t kCarryMsgHandedOver = 0x2055703C;
constexpr uint32_t kCarryMsgPlace = 0x0CA2E9B9;
constexpr uint32_t kCarryMsgPlaced = 0x4CDE55BA;
constexpr uint32_t kCarryMsgSetSelection = 0x4DD64F65;
constexpr uint32_t kCarryMsgIntroduced = 0x5F60D387;
constexpr uint32_t kCarryMsgBirthed = 0xF5567E5F;
constexpr uint32_t kCarryMsgSaveData = 0x8DBA43B4;
constexpr uint32_t kCarryMsgChooseSelection = 0xDC045FA7;
constexpr uint32_t kCarryMsgThrow = 0x85782F0C;
constexpr uint32_t kCarryMsgSlide = 0xEA5F666B;
constexpr uint32_t kCarryMsgControlInit = 0xC7E25560;
constexpr uint32_t kCarryMsgRetrieve = 0x9865B885;
constexpr uint32_t kCarryMsgStore = 0x8524CB1C;
// Selection ids a message may choose (1 to 9999), and the list entries' size.
constexpr uintptr_t kFirstSelectionId = 1;
constexpr uintptr_t kLastSelectionId = 9999;
constexpr uint32_t kSelectionEntryBytes = 12;

// Null when the instance has no rigidbody component or that component has no body. Fetch it again
// after SetPortablePhysicsMode rather than keeping a pointer across the switch.
PhysicsBody* CarryBodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

// Clears (or sets) the two "on" bits of the primitives that pass the test.
template <typename Test>
void SwitchPrimitives(Instance& instance, bool on, Test test) {
  CellPrimitives& primitives = CellPrimitivesSlot().Get();
  const uint32_t count = primitives.Count(instance);
  for (uint32_t i = 0; i < count; ++i) {
    CellPrimitive* primitive = primitives.At(instance, i);
    if (!test(*primitive)) continue;
    if (on) {
      primitive->flagA |= kCarryPrimitiveOn;
      // The second bit goes off in both directions. Free mode sets it again afterwards, for
      // surface types 8 and 9 only.
      primitive->flagB &= static_cast<uint8_t>(~kCarryPrimitiveSecondOn);
    } else {
      primitive->flagA &= static_cast<uint8_t>(~kCarryPrimitiveOn);
      primitive->flagB &= static_cast<uint8_t>(~kCarryPrimitiveSecondOn);
    }
  }
}

void SendTransition(Instance& instance, uint32_t payload) {
  // Built on the first call and kept for later ones; the name comes out as ObjTrans_21.
  static const EventId id = [] {
    char name[32];
    std::snprintf(name, sizeof name, "ObjTrans_%d", kPortableTransition);
    return MakeEventId(name);
  }();
  // The payload fills the first word and the other five are zero, so a throw sends 2, 0, 0, 0, 0,
  // 0.
  uint32_t block[6] = {payload};  // the 24-byte payload block
  if (EventManager* events = GetEventManager()) events->Send(id, &instance, sizeof block, block, 0);
}

void RemoveFromInventory(Instance& holder, Instance& object, bool force) {
  InventoryComponent* inventory = FindInventoryComponent(&holder);
  // Without force, only the station that is net master of the holder takes the item out; elsewhere
  // the inventory is left alone and the rest of the release still runs.
  if (inventory != nullptr && (force || holder.IsNetMaster())) inventory->RemoveItem(object);
}

// Shared by drop and throw. The handle is empty once this returns, so callers resolve the holder
// beforehand and keep the pointer for the velocity and script calls that follow.
void LeaveHolder(PortableComponent& portable) {
  DetachPortableFromHolder(portable);
  SetPortablePhysicsMode(*portable.owner, kPortableFree);
  if (portable.hasData && (portable.data.flags & PortableData::kSkipSynchronization) != 0)
    GetCarryNeighbour().SkipSynchronization(*portable.owner);
}

Vector3 Difference(const Vector3& a, const Vector3& b) {
  Vector3 out = a;
  out.SubAssign(b);
  return out;
}

Vector3 Scaled(const Vector3& v, float s) {
  Vector3 out = v;
  out.MulAssign(s);
  return out;
}

// The velocity a dropped object takes from its holder's hands: the holder's motion this frame
// over the frame time (none while the game is paused and the frame time is 0).
Vector3 DropVelocity(const Instance& holder, const PortableData& data) {
  const float frameTime = GetShellNeighbour().FrameTime();
  // Written as a negated comparison so that a NaN frame time is refused along with zero, before it
  // is used as a divisor.
  if (!(frameTime > 0.0f)) return Vector3{};
  Vector3 velocity = Scaled(Difference(holder.position, holder.previousPosition), data.velocityInheritance / frameTime);
  const float horizontal = velocity.LengthXY();
  // The cap shrinks x and y together, which keeps the heading: a velocity of (6, 8) has length 10,
  // and with a cap of 5 both are halved to (3, 4). Vertical speed is not capped, and a cap of 0 or
  // less means no limit.
  if (data.maxHorizontalDropSpeed > 0.0f && horizontal > data.maxHorizontalDropSpeed) {
    const float scale = data.maxHorizontalDropSpeed / horizontal;
    velocity.x *= scale;
    velocity.y *= scale;
  }
  // Added after the cap, so the boost is never scaled down by it.
  if (data.upwardDropBoost > 0.0f) velocity.z += data.upwardDropBoost;
  return velocity;
}

// Writes body and instance together so that neither is left at the old place when the object
// leaves the hands.
void SetBodyAt(PhysicsBody& body, Instance& instance, const Vector3& position) {
  body.SetPosition(position);
  instance.position = position;
}

// Entries are addressed by bytes, 12 apart: index 2 starts at byte 24. Null for a missing list or
// an index past the end.
const uint8_t* SelectionEntry(const PortableComponent& portable, uint32_t index) {
  if (portable.selectionList == nullptr || index >= portable.selectionCount) return nullptr;
  return portable.selectionList + index * kSelectionEntryBytes;
}

// Looks up the entry whose first four bytes equal the id and stores the entry's address, not the
// id, in selection. The first match wins; an id outside the range or not in the list leaves the
// selection as it was.
void ChooseSelection(PortableComponent& portable, uintptr_t id) {
  if (id < kFirstSelectionId || id > kLastSelectionId) return;
  for (uint32_t i = 0; i < portable.selectionCount; ++i) {
    const uint8_t* entry = SelectionEntry(portable, i);
    uint32_t entryId = 0;
    // Copied out rather than read through a cast pointer, because the list is plain bytes with no
    // promised alignment for a 32-bit read.
    std::memcpy(&entryId, entry, sizeof entryId);
    if (entryId == id) {
      portable.selection = reinterpret_cast<uintptr_t>(entry);
      return;
    }
  }
}

void Take(PortableComponent& portable, const HolderMessage* message) {
  if (message == nullptr || message->holder == nullptr) return;
  // Only data can refuse a take; an object without data may always be taken.
  if (portable.hasData && portable.data.takeAllowed == 0) return;
  // The data's bone overrides the one in the message, which counts only when the object has no
  // data.
  const uint16_t bone = portable.hasData ? portable.data.attachBone : static_cast<uint16_t>(message->bone);
  AttachPortableToHolder(portable, *message->holder, bone);
  SetPortablePhysicsMode(*portable.owner, kPortableHeld);
  portable.stateFlags |= PortableComponent::kHeld;
  SendTransition(*portable.owner, 0);
}

void HandOver(PortableComponent& portable, const HolderMessage* message) {
  if (message == nullptr || message->holder == nullptr) return;
  // Must come before the detach, which empties the handle; otherwise the old holder could not be
  // told.
  Instance* old = GetInstance(portable.holder);
  DetachPortableFromHolder(portable);
  if (old != nullptr) {
    // The old holder hears who takes over and which object, at a moment when the object is already
    // off it and not yet linked to the new one.
    const InstancePairMessage pair = {message->holder, portable.owner};
    Instance::SendMessage(old, kCarryMsgHandedOver, &pair);
  }
  portable.attachBone = portable.hasData ? portable.data.attachBone : 0;
  AttachPortableToHolder(portable, *message->holder, portable.attachBone);
  SetPortablePhysicsMode(*portable.owner, kPortableHeld);
  portable.stateFlags = (portable.stateFlags & ~PortableComponent::kPlaced) | PortableComponent::kHeld;
  portable.selection = portable.releaseValue;
  SendTransition(*portable.owner, kTransitionTaken);
}

// The target is the second instance of the pair. The object is freed and woken first, then
// positioned, and only after that is the target told, so its handler finds the object already in
// place.
void Place(PortableComponent& portable, const InstancePairMessage* message) {
  Instance* target = message != nullptr ? message->second : nullptr;
  if (target == nullptr) return;
  Instance* old = GetInstance(portable.holder);
  DetachPortableFromHolder(portable);
  SetPortablePhysicsMode(*portable.owner, kPortableFree);
  if (PhysicsBody* body = CarryBodyOf(portable.owner)) body->Wake();
  if (portable.hasData && portable.data.placeByQuery != 0) {
    // The target's answer to the query is used as a pointer to a hold record; an answer of 0 skips
    // the positioning and the object stays where it was released.
    if (const auto* hold = reinterpret_cast<const PortableHoldRecord*>(Instance::Query(target, kPlaceQuery)))
      PlaceHeldBody(*portable.owner, *target, *hold);
  }
  // The target becomes the holder by handle only: there is no hierarchy link, and the object keeps
  // its free body. Later holder lookups therefore find the target.
  portable.holder = target->handle;
  // The first member is null when nobody held the object before.
  const InstancePairMessage pair = {old, portable.owner};
  Instance::SendMessage(target, kCarryMsgPlaced, &pair);
  portable.stateFlags = (portable.stateFlags & ~(PortableComponent::kHeld | 0x10u)) | PortableComponent::kPlaced;
  portable.selection = portable.placedValue;
  SendTransition(*portable.owner, kTransitionPlaced);
}

// The saved control data: flags, an attach target and bone, the spawn block and a selection.
void RestoreSaved(PortableComponent& portable, const PortableSavedData* message) {
  PortableSpawnRecord record;
  // Too few bytes end the restore before any field is written, so the component is either restored
  // from a whole record or left as it was.
  if (message == nullptr || !ReadPortableSpawnRecord(*message, &record)) return;
  portable.animationFlags = record.animationFlags;
  portable.stateFlags = record.stateFlags;
  portable.attachBone = static_cast<uint16_t>(record.attachBone);
  std::memcpy(portable.spawnBlock, record.spawnBlock, sizeof portable.spawnBlock);
  // A negative index, or one past the end of the list, gives a null entry and so clears the
  // selection to 0.
  const uint8_t* entry = record.selectionIndex >= 0 ? SelectionEntry(portable, static_cast<uint32_t>(record.selectionIndex)) : nullptr;
  portable.selection = reinterpret_cast<uintptr_t>(entry);
}

// The grip offset turned by the slide's angles, then rocked about the line by the data's
// amplitude over its period (none for a period of 0).
Vector3 SlideGripOffset(const PortableComponent& portable, float seconds) {
  Matrix turn;
  MatrixFromEulerZYX(&turn, portable.slideAngles);
  const Vector3 offset = TransformVector(portable.gripOffset, turn);
  if (!portable.hasData || portable.data.rockPeriod == 0.0f) return offset;
  Vector3 axis = Difference(portable.slideEnd, portable.slideStart);
  const float length = axis.Length();
  // A line without length has no direction to rock about; this also keeps the division below from
  // dividing by zero.
  if (!(length > 0.0f)) return offset;
  axis.MulAssign(1.0f / length);
  // A sine swing in degrees, turned to radians. With a period of 2 and an amplitude of 10, the
  // angle is 10 degrees (about 0.175 radians) at 0.5 seconds, 0 at 1 second and -10 degrees at 1.5
  // seconds.
  const float angle = Sin(kTwoPi * seconds / portable.data.rockPeriod) * portable.data.rockAmplitude * kDegreesToRadians;
  // Rodrigues: v cos a + (k x v) sin a + k (k . v)(1 - cos a).
  const float c = Cos(angle);
  Vector3 rocked = Scaled(offset, c);
  rocked += Scaled(Cross(axis, offset), Sin(angle));
  rocked += Scaled(axis, Dot3(axis, offset) * (1.0f - c));
  return rocked;
}

}  // namespace portable_carry

using namespace portable_carry;

void SetPortablePhysicsMode(Instance& instance, uint32_t mode) {
  // Checked before anything changes, so an unknown mode does not cost the object its place in the
  // physics world.
  if (mode != kPortableHeld && mode != kPortableFree && mode != kPortableStowed) return;
  instance.RemoveFromPhysicsWorld();
  if (mode == kPortableHeld) {
    SwitchPrimitives(instance, false, [](const CellPrimitive&) { return true; });
  } else if (mode == kPortableFree) {
    instance.AddToPhysicsWorld(true);
    SwitchPrimitives(instance, true, [](const CellPrimitive&) { return true; });
    CellPrimitives& primitives = CellPrimitivesSlot().Get();
    for (uint32_t i = 0; i < primitives.Count(instance); ++i) {
      CellPrimitive* primitive = primitives.At(instance, i);
      // Order matters: the pass above switched every primitive on, and this loop carves out the
      // exceptions. Type 9 ends with the first bit off and the second on, type 8 with both on, and
      // the others with only the first on.
      if (primitive->surfaceType == kSurfaceTrigger) primitive->flagA &= static_cast<uint8_t>(~kCarryPrimitiveOn);
      if (primitive->surfaceType == kSurfaceTrigger || primitive->surfaceType == kSurfaceTouch)
        primitive->flagB |= kCarryPrimitiveSecondOn;
    }
    // The new body weighs what the object's record says (a record mass of 0 keeps the body's).
    const Portable* state = FindPortable(&instance);
    PhysicsBody* body = CarryBodyOf(&instance);
    if (state != nullptr && state->hasRecord && body != nullptr) SetBodyMass(*body, state->record.mass);
  } else {
    // Stowing touches just the main group's primitives of types 8 and 9; the others keep the bits
    // of the mode before.
    SwitchPrimitives(instance, false, [](const CellPrimitive& p) {
      return p.group == kMainGroup && (p.surfaceType == kSurfaceTrigger || p.surfaceType == kSurfaceTouch);
    });
  }
}

// Leaves an existing parent before linking to the new one and forgets the previous holder. Without
// a hierarchy component the holder and bone are still recorded, but nothing is linked. The physics
// mode is left to the caller.
void AttachPortableToHolder(PortableComponent& portable, Instance& holder, uint16_t bone) {
  HierarchyComponent* hierarchy = HierarchyComponent::Of(portable.owner);
  if (hierarchy != nullptr && portable.owner->parent != nullptr) hierarchy->Detach();
  portable.previousHolder = {0, 0};
  portable.holder = holder.handle;
  portable.attachBone = bone;
  const int16_t grip = portable.hasData ? portable.data.gripSegment : PortableData::kNoGripSegment;
  if (hierarchy != nullptr) hierarchy->AttachTo(&holder, kSegmentBone, static_cast<int16_t>(bone), kSegmentModel, grip);
}

void DetachPortableFromHolder(PortableComponent& portable) {
  // Saved before the handle is emptied. A second detach with no attach between would overwrite it
  // with the empty handle.
  portable.previousHolder = portable.holder;
  portable.holder = {0, 0};
  HierarchyComponent* hierarchy = HierarchyComponent::Of(portable.owner);
  if (hierarchy != nullptr && portable.owner->parent != nullptr) hierarchy->Detach();
}

void ReleasePortable(PortableComponent& portable, bool force) {
  Instance* holder = GetInstance(portable.holder);
  if (holder == nullptr || portable.owner == nullptr) return;
  if (!portable.hasData || portable.data.dropAllowed == 0) {
    // A refused drop also withdraws the request, or UpdatePortable would try it again on each
    // frame.
    portable.releasePending = 0;
    return;
  }
  Instance& object = *portable.owner;
  RemoveFromInventory(*holder, object, force);
  portable.stateFlags &= ~PortableComponent::kHoldAim;
  // Where it leaves the hands is judged while the holder still holds it.
  const Vector3 releasePoint = AdjustReleasePoint(portable, object.position);
  LeaveHolder(portable);
  PhysicsBody* body = CarryBodyOf(&object);
  if (body != nullptr && body->IsAsleep()) body->Wake();
  portable.selection = portable.releaseValue;
  if (body != nullptr) {
    SetBodyAt(*body, object, releasePoint);
    body->SetLinearVelocity(DropVelocity(*holder, portable.data));
    Random& random = GlobalRandom();
    Vector3 torque = {random.NextFloatInRange(-1.0f, 1.0f), random.NextFloatInRange(-1.0f, 1.0f),
                      random.NextFloatInRange(-1.0f, 1.0f), 0.0f};
    // Scaled by mass so that heavy objects get a proportionate push: for a mass of 2, each axis
    // receives a random torque between -60 and 60.
    torque.MulAssign(kDropTorque * body->mass);
    body->AddTorque(torque);
  }
  portable.stateFlags &= ~PortableComponent::kHeld;
  portable.selection = portable.releaseValue;
  GetCarryNeighbour().PortableReleasedScript(object, *holder);
  SendTransition(object, kTransitionReleased);
  portable.releasePending = 0;
}

// Unlike a drop, this does not ask dropAllowed. Inventory, flags and holder link are settled
// before the body gets its position, velocity and spin, because leaving the holder is what
// switches it to free physics.
void ThrowPortable(PortableComponent& portable, const Vector3& position, const Vector3& spin, const Vector3& velocity) {
  Instance* holder = GetInstance(portable.holder);
  if (holder == nullptr || portable.owner == nullptr) return;
  Instance& object = *portable.owner;
  RemoveFromInventory(*holder, object, false);
  portable.stateFlags &= ~PortableComponent::kHoldAim;
  LeaveHolder(portable);
  GetCarryNeighbour().SyncPortableRelease(object);
  if (PhysicsBody* body = CarryBodyOf(&object)) {
    if (body->IsAsleep()) body->Wake();
    SetBodyAt(*body, object, position);
    // A velocity with an infinite or NaN part is ignored, and the body keeps the one it has.
    if (velocity.IsFinite()) body->SetLinearVelocity(velocity);
    body->AddTorque(Scaled(spin, portable.hasData ? portable.data.throwSpinScale : 0.0f));
  }
  portable.stateFlags &= ~PortableComponent::kHeld;
  // A throw at clock 10000 allows reuse from 11500.
  portable.reuseTime = GetShellNeighbour().GameClockMs() + kPortableReuseDelayMs;
  if (ProjectileComponent* projectile = FindProjectileComponent(&object))
    SetProjectileState(*projectile, ProjectileState::kFlying);
  portable.selection = portable.releaseValue;
  // Its collision window: it passes through its thrower (the pair filters read the flag) and
  // meets the floor and everything else. Switching all its collision off would drop it through
  // the world over a long window.
  portable.stateFlags |= PortableComponent::kCollisionWindow;
  // Restarts the window even if an earlier one was still open; UpdatePortable closes it once the
  // timer reaches the data's collisionWindow.
  portable.collisionTimer = 0.0f;
  if ((holder->flags & Instance::kPlayerFlag) != 0) GetCarryNeighbour().SetThrowTime(*holder, 0.0f);
  SendTransition(object, kTransitionThrown);
}

bool StartPortableSlide(PortableComponent& portable, const Vector3& linePoint, const Vector3& lineEnd, uint32_t startMs) {
  Instance& object = *portable.owner;
  portable.slideStartTime = startMs;
  portable.gripOffset = {};
  const Vector3 d = Difference(lineEnd, linePoint);
  // Refused before the holder, the flags or the physics mode are touched, so the object is still
  // held. Only the start time and grip offset have been written by then.
  if (d.z >= 0.0f) return false;
  portable.slideAngles = EulerFromDirection(d);
  // An angle above 0 in the data replaces the line's own, which changes the speed but not the
  // path.
  const float angle = portable.hasData && portable.data.slideAngle > 0.0f ? portable.data.slideAngle * kDegreesToRadians
                                                                          : portable.slideAngles.x;
  portable.slideScale = portable.slideFactor / kSlideFactorScale;
  const float fall = Sin(angle) * kSlideGravityScale;
  // These values describe a fall slowed by drag that grows with the square of speed: distance is
  // slideScale times ln(cosh(slideDecay times t)). With a slideFactor of 2.4 and an angle of 30
  // degrees, scale is 10, fall about 1.177 and decay about 0.70.
  portable.slideDecay = 1.0f / std::sqrt(portable.slideFactor / fall);
  portable.slideStart = linePoint;
  portable.slideEnd = lineEnd;
  const float length = d.Length();
  if (!(length > 0.0f)) return false;
  // Turns that distance into a fraction of the line: a length of 500 gives 0.2, so a distance of 5
  // covers it all.
  portable.slideRate = kSlideRateScale / length;
  portable.stateFlags = (portable.stateFlags & ~PortableComponent::kHeld) | PortableComponent::kSliding;
  portable.lastSlidePosition = object.position;
  // The holder is still needed for the inventory, so this precedes the detach.
  if (Instance* holder = GetInstance(portable.holder)) RemoveFromInventory(*holder, object, false);
  DetachPortableFromHolder(portable);
  SetPortablePhysicsMode(*portable.owner, kPortableFree);
  portable.selection = portable.releaseValue;
  return true;
}

void UpdatePortableSlide(PortableComponent& portable) {
  Instance& object = *portable.owner;
  const float t = static_cast<float>(GetShellNeighbour().GameClockMs() - portable.slideStartTime) / 1000.0f;
  const float decayed = portable.slideDecay * t;
  // The fraction of the line covered. With scale 10, decay 0.70 and a line of 1000 (rate 0.1), it
  // is about 0.77 after 2 seconds and about 1.42 after 3, which ends the slide. A time that is not
  // finite counts as the end too.
  const float m = std::isfinite(decayed) ? NaturalLog(std::cosh(decayed)) * portable.slideScale * portable.slideRate : 1.0f;
  const Vector3 previous = object.position;
  // Negated so that NaN also ends the slide. The object is not moved to the line's end: it stays
  // at its last position and its body takes the last step's displacement as velocity.
  if (!(m < 1.0f)) {
    portable.stateFlags &= ~PortableComponent::kSliding;
    if (PhysicsBody* body = CarryBodyOf(&object)) {
      body->Wake();
      body->SetLinearVelocity(Difference(previous, portable.lastSlidePosition));
    }
    return;
  }
  Vector3 position = Scaled(portable.slideStart, 1.0f - m);
  position += Scaled(portable.slideEnd, m);
  position += SlideGripOffset(portable, t);
  // Holds the position from before this step, so the closing frame can take the difference of the
  // last two positions.
  portable.lastSlidePosition = previous;
  object.position = position;
  if (PhysicsBody* body = CarryBodyOf(&object)) body->SetPosition(position);
}

// The steps run in a fixed order: animation, timers, aim, pending drop, slide, then network
// upkeep. Because the drop comes before the position push, an object released this frame is no
// longer pushed as held.
void UpdatePortable(PortableComponent& portable) {
  Instance* object = portable.owner;
  if (object == nullptr) return;
  const float frameTime = GetShellNeighbour().FrameTime();
  const float dt = frameTime / kCarryFramesPerSecond;
  // Objects without object data count as animated here; the flag in the data opts out.
  const bool hostAnimation = object->objectData == nullptr || (object->objectData->flagWord & kNoHostAnimation) == 0;
  if (hostAnimation) {
    if ((portable.animationFlags & kAnimationHeld) == 0)
      FamilyGamePartsSlot().Get().StepInstanceAnimation(*object, frameTime);
    if ((portable.animationFlags & kAnimationEnded) != 0) {
      // Cleared before the message goes out, so a handler that raises it again has it seen on the
      // next frame instead of losing it.
      portable.animationFlags &= ~kAnimationEnded;
      Instance::SendMessage(object, kCarryMsgAnimationEnded, nullptr);
    }
  }
  const bool holdAim = (portable.stateFlags & PortableComponent::kHoldAim) != 0;
  if (holdAim && portable.holdTimer < portable.data.holdTimeLimit) portable.holdTimer += dt;
  if ((portable.stateFlags & PortableComponent::kCollisionWindow) != 0) {
    portable.collisionTimer += dt;
    if (portable.collisionTimer >= portable.data.collisionWindow) portable.stateFlags &= ~PortableComponent::kCollisionWindow;
  }
  if (holdAim) UpdatePortableHeldAim(portable);
  if (portable.releasePending != 0) ReleasePortable(portable, false);
  if ((portable.stateFlags & PortableComponent::kSliding) != 0) UpdatePortableSlide(portable);
  if ((portable.stateFlags & PortableComponent::kHeld) != 0 && object->IsNetMaster()) {
    // The counter runs up to 15 and the sixteenth held frame pushes the position and starts again
    // from 0.
    if (++portable.syncCounter > kPortableSyncFrames) {
      portable.syncCounter = 0;
      GetCarryNeighbour().PushPortablePosition(*object);
    }
  }
  // In a session, the master checks its sleeping bodies for ground. If the ray 30 units down hits
  // nothing, the body is woken so that it can fall instead of hanging in the air.
  if (GetNetworkNeighbour().InSession() && object->IsNetMaster()) {
    PhysicsBody* body = CarryBodyOf(object);
    if (body != nullptr && body->IsAsleep()) {
      Vector3 below = body->position;
      below.z -= kGroundProbe;
      RayHit hit;
      if (!GetCollisionWorld().RayCast(kGroundMask, body->position, below, &hit, object, nullptr)) body->Wake();
    }
  }
}

// The argument is a pointer for some ids and a plain value for others, so each case casts it for
// itself. Ids not listed are returned unchanged, which tells the caller that the message was not
// taken.
uintptr_t HandlePortableMessage(PortableComponent& portable, const StateMessage& message) {
  const void* data = reinterpret_cast<const void*>(message.argument);
  switch (message.id) {
    case kCarryMsgTake:
      Take(portable, static_cast<const HolderMessage*>(data));
      return 0;
    case kCarryMsgEnable:
    case kCarryMsgDisable: {
      const bool disable = message.id == kCarryMsgDisable;
      // The animation flag and the object component are switched together; while the flag is set,
      // UpdatePortable does not step the animation.
      portable.animationFlags = disable ? portable.animationFlags | kAnimationHeld : portable.animationFlags & ~kAnimationHeld;
      if (ObjectComponent* object = GetObjectComponent(portable.owner)) object->SetDisabled(disable);
      return 0;
    }
    case kCarryMsgDrop:
      // Only a request: the object leaves the hands in its next UpdatePortable, and several drop
      // messages before then make one release.
      portable.releasePending = 1;
      GetCarryNeighbour().SyncPortableRelease(*portable.owner);
      return 0;
    case kCarryMsgHandOver:
      HandOver(portable, static_cast<const HolderMessage*>(data));
      return 0;
    case kCarryMsgPlace:
      Place(portable, static_cast<const InstancePairMessage*>(data));
      return 0;
    case kCarryMsgSetSelection:
      // Stores the argument as it is, with no range check or list lookup, unlike ChooseSelection.
      portable.selection = message.argument;
      return 0;
    case kCarryMsgIntroduced:
    case kCarryMsgBirthed:
      // Attaching to the intro record's target waits for the instance lookup by id, which
      // the shell does not offer yet.
      return 0;
    case kCarryMsgSaveData: {
      // The payload is the saved bytes themselves; the event manager gives their count.
      const EventManager* events = GetEventManager();
      const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
      // A missing event manager or a size of 0 or less becomes a count of 0, which RestoreSaved
      // turns down as too short.
      const PortableSavedData saved = {size > 0 ? static_cast<uint32_t>(size) : 0u, data};
      RestoreSaved(portable, &saved);
      return 0;
    }
    case kCarryMsgChooseSelection:
      ChooseSelection(portable, message.argument);
      return 0;
    case kCarryMsgThrow:
      ThrowPortableFromHolder(portable);
      return 0;
    case kCarryMsgSlide:
      SlidePortableOnMarkup(portable, nullptr);
      return 0;
    // These three are accepted without any action, so the caller sees them as taken.
    case kCarryMsgControlInit:
    case kCarryMsgRetrieve:
    case kCarryMsgStore:
      return 0;
    default:
      return message.id;
  }
}

}  // namespace zyn
