#pragma once
// Announces every native script type to the script registry once at start-up, in table
// order; script types loaded later find their descriptor by package and type name.
//
//   zyn::RegisterNativeScriptTypes();    // start-up, after the script manager exists
//   ...
//   zyn::UnregisterNativeScriptTypes();  // teardown

namespace zyn {

void RegisterNativeScriptTypes();
/// Releases the registry's references to the table's descriptors.
void UnregisterNativeScriptTypes();

}  // namespace zyn
