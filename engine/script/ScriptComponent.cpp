/*
 * Creates, binds and tears down the script object that an instance's component holds, and keeps
 * those components in one table indexed by instance slot. Creation settles on a class, takes its
 * registered type, makes the object and passes it through Store, which sets the reference and the
 * instance binding together. TearDown undoes this in reverse spirit: the script is told first and
 * the reference goes last. The table functions check slot indexes before reaching into the
 * instance pool.
 */
#include "engine/script/ScriptComponent.h"

#include "engine/core/FatalError.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/ScriptComponentRecords.h"
#include "engine/script/ScriptComponentServices.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {
namespace {

// The native instance base's script type name (type names are lower case).
constexpr const char* kInstanceBaseTypeName = "instance";

// The section's type when it is (or derives from) the instance base class.
ScriptType* InstanceClassOf(uint32_t sectionId) {
  if (sectionId == 0) return nullptr;
  return ScriptSection::FindResourceOfType(sectionId, Symbol(GetScriptComponentServices().InstanceBaseClass()));
}

// The script section the instance's object data names (0: none).
uint32_t ObjectDataScriptSection(const Instance* instance) {
  const ObjectData* data = instance != nullptr ? instance->objectData : nullptr;
  if (data == nullptr) return 0;
  // The cast relies on the entry found under this name hash being a ScriptComponentDefinition;
  // nothing here checks its layout.
  const auto* own = static_cast<const ScriptComponentDefinition*>(
      FindEntryByNameHash(data->componentEntries, data->componentEntryCount, kScriptComponentName));
  return own != nullptr ? own->scriptSection : 0;
}

// The registered (newest) type of the class, when it can make an object.
ScriptType* NewestUsable(const ScriptType* found) {
  const TypeRecord& record = found->View();
  // The type found through a section serves only to give the package and name symbols; the object
  // is made from whatever the registry holds under them. Null here makes CreateScriptObject return
  // false.
  ScriptType* newest = GetScriptRegistry().FindType(record.packageSymbol, record.nameSymbol);
  if (newest == nullptr || !newest->IsLinked() || newest->IsNativeValueType()) return nullptr;
  return newest;
}

// Instance-family native objects keep the instance they drive (null: none).
void BindToInstance(ScriptObject& object, Instance* instance) {
  // An object that is not an NsInstance has no instance to keep and is left as it is.
  if (auto* native = dynamic_cast<NsInstance*>(&object)) native->BindInstance(instance);
}

}  // namespace

ServiceSlot<ScriptComponentServices>& ScriptComponentServicesSlot() {
  // Declared before the slot that is built with it, so it is constructed first and destroyed last.
  static LeastScriptComponentServices least;
  static ServiceSlot<ScriptComponentServices> slot(least);
  return slot;
}

uint16_t InstanceBaseTypeSymbol() {
  // The name is turned into a symbol on the first call only; later calls just read the id.
  static Symbol base = [] {
    Symbol made;
    Symbol::FromName(made, kInstanceBaseTypeName, true);
    return made;
  }();
  return base.Id();
}

// The cast is unchecked, so the reference must hold a ScriptObject or nothing.
ScriptObject* ScriptComponent::Object() const { return static_cast<ScriptObject*>(object.Get()); }

// The object must not be null, as binding dereferences it; both callers return false before
// getting here without one.
void ScriptComponent::Store(ScriptObject* created) {
  object = GCObjectRef(created);
  BindToInstance(*created, instance);
}

bool ScriptComponent::CreateScriptObject(uint32_t sectionId, const InitialValueTable* initialValues) {
  ScriptComponentServices& services = GetScriptComponentServices();
  ScriptType* found = InstanceClassOf(sectionId);
  if (found == nullptr) found = InstanceClassOf(ObjectDataScriptSection(instance));
  // Unlike the two lookups before it, the default section is not tested for deriving from the
  // instance base class.
  if (found == nullptr) found = ScriptSection::FindResource(services.DefaultScriptSection());
  if (found == nullptr) FatalError("No script class for instance %u\n", instance != nullptr ? instance->uniqueId : 0u);
  ScriptType* type = NewestUsable(found);
  ScriptObject* created = type != nullptr ? type->CreateObject(initialValues) : nullptr;
  if (created == nullptr) return false;
  // Storing comes before Init so that the object already has its instance, and the component its
  // object, while it starts. The services hear of it only after Init has returned.
  Store(created);
  created->Init();
  if (instance != nullptr) services.ScriptObjectStarted(*instance);
  return true;
}

bool ScriptComponent::CreateDefaultScriptObject() {
  const ScriptComponentServices::ClassName name = GetScriptComponentServices().DefaultInstanceClass();
  // The registry makes this object straight from its package and class names, with no section
  // lookup and no initial values.
  ScriptObject* created = GetScriptRegistry().CreateObject(name.package, name.name);
  if (created == nullptr) return false;
  Store(created);
  return true;
}

void ScriptComponent::TearDown() {
  // A second call finds no object and sends no second release event, which matters because the
  // destructor calls this again after an explicit teardown.
  if (ScriptObject* held = Object()) {
    // The release event goes first, while the object still has its members and its instance.
    // Members are tested only afterwards, and a null there skips the reset and release.
    CallInstanceMethod(held, kInstanceReleaseEvent, 0, nullptr);
    if (held->Members() != nullptr) {
      held->Reset();
      held->ReleaseMembers();
    }
    BindToInstance(*held, nullptr);
    // The reference is dropped last, because the raw pointer is used up to this point.
    object = GCObjectRef();
  }
  further = 0;
}

ComponentTable<ScriptComponent>& ScriptComponentArray() {
  // The table is built and registered once, on first use, and is never deleted here, so no static
  // destructor tears components down at exit.
  static auto* table = [] {
    auto* made = new ComponentTable<ScriptComponent>();
    made->Construct("ScriptComponentArray");
    RegisterComponentArray(*made);
    return made;
  }();
  return *table;
}

ScriptComponent* AddScriptComponent(uint32_t slotIndex, uint32_t ownerId) {
  // The index is checked before ItemAt is asked for the slot's instance, which the new component
  // receives as its owner.
  if (slotIndex >= kInstanceSlotCount) return nullptr;
  return ScriptComponentArray().Add(slotIndex, ownerId, GetInstancePool().ItemAt(slotIndex));
}

void RemoveScriptComponent(uint32_t slotIndex) {
  if (slotIndex >= kInstanceSlotCount) return;
  const Instance* instance = GetInstancePool().ItemAt(slotIndex);
  // The search uses the id of the instance now in the slot, and when it finds no component nothing
  // is removed.
  if (ScriptComponent* component = ScriptComponentArray().Find(slotIndex, instance->handle.uniqueId))
    ScriptComponentArray().Remove(component);
}

ScriptComponent* GetScriptComponent(const Instance& instance) {
  return ScriptComponentArray().Find(instance.handle.slotIndex, instance.handle.uniqueId);
}

}  // namespace zyn
