#pragma once
// Bone controllers' values over time: what a controller holds now, timed blends toward a new
// value or rotation, release back to the animated bone, and the per-frame tick that advances
// blends (after the matrices are built) and tells the owning channel when one finishes.
//
//   zyn::BlendBoneControllerValue(&layer, 2, zyn::kControllerLocalTurn, target, 300.0f);
//   ... each frame: component.Update(dt); component.Evaluate();   // ticks the controllers
//   zyn::ReleaseBoneController(&layer, 2, zyn::kControllerLocalTurn, 200.0f);

#include <cstdint>

#include "engine/anim/layered/bones/BoneController.h"

namespace zyn {

class AnimComponent;

/// Rotation of Euler angles in a controller's order (21: rotating axes; others: fixed axes).
Quaternion ControllerEulerRotation(const Vector3& angles, uint8_t order);
/// The value a controller applies now: its blend's point (the end once finished), else its value.
Vector3 BoneControllerValueNow(const BoneController& controller);
/// The rotation a controller applies now: its blend's curve point (the end once finished or
/// when no blend runs).
Quaternion BoneControllerRotationNow(const BoneController& controller);
/// Fills a controller's value or rotations from the current pose by kind (Activate).
void SeedBoneController(const AnimLayer& layer, BoneController* controller);

/// The value now: a blend's point (its end when finished), else from the pose for kinds 32, 18
/// and 34; other kinds leave *out untouched. False when (bone, kind) exists in neither list.
bool CurrentBoneControllerValue(const AnimLayer* layer, uint32_t bone, uint8_t kind, Vector3* out);
/// The rotation now: a blend's curve point (its end when finished), else by kind from the pose.
bool CurrentBoneControllerRotation(const AnimLayer* layer, uint32_t bone, uint8_t kind, Quaternion* out);
/// Blends from the current rotation to `target` over `duration` time units.
void BlendBoneControllerRotation(AnimLayer* layer, uint32_t bone, uint8_t kind, const Quaternion& target,
                                 float duration);
/// Blends the value to `target` (rotation kinds: Euler angles, blended as rotations).
void BlendBoneControllerValue(AnimLayer* layer, uint32_t bone, uint8_t kind, const Vector3& target, float duration);
/// The same on layer 0 of a component, duration in frames, the user word kept for the finish callback.
void BlendBoneControllerValueWithUser(AnimComponent* component, uint32_t bone, uint8_t kind, const Vector3& target,
                                      float frames, void* user);
/// Duration 0 or kind 32: removed at once; otherwise blends back to the animated bone and goes idle.
void ReleaseBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind, float duration);
/// Once a frame after the matrices: advances blends by frameTime x 100, finishes and releases.
void TickBoneControllers(AnimLayer* layer, float frameTime);

}  // namespace zyn
