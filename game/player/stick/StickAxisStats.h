#pragma once
// The running statistics of one stick axis: its last values while falling and rising, its
// extremes, the averages of its valleys and peaks, and how long it has kept moving one way.
// The player's stick input keeps six (left x, y and combined, right x, y and combined); the
// feed steps the two x axes.
//
//   input.axisStats[PlayerStickInput::kAxisLeftX].Update(x0, frameStep);

namespace zyn {

struct StickAxisStats {
  /// A change smaller than this counts as none.
  static constexpr float kMinimumChange = 0.02f;
  /// Share the newest valley or peak takes of its average.
  static constexpr float kTurnShare = 0.010000001f;
  /// Share the extreme takes of its average while the axis rests on it.
  static constexpr float kRestShare = 0.1f;

  /// One sample: the change (0 below kMinimumChange) restarts the run time on a turn or a
  /// stop, else the run grows by the frame step; a valley or a peak just left enters its
  /// average, and an axis resting on its minimum or maximum pulls that average toward it.
  void Update(float x, float frameStep);

  float lastValue = 0.0f;
  float lastFalling = 0.0f;   ///< the last value reached while falling
  float lastRising = 0.0f;    ///< the last value reached while rising
  float minimum = 0.0f;
  float maximum = 0.0f;
  float valleyAverage = 0.0f;
  float peakAverage = 0.0f;
  float runTime = 0.0f;       ///< frame units it has moved one way (at least one frame step)
  float lastDelta = 0.0f;
};

}  // namespace zyn
