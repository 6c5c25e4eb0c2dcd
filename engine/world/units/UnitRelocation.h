#pragma once
// The relocation of a unit whose section has arrived: the data is checked (a unit that does
// not fit its section, or of another version, is fatal, naming the unit), moved by its
// origin offset, indexed (UnitRuntime), linked to its neighbours' portals and registered
// with every system that keeps per-unit state, in a fixed order (UnitRelocationHooks.h for
// the subsystems, the game notifier, part activation). Also the default cell user data.
//
//   zyn::SetStreamUnitData(slot, data);  slot.unitDataSize = size;   // the resolver's completion
//   zyn::RelocateStreamUnit(slot, requester, /*isLevelUnit=*/true);

#include <cstddef>

#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

struct StreamUnit;

/// The version a unit's data must carry, and the fatal message when it does not.
inline constexpr const char* kUnitVersionMessage = "Wrong version number (%X) for unit %s, code is at version %x.\n";
/// The fatal message for a unit whose records do not fit its section.
inline constexpr const char* kBadUnitMessage = "Bad data (%s) for unit %s.\n";
/// The height of a unit without one: up or down by the settings' flag.
inline constexpr float kUnitDefaultHeight = 16384000.0f;

/// Relocates the unit of `slot` (its unitData and unitDataSize set); `requester` is the unit
/// whose link named it, null for a level unit or a request without one.
void RelocateStreamUnit(StreamUnit& slot, StreamUnit* requester, bool isLevelUnit);
/// True when the arrived data of `slot` fits its section; else false with the first record
/// that does not in `reason`. Fatal for a version this code does not read. `appliedLists`: the
/// section of the runnable a level unit's current variable lists were pointed into (null: none).
bool ArrivedUnitDataFits(const StreamUnit& slot, const SectionSpan* appliedLists, char* reason, size_t reasonSize);
/// Fatal, naming the unit and the record, unless ArrivedUnitDataFits.
void CheckArrivedUnitData(const StreamUnit& slot, const SectionSpan* appliedLists = nullptr);
/// Links the unit's portals to its links and, unless it is the current unit, hooks its
/// signals up to `requester` (or the current unit when null).
void LinkUnitToNeighbours(StreamUnit& slot, StreamUnit* requester);
/// The record every cell without user data gets.
CellUserData* GetDefaultCellUserData();

}  // namespace zyn
