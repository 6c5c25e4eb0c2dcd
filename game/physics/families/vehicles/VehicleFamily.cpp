/*
 * Runs the vehicle object family through five handlers: birth, removal, frame update, queries and
 * messages. Init puts a VehicleState on the instance's user data, and the other handlers look it
 * up there, falling back to the general object behavior when there is none. Messages change the
 * mode, start animations and act on the physics body; Process advances the vehicle each frame and
 * sends the animation-done message that moves the mode on. The owner's slots, shared with the
 * rider and other vehicles, must be cleared before a vehicle goes away.
 */
#include "game/physics/families/vehicles/VehicleFamily.h"

#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/log/Log.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/WholeNumbers.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/GameFlagRequests.h"
#include "game/physics/families/vehicles/Vehicle.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "game/physics/families/vehicles/VehicleRiderHooks.h"

namespace zyn {

namespace {

constexpr EventId kActionGotoState = MakeEventId("evActionGotoState");
constexpr EventId kSetEngagementDir = MakeEventId("evSetEngagementDir");
constexpr EventId kVehicleMount = MakeEventId("evVehicleMount");
constexpr EventId kTakeDamage = MakeEventId("evTakeDamage");
constexpr EventId kUpdateTransforms = MakeEventId("evControlUpdateTransforms");
constexpr EventId kActionDie = MakeEventId("evActionDie");
constexpr EventId kVehicleForcedMount = MakeEventId("evVehicleForcedMount");
constexpr EventId kVehicleForcedDismount = MakeEventId("evVehicleForcedDismount");
constexpr EventId kActionSetPosition = MakeEventId("evActionSetPosition");
constexpr EventId kActionSetRotation = MakeEventId("evActionSetRotation");
constexpr EventId kAnimationDone = MakeEventId("evAnimationDone");
constexpr EventId kInteractStart = MakeEventId("evObjectInteractStart");
constexpr EventId kPuppetMode = MakeEventId("evActionPuppetMode");
constexpr EventId kCinePuppetMode = MakeEventId("evActionCinePuppetMode");
constexpr EventId kVehicleSetMph = MakeEventId("evVehicleSetMPH");
constexpr EventId kVehicleSetLock = MakeEventId("evObjectVehicleSetLock");
constexpr EventId kAnimationSetMode = MakeEventId("evAnimationSetMode");
constexpr EventId kApplyExternalForces = MakeEventId("evObjectApplyExternalForces");
constexpr EventId kControlProcess = MakeEventId("evControlProcess");
constexpr EventId kObjectEngage = MakeEventId("evObjectEngage");
constexpr EventId kResetAllIcons = MakeEventId("evObjectDIDResetAllIcons");
constexpr EventId kResetIcon = MakeEventId("evObjectDIDResetIcon");
constexpr EventId kSetIcon = MakeEventId("evObjectDIDSetIcon");
constexpr EventId kAnimationInstanceSwitch = MakeEventId("evAnimationInstanceSwitch");
constexpr EventId kPlayHostAnimation = MakeEventId("evActionPlayHostAnimation");
// Pins some of the name hashes at compile time: a misspelled event name or a change to MakeEventId
// stops the build here instead of leaving messages unmatched.
static_assert(kVehicleSetMph == 0xE250F0F0u && kVehicleMount == 0x1682AE6Bu && kActionDie == 0x31F9CD4Du);
static_assert(kVehicleForcedDismount == 0x4720A8C2u && kAnimationDone == 0x796FC3B0u);
static_assert(kResetIcon == 0x45B2C662u && kSetIcon == 0x51C2663Cu);

constexpr uint32_t kQueryVehicleTagged = 2;
constexpr uintptr_t kVehicleTaggedAnswer = 0x40000;
constexpr uint32_t kQueryFamilyWord = 86;
constexpr uint32_t kQueryAnswersZero = 101;
constexpr uint32_t kQueryMounted = 234;
constexpr uint32_t kQueryUnlocked = 336;
constexpr uint32_t kQuerySpeed = 337;
constexpr uint32_t kQueryEngagement = 338;
/// The rider's flags cleared when they get off.
constexpr uint32_t kRiderFlags = 0x200 | 0x400;
/// Wheels faster than this count as fast (vehicles without a threshold of their own).
constexpr float kDefaultWheelThreshold = 50.0f;
// fastWheels is one byte with a bit per wheel, so wheels from the ninth on are not recorded.
constexpr uint32_t kFastWheelBits = 8;
constexpr float kDegreesPerRadian = 57.295776f;
/// One mph in world units a frame.
constexpr float kUnitsPerMph = 4.1722544f;
/// A wrecked vehicle's shapes slide.
constexpr float kWreckFriction = 0.3f;

// The layout of the evObjectApplyExternalForces payload, which is cast straight to this type; the
// order of the fields is therefore a contract with the sender.
struct ExternalForces {
  Vector3 point;
  Vector3 impulse;
  Vector3 force;
  Vector3 torque;
};

VehicleParts& Parts() { return VehiclePartsSlot().Get(); }

/// The word a message's data points at; 0 for none.

VehicleOwnerSlots* SlotsOfOwner(Instance& instance) {
  // Null when the vehicle has no owner or the owner has no slots, so callers test the result
  // before use.
  Instance* owner = Parts().Owner(instance);
  return owner != nullptr ? Parts().OwnerSlots(*owner) : nullptr;
}

/// Starts an animation; 255 starts nothing and asks the next step for evAnimationDone.
void StartVehicleAnimation(Instance& instance, VehicleState& state, uint8_t id, bool loop) {
  if (id == kNoVehicleAnimation) {
    // Lets a mode change finish without an animation. With leaveAnimation 255, the mode becomes
    // kVehicleLeaving, the next Process sends evAnimationDone, and AnimationDone parks the
    // vehicle.
    state.stateFlags |= VehicleState::kAnimationDoneRequest;
    return;
  }
  Parts().StartAnimation(instance, id, loop);
}

// Releases before destroying, then clears the pointer, so a second call or the state's destructor
// does not destroy the vehicle again.
void DropVehicle(Instance& instance, VehicleState& state) {
  if (state.vehicle == nullptr) return;
  Parts().ReleaseVehicle(instance, *state.vehicle);
  Parts().DestroyVehicle(state.vehicle);
  state.vehicle = nullptr;
}

/// Removes the instance's physics: inside a locked step it waits for the step's end.
void RemovePhysics(Instance& instance) {
  MultibodySystem& physics = GetMultibodyClient();
  PhysicsWorld* world = physics.World();
  if (world != nullptr && world->IsLocked()) {
    // The command carries a handle, not a pointer, because the instance may be gone when the step
    // ends; the lambda looks it up again and does nothing if it no longer resolves.
    const InstanceHandle handle = instance.handle;
    world->Commands().PostGame(
        [](const InstanceHandle* handles, uint32_t, const void*) {
          if (Instance* live = GetInstance(handles[0])) GetMultibodyClient().RemoveInstance(*live);
        },
        &handle, 1, nullptr, 0);
    return;
  }
  physics.RemoveInstance(instance);
}

void SetShapesFriction(PhysicsBody* body, float friction) {
  if (body == nullptr) return;
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) shape->friction = friction;
}

// A rider mounts and a null rider dismounts. The mounted flag makes repeats harmless: a second
// rider while mounted, or a null one while empty, changes nothing and starts no animation.
void Mount(Instance& instance, VehicleState& state, Instance* rider) {
  VehicleOwnerSlots* slots = SlotsOfOwner(instance);
  if (rider != nullptr && state.mounted == 0) {
    StartVehicleAnimation(instance, state, state.data.rideAnimation, true);
    state.vehicleMode = kVehicleRidden;
    if (state.vehicle != nullptr) state.vehicle->Mount(*rider);
    // Tells the rider named in the owner's slots, which is not necessarily the rider passed in.
    if (slots != nullptr && slots->rider != nullptr) Instance::SendMessage(slots->rider, kVehicleMount, &instance);
    state.mounted = 1;
  } else if (rider == nullptr && state.mounted != 0) {
    StartVehicleAnimation(instance, state, state.data.leaveAnimation, false);
    // The rider flags are cleared only when RiderLeaves returns true.
    if (state.vehicle != nullptr && state.vehicle->RiderLeaves()) state.vehicle->ClearFlags(kRiderFlags);
    // A wrecked vehicle keeps its mode; otherwise the leaving mode lasts until AnimationDone parks
    // it.
    if (state.vehicleMode != kVehicleWrecked) {
      state.vehicleMode = kVehicleLeaving;
      if (state.vehicle != nullptr) state.vehicle->Dismount();
    }
    state.mounted = 0;
  }
}

// Moves the mode one step on when an animation ends: entering to ridden, leaving to parked, sixth
// to seventh. Other modes ignore the signal, so a late one cannot revive a wreck.
void AnimationDone(Instance& instance, VehicleState& state) {
  switch (state.vehicleMode) {
    case kVehicleEntering:
      StartVehicleAnimation(instance, state, state.data.rideAnimation, true);
      state.vehicleMode = kVehicleRidden;
      break;
    case kVehicleLeaving:
      StartVehicleAnimation(instance, state, state.data.parkAnimation, true);
      state.vehicleMode = kVehicleParked;
      break;
    case kVehicleSixth:
      StartVehicleAnimation(instance, state, state.data.seventhAnimation, false);
      state.vehicleMode = kVehicleSeventh;
      break;
    default:
      break;
  }
}

// Keeps the Vehicle object, since the wreck still has a body and is still updated. While the mode
// stays wrecked, Process passes evActionDie to the rider in the owner's slots.
void Die(Instance& instance, VehicleState& state) {
  state.mounted = 0;
  state.vehicleMode = kVehicleWrecked;
  if (state.vehicle != nullptr) {
    state.vehicle->Wreck();
    SetShapesFriction(state.vehicle->Body(), kWreckFriction);
  }
  if (VehicleOwnerSlots* slots = SlotsOfOwner(instance)) {
    // Frees the slot only if it names this vehicle; Init lets a later vehicle claim an empty one.
    if (slots->spawnedVehicle == &instance) slots->spawnedVehicle = nullptr;
  }
}

/// The body's forward axis (0, -1, 0) at the speed.
void SetMph(VehicleState& state, float mph) {
  PhysicsBody* body = state.vehicle != nullptr ? state.vehicle->Body() : nullptr;
  if (body == nullptr) return;
  const Vector3 forward = QuaternionRotate(body->orientation, Vector3{0.0f, -1.0f, 0.0f, 0.0f});
  // Replaces the whole linear velocity, so any falling or sideways motion is lost. 60 mph becomes
  // about 250.3 units a frame along the forward axis.
  body->SetLinearVelocity(phys::Scale(forward, mph * kUnitsPerMph));
}

void ApplyExternalForces(VehicleState& state, const ExternalForces& forces) {
  PhysicsBody* body = state.vehicle != nullptr ? state.vehicle->Body() : nullptr;
  if (body == nullptr) return;
  body->Wake();
  // A point near zero means none was given, and the body's position is used. An intended point at
  // the world origin is treated the same way.
  const Vector3 point = forces.point.IsNearZero() ? body->position : forces.point;
  if (!forces.impulse.IsZero()) body->ApplyImpulseAtPoint(forces.impulse, point);
  if (!forces.force.IsZero()) body->AddForceAtPoint(forces.force, point);
  if (!forces.torque.IsZero()) body->AddTorque(forces.torque);
}

void TakeDamage(Instance& instance, VehicleState& state, const void* data) {
  if (data == nullptr) return;
  // Recorded first because the test below reads the new value. Damage is forwarded to the rider
  // only when it is nonzero and this is the vehicle the owner has mounted.
  RecordDamage(state.lastDamage, data);
  VehicleOwnerSlots* slots = SlotsOfOwner(instance);
  if (slots != nullptr && slots->mountedVehicle == &instance && state.lastDamage.value != 0 && slots->rider != nullptr)
    Instance::SendMessage(slots->rider, kTakeDamage, data);
}

/// Handles a message; false when it goes on to the default dispatch.
bool HandleVehicleMessage(Instance& instance, VehicleState& state, uint32_t id, const void* data) {
  // Ids are compared one after another; a branch that ends without returning counts as consumed,
  // even when null data or a missing vehicle made it do nothing.
  if (id == kActionGotoState) {
    Parts().GotoState(Parts().Owner(instance), instance, data);
    return false;  // not consumed: the default dispatch sees it too
  }
  if (id == kSetEngagementDir) {
    if (data != nullptr) state.engagementDir = *static_cast<const uint8_t*>(data);
  } else if (id == kRigidBodyContactWithCharacterNotify) {
    const auto* payload = static_cast<const ContactRecordsPayload*>(data);
    // One ram per message: only the first record is used, so a character touching several shapes
    // is not hit once for each.
    if (payload != nullptr && payload->records != nullptr && payload->count != 0)
      VehicleFamily::RamCharacter(instance, payload->records[0]);
  } else if (id == kRigidBodyContactNotify) {
    // OnContacts rewrites restitution, friction bounds and positions in the payload's own records,
    // hence the const_cast.
    const auto* payload = static_cast<const ContactRecordsPayload*>(data);
    if (payload != nullptr && payload->records != nullptr)
      VehicleFamily::OnContacts(instance, const_cast<ContactPoint*>(payload->records), payload->count);
  } else if (id == kObjectEnable || id == kObjectDisable) {
    SetFamilyDisabled(instance, id == kObjectDisable);
  } else if (id == kVehicleMount) {
    // The payload is the rider itself, and null means dismount. Attach runs for every non-null
    // rider, including one that Mount ignored because the vehicle was already mounted.
    Instance* rider = const_cast<Instance*>(static_cast<const Instance*>(data));
    Mount(instance, state, rider);
    // The rider's own attach runs after the family's, so the state it writes stands.
    if (rider != nullptr) VehicleRiderHooksSlot().Get().Attach(instance, *rider);
  } else if (id == kTakeDamage) {
    TakeDamage(instance, state, data);
  } else if (id == kUpdateTransforms) {
    Parts().RefreshTransforms(instance);
  } else if (id == kActionDie) {
    Die(instance, state);
  } else if (id == kVehicleForcedMount) {
    VehicleOwnerSlots* slots = SlotsOfOwner(instance);
    if (slots != nullptr && slots->rider != nullptr) Instance::SendMessage(slots->rider, kVehicleForcedMount, &instance);
    if (state.vehicle != nullptr) state.vehicle->ForcedMount();
  } else if (id == kRelocateLocal) {
    if (data != nullptr && state.vehicle != nullptr) state.vehicle->Relocate(*static_cast<const Vector3*>(data));
  } else if (id == kActionSetPosition) {
    if (data != nullptr) instance.position = *static_cast<const Vector3*>(data);
  } else if (id == kActionSetRotation) {
    if (data != nullptr) instance.SetRotation(*static_cast<const Euler*>(data));
  } else if (id == kAnimationDone) {
    AnimationDone(instance, state);
  } else if (id == kInteractStart) {
    // An enterAnimation of 255 only raises a flag here, so the mode set below is in place before
    // Process sends evAnimationDone and the vehicle becomes ridden.
    StartVehicleAnimation(instance, state, state.data.enterAnimation, false);
    if (state.vehicle != nullptr) state.vehicle->StartInteraction();
    state.vehicleMode = kVehicleEntering;
  } else if (id == kPuppetMode || id == kCinePuppetMode) {
    // A zero word is consumed without effect. A nonzero one gives up the vehicle before its
    // physics; with the pointer null, later messages such as evVehicleSetMPH find no body to act
    // on.
    if (MessageWord(data) != 0) {
      state.vehicleMode = kVehiclePuppet;
      DropVehicle(instance, state);
      RemovePhysics(instance);
    }
  } else if (id == kVehicleSetMph) {
    if (data != nullptr) SetMph(state, *static_cast<const float*>(data));
  } else if (id == kVehicleSetLock) {
    state.locked = MessageWord(data) != 0 ? 1 : 0;
  } else if (id == kAnimationSetMode) {
    Parts().SetAnimationMode(instance, MessageWord(data));
  } else if (id == kAnimationInstanceSwitch) {
    // The payload is read as four 32-bit words, so the sender must supply all of them.
    if (data != nullptr) Parts().SwitchAnimationInstance(instance, *static_cast<const uint32_t(*)[4]>(data));
  } else if (id == kPlayHostAnimation) {
    Parts().PlayHostAnimation(instance, data);
  } else if (id == kApplyExternalForces) {
    if (data != nullptr) ApplyExternalForces(state, *static_cast<const ExternalForces*>(data));
  } else if (id == kSetIcon || id == kResetIcon) {
    // Setting and resetting share one call; the last argument tells them apart.
    SetObjectIcon(instance, MessageWord(data), id == kSetIcon);
  } else if (id != kControlProcess && id != kObjectEngage && id != kResetAllIcons) {
    return false;
  }
  return true;
}

// Undoes what Init and play have attached, but leaves the state object to the instance's user
// data. It does nothing for an instance whose birth made no state.
void Teardown(Instance& instance) {
  VehicleState* state = FindVehicleState(&instance);
  if (state == nullptr) return;
  ReleaseNavResourceReference(state->navReference);
  if (VehicleOwnerSlots* slots = SlotsOfOwner(instance)) {
    if (slots->spawnedVehicle == &instance) slots->spawnedVehicle = nullptr;
    // Sent before DropVehicle, so the rider's handler still finds the vehicle in place while
    // getting off.
    if (slots->mountedVehicle == &instance && slots->rider != nullptr)
      Instance::SendMessage(slots->rider, kVehicleForcedDismount, &instance);
  }
  DropVehicle(instance, *state);
  if (state->physicsHandle != nullptr) {
    GetMultibodyClient().DestroyBody(state->physicsHandle);
    // Cleared after the destroy, so a repeated teardown does not destroy the body twice.
    state->physicsHandle = nullptr;
    state->handleWord = 0;
  }
}

}  // namespace

// Covers a state that goes without Teardown. After Teardown or puppet mode the vehicle pointer is
// already null, so nothing is destroyed twice.
VehicleState::~VehicleState() {
  ReleaseNavResourceReference(navReference);
  if (vehicle != nullptr) VehiclePartsSlot().Get().DestroyVehicle(vehicle);
}

VehicleState* FindVehicleState(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  // Only the head of the user data is examined. If that is another type, the cast gives null and
  // the instance is treated as having no vehicle state.
  return dynamic_cast<VehicleState*>(instance->userData->head);
}

namespace VehicleFamily {

void Init(Instance* instance, void*) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  // Birth and removal both arrive here; the being-removed flag decides which it is.
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    Teardown(*instance);
    return;
  }
  VehicleParts& parts = Parts();
  VehicleFamilyData data{};
  const char* why = nullptr;
  // A record that fails its check is logged and leaves the instance without a state, so its
  // updates do nothing and its messages and queries take the general route.
  if (!ReadVehicleFamilyData(parts.FamilyRecord(*instance), &data, &why)) {
    Log("vehicle %u: %s", instance->uniqueId, why);
    return;
  }
  auto* state = new VehicleState();  // owned by the instance's user data
  state->data = data;
  GetOrCreateUserDataComponent(*instance).Push(state);
  parts.EnableAnimation(*instance);
  // The vehicle builds its bodies itself.
  if (instance->objectData != nullptr) RemovePhysics(*instance);
  StartVehicleAnimation(*instance, *state, data.parkAnimation, true);
  state->vehicleMode = kVehicleParked;
  state->vehicle = parts.CreateVehicle(*instance);
  // Assigned after the park animation was started, so a done request raised there is dropped;
  // parked mode has no step to take on it anyway.
  state->stateFlags = VehicleState::kInitialFlags;
  if (VehicleOwnerSlots* slots = SlotsOfOwner(*instance)) {
    // First come, first served: a later vehicle of the same owner does not replace the one already
    // named.
    if (slots->spawnedVehicle == nullptr) slots->spawnedVehicle = instance;
  }
}

void Process(Instance* instance, void*) {
  VehicleState* state = FindVehicleState(instance);
  // Puppet mode skips the whole step, including animation and timers.
  if (state == nullptr || state->vehicleMode == kVehiclePuppet) return;
  VehicleParts& parts = Parts();
  FamilyGameParts& game = FamilyGamePartsSlot().Get();
  parts.UpdateOwner(*instance);
  VehicleRiderHooksSlot().Get().Step(*instance);
  game.StepInstanceAnimation(*instance, GetFrameTimeScale().Get());
  if (state->data.bumps != 0 && state->vehicleMode != kVehicleParked) parts.Bump(*instance);
  game.StepStateTimers(*instance, GetFrameTimeScale().Get());
  if ((state->stateFlags & VehicleState::kAnimationDoneRequest) != 0) {
    // Cleared before sending, because the handler may raise it again. With a rideAnimation of 255,
    // AnimationDone requests another signal for the next step, and clearing afterwards would lose
    // it.
    state->stateFlags &= ~VehicleState::kAnimationDoneRequest;
    Instance::SendMessage(instance, kAnimationDone, nullptr);
  }
  if (state->vehicleMode == kVehicleWrecked) {
    VehicleOwnerSlots* slots = SlotsOfOwner(*instance);
    // Repeated on each step while the vehicle is wrecked and the slot still names a rider.
    if (slots != nullptr && slots->rider != nullptr) Instance::SendMessage(slots->rider, kActionDie, nullptr);
  }
  SteerHandlebar(*instance);
  Vehicle* vehicle = state->vehicle;
  // Without a vehicle, the wheel bits, steering angle, last surface and pulse keep their previous
  // values.
  if (vehicle == nullptr) return;
  vehicle->Update();
  const bool handlebar = state->data.vehicleType == 1;
  const float threshold = handlebar ? vehicle->WheelThreshold() : kDefaultWheelThreshold;
  const PhysicsBody* body = vehicle->Body();
  const float speed = body != nullptr ? std::sqrt(body->linearVelocity.LengthSquared()) : 0.0f;
  // Rebuilt on each step. The speed is the body's, so all enabled wheels pass or fail together:
  // with wheels 0 and 2 enabled, speed 60 and threshold 50, the result is 5.
  state->fastWheels = 0;
  const uint32_t wheels = vehicle->WheelCount() < kFastWheelBits ? vehicle->WheelCount() : kFastWheelBits;
  for (uint32_t i = 0; i < wheels; ++i) {
    if (vehicle->WheelEnabled(i) && speed > threshold) state->fastWheels |= static_cast<uint8_t>(1u << i);
  }
  const uintptr_t surface = parts.ContactSurface(*instance);
  state->steeringDegrees = vehicle->SteeringAngle() * kDegreesPerRadian;
  // Surfaces are applied only when the contact surface changes, and only for handlebar vehicles.
  // The first loop does not stop at a match, so several entries for one surface are applied in
  // order and the last has the final word.
  if (handlebar && surface != state->lastContactSurface) {
    const VehicleSurfaceEntry* entries = state->data.surfaces.Get();
    bool matched = false;
    for (uint32_t i = 0; i < state->data.surfaceCount; ++i) {
      if (reinterpret_cast<uintptr_t>(entries[i].surface.Get()) != surface) continue;
      vehicle->ApplySurface(entries[i], state->data.surfaceValue);
      matched = true;
    }
    // Entries without a surface are the fallback, used only when nothing matched.
    for (uint32_t i = 0; !matched && i < state->data.surfaceCount; ++i) {
      if (entries[i].surface.Get() == nullptr) vehicle->ApplySurface(entries[i], state->data.surfaceValue);
    }
  }
  state->lastContactSurface = surface;
  // While the drawable flag holds, this alternates 1, 0, 1, 0 from step to step; once the flag
  // drops, it returns to 0.
  state->visiblePulse = parts.DrawableFlag4(*instance) && state->visiblePulse == 0 ? 1 : 0;
}

uintptr_t Query(Instance* instance, uint32_t queryId) {
  const VehicleState* state = FindVehicleState(instance);
  // An instance without a vehicle state gets the base answer for every query, as do ids not listed
  // here.
  if (state != nullptr) {
    switch (queryId) {
      case kQueryVehicleTagged:
        return kVehicleTaggedAnswer;
      case kQueryFamilyWord:
        return state->data.query86Answer;
      case kQueryAnswersZero:
        return 0;
      case kQueryMounted:
        return state->mounted;
      case kQueryDamagedThisFrame:
        return DamagedSinceLastFrame(state->lastDamage) ? 1 : 0;
      case kQueryLastDamageValue:
        return state->lastDamage.value;
      case kQueryUnlocked:
        return state->locked == 0 ? 1 : 0;
      case kQuerySpeed:
        // The speed is cut to a whole number and sign-extended, so 12.9 answers 12, and a negative
        // speed reads correctly only if the caller converts the result back to a signed type.
        return state->vehicle != nullptr
                   ? static_cast<uintptr_t>(static_cast<intptr_t>(TruncateToInt32(state->vehicle->SpeedA())))
                   : 0;
      case kQueryEngagement:
        return state->engagementDir;
      default:
        break;
    }
  }
  return ObjectFamilyBaseQuery(instance, queryId);
}

void HandleMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr) return;
  VehicleState* state = FindVehicleState(instance);
  // The default dispatcher gets what the family did not consume, and everything for an instance
  // without a state.
  if (state != nullptr && HandleVehicleMessage(*instance, *state, messageId, data)) return;
  DefaultMessageDispatcher(instance, messageId, data);
}

}  // namespace VehicleFamily

void RegisterVehicleFamily() {
  // The handlers are plain functions without data of their own; they reach a vehicle's state
  // through the instance passed to them.
  ObjectFamilyHandlers handlers;
  handlers.birth = &VehicleFamily::Init;
  // The family's own teardown, not the projectile objects' routine (which does nothing at
  // teardown): the owner's slots must stop naming a vehicle that goes.
  handlers.removal = &VehicleFamily::Init;
  handlers.update = &VehicleFamily::Process;
  handlers.query = &VehicleFamily::Query;
  handlers.message = &VehicleFamily::HandleMessage;
  RegisterObjectFamily(kVehicleFamily, handlers);
}

}  // namespace zyn
