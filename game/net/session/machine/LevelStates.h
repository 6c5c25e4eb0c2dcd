#pragma once
// The session states around a level: its load (7), the wait for the local player after it
// (8), and its unload between rounds (14).

#include <cstdint>

#include "game/net/session/NetSessionStateBase.h"

namespace zyn {

class NetSessionManager;

class NetSessionState_LoadLevel : public NetSessionStateBase {
 public:
  explicit NetSessionState_LoadLevel(NetSessionManager& manager, const char* name = "Level Load")
      : NetSessionStateBase(name), manager_(manager) {}
  /// The map's level is requested from the shell, at once or after the main menu.
  void Enter(uint16_t previous, uint16_t current) override;
  /// Marks the level loaded once the shell's level is ready.
  void Update() override;
  /// The shell finished its load; the step is reported once the level is ready.
  void LevelLoaded();
  bool IsLoaded() const { return loaded_; }

 protected:
  NetSessionManager& Manager() const { return manager_; }

 private:
  void ReportWhenDone();

  NetSessionManager& manager_;
  bool loaded_ = false;
  bool loadFinished_ = false;
  bool reported_ = false;
};

class NetSessionState_PostLevelLoad final : public NetSessionStateBase {
 public:
  explicit NetSessionState_PostLevelLoad(NetSessionManager& manager)
      : NetSessionStateBase("Post Level Load"), manager_(manager) {}
  void Enter(uint16_t previous, uint16_t current) override;
  /// Once ready and the local player's data are in: loaded (phase flag 3), step reported.
  void Update() override;
  void PostLevelLoadReady() { readyCalled_ = true; }

 private:
  NetSessionManager& manager_;
  bool readyCalled_ = false;
  bool done_ = false;
};

class NetSessionState_UnloadLevel final : public NetSessionStateBase {
 public:
  /// The steps of the unload.
  enum Step : uint8_t { kNotEntered = 0, kWaitForPlayers = 1, kUnload = 2, kWaitForObjects = 3, kFinish = 5, kDone = 6 };

  explicit NetSessionState_UnloadLevel(NetSessionManager& manager)
      : NetSessionStateBase("Unload Net Level"), manager_(manager) {}
  void Enter(uint16_t previous, uint16_t current) override;
  void Update() override;
  bool Exit(uint16_t current, uint16_t next) override;
  Step GetStep() const { return step_; }

 private:
  NetSessionManager& manager_;
  Step step_ = kNotEntered;
};

}  // namespace zyn
