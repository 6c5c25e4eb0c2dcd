#pragma once
// How one camera takes over from another: how long the cross-fade lasts, how the new camera
// picks its yaw and pitch, and the limits beyond which the switch is a cut (time 0).
//
//   zyn::HandOverOptions options = zyn::MakeHandOverOptions(0.5f, zyn::kBlendEaseInOut,
//                                                            true, true, true, false, false);
//   zyn::HandOverResult result = {};
//   controller->AdoptState(&options, &result);
//   float seconds = zyn::ComputeHandOverTime(options, result);

#include <cfloat>
#include <cstdint>


namespace zyn {

struct HandOverOptions {
  /// Time modes: the blend lasts `time`; or at least as long as the turn and the move take
  /// at angleRate and moveRate; any other mode cuts.
  static constexpr int32_t kFixedTime = 0;
  static constexpr int32_t kRateLimited = 1;
  /// Yaw and pitch modes of AdoptState.
  static constexpr int32_t kOwnAngle = 0;
  static constexpr int32_t kKeepOutgoing = 1;
  static constexpr int32_t kDataDefault = 2;
  static constexpr int32_t kRelative = 3;
  static constexpr int32_t kWorld = 4;
  /// Bit of flags: the new controller re-seeds its render overrides from the outgoing state.
  static constexpr uint8_t kReseedOverrides = 1u << 0;
  /// The default angle limits: a full turn.
  static constexpr float kFullTurn = 6.2831855f;

  int32_t timeMode = kFixedTime;
  float time = 0.0f;       ///< seconds
  float angleRate = 0.0f;  ///< radians per second
  float moveRate = 0.0f;   ///< distance units per second
  int32_t curve = 0;       ///< blend curve of the weight
  int32_t yawMode = kOwnAngle;
  int32_t pitchMode = kOwnAngle;
  uint8_t flags = kReseedOverrides;
  float maxYawChange = kFullTurn;
  float maxPitchChange = kFullTurn;
  float maxDistanceSquared = FLT_MAX;
  float yaw = 0.0f;    ///< radians, yaw modes 3 and 4
  float pitch = 0.0f;  ///< radians, pitch modes 3 and 4
};

/// What AdoptState reports of the change; zeroed before the call.
struct HandOverResult {
  float distanceSquared = 0.0f;
  float yawChange = 0.0f;
  float pitchChange = 0.0f;
  uint8_t valid = 0;  ///< set by controllers that fill it
};

/// Seconds of the cross-fade: 0 when a valid result exceeds a limit (a cut); else by the
/// time mode.
float ComputeHandOverTime(const HandOverOptions& options, const HandOverResult& result);

/// Options of a timed hand-over: yaw mode 2 when defaultYaw, else 1 when keepYaw, else 0 (the
/// pitch alike); flags bit 0 = reseedOverrides.
HandOverOptions MakeHandOverOptions(float time, int32_t curve, bool keepYaw, bool keepPitch, bool reseedOverrides,
                                    bool defaultYaw, bool defaultPitch);

/// Options of an immediate hand-over (time 0) with the given flags and angle modes.
HandOverOptions ImmediateHandOver(uint8_t flags, int32_t yawMode, int32_t pitchMode);

}  // namespace zyn
