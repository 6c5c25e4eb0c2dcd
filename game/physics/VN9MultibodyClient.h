#pragma once
// The game's multibody client as the game start, the in-game frame and level changes
// drive it: its two start-up stages, the frame's pre-step, step (mode 2), body, joint and
// post-steps, and its resets. Physics-driven components are not built yet: this least
// client does nothing.
//
//   zyn::GetMultibodyClient().Initialise();  zyn::GetMultibodyClient().OnInitialised();
//   zyn::GetMultibodyClient().Reset();

namespace zyn {

/// The mode of the in-game frame's multibody step.
constexpr int kMultibodyFrameMode = 2;

class VN9MultibodyClient {
 public:
  virtual ~VN9MultibodyClient() = default;
  /// First stage of the start-up (game start).
  virtual void Initialise() {}
  /// Second stage, once initialised.
  virtual void OnInitialised() {}
  virtual void PreStep() {}
  /// Steps the client by the game frame scale in a mode.
  virtual void Step(float /*gameFrameScale*/, int /*mode*/) {}
  virtual void BodyStep(float /*gameFrameScale*/) {}
  virtual void JointStep(float /*gameFrameScale*/) {}
  virtual void PostStep() {}
  /// Resets the client between levels.
  virtual void Reset() {}
  /// Resets its bodies: a restore runs both kinds (0 and 1) before Reset.
  virtual void ResetBodies(int /*kind*/) {}
};

/// The client in force (the least one unless another is installed).
VN9MultibodyClient& GetMultibodyClient();
/// Installs a client (tests; null restores the least one). The caller keeps it alive.
void SetMultibodyClient(VN9MultibodyClient* client);

}  // namespace zyn
