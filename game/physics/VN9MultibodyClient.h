#pragma once
// The game's multibody client as the game start and level changes drive it: its two
// start-up stages and its resets. Physics-driven components are not built yet: this least
// client does nothing.
//
//   zyn::GetMultibodyClient().Initialise();  zyn::GetMultibodyClient().OnInitialised();
//   zyn::GetMultibodyClient().Reset();

namespace zyn {

class VN9MultibodyClient {
 public:
  virtual ~VN9MultibodyClient() = default;
  /// First stage of the start-up (game start).
  virtual void Initialise() {}
  /// Second stage, once initialised.
  virtual void OnInitialised() {}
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
