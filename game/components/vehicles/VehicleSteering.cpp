/*
 * Switches a handlebar's bone controller on and off and feeds it angles. Enabling and disabling
 * find their target through the same SteeringLayer lookup, so both address the same layer, bone
 * and controller kind. Turning takes the bone from its caller and does not look at the vehicle
 * type.
 */
#include "game/components/vehicles/VehicleSteering.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/vehicles/VehicleRecords.h"

namespace zyn {

namespace {

constexpr uint32_t kHandlebarVehicle = 1;

/// The steering bone of a handlebar vehicle and the first layer that turns it; false for a
/// vehicle without either.
bool SteeringLayer(Instance& instance, const VehicleFamilyData& family, AnimLayer** layer, uint32_t* bone) {
  // Missing and negative bones are refused before the cast to unsigned, where -1 would become
  // 4294967295. The outputs mean something only when the result is true.
  if (family.vehicleType != kHandlebarVehicle || family.handlebarBone == kNoVehicleBone || family.handlebarBone < 0)
    return false;
  AnimComponent* animation = FindLayeredInstance(instance);
  *layer = animation != nullptr && animation->LayerCount() > 0 ? animation->GetLayer(0) : nullptr;
  *bone = static_cast<uint32_t>(family.handlebarBone);
  return *layer != nullptr;
}

}  // namespace

void EnableSteeringController(Instance& instance, const VehicleFamilyData& family) {
  AnimLayer* layer = nullptr;
  uint32_t bone = 0;
  if (SteeringLayer(instance, family, &layer, &bone)) EnableBoneController(layer, bone, kControllerLocalTurn);
}

void DisableSteeringController(Instance& instance, const VehicleFamilyData& family) {
  AnimLayer* layer = nullptr;
  uint32_t bone = 0;
  if (SteeringLayer(instance, family, &layer, &bone)) DeactivateBoneController(layer, bone, kControllerLocalTurn);
}

void TurnSteeringBone(Instance& instance, int16_t bone, const Euler& angles) {
  AnimComponent* animation = FindLayeredInstance(instance);
  AnimLayer* layer = animation != nullptr && animation->LayerCount() > 0 ? animation->GetLayer(0) : nullptr;
  // Without a layer or with a negative bone the angles are dropped silently, so a call before the
  // animation exists does nothing.
  if (layer == nullptr || bone < 0) return;
  SetBoneControllerValue(layer, static_cast<uint32_t>(bone), kControllerLocalTurn, {angles.x, angles.y, angles.z, 0.0f});
}

}  // namespace zyn
