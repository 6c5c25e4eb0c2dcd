// Natives of "weaponbase": a placed weapon fires its shooter at an instance reference.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/script/PopulationNatives.h"

namespace {

// The weapon's queries: whether it may fire now, and its shot's launch value at a distance.
constexpr uint32_t kQueryMayFire = 53;
constexpr uint32_t kQueryLaunchAtDistance = 54;
constexpr uint32_t kObjectSingleUse = 0x16E068D0;  // "evObjectSingleUse"
constexpr int32_t kScriptShotKind = -1;
// The next float up is 2^32 itself, which does not fit a uint32_t, and converting such a float is
// undefined in C++. FireAt therefore compares before it casts; a NaN fails the comparison and
// takes the same branch as a distance that is too large.
constexpr float kLargestDistance = 4294967040.0f;  // the largest float below 2^32

// The instance born from the weapon's own placement: the one that shoots.
zyn::Instance* ShooterOf(const zyn::Instance& weapon) {
  // The weapon leads to its placement record, and the record's unique id is looked up among the
  // instances. The result is null when the weapon has no record or the lookup finds nothing.
  const zyn::IntroComponent* intro = zyn::GetIntroComponent(&weapon);
  if (intro == nullptr || intro->placementRecord == nullptr) return nullptr;
  return zyn::FindInstanceByIntroID(intro->placementRecord->uniqueId);
}

// The argument word is a script address of a reference, not the reference itself. An address that
// does not translate and an introId of 0 both give null.
zyn::Instance* TargetOfReference(uint32_t address) {
  const uint8_t* value = zyn::ScriptAddress(address);
  if (value == nullptr) return nullptr;
  zyn::InstanceRefValue reference;
  // Copying the bytes out avoids assuming that the script's memory is aligned for the struct.
  std::memcpy(&reference, value, sizeof reference);
  return reference.introId != 0 ? zyn::FindInstanceByIntroID(static_cast<uint32_t>(reference.introId)) : nullptr;
}

// Two instances take part: the bound weapon answers the queries, while the shooter found through
// its placement supplies the position and receives the message. Nothing is sent unless the weapon
// may fire and both target and shooter are found.
void FireAt(void* self, uint32_t n, const uint32_t* a, void*) {
  zyn::Instance* weapon = zyn::BoundInstance(self);
  if (weapon == nullptr || zyn::Instance::Query(weapon, kQueryMayFire) == 0) return;
  zyn::Instance* target = TargetOfReference(zyn::WordArgument(n, a, 0));
  zyn::Instance* shooter = ShooterOf(*weapon);
  if (target == nullptr || shooter == nullptr) return;
  zyn::WeaponShotParams request;
  // The request's weapon is the instance that shoots, and its shooter is whoever holds that
  // instance in an inventory. With no holder the handle stays {0, 0}.
  request.weapon = shooter->handle;
  const zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(shooter);
  const zyn::Instance* holder = member != nullptr ? member->GetHolderInstance() : nullptr;
  request.shooter = holder != nullptr ? holder->handle : zyn::InstanceHandle{0, 0};
  request.target = target->handle;
  request.aimPoint = target->position;
  const float dx = target->position.x - shooter->position.x;
  const float dy = target->position.y - shooter->position.y;
  const float dz = target->position.z - shooter->position.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Truncated; a distance past the word's range (or not a number) asks with the largest.
  const uint32_t distance = length < kLargestDistance ? static_cast<uint32_t>(length) : UINT32_MAX;
  // The distance is passed by address as a whole number: 1234.9 units are asked as 1234.
  const uintptr_t launch = zyn::Instance::QueryWithData(weapon, kQueryLaunchAtDistance, &distance);
  // The answer is a number to convert, not the bits of a float: 900 becomes 900.0f. Only its low
  // 32 bits are used.
  request.launchSpeed = static_cast<float>(static_cast<uint32_t>(launch));
  request.index = kScriptShotKind;
  request.flags[0] = 1;
  request.flags[1] = 0;
  request.flags[2] = 0;
  // The request lives on this stack frame, so a receiver must copy whatever it needs after the
  // call.
  zyn::Instance::SendMessage(shooter, kObjectSingleUse, &request);
}

constexpr zyn::BuiltNative kWeaponNatives[] = {{0, &FireAt}};

}  // namespace

std::span<const zyn::BuiltNative> WeaponNatives() { return kWeaponNatives; }
