#pragma once
// The balance sway of a beam, a pole or a zipline, kept in the player's activity record:
// the headings the sway is measured from, the sway drawn from the balance tuning, the lean
// values the animation layer reads and the mirror state last seen. Entry 40's Enter seeds it,
// entry 42 and the beam code reseed it when the reference heading changes, and the per-frame
// sway step owns the work values.
//
//   zyn::BalanceState& b = zyn::GetActivityData(ctx)->balance;
//   zyn::BalanceState::Seed(b, ctx);                       // entry 40 Enter
//   const zyn::BalanceTuning tuning = zyn::BalanceState::SelectTuning(ctx);

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;

/// A 60-byte balance block of the player's tuning, read field by field.
struct BalanceTuning {
  /// The five blocks' byte offsets in the player record.
  static constexpr uint32_t kDefaultBlock = 5288, kPoleBlock = 5348, kZiplineBlock = 5408;
  static constexpr uint32_t kFirstAlternateBlock = 5468, kSecondAlternateBlock = 5528;
  /// Field offsets inside a block.
  static constexpr uint32_t kMinimumAngle = 4, kMaximumAngle = 8;  ///< floats, degrees
  static constexpr uint32_t kFirstDurationLow = 12, kFirstDurationHigh = 14;
  static constexpr uint32_t kSecondDurationLow = 16, kSecondDurationHigh = 18;  ///< 16-bit
  static constexpr uint32_t kStepFactorP = 28, kStepFactorQ = 32;  ///< floats
  static constexpr uint32_t kStartDelay = 48;                      ///< 16-bit

  uint32_t block = kDefaultBlock;  ///< the block's offset in the player record
};

struct BalanceState {
  /// Entry 387's code that starts the sway without delay or angle and leans at once.
  static constexpr int32_t kLeanNowCode = 990;
  /// Lean sides.
  static constexpr int32_t kNoLean = 0, kLeanFirst = 1, kLeanSecond = 2;

  float unused0;
  float oppositeHeading;   ///< wrap(reference heading + pi)
  float travelHeading;
  float referenceHeading;  ///< wrap(the current segment's heading + the ledge heading)
  int32_t segment;         ///< where the reference heading was taken
  int32_t expectedSegment;  ///< the beam landing's, with its play-clock stamp
  uint32_t expectedStamp;
  float work0;
  float firstDuration;
  float secondDuration;
  float work1[3];
  float startDelay;
  float work2;
  float swayAngle;          ///< radians
  float work3;              ///< zeroed with every new sway angle
  float work4[2];
  float leanValue;          ///< sway value a
  float betweenAB;
  float leanCopy;           ///< sway value b
  float swayC;              ///< sway value c
  float unused1;
  float leanEstimate;
  float work5;
  float swayStep;
  float goalHeading;        ///< the movement goal's heading at entry 40 Enter
  int32_t leanSide;
  uint8_t signFlag;         ///< the sway angle was negated
  uint8_t enteredFlag;      ///< cleared by entry 40 Enter and Exit
  uint8_t mirrorFlag;       ///< layer 0's mirror bit as last seen
  int32_t work6;

  /// The balance block to use: entry 206's 404 or 401, else a pole (types 4, 6) or a
  /// zipline (7) target's, else the default block.
  static BalanceTuning SelectTuning(const StateControl* ctx);
  /// Entry 40 Continue: follows layer 0's mirror bit; a flip negates a and b and copies them
  /// into the layer's motion parameters by its motion mode.
  static void FollowLayerMirror(BalanceState& b, StateControl* ctx);
  /// Entry 40 Enter: the goal heading and lean estimate, the delay, step and durations of the
  /// selected block, a random sway angle (none for entry 387's code 990, which leans at once
  /// by her heading off the reference), the mirror bit and the lean values cleared.
  static void Seed(BalanceState& b, StateControl* ctx);
  /// Follows the segment under her: hang side and ledge heading by her heading, the segment,
  /// the reference, travel and opposite headings; a changed reference heading draws a new
  /// sway from the default block. True when the reference heading changed.
  static bool Reseed(BalanceState& b, StateControl* ctx);
  /// The lean the movement goal asks for against the reference heading (scaled by the goal's
  /// speed with `useSpeed`); the stored estimate while the goal is at rest.
  static float MoveGoalLean(const BalanceState& b, const Instance& instance, bool useSpeed);
};

/// Entry 40 Enter (BalanceState::Seed), entry 41 (all four roles: the attach heading from the
/// lean) and entry 42 Update (follows the segment, faces the beam, sets the stick frame).
void Balance_Sway_Enter(StateControl* ctx);
void Balance_Lean(StateControl* ctx);
void Balance_Track_Update(StateControl* ctx);

}  // namespace zyn
