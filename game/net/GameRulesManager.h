#pragma once
// The game-rules manager and the multiplayer adaptation manager, created once by the
// object-model set-up. Multiplayer is not built yet:
// the least managers have no rules and adapt nothing.
//
//   zyn::GameRulesManager::Create();  zyn::MultiplayerAdaptationManager::Create();

#include <cstdint>

namespace zyn {

class GameRulesManager {
 public:
  virtual ~GameRulesManager() = default;
  /// Creates the manager unless it exists (out of memory is fatal).
  static void Create();
  /// The manager, or null before Create.
  static GameRulesManager* GetInstance();

  /// The rules resource holder's release (the game mode's map resource).
  void ReleaseResourceHolder() { ++holderReleases; }
  /// Shuts the rules of the game mode down.
  void Shutdown() { ++shutdowns; }

  uint32_t holderReleases = 0;
  uint32_t shutdowns = 0;
  /// Installs a manager (tests; null forgets it). The caller keeps it alive.
  static void SetInstance(GameRulesManager* manager);
  /// The per-frame update.
  virtual void Update() {}
};

class MultiplayerAdaptationManager {
 public:
  virtual ~MultiplayerAdaptationManager() = default;
  /// Creates the manager unless it exists (out of memory is fatal).
  static void Create();
  /// The manager, or null before Create.
  static MultiplayerAdaptationManager* GetInstance();
  /// Installs a manager (tests; null forgets it). The caller keeps it alive.
  static void SetInstance(MultiplayerAdaptationManager* manager);
  /// The per-frame update.
  virtual void Update() {}
};

}  // namespace zyn
