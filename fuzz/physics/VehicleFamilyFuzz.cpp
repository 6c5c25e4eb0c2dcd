// Vehicle records: any bytes through the reader; an accepted record (its impact record and two
// surface entries put in low blocks, as loaded data points at them) makes a vehicle whose body
// lives in the world, then a run of operations from the input: process steps, the mode
// messages, speeds, rams and side contacts, the handlebar and teardown. Nothing may be left in
// the world afterwards.
//
// Input: the 180-byte record, the 64-byte impact record, two 84-byte surface entries, then
// operations of 1 + 32 bytes (an operation byte and eight float32 arguments).
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/core/events/EventId.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/vehicles/Vehicle.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/vehicles/VehicleParts.h"

namespace {

constexpr size_t kRecord = sizeof(zyn::VehicleFamilyData);
constexpr size_t kImpact = sizeof(zyn::VehicleImpactRecord);
constexpr size_t kEntries = 2 * sizeof(zyn::VehicleSurfaceEntry);
// With records of 180 and 64 bytes and two entries of 84, the head is 412 bytes and the first
// operation byte is at offset 412.
constexpr size_t kHead = kRecord + kImpact + kEntries;
constexpr size_t kOperation = 1 + 8 * sizeof(float);
// Bounds the time one input can take: 64 operations of 33 bytes are 2112 bytes, and whatever lies
// beyond them is ignored.
constexpr uint32_t kMaxOperations = 64;

// Answers the family's questions with numbers from the input and ignores its orders, so a run
// exercises the family's own logic and not a vehicle's.
class FuzzVehicle final : public zyn::Vehicle {
 public:
  zyn::PhysicsBody* Body() override { return body; }
  float SteeringAngle() override { return values[0]; }
  float SpeedA() override { return values[1]; }
  float SpeedB() override { return values[2]; }
  uint32_t WheelCount() override { return 12; }
  // Even wheels are on and odd ones off, so a loop over the twelve meets both kinds.
  bool WheelEnabled(uint32_t wheel) override { return (wheel & 1u) == 0; }
  float WheelThreshold() override { return values[3]; }
  void Update() override {}
  // Reading the entry makes a wrong entry pointer show up as a bad access, and adding to a member
  // gives the read a use.
  void ApplySurface(const zyn::VehicleSurfaceEntry& entry, uint32_t) override { sink += entry.values[0]; }
  void RamReaction(int32_t, float, float) override {}
  void ImpactReaction(uint32_t, float) override {}
  void CrashReaction(int32_t, float) override {}
  void SetImpactValues(float, float) override {}
  void Mount(zyn::Instance&) override {}
  void Dismount() override {}
  bool RiderLeaves() override { return true; }
  void ClearFlags(uint32_t) override {}
  void Wreck() override {}
  void ForcedMount() override {}
  void Relocate(const zyn::Vector3&) override {}
  void StartInteraction() override {}

  zyn::PhysicsBody* body = nullptr;
  // Steering angle, the two speeds and the wheel threshold, in that order. They are zero in a new
  // vehicle until operation 15 fills them.
  float values[4] = {};
  uint32_t sink = 0;
};

class FuzzVehicleParts final : public zyn::VehicleParts {
 public:
  std::span<const std::byte> FamilyRecord(zyn::Instance&) override { return record; }
  zyn::Vehicle* CreateVehicle(zyn::Instance&) override {
    auto* vehicle = new FuzzVehicle();
    vehicle->body = body;
    // Remembers the latest vehicle handed out, so that operations can reach it and the end of the
    // run can tell whether it was destroyed.
    made = vehicle;
    return vehicle;
  }
  // Releasing does not free the vehicle; DestroyVehicle does, and a run that merely releases it
  // fails the final check.
  void ReleaseVehicle(zyn::Instance&, zyn::Vehicle&) override {}
  void DestroyVehicle(zyn::Vehicle* vehicle) override {
    // Destroying some other vehicle leaves the note in place, so the latest one is still missed if
    // it is never destroyed.
    if (vehicle == made) made = nullptr;
    delete vehicle;
  }
  zyn::Instance* Owner(zyn::Instance&) override { return owner; }
  // Just the current owner has slots. When the input chose no owner, the comparison fails for
  // every instance and the answer is null.
  zyn::VehicleOwnerSlots* OwnerSlots(zyn::Instance& of) override { return &of == owner ? &slots : nullptr; }
  void EnableAnimation(zyn::Instance&) override {}
  void StartAnimation(zyn::Instance&, uint8_t, bool) override {}
  void SetAnimationMode(zyn::Instance&, uint32_t) override {}
  void GotoState(zyn::Instance*, zyn::Instance&, const void*) override {}
  void SwitchAnimationInstance(zyn::Instance&, const uint32_t (&)[4]) override {}
  void PlayHostAnimation(zyn::Instance&, const void*) override {}
  void UpdateOwner(zyn::Instance&) override {}
  void Bump(zyn::Instance&) override {}
  void RefreshTransforms(zyn::Instance&) override {}
  bool DamageHealth(zyn::Instance&, float, uint32_t) override { return true; }
  uintptr_t ContactSurface(zyn::Instance&) override { return surface; }
  bool DrawableFlag4(zyn::Instance&) override { return true; }
  bool BoneRestZ(zyn::Instance&, int16_t, zyn::Vector3* row) override {
    *row = axis;
    return true;
  }
  void TurnBone(zyn::Instance&, int16_t, const zyn::Euler&) override {}

  // Views the entry function's local copy of the record, so it is valid for the current input
  // alone and is set again before each Init.
  std::span<const std::byte> record;
  zyn::PhysicsBody* body = nullptr;
  FuzzVehicle* made = nullptr;
  zyn::Instance* owner = nullptr;
  zyn::VehicleOwnerSlots slots;
  uintptr_t surface = 0;
  zyn::Vector3 axis{};
};

// Built once and kept for all inputs: the three instances, the handlers and the shapes are reused,
// while the body, the record and the vehicle are new each time.
struct VehicleFuzzWorld {
  VehicleFuzzWorld() {
    zyn::VehiclePartsSlot().Install(parts);
    vehicle = world.NewInstance(900, zyn::Vector3{}, false);
    rider = world.NewInstance(901, zyn::Vector3{}, false);
    owner = world.NewInstance(902, zyn::Vector3{}, false);
    zyn::ObjectComponent* object = zyn::CreateObjectComponent(*vehicle);
    // Messages sent to the vehicle and queries about it reach the family through these two
    // handlers. The rider and the owner get no handlers here.
    object->handlers.message = &zyn::VehicleFamily::HandleMessage;
    object->handlers.query = &zyn::VehicleFamily::Query;
    vehicleUser = {vehicle, nullptr, nullptr, nullptr};
    riderUser = {rider, nullptr, nullptr, nullptr};
    // These shapes belong to no body. They exist so that a contact can lead from a shape through
    // its user record to the vehicle or the rider.
    shapes[0].user = &vehicleUser;
    shapes[1].user = &riderUser;
  }

  fuzz::ComponentWorld world;
  FuzzVehicleParts parts;
  zyn::Instance* vehicle;
  zyn::Instance* rider;
  zyn::Instance* owner;
  zyn::ShapeUserRecord vehicleUser{};
  zyn::ShapeUserRecord riderUser{};
  zyn::PhysicsShape shapes[2]{};
};

// The caller passes eight floats, so the first index may be 5 at most; that reads f[5] to f[7].
zyn::Vector3 VectorAt(const float* f, int first) { return zyn::Vector3{f[first], f[first + 1], f[first + 2], 0.0f}; }

void Send(zyn::Instance* to, const char* name, const void* data) {
  zyn::Instance::SendMessage(to, zyn::MakeEventId(name), data);
}

void Operate(VehicleFuzzWorld& fuzz, uint8_t op, const float* f) {
  zyn::Instance* vehicle = fuzz.vehicle;
  // The low five bits choose the operation and the top three make this word, 0 to 7. Bit 0x20,
  // used as a switch below, is the word's lowest bit. Operation byte 0x2B is case 11 with word 1,
  // and so sends evObjectDisable.
  uint32_t word = static_cast<uint32_t>(op >> 5);
  switch (op & 0x1F) {
    case 0: zyn::VehicleFamily::Process(vehicle, nullptr); break;
    case 1: Send(vehicle, "evObjectInteractStart", nullptr); break;
    case 2: Send(vehicle, "evAnimationDone", nullptr); break;
    case 3: Send(vehicle, "evVehicleMount", fuzz.rider); break;
    case 4: Send(vehicle, "evVehicleMount", nullptr); break;
    case 5: Send(vehicle, "evActionDie", nullptr); break;
    // The value travels in the pointer itself, so the receiver must not follow it as an address.
    case 6: Send(vehicle, "evActionPuppetMode", zyn::AsMessageData(word)); break;
    case 7: Send(vehicle, "evVehicleSetMPH", f); break;
    case 8: {
      zyn::ContactPoint contact{};
      contact.position = VectorAt(f, 0);
      contact.normal = VectorAt(f, 3);
      // Bit 0x20 swaps the sides, so the handler meets the vehicle as first and as second shape.
      contact.shape1 = &fuzz.shapes[op & 0x20 ? 1 : 0];
      contact.shape2 = &fuzz.shapes[op & 0x20 ? 0 : 1];
      const zyn::ContactRecordsPayload payload{&contact, 1};
      Send(vehicle, "evRigidBodyContactWithCharacterNotify", &payload);
      break;
    }
    case 9: {
      zyn::ContactPoint contacts[4]{};
      // Gives one to four contacts, within the array: byte 0xE9 has 7 in its top bits, and 1 + 7 %
      // 4 is 4.
      const uint32_t count = 1 + (op >> 5) % 4;
      for (uint32_t i = 0; i < count; ++i) {
        // The vehicle's body changes sides from one contact to the next and the other side is
        // null, as with something that has no body.
        contacts[i].bodyA = (i & 1) == 0 ? fuzz.parts.body : nullptr;
        contacts[i].bodyB = (i & 1) == 0 ? nullptr : fuzz.parts.body;
        contacts[i].position = VectorAt(f, 0);
        contacts[i].normal = VectorAt(f, 3 + (i & 1));
        contacts[i].relativeVelocity = zyn::Vector3{f[6], f[7], f[i], 0.0f};
        contacts[i].restitution = f[2];
      }
      const zyn::ContactRecordsPayload payload{contacts, count};
      Send(vehicle, "evRigidBodyContactNotify", &payload);
      break;
    }
    case 10: Send(vehicle, "evObjectVehicleSetLock", zyn::AsMessageData(word)); break;
    case 11: Send(vehicle, op & 0x20 ? "evObjectDisable" : "evObjectEnable", nullptr); break;
    case 12: {
      // A whole damage record, its first bytes from the input.
      zyn::DamageMessage damage{};
      // Copies exactly the eight arguments; the rest of the record stays as initialised. The cast
      // to void keeps the compiler from warning about a raw copy into a class type.
      std::memcpy(static_cast<void*>(&damage), f, 32);
      Send(vehicle, "evTakeDamage", &damage);
      break;
    }
    case 13: {
      // Four vectors in a row are the payload's layout. Eight floats cannot fill twelve places, so
      // the vectors share some: f[5] is both the impulse's z and the force's x.
      struct {
        zyn::Vector3 point, impulse, force, torque;
      } forces{VectorAt(f, 0), VectorAt(f, 3), VectorAt(f, 5), VectorAt(f, 2)};
      Send(vehicle, "evObjectApplyExternalForces", &forces);
      break;
    }
    case 14:
      // Set before the call because BoneRestZ returns this vector as the bone's axis.
      fuzz.parts.axis = VectorAt(f, 0);
      zyn::VehicleFamily::SteerHandlebar(*vehicle);
      break;
    case 15:
      // Does nothing when no vehicle is there. The values last, so later process steps and
      // messages run with them.
      if (fuzz.parts.made != nullptr) std::memcpy(fuzz.parts.made->values, f, sizeof(fuzz.parts.made->values));
      break;
    case 16: fuzz.parts.surface = static_cast<uintptr_t>(word); break;
    case 17: {
      const zyn::Euler turn{f[0], f[1], f[2], 0};
      Send(vehicle, "evActionSetRotation", &turn);
      break;
    }
    case 18: Send(vehicle, op & 0x20 ? "evObjectDIDResetIcon" : "evObjectDIDSetIcon", zyn::AsMessageData(word)); break;
    // Takes the low-bit values 19 to 31.
    default:
      for (uint32_t query : {2u, 24u, 86u, 234u, 253u, 254u, 336u, 337u, 338u}) zyn::Instance::Query(vehicle, query);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static VehicleFuzzWorld fuzz;
  if (size < kHead) {
    zyn::VehicleFamilyData refused;
    const char* why = nullptr;
    const bool read = zyn::ReadVehicleFamilyData(std::as_bytes(std::span(data, size)), &refused, &why);
    // From 180 to 411 bytes the reader may accept or refuse, since the record itself is complete;
    // just a refusal without a reason stops the run there.
    if ((size < kRecord && read) || (!read && why == nullptr)) __builtin_trap();  // short records are refused, with a reason
    return 0;
  }
  // Both blocks must live until the function ends, because the record points into them through
  // teardown.
  fuzz::LowBlock impact(data + kRecord, kImpact);
  fuzz::LowBlock entries(data + kRecord + kImpact, kEntries);
  // The record's pointer words are loaded data's: point them at the blocks, two entries at most.
  uint8_t record[kRecord];
  std::memcpy(record, data, kRecord);
  auto* fields = reinterpret_cast<zyn::VehicleFamilyData*>(record);
  // The choice comes from a byte of the record itself, so vehicles with and without an impact
  // record both occur.
  fields->impact = (data[20] & 1) != 0 ? reinterpret_cast<const zyn::VehicleImpactRecord*>(impact.get()) : nullptr;
  // The remainder is 0, 1 or 2, matching the two entries in the block: a count of 7 becomes 1. A
  // larger one would lead past the block.
  fields->surfaceCount %= 3;
  fields->surfaces = reinterpret_cast<const zyn::VehicleSurfaceEntry*>(entries.get());
  fuzz.parts.record = std::as_bytes(std::span(record, kRecord));
  zyn::PhysicsBody* body = fuzz.world.client.World()->AllocBody();
  if (body != nullptr) {
    zyn::MassProperties mass;
    mass.SetBox(10.0f, zyn::Vector3{2.0f, 2.0f, 2.0f, 0.0f});
    body->SetMassProperties(mass);
  }
  fuzz.parts.body = body;
  // The record's first byte also picks the owner and the slots. With value 3 there is an owner
  // whose second slot holds the vehicle; with value 2 the slot is filled but no owner exists to
  // ask for it.
  fuzz.parts.owner = (data[0] & 1) != 0 ? fuzz.owner : nullptr;
  fuzz.parts.slots = {fuzz.rider, (data[0] & 2) != 0 ? fuzz.vehicle : nullptr, nullptr};
  zyn::ObjectComponent* object = zyn::GetObjectComponent(fuzz.vehicle);
  // The vehicle instance is reused, and the last input's teardown left this flag set. Init sets up
  // or tears down according to it, so it must be clear here.
  object->stateFlags &= ~zyn::ObjectComponent::kBeingRemoved;
  zyn::VehicleFamily::Init(fuzz.vehicle, nullptr);
  uint32_t done = 0;
  // A last operation with fewer than 33 bytes is dropped.
  for (size_t at = kHead; at + kOperation <= size && done < kMaxOperations; at += kOperation, ++done) {
    float args[8];
    // Copied because the arguments follow a single byte and need not be aligned for floats.
    std::memcpy(args, data + at + 1, sizeof(args));
    Operate(fuzz, data[at], args);
  }
  object->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  // With the flag set, the same function now tears down and must hand the vehicle to
  // DestroyVehicle.
  zyn::VehicleFamily::Init(fuzz.vehicle, nullptr);
  zyn::DestroyUserDataComponent(*fuzz.vehicle);
  if (fuzz.parts.made != nullptr) __builtin_trap();  // teardown destroys the vehicle
  // The vehicle merely borrowed the body, so it goes after the vehicle and before the world's
  // final step.
  if (body != nullptr) fuzz.world.client.World()->RemoveBody(body);
  fuzz.world.Finish();
  return 0;
}
