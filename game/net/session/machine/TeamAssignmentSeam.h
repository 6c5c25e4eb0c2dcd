#pragma once
// The session manager's way to its team assignment: a strategy of the game mode's kind
// chooses each arriving player's team, may refuse an existing player's team, hears who left,
// swaps the sides between rounds and shuffles them between levels. The session manager makes
// one through the maker in force; the game's maker works with the game mode's matching
// strategy (StrategyTeamAssignment).
//
//   std::unique_ptr<ITeamAssignment> strategy = GetTeamAssignmentMaker().Make(kind, manager);
//   int32_t team = strategy->ChooseTeam(alliance);

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"

namespace zyn {

class NetSessionManager;

class ITeamAssignment {
 public:
  virtual ~ITeamAssignment() = default;
  /// The team (0 to team count − 1) for a player asking for the alliance.
  virtual int32_t ChooseTeam(int32_t alliance) = 0;
  /// Whether the player of the number, already in the session, may stay where she is when
  /// the team is chosen for her.
  virtual bool AcceptsOnTeam(uint8_t playerNumber, int32_t team) = 0;
  virtual void OnPlayerLeft(int32_t team) = 0;
  /// Exchanges the two sides.
  virtual void SwapTeams() = 0;
  /// The players' new teams between levels.
  virtual void ShuffleTeams() = 0;
  /// The lobby asks for even teams.
  virtual void OnBalanceRequest() = 0;
  /// Whether the player of the number keeps her team when the teams are next balanced.
  virtual bool WillStay(uint8_t playerNumber) = 0;
  /// Whether the teams are balanced by the strategy itself (the lobby then shows who moves).
  virtual bool IsAutoBalanced() const = 0;
};

/// The game-mode entry's strategy kinds.
enum class TeamAssignmentKind : uint32_t {
  kOrderOfArrival = 0,
  kBalanceOnCountdown = 1,
  kRandomlyOnArrival = 2,
};

/// The kind named by a game mode's entry: 1 and 2 as they stand, anything else by order of
/// arrival.
TeamAssignmentKind TeamAssignmentKindOf(uint32_t entryKind);

class TeamAssignmentMaker {
 public:
  virtual ~TeamAssignmentMaker() = default;
  /// A strategy of the kind working on the manager's session (the manager outlives it);
  /// never null.
  virtual std::unique_ptr<ITeamAssignment> Make(TeamAssignmentKind kind, NetSessionManager& manager) = 0;
};

ServiceSlot<TeamAssignmentMaker>& TeamAssignmentMakerSlot();
inline TeamAssignmentMaker& GetTeamAssignmentMaker() { return TeamAssignmentMakerSlot().Get(); }

}  // namespace zyn
