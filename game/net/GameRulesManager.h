#pragma once
// The game-rules manager and the multiplayer adaptation manager, created once by the
// object-model set-up. Multiplayer is not built yet: the least rules manager keeps what the
// game flow hands it (its rules record, the map resource it holds, the rules resources
// applied) and the adaptation manager adapts nothing.
//
//   zyn::GameRulesManager::Create();  zyn::MultiplayerAdaptationManager::Create();
//   zyn::GameRulesManager::GetInstance()->InitFromRules(rules);

#include <cstdint>
#include <vector>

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

  /// Refreshes the manager before a round's rules are set up.
  void Refresh() { ++refreshCount_; }
  /// Initialises the rules from a game mode's rules record.
  void InitFromRules(const void* rules) { rules_ = rules; }
  /// The resource holder: takes the selected map's resource id.
  void HoldMapResource(uint16_t objectId) { heldMapResource_ = objectId; }
  /// The resource holder: applies a resident rules resource.
  void ApplyRulesResource(uint16_t objectId) { applied_.push_back(objectId); }

  const void* GetRules() const { return rules_; }
  uint16_t GetHeldMapResource() const { return heldMapResource_; }
  const std::vector<uint16_t>& GetAppliedResources() const { return applied_; }
  int GetRefreshCount() const { return refreshCount_; }

 private:
  const void* rules_ = nullptr;
  uint16_t heldMapResource_ = 0;
  std::vector<uint16_t> applied_;
  int refreshCount_ = 0;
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
