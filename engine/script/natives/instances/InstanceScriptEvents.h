#pragma once
// Instance script events named by their script names ("OnWeaponStowed", "OnWeaponDrawn" ...):
// methods of the instance's script type or its bases, found by name on the object's own type,
// so the event runs in the version the object's current state gives it.
//
//   zyn::RaiseInstanceScriptEvent(*bow, "OnWeaponStowed");   // nothing without a script object
//   zyn::RaiseInstanceScriptEvent(*crate, "OnPortableReleased", holderObject);

namespace zyn {

class Instance;
class ScriptObject;

/// Calls the named method of the instance's script object, with no arguments or with the one
/// object given: a native one through its record, a script-defined one through the handler of
/// the object's state. Nothing when the instance has no script object or no method of the name.
void RaiseInstanceScriptEvent(const Instance& instance, const char* name, const ScriptObject* argument = nullptr);

}  // namespace zyn
