/*
 * Sets up and tears down family 50 objects through one routine, registered for both birth and
 * removal, which tells the two apart by the object component's being-removed flag. Birth gives the
 * instance its state and message handler, then applies what the object's family record says about
 * mass and obstacle. Record values are read through a bounds-checked helper, so an absent or short
 * record yields defaults.
 */
#include "game/components/families/portable/PortableBirth.h"

#include <cstring>
#include <span>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyObstacle.h"
#include "game/components/families/portable/Portable.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {
namespace portable_birth {

constexpr uint32_t kPortableFamily = 50;
/// The inertia is the matrix's 3x3 part.
constexpr int kInertiaRows = 3;

std::span<const std::byte> RecordBytes(const Instance& instance) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || data->familyRecord == nullptr) return {};
  return {static_cast<const std::byte*>(data->familyRecord), data->familyRecordSize};
}

// Copies the value out byte by byte, so the record needs no alignment. The whole value must fit: a
// float at offset 48 needs at least 52 bytes, otherwise `missing` comes back.
template <typename T>
T Field(const Instance& instance, size_t at, T missing) {
  const std::span<const std::byte> bytes = RecordBytes(instance);
  if (bytes.size() < at + sizeof(T)) return missing;
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The body takes the data's mass, its inertia scaled by the same ratio.
void Weigh(Instance& instance) {
  const float mass = Field<float>(instance, PortableBirthRecord::kMass, 0.0f);
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  PhysicsBody* body = rigid != nullptr ? rigid->body : nullptr;
  // Written as negated comparisons so that NaN is refused along with zero and negatives; the
  // body's mass is the divisor below.
  if (!(mass > 0.0f) || body == nullptr || !(body->mass > 0.0f)) return;
  // A body of mass 2 given a record mass of 6 has its inertia tripled.
  const float scale = mass / body->mass;
  MassProperties properties;
  Matrix inertia = body->inertia;
  for (int row = 0; row < kInertiaRows; ++row)
    for (int column = 0; column < kInertiaRows; ++column) inertia.m[row][column] *= scale;
  properties.Set(mass, inertia);
  body->SetMassProperties(properties);
}

}  // namespace portable_birth

bool IsPortableObstacle(const Instance& instance) {
  return portable_birth::Field<uint8_t>(instance, PortableBirthRecord::kObstacle, 0) != 0;
}

void Family50Init(Instance* instance, void*) {
  using namespace portable_birth;
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    // The record decides, not the present status, so this also runs for a portable that stopped
    // being an obstacle when it was carried.
    if (IsPortableObstacle(*instance)) SetFamilyObstacle(*instance, false);
    return;
  }
  // A repeated birth keeps the existing state, including its carrier and grip.
  if (FindPortable(instance) == nullptr) {
    auto* state = new Portable();
    const char* why = nullptr;
    state->hasRecord = ReadPortableRecord(RecordBytes(*instance), &state->record, &why);
    GetOrCreateUserDataComponent(*instance).Push(state);
  }
  SetStateHandler(*instance, &PortableMessageHandler, 0);
  Weigh(*instance);
  if (IsAnimatedObject(*instance)) InstallFamilyAnimCommands(*instance);
  if (IsPortableObstacle(*instance)) SetFamilyObstacle(*instance, true);
}

void RegisterPortableInit() {
  const ObjectFamilyHandlers* current = FindObjectFamily(portable_birth::kPortableFamily);
  // Starts from the routines already registered, so those not set here carry over.
  ObjectFamilyHandlers portable = current != nullptr ? *current : ObjectFamilyHandlers{};
  portable.birth = &Family50Init;
  portable.removal = &Family50Init;
  RegisterObjectFamily(portable_birth::kPortableFamily, portable);
}

}  // namespace zyn
