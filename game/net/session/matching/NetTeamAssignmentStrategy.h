#pragma once
// The host's team assignment of a session: it picks the alliance of each arriving player,
// accepts or refuses team changes, keeps two teams even and swaps or deals the sides between
// rounds. The session manager makes one per session from its game mode's entry (its kind)
// and hands it the session it works on; players are named by their player numbers.
//
//   std::unique_ptr<NetTeamAssignmentStrategy> teams = CreateTeamAssignmentStrategy(kind, session);
//   const uint8_t alliance = teams->ChooseTeam(requested);        // a new player's information
//   if (!teams->RequestTeamChange(number, 5)) -> refused, nothing changed
//   teams->SwapTeams();                                           // between rounds
//
// Main thread, host only. Random choices draw from the shared gameplay stream.

#include <cstdint>
#include <memory>

#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/matching/TeamAssignmentSession.h"

namespace zyn {

class NetTeamAssignmentStrategy {
 public:
  /// The game mode entry's kinds (any other kind assigns by order of arrival).
  static constexpr uint32_t kKindBalanceOnCountdown = 1;
  static constexpr uint32_t kKindAssignRandomlyOnArrival = 2;
  /// The alliance of no team.
  static constexpr uint8_t kNoAlliance = 0;

  explicit NetTeamAssignmentStrategy(TeamAssignmentSession& session) : session_(session) {}
  virtual ~NetTeamAssignmentStrategy() = default;
  NetTeamAssignmentStrategy(const NetTeamAssignmentStrategy&) = delete;
  NetTeamAssignmentStrategy& operator=(const NetTeamAssignmentStrategy&) = delete;

  /// The alliance of a player who arrives asking for `requested` (kNoAlliance: no wish).
  virtual uint8_t ChooseTeam(uint8_t requested) = 0;
  /// The lobby screen asks for even teams.
  virtual void OnBalanceRequest() = 0;
  /// A player has left the session.
  virtual void OnPlayerLeft() = 0;
  /// Exchanges the sides of two teams: alliance 4 becomes 5, any other 4; the session's
  /// swapped-teams flag toggles and the data are published. Nothing without two teams.
  virtual void SwapTeams();
  /// The player asks to play in the alliance; true when she now does (stored and published).
  virtual bool RequestTeamChange(uint8_t number, uint8_t alliance) = 0;
  /// The player counts as one of the alliance.
  virtual bool IsOnTeam(uint8_t number, uint8_t alliance);
  /// Deals the present players to two teams by match score (higher first, then earlier
  /// arrival), alternately; only when the mode's entry enables shuffling.
  virtual void ShuffleTeams();
  /// The player stays on her team when the teams are next balanced.
  virtual bool WillStay(uint8_t /*number*/) { return true; }
  /// The teams are kept even without anyone asking.
  virtual bool IsAutoBalanced() const { return false; }

 protected:
  /// The session's players, collected when made.
  struct Roster {
    TeamMember members[TeamAssignmentSession::kMaxMembers];
    uint32_t count = 0;

    /// The member of the number, or null.
    const TeamMember* Find(uint8_t number) const;
    /// The players without the gone flag.
    uint32_t PresentCount() const;
  };

  Roster CollectRoster();
  TeamRules GetTeamRules();
  NetSessionParams& Params() { return session_.GetSessionParams(); }
  TeamAssignmentSession& Session() { return session_; }
  uint32_t Filled(int32_t team) { return Params().GetSlots(team, NetSessionParams::kSlotsFilled); }
  /// The alliance of the team, kNoAlliance for a team without one.
  uint8_t AllianceOfTeam(int32_t team);

  /// Moves the player to the alliance: true when she is there now. `strict` needs a free
  /// slot on a real new team and, with balancing, refuses a move that leaves the two teams
  /// more than one apart.
  bool MovePlayer(const TeamMember& player, uint8_t alliance, bool strict);
  /// With two teams of different sizes, the smaller one's alliance; else kNoAlliance.
  uint8_t FillSmallerTeam();
  /// The alliance of a random team (0 to the team count − 1; team 0 without teams).
  uint8_t RandomTeamAlliance();
  /// With balancing and two teams: evens teams more than one apart, then fills the special
  /// role's team when it is empty.
  void Rebalance();
  /// The `count` latest arrivals present on team `from` move to team `to` (not strict).
  void MoveFromTeam(int32_t from, int32_t to, uint32_t count);
  /// The present players of the team into `out`, latest arrival first; the number written.
  uint32_t LatestArrivalsOfTeam(const Roster& roster, int32_t team, const TeamMember** out);

 private:
  TeamAssignmentSession& session_;
};

/// Balances the teams while the lobby counts down and on the lobby's request.
class BalanceOnCountdown final : public NetTeamAssignmentStrategy {
 public:
  using NetTeamAssignmentStrategy::NetTeamAssignmentStrategy;
  uint8_t ChooseTeam(uint8_t requested) override;
  void OnBalanceRequest() override { Rebalance(); }
  /// Rebalances while the lobby countdown runs.
  void OnPlayerLeft() override;
  /// Strict while the countdown runs or past the lobby.
  bool RequestTeamChange(uint8_t number, uint8_t alliance) override;
  /// False for a player a rebalance would move off the larger team.
  bool WillStay(uint8_t number) override;
  bool IsAutoBalanced() const override { return true; }
};

/// Fills the teams in the order players arrive, honouring the earliest arrivals' wishes.
class AssignBasedOnOrderOfArrival final : public NetTeamAssignmentStrategy {
 public:
  using NetTeamAssignmentStrategy::NetTeamAssignmentStrategy;
  uint8_t ChooseTeam(uint8_t requested) override;
  void OnBalanceRequest() override {}
  /// Rebalances in the lobby.
  void OnPlayerLeft() override;
  /// A locked team refuses; in the lobby an earlier arrival may take the place of the
  /// latest arrival of a full team, who moves to her side.
  bool RequestTeamChange(uint8_t number, uint8_t alliance) override;
};

/// Puts each arriving player on a random team and lets anyone change.
class AssignRandomlyOnArrival final : public NetTeamAssignmentStrategy {
 public:
  using NetTeamAssignmentStrategy::NetTeamAssignmentStrategy;
  uint8_t ChooseTeam(uint8_t requested) override;
  void OnBalanceRequest() override {}
  void OnPlayerLeft() override {}
  bool RequestTeamChange(uint8_t number, uint8_t alliance) override;
  bool IsOnTeam(uint8_t /*number*/, uint8_t /*alliance*/) override { return true; }
};

/// The strategy of a game mode entry's kind, working on the session.
std::unique_ptr<NetTeamAssignmentStrategy> CreateTeamAssignmentStrategy(uint32_t kind, TeamAssignmentSession& session);

}  // namespace zyn
