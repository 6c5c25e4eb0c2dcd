#pragma once
// The corrections an aimed throw makes between simulated arcs. The throw's velocity is kept as
// a vertical part (along "up", against gravity) and a horizontal part (along the aim); each
// pass looks at where the last arc ended and scales one of them: raised when the arc hits a
// wall short of the target, lowered under overhangs, lengthened or shortened by how far along
// the aim it missed. The best arc seen so far is kept as the answer.
//
//   zyn::ThrowRefinement refine(frame, vertical, horizontal, adjustFactor, tolerance);
//   while (!refine.Ended() && pass < limit) { simulate refine.Velocity(); refine.Pass(outcome, pass++); }
//   zyn::Vector3 v = refine.Result();

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The fixed geometry of one aimed throw.
struct ThrowFrame {
  Vector3 start;
  Vector3 target;
  Vector3 down;     ///< n, the unit gravity direction
  Vector3 aim;      ///< the unit horizontal direction towards the target
  float distance;   ///< |target - start|
  float horizontal; ///< the x-y distance
  float fallToTarget; ///< dot(down, target - start): positive when the target is below
  float rise;       ///< (target - start).z
};

/// What one simulated arc did.
struct ArcOutcome {
  Vector3 end;     ///< where the ray hit, else the last point
  Vector3 apex;
  bool hit;
  Vector3 hitNormal;
};

class ThrowRefinement {
 public:
  ThrowRefinement(const ThrowFrame& frame, const Vector3& vertical, const Vector3& horizontal, float adjustFactor,
                  float tolerance);

  /// One pass over the last arc (`pass` counts from 0).
  void Pass(const ArcOutcome& arc, uint32_t pass);
  bool Ended() const { return ended_; }
  Vector3 Velocity() const;
  /// The best arc's velocity when one was scored, else the current one.
  Vector3 Result() const { return hasBest_ ? bestVelocity_ : Velocity(); }

  const Vector3& Vertical() const { return vertical_; }
  const Vector3& Horizontal() const { return horizontal_; }
  uint32_t RaiseCount() const { return raiseCount_; }
  bool Settled() const { return settled_; }

  /// The number a score must beat before any arc has been scored.
  static constexpr float kNoScore = 9999999.0f;
  /// Wall hits in a row that each raise the vertical part before the throw settles.
  static constexpr uint32_t kRaises = 5;

 private:
  void HitBranch(const ArcOutcome& arc);
  void MissBranch(const ArcOutcome& arc, uint32_t pass);
  void Settle(bool justSettled);
  void AlongTests(float along);
  void Shrink(float along, bool apexPassed);

  ThrowFrame frame_;
  Vector3 vertical_;
  Vector3 horizontal_;
  Vector3 firstVertical_ = {};
  Vector3 bestVelocity_ = {};
  float adjust_;
  float halfTolerance_;
  float best_ = kNoScore;
  uint32_t raiseCount_ = 0;
  bool settled_ = false;
  bool hasBest_ = false;
  bool ended_ = false;
};

}  // namespace zyn
