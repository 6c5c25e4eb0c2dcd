#pragma once
// Bone controllers: overrides of single bones of a layer applied when its matrices are built
// (turn a head, aim a weapon bone, push, scale, or hand the bone to a callback). A controller
// is keyed by (bone, kind); records come from the shared controller pool and sit in one of the
// layer's two lists (active: applied; idle: kept for a later Activate), ordered by bone, then
// kind.
//
//   zyn::AddBoneController(&layer, 3, zyn::kControllerLocalTurn);
//   zyn::SetBoneControllerValue(&layer, 3, zyn::kControllerLocalTurn, {0.0f, 0.0f, 0.5f, 0.0f});
//   component.Evaluate();   // the bone turns; the controller tick runs after the matrices

#include <cstdint>

#include "engine/anim/layered/channels/AnimCurve.h"
#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class AnimLayer;
struct BoneController;

/// Controller kinds.
enum BoneControllerKind : uint8_t {
  kControllerContinuation = 0,   // belongs to the controller before it; skipped
  kControllerModelRotation = 8,  // model-space rotation
  kControllerAimRotation = 10,   // like 8, seeded from the direction to the parent
  kControllerLocalTurn = 14,     // Euler of the value applied in the bone's frame
  kControllerSetScale = 16,
  kControllerSetScaleLocal = 18,
  kControllerAddScale = 22,
  kControllerModelPosition = 32,
  kControllerLocalTranslation = 34,
  kControllerAddTranslation = 38,
  kControllerParentTurn = 76,    // parent's rotation, then the controller's
  kControllerRootMoveInFrame = 84,
  kControllerRootAddTranslation = 100,
  kControllerCallback = 128,
};

/// Flags of the control word's high byte.
enum BoneControllerFlags : uint16_t {
  kControllerKeepZ = 0x0400,
  kControllerKeepY = 0x0800,
  kControllerKeepX = 0x1000,
  kControllerFinished = 0x2000,
  kControllerBlending = 0x4000,
  kControllerRelease = 0x8000,
};

/// Result bits of applying a controller: what the matrix build still does for the bone.
enum BoneControllerResult : uint32_t {
  kFollowParentRotation = 0x1,  // the matrix is turned by the parent's rotation
  kApplyPoseScale = 0x2,        // the pose's scale is applied
  kParentTranslation = 0x4,     // the pose translation is carried through the parent's frame
  kFinishMatrix = 0x8,          // clear: the controller built the whole matrix (callbacks only)
  kResultAll = 0xF,
};

/// kind 128: decides the bone; returns the result bits.
using BoneControllerCallback = uint32_t (*)(BoneController* controller, AnimBoneTransform* pose, Matrix* matrix,
                                            const Matrix* parent, void* user);

struct BoneController {
  uint16_t next;      // record number of the next controller in its list; 0 ends it
  uint8_t kind;
  uint8_t bone;
  void* userWord;     // passed back in the finish callback
  uint16_t control;   // low byte: Euler order (1 or 21); high byte: BoneControllerFlags
  uint8_t flagByte;
  uint8_t spare;
  float duration;     // of the blend, time units
  float elapsed;
  const AnimCurve* curve;  // rotation blends
  BoneControllerCallback callback;
  void* callbackUser;
  Vector3 value;      // set value; a timed vector blend's start
  Vector3 delta;      // a timed vector blend's change per 4096 time units
  Quaternion fromRotation;
  Quaternion toRotation;  // kind 10: x holds the direction length

  uint8_t Order() const { return static_cast<uint8_t>(control & 0xFF); }
};

/// The Euler order a new controller gets.
inline constexpr uint8_t kControllerDefaultOrder = 21;
/// Blend deltas are per this many time units.
inline constexpr float kControllerDeltaUnits = 4096.0f;

/// The record of a pool number.
BoneController& BoneControllerRecord(uint16_t number);

/// Takes a record (zeroed, order 21) into the active list; false (logged) when the pool is empty
/// or the bone is past the layer's skeleton.
bool AddBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind);
/// Unlinks it from the active list, else the idle one, and frees it with its continuation records.
void RemoveBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind);
/// Gives every controller of both lists back.
void ClearBoneControllers(AnimLayer* layer);
bool BoneControllerExists(const AnimLayer* layer, uint32_t bone, uint8_t kind);
/// In the active list and not releasing.
bool IsBoneControllerActive(const AnimLayer* layer, uint32_t bone, uint8_t kind);
/// Idle -> active, blend state cleared, seeded by kind from the current pose.
void ActivateBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind);
/// Makes (bone, kind) active: one in neither list is added to the idle list first; an idle one
/// is activated (seeded from the current pose); an active one stays as it is. False when it
/// could not be added.
bool EnableBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind);
/// Active -> idle.
void DeactivateBoneController(AnimLayer* layer, uint32_t bone, uint8_t kind);
/// The controller of (bone, kind) in either list, or null.
BoneController* FindBoneController(const AnimLayer* layer, uint32_t bone, uint8_t kind);

// Setters: a (bone, kind) in neither list is ignored.
void SetBoneControllerOrder(AnimLayer* layer, uint32_t bone, uint8_t kind, uint8_t order);
/// Sets the value and stops any blend.
void SetBoneControllerValue(AnimLayer* layer, uint32_t bone, uint8_t kind, const Vector3& value);
void SetBoneControllerCallback(AnimLayer* layer, uint32_t bone, uint8_t kind, BoneControllerCallback function,
                               void* user);
/// Which axes a vector kind leaves alone (kControllerKeepX / Y / Z).
void SetBoneControllerKeepAxes(AnimLayer* layer, uint32_t bone, uint8_t kind, uint16_t keep);

}  // namespace zyn
