#pragma once
// The force-slot handlers of player controller 0's traversal activities (the forced slide
// down a sloping beam, the end of the ledge-speed and air-steering activities), the balance
// record's mirror and exit, the per-frame release of ledge hand locks, the two ledge
// questions the player answers scripts with, and the save of her ledge-exit frame. Entries 43, 81, 101, 40 and 65; the shared set
// binds none of them.
//
//   zyn::BalanceBeam_ForcedDownwardMovement_Update(ctx);   // entry 43, each frame
//   if (zyn::LedgeQueries::IsAtShortLedgeSegment(*hero)) ...

#include <cstdint>

namespace zyn {

class Instance;
class Player;
class StateControl;
struct Markup;

/// Entry 43: steers her down the beam segment she stands on (2.66 or entry 192's speed) and
/// faces her downhill; Exit leaves force slot 2 zero and disabled.
void BalanceBeam_ForcedDownwardMovement_Update(StateControl* ctx);
void BalanceBeam_ForcedDownwardMovement_Exit(StateControl* ctx);
/// Entry 81 Exit: force slot 2 zero and disabled.
void AdjustLedgeSpeed_Exit(StateControl* ctx);
/// Entry 101: Enter clears the air-steer latch, Exit clears force slot 2.
void AirSteering_Enter(StateControl* ctx);
void AirSteering_Exit(StateControl* ctx);
/// Entry 40: Continue follows layer 0's mirror bit, Exit clears the record's entered byte.
void Balance_Sway_Continue(StateControl* ctx);
void Balance_Sway_Exit(StateControl* ctx);
/// Entry 65 Update: disengages her engaged hand locks (lock kind 6) unless she holds a short
/// single-segment ledge, or a grab from the air reaches a short segment.
void Ledge_ReleaseHandLocks_Update(StateControl* ctx);

namespace LedgeQueries {

/// A segment is short below this squared length (50 units).
inline constexpr float kShortSegmentLengthSquared = 2500.0f;
/// The look-ahead's step along the ledge parameter.
inline constexpr float kLookAheadStep = 0.1f;

/// Segment `segment` of the markup is shorter than 50 units.
bool IsShortSegment(const Markup& markup, int32_t segment);
/// The segment a move along the ledge reaches next (entry 172 of controller `ctx`): its markup
/// (null without one) and segment.
struct LookAhead {
  const Markup* markup;
  int32_t segment;
};
LookAhead LookAheadSegment(const StateControl* ctx);
/// Her segment is short, or, while a grab from the air is under way, the look-ahead's is
/// (alias Player::IsAtShortLedgeSegment).
bool IsAtShortLedgeSegment(const Instance& player);
/// Her target markup has markup flag 11 or 12 (alias Player::TargetMarkupHasFlag11Or12).
bool TargetMarkupHasFlag11Or12(const Instance& player);
/// With a target markup, her ledge-exit record takes her movement goal's two ledge-exit vectors
/// and the ends of her target segment; in every case her movement goal then recomputes its
/// heading (alias Player::SaveLedgeExitFrame).
void SaveLedgeExitFrame(Player& player);
/// Her movement goal counts its pending counter down and takes the heading of its direction,
/// pi/2 - atan2(y, x) in [0, 2 pi) (alias PlayerMoveGoal::UpdateGoalHeading).
void UpdateMoveGoalHeading(Player& player);

}  // namespace LedgeQueries
}  // namespace zyn
