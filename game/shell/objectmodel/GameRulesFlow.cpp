/*
 * Serves the multiplayer rules from several places: rules objects from the current mode's record
 * and the object table, the team vote from the match mode entry, input locking from the input
 * layer, and round steps from the session manager. The adapter keeps no state, so each call looks
 * its source up afresh. Round steps and votes do nothing while no suitable session manager exists.
 */
#include "game/shell/objectmodel/GameRulesFlow.h"

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/net/rules/RulesGameFlow.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/input/Input.h"

namespace zyn {
namespace {

// The action types the round's lock holds still: all but the menu, pause and chat types.
constexpr int kLastLockedType = 20;
// Skipping these three leaves 18 of the 21 types, 0 to 20, under the lock.
constexpr int kFreeTypes[] = {1, 2, 19};
constexpr int32_t kLockedState = 0;
constexpr int32_t kFreeState = -1;

NetSessionManager* GameSessions() {
  // Null when there is no net manager, or when its session manager is not a NetSessionManager;
  // callers must test the result.
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr ? dynamic_cast<NetSessionManager*>(manager->GetSessionManager()) : nullptr;
}

class GameRulesFlow final : public RulesGameFlow {
 public:
  uint32_t GetRulesObjectCount() override {
    const GameRulesRecord* rules = GetCurrentGameModeRules();
    return rules != nullptr && rules->resourceIds.Get() != nullptr ? rules->resourceCount : 0;
  }
  const ObjectData* FindResidentRulesObject(uint32_t index) override {
    // This test also guards the dereference below: the count is 0 when the rules or their id array
    // are missing, so every index is turned away first.
    if (index >= GetRulesObjectCount()) return nullptr;
    const ObjectRecord* record = FindObjectRecord(GetCurrentGameModeRules()->resourceIds.Get()[index]);
    return record != nullptr && record->state == kObjectResident ? &record->facts : nullptr;
  }
  // The mode votes on the last round's teams when its multiplayer entry gives the vote time.
  bool HasLastRoundTeamVote() override {
    MatchModeEntry entry;
    // The entry's vote time is read after a successful look-up, never from an unfilled entry.
    return GetNetMatchServices().FindMatchMode(static_cast<uint32_t>(GetSessionGameMode()), entry) &&
           entry.voteSeconds != 0;
  }
  void LockGameplayInput(bool lock) override {
    for (int type = 0; type <= kLastLockedType; ++type) {
      if (type == kFreeTypes[0] || type == kFreeTypes[1] || type == kFreeTypes[2]) continue;
      // Unlocking writes -1 to the same types; it does not bring back a state set before the lock.
      Input::SetActionTypeState(type, lock ? kLockedState : kFreeState, false);
    }
  }
  void ResetIntros() override {
    if (NetSessionManager* sessions = GameSessions()) sessions->GetFlow().ResetIntros();
  }
  void EndRound(bool endOfLevel) override {
    if (NetSessionManager* sessions = GameSessions())
      sessions->GetFlow().EndRound(endOfLevel ? NetSessionManager::kStateEndLevel : NetSessionManager::kStateEndRound);
  }
  void RequestTeamVote(int32_t team) override {
    if (NetSessionManager* sessions = GameSessions()) sessions->RequestTeamVote(team);
  }
};

}  // namespace

void InstallGameRulesFlow() {
  static GameRulesFlow flow;
  RulesGameFlowSlot().Install(flow);
}

}  // namespace zyn
