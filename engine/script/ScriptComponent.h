#pragma once
// The script component of an instance: one slot of the ScriptComponentArray table per
// instance slot, owning the instance's script object. Creating the object picks the class
// (the placement's section, else the one the object data's "ScriptComponent" definition
// names, each only when it derives from the game's instance base class, else the game's
// default section), binds the object to the instance and starts it; tearing the component
// down lets the script side go (instance method 65), resets and releases the object and
// drops the component's reference, after which the collector frees it.
//
//   zyn::ScriptComponent* script = zyn::AddScriptComponent(instance->handle.slotIndex, id);
//   script->CreateScriptObject(placementSectionId, placementInitialValues);
//   ...
//   zyn::RemoveScriptComponent(instance->handle.slotIndex);

#include <cstdint>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/script/gc/GCObjectRef.h"

namespace zyn {

class Instance;
struct InitialValueTable;
class ScriptObject;

class ScriptComponent final : public ISavableComponent {
 public:
  explicit ScriptComponent(Instance* owner) : instance(owner) {}
  ~ScriptComponent() override { TearDown(); }

  /// Finds the class (see the header comment; 0: no section of its own), creates the object,
  /// stores it, binds it to the instance, starts it and notifies the instance system.
  /// Without any class found the program stops; a class not linked yet or a native value
  /// type gives no object (false).
  /// The table gives members their values where it names them (null: the class's own).
  bool CreateScriptObject(uint32_t sectionId, const InitialValueTable* initialValues = nullptr);
  bool CreateScriptObjectFromSection(uint32_t sectionId) { return CreateScriptObject(sectionId, nullptr); }
  /// An object of the game's default instance class, bound and stored, not started.
  bool CreateDefaultScriptObject();
  /// Lets the script side go of the instance, resets and releases the object and drops it.
  void TearDown();

  ScriptObject* Object() const;

  uint32_t componentWord = static_cast<uint32_t>(ComponentWord::kScript);
  Instance* instance;
  GCObjectRef object;
  uint32_t further = 0;

 private:
  void Store(ScriptObject* created);
};

/// The table ("ScriptComponentArray"), registered with the component arrays on first use.
ComponentTable<ScriptComponent>& ScriptComponentArray();
/// The component of an instance slot owned by `ownerId`: taken and constructed (with the
/// instance of that slot), or null when the slot is owned already.
ScriptComponent* AddScriptComponent(uint32_t slotIndex, uint32_t ownerId);
/// Destroys the component of the slot (its teardown), freeing the slot.
void RemoveScriptComponent(uint32_t slotIndex);
/// The instance's component, or null.
ScriptComponent* GetScriptComponent(const Instance& instance);

}  // namespace zyn
