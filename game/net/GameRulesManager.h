#pragma once
// The game-rules manager and the multiplayer adaptation manager. Multiplayer is not built
// yet: the least managers in force until it is keep nothing and adapt nothing.
//
//   zyn::GameRulesManager::GetInstance().InitFromRules(rules);
//   per frame: zyn::GameRulesManager::GetInstance().Update();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class GameRulesManager {
 public:
  virtual ~GameRulesManager() = default;
  /// The manager in force (GameRulesManagerSlot().Get()).
  static GameRulesManager& GetInstance();

  /// The rules resource holder's release (the game mode's map resource).
  virtual void ReleaseResourceHolder() = 0;
  /// Shuts the rules of the game mode down.
  virtual void Shutdown() = 0;
  /// The per-frame update.
  virtual void Update() = 0;
  /// Refreshes the manager before a round's rules are set up.
  virtual void Refresh() = 0;
  /// Initialises the rules from a game mode's rules record.
  virtual void InitFromRules(const void* rules) = 0;
  /// The resource holder: takes the selected map's resource id.
  virtual void HoldMapResource(uint16_t objectId) = 0;
  /// The resource holder: applies a resident rules resource.
  virtual void ApplyRulesResource(uint16_t objectId) = 0;

  // What the player query nodes ask.
  /// True when team tests apply: offline always, in a session when the rules set their
  /// team flag.
  virtual bool IsOfflineOrModeFlagSet() const = 0;
};

class MultiplayerAdaptationManager {
 public:
  virtual ~MultiplayerAdaptationManager() = default;
  /// The manager in force (MultiplayerAdaptationManagerSlot().Get()).
  static MultiplayerAdaptationManager& GetInstance();
  /// The per-frame update.
  virtual void Update() = 0;
};

/// The game-rules manager in force.
ServiceSlot<GameRulesManager>& GameRulesManagerSlot();
/// The multiplayer adaptation manager in force.
ServiceSlot<MultiplayerAdaptationManager>& MultiplayerAdaptationManagerSlot();

}  // namespace zyn
