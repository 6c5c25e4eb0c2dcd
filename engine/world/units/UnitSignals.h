#pragma once
// Units are authored each in its own frame and meet at signals: a link of one unit names the
// neighbour's signal it joins. Hooking up a unit moves it once so that its signal lies on
// the anchor's matching one, records the links between it and every loaded unit, and joins
// the scene portals of the two units' cell groups as soon as both groups are loaded.
//
//   zyn::CreateUnitSignalPortals(unit, unit.cellGroupData->portals);  // the scene registration
//   zyn::HookUpUnitSignals(unit, anchor);                             // relocation, neighbours
//   zyn::SetUnitSignalEnabled(unit, portal, false);                   // a door closes

#include <vector>

namespace zyn {

struct StreamUnit;
struct UnitPortal;

/// Neighbouring portals are searched for within a quarter of the portal's smaller side, at most this.
inline constexpr float kSignalSearchRadiusLimit = 5000.0f;

/// Moves `unit` onto `anchor` (null: none) at their matching signals and links it with
/// every loaded unit; a signal that the other side lacks is a fatal data error.
void HookUpUnitSignals(StreamUnit& unit, StreamUnit* anchor);
/// Joins the scene portal of `unit`'s link `linkIndex` to the cell of `other` near it.
void HookUpUnitSignal(StreamUnit& unit, int linkIndex, StreamUnit& other);
/// Completes the pending portal links and dynamic joins whose two cell groups are loaded.
void RetryUnitSignalLinks();
/// Makes the scene portal of every link of `unit` into `portals` (sized to the link count).
void CreateUnitSignalPortals(StreamUnit& unit, std::vector<void*>& portals);
/// Enables or disables the scene portal of one signal of `unit`.
void SetUnitSignalEnabled(StreamUnit& unit, const UnitPortal& portal, bool on);
/// Drops what is pending for `unit` and releases its scene portals (its scene is released).
void ReleaseUnitSignals(StreamUnit& unit);
/// Forgets everything pending (a new world).
void ResetUnitSignals();

}  // namespace zyn
