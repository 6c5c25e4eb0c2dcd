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

#include "game/player/records/PlayerRecord.h"

namespace zyn {

class Instance;
class Player;
class StateControl;
struct Markup;

/// A 60-byte balance block of the player's tuning, read field by field.
struct BalanceTuning {
  /// The five blocks' byte offsets in the player record.
  static constexpr uint32_t kDefaultBlock = PlayerRecordField::kBalanceBlocks, kPoleBlock = 5348, kZiplineBlock = 5408;
  static constexpr uint32_t kFirstAlternateBlock = 5468, kSecondAlternateBlock = 5528;
  /// Field offsets inside a block.
  static constexpr uint32_t kMinimumAngle = 4, kMaximumAngle = 8;  ///< floats, degrees
  static constexpr uint32_t kFirstDurationLow = 12, kFirstDurationHigh = 14;
  static constexpr uint32_t kSecondDurationLow = 16, kSecondDurationHigh = 18;  ///< 16-bit
  static constexpr uint32_t kCorrectionMinimum = 20, kCorrectionMaximum = 24;  ///< floats, degrees
  static constexpr uint32_t kStepFactorP = 28, kStepFactorQ = 32;  ///< floats
  static constexpr uint32_t kShakeGain = 36;                       ///< float
  static constexpr uint32_t kGainAtMinimum = 40, kGainAtMaximum = 44;  ///< floats
  static constexpr uint32_t kStartDelay = 48, kUnstableLimit = 50, kHoldTime = 52;  ///< 16-bit, frames
  static constexpr uint32_t kStillLimit = 54, kFullLeanLimit = 56;                  ///< 16-bit, frames
  static constexpr uint32_t kFlags = 58;                           ///< byte
  static constexpr uint32_t kSwayLimit = 0;                        ///< float, degrees
  /// Bits of the flag byte: redraw the sway after a stop; keep the lean side within the
  /// maximum correction angle.
  static constexpr uint8_t kRedrawAfterStop = 1, kKeepLeanSide = 2;

  uint32_t block = kDefaultBlock;  ///< the block's offset in the player record

  /// A field of the block: a float, a float in degrees as radians, a 16-bit count as a float
  /// and a byte (0 without a tuning record).
  float Float(const Player& player, uint32_t field) const;
  float Radians(const Player& player, uint32_t field) const;
  float Short(const Player& player, uint32_t field) const;
  uint8_t Byte(const Player& player, uint32_t field) const;
};

struct BalanceState {
  /// Entry 387's code that starts the sway without delay or angle and leans at once.
  static constexpr int32_t kLeanNowCode = 990;
  /// Lean sides (and the sides of the last heading change).
  static constexpr int32_t kNoLean = 0, kLeanFirst = 1, kLeanSecond = 2;

  float turnHeading;       ///< where the beam turn-around turned her, in [0, 2 pi)
  float oppositeHeading;   ///< wrap(reference heading + pi)
  float travelHeading;
  float referenceHeading;  ///< wrap(the current segment's heading + the ledge heading)
  int32_t segment;         ///< where the reference heading was taken
  int32_t expectedSegment;  ///< the beam landing's, with its play-clock stamp
  uint32_t expectedStamp;
  float elapsedTime;        ///< frames since entry 40 Enter
  float firstDuration;      ///< frames until a new sway is drawn
  float secondDuration;     ///< frames until a new sway rate is drawn
  float fullLeanTime;       ///< frames with the lean at 0.99 or beyond
  float timeSinceStop;      ///< frames since the sway last came to rest
  float stillTime;          ///< frames the sway has been held
  float startDelay;         ///< frames before the sway starts
  float unstableTime;       ///< frames of running sway, reset when she steadies
  float swayAngle;          ///< the sway rate, radians per frame (negative with the sign flag)
  float swayOffset;         ///< the heading offset the sway has built up; zeroed with every seeded sway
  float headingError;       ///< the last heading error
  float leanOutput;         ///< the lean times the correction range, signed by the mirror
  float leanTarget;         ///< sway value a: the lean the stick and the sway ask for, [-1, 1]
  float leanVelocity;       ///< the lean's rate per frame
  float lean;               ///< sway value b: the current lean, [-1, 1]
  float slopeValue;         ///< sway value c: the slope blend, [-1, 1]
  float turnValue;          ///< the beam turn blend of entry 7
  float leanEstimate;       ///< the last heading error that changed side
  float lastChangeTime;     ///< the elapsed time of the last side change
  float swayStep;           ///< running mean of the time between side changes
  float goalHeading;        ///< the movement goal's heading while the goal has speed
  int32_t leanSide;
  uint8_t signFlag;         ///< the sway turns toward negative angles
  uint8_t offBalance;       ///< condition 159 tests it; cleared by entry 40 Enter and Exit
  uint8_t mirrorFlag;       ///< layer 0's mirror bit as last seen
  int32_t lastSide;         ///< the side of the last heading change: 1 or 2 (0 before any)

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
  /// The heading she steers for: the kept goal heading while the movement goal is at rest,
  /// else the goal's lean off the reference heading (`useSpeed`) or the goal's own heading.
  static float TargetHeading(const BalanceState& b, const Instance& instance, bool useSpeed);
  /// Entry 40 Update: the sway she must counter with the stick, the lean that follows from the
  /// heading error, the off-balance flag and layer 0's lean and slope blends.
  static void Update(BalanceState& b, StateControl* ctx);
  /// The slope of the markup's segment under `parameter` as walked toward `heading`:
  /// asin(rise x the level direction's share along the heading), radians; 0 without the segment.
  static float SlopeAlong(const Markup& markup, float parameter, float heading);
};

/// Entry 40 Enter (BalanceState::Seed), entry 41 (all four roles: the attach heading from the
/// lean) and entry 42 Update (follows the segment, faces the beam, sets the stick frame).
void Balance_Sway_Enter(StateControl* ctx);
void Balance_Lean(StateControl* ctx);
void Balance_Track_Update(StateControl* ctx);
/// Entry 40 Update: BalanceState::Update on controller 0's record.
void Balance_Sway_Update(StateControl* ctx);

}  // namespace zyn
