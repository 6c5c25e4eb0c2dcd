#include "game/net/GameRulesManager.h"

#include "game/net/NetManager.h"

namespace zyn {
namespace {

// No multiplayer rules: nothing is held, applied or updated.
class LeastGameRulesManager final : public GameRulesManager {
 public:
  void ReleaseResourceHolder() override {}
  void Shutdown() override {}
  void Update() override {}
  void Refresh() override {}
  void InitFromRules(const void* /*rules*/) override {}
  void HoldMapResource(uint16_t /*objectId*/) override {}
  void ApplyRulesResource(uint16_t /*objectId*/) override {}
  // Without rules no team flag is set: team tests apply offline only.
  bool IsOfflineOrModeFlagSet() const override { return NetManager::GetInstance().IsOffline(); }
};

class LeastMultiplayerAdaptationManager final : public MultiplayerAdaptationManager {
 public:
  void Update() override {}
};

}  // namespace

ServiceSlot<GameRulesManager>& GameRulesManagerSlot() {
  static LeastGameRulesManager least;
  static ServiceSlot<GameRulesManager> slot(least);
  return slot;
}

GameRulesManager& GameRulesManager::GetInstance() { return GameRulesManagerSlot().Get(); }

ServiceSlot<MultiplayerAdaptationManager>& MultiplayerAdaptationManagerSlot() {
  static LeastMultiplayerAdaptationManager least;
  static ServiceSlot<MultiplayerAdaptationManager> slot(least);
  return slot;
}

MultiplayerAdaptationManager& MultiplayerAdaptationManager::GetInstance() {
  return MultiplayerAdaptationManagerSlot().Get();
}

}  // namespace zyn
