#pragma once
// The byte forms in which a replicated player's camera and facing angles travel, and the
// rule that decides when a facing byte has moved far enough to be sent.
//
//   camera.m_worldPitch = zyn::WorldPitchByte(pitchRadians);      // 3.0 rad -> 127
//   int8_t facing = zyn::FacingAngleByte(degrees);                 // 180 degrees -> 127
//   if (zyn::IsFacingChangeSent(stored, facing)) ...

#include <cstdint>

namespace zyn {

/// The byte that stands for 1.0 of a yaw offset and for 180 degrees of facing.
inline constexpr float kFullByte = 127.0f;
/// Facing changes of this many steps or fewer are not sent (about 21 degrees).
inline constexpr int32_t kFacingDeadBand = 15;

/// Whole degrees of a pitch in radians, held to [-127, 127] and truncated; a pitch that is
/// not a number gives 0.
int8_t WorldPitchByte(float radians);
/// A yaw offset scaled so that 127 stands for 1.0, held to [-127, 127]; 0 for not a number.
int8_t YawOffsetByte(float offset);
/// trunc(degrees / 180 x 127) kept in 8 bits; 0 for not a number.
int8_t FacingAngleByte(float degrees);
/// The new facing byte goes out when its sign differs from the stored one or it moved more
/// than kFacingDeadBand steps.
bool IsFacingChangeSent(int8_t stored, int8_t next);

}  // namespace zyn
