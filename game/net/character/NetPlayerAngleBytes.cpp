#include "game/net/character/NetPlayerAngleBytes.h"

#include <cmath>

namespace zyn {
namespace {

// Degrees per radian, as the camera bytes are written with.
constexpr float kPitchDegreesPerRadian = 57.295776f;

int8_t HeldByte(float value) {
  if (std::isnan(value)) return 0;
  if (value > kFullByte) return 127;
  if (value < -kFullByte) return -127;
  return static_cast<int8_t>(value);
}

}  // namespace

int8_t WorldPitchByte(float radians) { return HeldByte(radians * kPitchDegreesPerRadian); }

int8_t YawOffsetByte(float offset) { return HeldByte(offset * kFullByte); }

int8_t FacingAngleByte(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  const double scaled = static_cast<double>(degrees) / 180.0 * 127.0;
  // Kept in 8 bits as the byte wraps: the angle's own range never reaches past it.
  return static_cast<int8_t>(static_cast<uint8_t>(static_cast<int64_t>(std::fmod(scaled, 65536.0)) & 0xFF));
}

bool IsFacingChangeSent(int8_t stored, int8_t next) {
  const bool signDiffers = (stored < 0) != (next < 0);
  const int32_t step = int32_t{next} - int32_t{stored};
  return signDiffers || step > kFacingDeadBand || step < -kFacingDeadBand;
}

}  // namespace zyn
