/*
 * Fills the script registry with one descriptor per row of the native type table and empties it
 * again at teardown. The descriptors note event handlers and methods as script types bind to them,
 * so teardown unregisters the rows first and then drops those notes. Registering again after a
 * teardown starts with a fresh set of descriptors.
 */
#include "engine/script/natives/RegisterNativeScriptTypes.h"

#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/natives/events/CoreEvents.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/events/NsDispatcherBase.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "engine/script/natives/world/TriggerBases.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "engine/script/natives/UnimplementedNatives.h"
#include "engine/script/natives/world/UnitEvents.h"

namespace zyn {

void RegisterNativeScriptTypes() {
  ForgetUnimplementedNativeReports();
  ScriptRegistry& registry = GetScriptRegistry();
  // The row index is passed, not the row, because a descriptor looks its row up by index.
  for (uint32_t row = 0; row < NativeTypeRows().size(); ++row) registry.RegisterNativeType(NewTableNativeType(row));
}

void UnregisterNativeScriptTypes() {
  ScriptRegistry& registry = GetScriptRegistry();
  for (const NativeTypeRow& row : NativeTypeRows()) registry.UnregisterNativeType(row.packagePath, row.typeName);
  ForgetCoreEventHandlers();
  ForgetTypeEvents();
  ForgetGameEventHandlers();
  ForgetInstanceMethods();
  ForgetDispatcherMethods();
  ForgetUnitEventHandlers();
  ForgetUberObjectMethods();
  ForgetTriggerEvents();
}

}  // namespace zyn
