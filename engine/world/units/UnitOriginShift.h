#pragma once
// Shifts of the world origin: a requested shift puts the origin record of a unit (the current
// one by default) at the world's zero, moving every loaded unit and every system that keeps
// world positions; the streaming pass moves the units alone when the current unit changes.
//
//   zyn::RequestOriginShift(unitId);      // 0: the current unit
//   zyn::ProcessOriginShiftRequest();     // the in-game frame

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamUnit;
struct UnitCell;

/// An offset within this of zero on every axis moves nothing.
inline constexpr float kZeroShift = 1.0f / 16384.0f;
/// True when each axis of `offset` lies strictly within kZeroShift of zero.
bool IsZeroShift(const Vector3& offset);

/// The origin of `unitId` (0: the current unit) goes to zero at the next processing.
void RequestOriginShift(int32_t unitId);
/// Runs a requested shift; nothing when the unit or its origin record is missing.
void ProcessOriginShiftRequest();
/// The scene and navigation shift and the world is recentred on `centre`.
void ShiftWorldOrigin(StreamUnit& centre, const Vector3& offset);
/// Moves a cell's position and its collision items' positions.
void MoveUnitCell(UnitCell& cell, const Vector3& offset);
/// Moves a loaded unit, the units placed in its frame and everything in them.
void MoveUnit(StreamUnit& unit, const Vector3& offset);
/// Moves the systems that keep world positions (nothing for a zero offset).
void ShiftWorldSystems(const Vector3& offset);
/// The offset of the last origin shift.
Vector3 GetLastWorldShift();
/// Forgets a pending request and the last shift.
void ResetOriginShift();

}  // namespace zyn
