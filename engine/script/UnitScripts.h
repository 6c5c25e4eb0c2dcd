#pragma once
// The script layer's side of unit script objects: a loaded unit's object is made from the
// script type its settings name, when that type derives from the unit base ("unit"), else
// from the game's default unit script, the type named "unit". A name finds its type among
// the loaded script types of every package (the first package in the registry's order that
// has a type of that name). The object keeps its unit (NsUnit) and is held strongly until
// the unit lets it go.
//
//   zyn::InstallUnitScripts();                          // start-up, with the script layer
//   zyn::CreateUnitScriptObject(unit);                  // the world, at relocation
//   zyn::ScriptType* type = zyn::FindUnitScriptType("harbourunit");   // null: none

#include "engine/world/units/UnitScriptObjects.h"

namespace zyn {

class ScriptType;

/// The resource the game takes for a unit whose settings name none (or no unit script).
inline constexpr const char* kDefaultUnitScriptResource = "unit";

/// The linked script type of that name that is (or derives from) the unit base and can make
/// objects; null when none (also for a null or empty name).
ScriptType* FindUnitScriptType(const char* name);

/// The script layer's unit script objects (one for the program).
UnitScriptObjects& UnitScripts();
/// Installs them in the world's slot.
void InstallUnitScripts();

}  // namespace zyn
