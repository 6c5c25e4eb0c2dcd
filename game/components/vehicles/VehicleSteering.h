#pragma once
// The handlebar of a bike (vehicle type 1) turns through a bone controller of kind 14 on its
// steering bone, in the first layer of the instance's keyframe player: switched on when the
// vehicle is set up and off when the family lets its vehicle go. The family's handlebar
// steering hands the controller its angles through the vehicle host.
//
//   zyn::EnableSteeringController(instance, family);

#include <cstdint>

namespace zyn {

class Instance;
struct Euler;
struct VehicleFamilyData;

/// Makes the steering bone's controller when missing and active; nothing for other vehicle
/// types, without a steering bone (255) or without a keyframe player.
void EnableSteeringController(Instance& instance, const VehicleFamilyData& family);
/// Lets the controller go idle (kept for a later enable).
void DisableSteeringController(Instance& instance, const VehicleFamilyData& family);
/// The turn of the bone's steering controller; nothing without the controller.
void TurnSteeringBone(Instance& instance, int16_t bone, const Euler& angles);

}  // namespace zyn
