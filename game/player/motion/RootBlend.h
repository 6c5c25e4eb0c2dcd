#pragma once
// The player's root-motion blend: a correction of one bone (a roll and a sideways shift)
// that its bone-controller callback blends in and out. The player starts it, weights it and
// holds it; the callback's own step (the blend of the correction) belongs to the ground
// contact code.
//
//   player.rootBlend.SetWeight(*player.instance, 0.4f);   // starts it when needed
//   player.rootBlend.Hold(*player.instance);              // lets the sideways shift run
//   int32_t result = player.rootBlend.Apply(frame, &out); // the bone controller's step

#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// What one step of the blend reads of the bone, the player and her side targets.
struct RootBlendFrame {
  float frameTime = 0.0f;
  Vector3 bonePosition = {};  ///< the bone's current position (its matrix's row 3)
  Quaternion inRotation = {0.0f, 0.0f, 0.0f, 1.0f};  ///< the rotation the pose gives the bone
  Vector3 offset = {};        ///< the callback's local offset turned by the bone's matrix
  Matrix parent;              ///< the callback's parent matrix
  Vector3 sideAxis = {};      ///< the instance's x axis
  /// The goal points of her first and second limb-lock controllers; null for one missing or
  /// not active.
  const Vector3* sideGoals[2] = {};
  float sideSpeed = 0.0f;     ///< how fast the side blend factor follows (per frame unit)
  float sideBias = 0.0f;
  float sideGain = 0.0f;
  float sideRate = 0.0f;      ///< per frame unit; 0 or less: no limit
};

class RootBlend {
 public:
  /// The bone-controller kind the blend's callback is registered under.
  static constexpr uint32_t kControllerKind = 128;
  /// Apply's answers: the output was left alone, or written.
  static constexpr int32_t kUnchanged = 7;
  static constexpr int32_t kWritten = 8;
  /// The blend weight moves this much per frame unit.
  static constexpr float kDecayRate = 0.2f;
  /// Side-target modes: none, the first limb lock's goal, the second's.
  static constexpr uint8_t kSideNone = 0;
  static constexpr uint8_t kSideFirst = 1;
  static constexpr uint8_t kSideSecond = 2;

  /// Nothing while started; with force the hold clears; unless held, the blend state resets,
  /// the blend is marked started and the bone's controller is made active with the blend's
  /// step as its callback.
  void Start(Instance& owner, bool force);
  /// Starts the blend when it is not started and w is not 0, then stores w.
  void SetWeight(Instance& owner, float w);
  /// Starts the blend when needed and sets the hold.
  void Hold(Instance& owner);
  /// One step of the bone's correction: the blend weight moves toward 1 while started and
  /// toward 0 once not; with weight 0 nothing is written (kUnchanged). Otherwise the turn by
  /// the weight (radians about (0, 1, 0), taken this frame) and the sideways shift toward a
  /// limb's goal are blended into `out` (the parent matrix times the blended rotation, at the
  /// blended position) and kWritten is answered.
  int32_t Apply(const RootBlendFrame& frame, Matrix* out);

  uint8_t started = 0;
  uint8_t held = 0;
  uint8_t firstFrame = 0;  ///< the next Apply is the first since the start
  uint8_t sideMode = kSideNone;
  int32_t bone = 0;     ///< the bone the correction applies to
  float weight = 0.0f;  ///< the weight SetWeight stores: the turn (radians), used up each Apply
  float blend = 0.0f;   ///< the callback's blend weight (0 to 1)
  float side = 0.0f;    ///< the sideways amount
  float sideBlend = 0.0f;  ///< the side blend factor of the last step
  Vector3 lastOffset = {};
  Vector3 correctedOffset = {};
  Vector3 correctedPosition = {};
  Quaternion correctedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  /// The game frame of the bone's last step and the turn it used: the bone may be built more
  /// than once a frame, and each build of one frame takes the same step.
  uint32_t stepFrame = 0;
  uint8_t stepped = 0;
  float frameTurn = 0.0f;
};

/// The callback of her root blend's bone controller (RootBlendStep.cpp): the user word is her
/// instance. Her blend's step builds the bone's whole matrix when it writes it (answer 0);
/// otherwise the bone is built as without the controller. A second build in one game frame
/// takes no time and the frame's turn again.
uint32_t RootBlendBoneStep(BoneController* controller, AnimBoneTransform* pose, Matrix* matrix, const Matrix* parent,
                           void* owner);

}  // namespace zyn
