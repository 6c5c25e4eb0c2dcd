#pragma once
// The per-frame streaming around the focus points: the focus update finds each point's cell
// and whether it changed unit; the streaming pass, run only when a point changed unit, lines
// the units up to the new current unit, requests the neighbours of every focus unit, marks
// what is needed in this pass and unloads the rest.
//
//   zyn::UpdateStreamingFocus();   // the game filled the points from its players
//   zyn::UpdateUnitStreaming();

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamUnit;

void UpdateStreamingFocus();
void UpdateUnitStreaming();
/// The frame's unit step: every loaded unit's movable sub-parts follow their carriers
/// (MovableSubParts.h) and its flags of what happened since the previous frame (0x0040 to
/// 0x0800) are cleared.
void UpdateUnitsPerFrame();
/// True when the unit of every streaming focus point is loaded.
bool AreStreamingFocusPointsLoaded();
/// False while a unit loads (or unloads, with `countUnloading`), awaits its birth pass, or is
/// loaded with births still pending for it; true once streaming has settled.
bool IsUnitStreamingIdle(bool countUnloading);
/// Unloads, last slot first, every unit in use not needed in this pass (but a player's).
void UnloadUnneededStreamUnits();
/// Unloads every top-level unit in use but `keepUnitId`, in table order; no unit is current
/// afterwards.
void UnloadAllStreamUnitsBut(int32_t keepUnitId, bool saveState);
/// The offset from `previous` to `current` through the first pair of their facing links
/// (zero when they do not face each other).
Vector3 GetLinkOffset(const StreamUnit& previous, const StreamUnit& current);

}  // namespace zyn
