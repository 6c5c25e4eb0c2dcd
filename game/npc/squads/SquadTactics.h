#pragma once
// What the squad's movement asks of its target, surround and voice: whether it may fight the
// target, whether the target is protected, the surround position and the assault places around
// it, the battle conductor's assault stamp, giving up an engagement, and the squad's barks.
// The squads' target and engagement code answers once it is there; the least default fights,
// never sees the target protected, surrounds and assaults at the point itself and stays quiet.
//
//   if (!GetSquadTactics().MayFight(squad, *target)) mode = 1;
//   GetSquadTactics().PlayBark(squad, kSquadBarkHoldPointTaken);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class Squad;

/// The squad barks its movement plays.
inline constexpr uint32_t kSquadBarkManeuver = 3;
inline constexpr uint32_t kSquadBarkCoverReserved = 6;
inline constexpr uint32_t kSquadBarkHoldPointTaken = 7;

class SquadTactics {
 public:
  virtual ~SquadTactics() = default;
  /// Whether the squad may fight `target` now (the conductor lets it engage).
  virtual bool MayFight(Squad& squad, zyn::Instance& target) = 0;
  /// Whether the target is in its protected state.
  virtual bool IsTargetProtected(const Squad& squad) = 0;
  /// The squad's destination when it surrounds `target` whose position is `point`.
  virtual zyn::Vector3 SurroundPosition(Squad& squad, zyn::Instance& target, const zyn::Vector3& point) = 0;
  /// Gives every member its assault place around `point`.
  virtual void AssignAssaultPositions(Squad& squad, const zyn::Vector3& point) = 0;
  /// Tells the battle conductor that the squad assaults `target`.
  virtual void ReportAssault(Squad& squad, zyn::Instance& target) = 0;
  /// The squad leaves its target's engagement.
  virtual void Disengage(Squad& squad) = 0;
  /// A member speaks the squad's bark `kind` (0 to 9).
  virtual void PlayBark(Squad& squad, uint32_t kind) = 0;
};

zyn::ServiceSlot<SquadTactics>& SquadTacticsSlot();
inline SquadTactics& GetSquadTactics() { return SquadTacticsSlot().Get(); }
