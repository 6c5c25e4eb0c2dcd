#pragma once
// The script layer's singletons as game initialisation creates them, around the script
// manager and the garbage collector (ScriptManager.h). The script virtual machine is not
// built yet: this least layer notes what it was asked to create.
//
//   zyn::ScriptLayer& scripts = zyn::GetScriptLayer();
//   scripts.CreateSingletons();                       // before the script manager
//   scripts.CreateLayerList();  scripts.RegisterNativeScriptTypes();
//   ...  scripts.CreateGlobalObjectList();  scripts.CreateGeneralBankScriptObject(bank, size);

#include <cstdint>

namespace zyn {

class ScriptLayer {
 public:
  virtual ~ScriptLayer() = default;
  /// The script hash table, VNScriptUnitManager, DispatcherManager, VNDispatcherManager and
  /// the script lookup tables.
  virtual void CreateSingletons() { created.singletons = 1; }
  /// The script-layer list made after the script manager.
  virtual void CreateLayerList() { created.layerList = 1; }
  /// Registers the game's native script types with the script manager.
  virtual void RegisterNativeScriptTypes() { created.nativeTypes = 1; }
  /// The global object list.
  virtual void CreateGlobalObjectList() { created.globalObjectList = 1; }
  /// The general bank's global script object (`size` bytes of bank; null before it loads).
  virtual void CreateGeneralBankScriptObject(const uint8_t* generalBank, uint32_t /*size*/) {
    created.generalBankObject = generalBank != nullptr ? 1 : 0;
  }

  /// What the least layer was asked to create (1 once done).
  struct Created {
    uint8_t singletons = 0;
    uint8_t layerList = 0;
    uint8_t nativeTypes = 0;
    uint8_t globalObjectList = 0;
    uint8_t generalBankObject = 0;
  } created;
};

/// The script layer in force (the least one unless another is installed).
ScriptLayer& GetScriptLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetScriptLayer(ScriptLayer* layer);

}  // namespace zyn
