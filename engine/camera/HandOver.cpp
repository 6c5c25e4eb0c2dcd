/*
 * Decides how long a switch between cameras blends and fills in the options that steer it. A
 * measured change beyond its maximum takes no time at all, whatever the time mode.
 */
#include "engine/camera/HandOver.h"

#include <cmath>

namespace zyn {

float ComputeHandOverTime(const HandOverOptions& options, const HandOverResult& result) {
  if (result.valid != 0 &&
      (std::fabs(result.yawChange) > options.maxYawChange || std::fabs(result.pitchChange) > options.maxPitchChange ||
       result.distanceSquared > options.maxDistanceSquared)) {
    return 0.0f;
  }
  if (options.timeMode == HandOverOptions::kFixedTime) return options.time;
  if (options.timeMode != HandOverOptions::kRateLimited) return 0.0f;
  // Without a valid measurement there is no change to divide by a rate, so the plain time is used.
  if (result.valid == 0) return options.time;
  // A turn of 1.2 at rate 2 needs 0.6 s and a move of 3 at rate 10 needs 0.3 s; with a time of
  // 0.5, the result is 0.6. The options' time is thus a minimum.
  const float turn = std::fmax(std::fabs(result.yawChange), std::fabs(result.pitchChange)) / options.angleRate;
  const float move = std::sqrt(result.distanceSquared) / options.moveRate;
  return std::fmax(options.time, std::fmax(turn, move));
}

HandOverOptions MakeHandOverOptions(float time, int32_t curve, bool keepYaw, bool keepPitch, bool reseedOverrides,
                                    bool defaultYaw, bool defaultPitch) {
  HandOverOptions options;
  options.time = time;
  options.curve = curve;
  // The default flag wins over the keep flag when both are set.
  options.yawMode = defaultYaw ? HandOverOptions::kDataDefault
                               : (keepYaw ? HandOverOptions::kKeepOutgoing : HandOverOptions::kOwnAngle);
  options.pitchMode = defaultPitch ? HandOverOptions::kDataDefault
                                   : (keepPitch ? HandOverOptions::kKeepOutgoing : HandOverOptions::kOwnAngle);
  options.flags = reseedOverrides ? HandOverOptions::kReseedOverrides : 0;
  return options;
}

HandOverOptions ImmediateHandOver(uint8_t flags, int32_t yawMode, int32_t pitchMode) {
  HandOverOptions options;
  options.flags = flags;
  options.yawMode = yawMode;
  options.pitchMode = pitchMode;
  return options;
}

}  // namespace zyn
