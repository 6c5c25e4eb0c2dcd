#pragma once
// The game's multibody client as the game start, the in-game frame and level changes
// drive it: its two start-up stages, the frame's pre-step, step (mode 2), body, joint and
// post-steps, and its resets. Physics-driven components are not built yet: its least
// client (LeastMultibodyClient.h) does nothing.
//
//   zyn::GetMultibodyClient().Initialise();  zyn::GetMultibodyClient().OnInitialised();
//   zyn::GetMultibodyClient().Reset();

#include "engine/core/statics/Service.h"

namespace zyn {

/// The mode of the in-game frame's multibody step.
constexpr int kMultibodyFrameMode = 2;

class VN9MultibodyClient {
 public:
  virtual ~VN9MultibodyClient() = default;
  /// First stage of the start-up (game start).
  virtual void Initialise() = 0;
  /// Second stage, once initialised.
  virtual void OnInitialised() = 0;
  virtual void PreStep() = 0;
  /// Steps the client by the game frame scale in a mode.
  virtual void Step(float gameFrameScale, int mode) = 0;
  virtual void BodyStep(float gameFrameScale) = 0;
  virtual void JointStep(float gameFrameScale) = 0;
  virtual void PostStep() = 0;
  /// Resets the client between levels.
  virtual void Reset() = 0;
  /// Resets its bodies: a restore runs both kinds (0 and 1) before Reset.
  virtual void ResetBodies(int kind) = 0;
};

/// The slot of the multibody client in force (the least one until another is installed).
ServiceSlot<VN9MultibodyClient>& MultibodyClientSlot();
/// The multibody client in force; never null.
VN9MultibodyClient& GetMultibodyClient();

}  // namespace zyn
