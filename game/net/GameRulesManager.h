#pragma once
// The game-rules manager and the multiplayer adaptation manager, created once by the
// object-model set-up. Multiplayer is not built yet:
// the least managers have no rules and adapt nothing.
//
//   zyn::GameRulesManager::Create();  zyn::MultiplayerAdaptationManager::Create();

namespace zyn {

class GameRulesManager {
 public:
  /// Creates the manager unless it exists (out of memory is fatal).
  static void Create();
  /// The manager, or null before Create.
  static GameRulesManager* GetInstance();
};

class MultiplayerAdaptationManager {
 public:
  /// Creates the manager unless it exists (out of memory is fatal).
  static void Create();
  /// The manager, or null before Create.
  static MultiplayerAdaptationManager* GetInstance();
};

}  // namespace zyn
