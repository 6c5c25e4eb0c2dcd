#pragma once
// The script layer's singletons as game initialisation creates them, around the script
// manager and the garbage collector (ScriptManager.h). The singletons it names are not all
// built yet: its least layer (LeastScriptLayer.h) notes what it was asked to create.
//
//   zyn::ScriptLayer& scripts = zyn::GetScriptLayer();
//   scripts.CreateSingletons();                       // before the script manager
//   scripts.CreateLayerList();  scripts.RegisterNativeScriptTypes();
//   ...  scripts.CreateGlobalObjectList();  scripts.CreateGeneralBankScriptObject(bank, size);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptLayer {
 public:
  virtual ~ScriptLayer() = default;
  /// The script hash table, VNScriptUnitManager, DispatcherManager, VNDispatcherManager and
  /// the script lookup tables.
  virtual void CreateSingletons() = 0;
  /// The script-layer list made after the script manager.
  virtual void CreateLayerList() = 0;
  /// Registers the game's native script types with the script manager.
  virtual void RegisterNativeScriptTypes() = 0;
  /// The global object list.
  virtual void CreateGlobalObjectList() = 0;
  /// The general bank's global script object (`size` bytes of bank; null before it loads).
  virtual void CreateGeneralBankScriptObject(const uint8_t* generalBank, uint32_t size) = 0;
};

/// The slot of the script layer in force (the least one until another is installed).
ServiceSlot<ScriptLayer>& ScriptLayerSlot();
/// The script layer in force; never null.
ScriptLayer& GetScriptLayer();

}  // namespace zyn
