#pragma once
// The session manager's team assignment by the game mode's matching strategy: the strategy
// answers alliances, the manager counts teams, so arrivals and leavers are translated between
// the two. While it exists the players' team change requests are the strategy's to decide.
//
//   std::unique_ptr<ITeamAssignment> teams = StrategyTeamAssignmentMaker().Make(kind, manager);
//   const int32_t team = teams->ChooseTeam(alliance);   // the strategy's alliance, as a team

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"
#include "game/net/player/TeamChangeRequests.h"
#include "game/net/session/machine/TeamAssignmentSeam.h"
#include "game/net/session/machine/TeamAssignmentSessionOverManager.h"
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"
#include "game/net/session/matching/StrategyTeamChangeRequests.h"

namespace zyn {

class StrategyTeamAssignment final : public ITeamAssignment {
 public:
  StrategyTeamAssignment(TeamAssignmentKind kind, NetSessionManager& manager);
  StrategyTeamAssignment(const StrategyTeamAssignment&) = delete;
  StrategyTeamAssignment& operator=(const StrategyTeamAssignment&) = delete;

  /// The team of the strategy's alliance; team 0 for an alliance of no team.
  int32_t ChooseTeam(int32_t alliance) override;
  /// The strategy counts her as one of the team's alliance.
  bool AcceptsOnTeam(uint8_t playerNumber, int32_t team) override;
  void OnPlayerLeft(int32_t team) override;
  void SwapTeams() override;
  void ShuffleTeams() override;
  void OnBalanceRequest() override { strategy_->OnBalanceRequest(); }
  bool WillStay(uint8_t playerNumber) override { return strategy_->WillStay(playerNumber); }
  bool IsAutoBalanced() const override { return strategy_->IsAutoBalanced(); }

 private:
  TeamAssignmentSessionOverManager session_;
  std::unique_ptr<NetTeamAssignmentStrategy> strategy_;
  StrategyTeamChangeRequests requests_{*strategy_};
  ScopedService<TeamChangeRequests> useRequests_{TeamChangeRequestsSlot(), requests_};
};

class StrategyTeamAssignmentMaker final : public TeamAssignmentMaker {
 public:
  std::unique_ptr<ITeamAssignment> Make(TeamAssignmentKind kind, NetSessionManager& manager) override;
};

}  // namespace zyn
