#pragma once
// The notice the stream loader gives when a unit has finished loading and become current.
// The script layer registers its listener (the script unit manager tells the owners of unit
// references); until then nobody hears it.
//
//   zyn::SetUnitBecameCurrentHook(&TellScriptUnits);   // the script layer, at start-up
//   zyn::NotifyUnitBecameCurrent(unit.unitId);          // the stream loader

#include <cstdint>

namespace zyn {

using UnitBecameCurrentHook = void (*)(int32_t unitId);

/// Registers the listener (null: nobody).
void SetUnitBecameCurrentHook(UnitBecameCurrentHook hook);
/// Tells the listener, when there is one.
void NotifyUnitBecameCurrent(int32_t unitId);

}  // namespace zyn
