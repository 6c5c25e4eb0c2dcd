#pragma once
// What the squad's movement and engagement ask of a part of the squad not built yet: its barks
// (a member speaking the cue its NPC data gives for a kind). The least default stays quiet.
//
//   GetSquadTactics().PlayBark(squad, kSquadBarkHoldPointTaken);

#include <cstdint>

#include "engine/core/statics/Service.h"

class Squad;

/// The squad barks its movement and engagement play.
inline constexpr uint32_t kSquadBarkEngagementGivenUp = 1;
inline constexpr uint32_t kSquadBarkManeuver = 3;
inline constexpr uint32_t kSquadBarkCoverReserved = 6;
inline constexpr uint32_t kSquadBarkHoldPointTaken = 7;

class SquadTactics {
 public:
  virtual ~SquadTactics() = default;
  /// A member speaks the squad's bark `kind` (0 to 9).
  virtual void PlayBark(Squad& squad, uint32_t kind) = 0;
};

zyn::ServiceSlot<SquadTactics>& SquadTacticsSlot();
inline SquadTactics& GetSquadTactics() { return SquadTacticsSlot().Get(); }
