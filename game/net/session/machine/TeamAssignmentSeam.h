#pragma once
// The session manager's way to its team assignment: a strategy of the game mode's kind
// chooses each arriving player's team, may refuse an existing player's team, hears who left,
// swaps the sides between rounds and shuffles them between levels. The session manager makes
// one through the maker in force; the least maker's strategy keeps the teams the players
// ask for.
//
//   std::unique_ptr<ITeamAssignment> strategy = GetTeamAssignmentMaker().Make(kind, params);
//   int32_t team = strategy->ChooseTeam(alliance);

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"

namespace zyn {

class NetSessionParams;

class ITeamAssignment {
 public:
  virtual ~ITeamAssignment() = default;
  /// The team (0 to team count − 1) for a player asking for the alliance.
  virtual int32_t ChooseTeam(int32_t alliance) = 0;
  /// Whether a player already in the session may stay on the team.
  virtual bool AcceptsOnTeam(int32_t team) = 0;
  virtual void OnPlayerLeft(int32_t team) = 0;
  /// Exchanges the two sides.
  virtual void SwapTeams() = 0;
  /// The players' new teams between levels.
  virtual void ShuffleTeams() = 0;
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
  /// A strategy of the kind over the session's parameters (which outlive it); never null.
  virtual std::unique_ptr<ITeamAssignment> Make(TeamAssignmentKind kind, NetSessionParams& params) = 0;
};

/// Keeps whatever team the player's alliance names (team 0 for an alliance of no team) and
/// accepts every player where she is; moves nobody.
class KeepTeamsAssignment final : public ITeamAssignment {
 public:
  explicit KeepTeamsAssignment(NetSessionParams& params) : params_(params) {}
  int32_t ChooseTeam(int32_t alliance) override;
  bool AcceptsOnTeam(int32_t /*team*/) override { return true; }
  void OnPlayerLeft(int32_t /*team*/) override {}
  void SwapTeams() override {}
  void ShuffleTeams() override {}

 private:
  NetSessionParams& params_;
};

class LeastTeamAssignmentMaker final : public TeamAssignmentMaker {
 public:
  std::unique_ptr<ITeamAssignment> Make(TeamAssignmentKind kind, NetSessionParams& params) override;
};

ServiceSlot<TeamAssignmentMaker>& TeamAssignmentMakerSlot();
inline TeamAssignmentMaker& GetTeamAssignmentMaker() { return TeamAssignmentMakerSlot().Get(); }

}  // namespace zyn
