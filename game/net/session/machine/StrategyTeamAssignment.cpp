/*
 * Puts the game mode's matching strategy behind the session manager's team interface. Each call
 * turns a team into the strategy's alliance or an alliance into a team, using the session
 * parameters held by the manager. The strategy works through the session member, so that member
 * has to be constructed before it and destroyed after it.
 */
#include "game/net/session/machine/StrategyTeamAssignment.h"

#include "game/net/session/NetSessionParams.h"

namespace zyn {
namespace {

/// The strategy's form of a requested alliance: one outside a byte asks for nothing.
uint8_t RequestedAlliance(int32_t alliance) {
  // Without the range check the cast would wrap: 300 would become alliance 44 instead of no
  // request.
  constexpr int32_t kLargestAlliance = 0xff;
  return alliance < 0 || alliance > kLargestAlliance ? NetTeamAssignmentStrategy::kNoAlliance
                                                     : static_cast<uint8_t>(alliance);
}

}  // namespace

StrategyTeamAssignment::StrategyTeamAssignment(TeamAssignmentKind kind, NetSessionManager& manager)
    : session_(manager), strategy_(CreateTeamAssignmentStrategy(static_cast<uint32_t>(kind), session_)) {}

int32_t StrategyTeamAssignment::ChooseTeam(int32_t alliance) {
  const uint8_t chosen = strategy_->ChooseTeam(RequestedAlliance(alliance));
  const int32_t team = session_.GetSessionParams().AllianceToTeam(chosen);
  // Callers expect a valid team index, so a negative lookup result must not get through.
  return team < 0 ? 0 : team;
}

bool StrategyTeamAssignment::AcceptsOnTeam(uint8_t playerNumber, int32_t team) {
  const int32_t alliance = session_.GetSessionParams().TeamToAlliance(team);
  return strategy_->IsOnTeam(playerNumber, RequestedAlliance(alliance));
}

void StrategyTeamAssignment::OnPlayerLeft(int32_t /*team*/) { strategy_->OnPlayerLeft(); }

void StrategyTeamAssignment::SwapTeams() { strategy_->SwapTeams(); }

void StrategyTeamAssignment::ShuffleTeams() { strategy_->ShuffleTeams(); }

std::unique_ptr<ITeamAssignment> StrategyTeamAssignmentMaker::Make(TeamAssignmentKind kind, NetSessionManager& manager) {
  return std::make_unique<StrategyTeamAssignment>(kind, manager);
}

}  // namespace zyn
