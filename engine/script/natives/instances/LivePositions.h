#pragma once
// Positions held by scripts are live world points: each value's fourth word links it into
// one list (newest first), so an origin shift of the world moves them all.
//
//   zyn::PushPositionRecord(value, source);   // a copy of source's point, live from now on
//   zyn::ShiftLivePositions(shift);           // the world moved its origin by `shift`

#include <cstdint>

namespace zyn {

/// A position value: x, y, z and the link word.
inline constexpr uint32_t kPositionValueBytes = 16;

/// Links a position value (16 bytes, game heap or section data) at the head of the list.
void LinkLivePosition(uint8_t* value);
/// Copies x, y and z from `source` into the value, then links it at the head of the list.
void PushPositionRecord(uint8_t* record, const uint8_t* source);
/// Unlinks it (searching from the head); nothing when it is not linked.
void UnlinkLivePosition(uint8_t* value);
/// Adds the shift to x, y and z of every live position.
void ShiftLivePositions(const float (&shift)[3]);
uint32_t LivePositionCount();

}  // namespace zyn
