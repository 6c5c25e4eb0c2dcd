#include "engine/script/ScriptComponent.h"

#include "engine/core/FatalError.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/ComponentArrayBase.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/InstanceMethods.h"
#include "engine/script/natives/NsInstance.h"
#include "engine/script/ScriptComponentServices.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptRegistry.h"
#include "engine/script/ScriptSection.h"
#include "engine/script/ScriptType.h"

namespace zyn {
namespace {

constexpr const char* kInstanceBaseClass = "Instance";

// The section's type when it is (or derives from) the instance base class.
ScriptType* InstanceClassOf(uint32_t sectionId) {
  if (sectionId == 0) return nullptr;
  Symbol base;
  Symbol::FromName(base, kInstanceBaseClass, true);
  return ScriptSection::FindResourceOfType(sectionId, base);
}

// The registered (newest) type of the class, when it can make an object.
ScriptType* NewestUsable(const ScriptType* found) {
  const TypeRecord& record = found->View();
  ScriptType* newest = GetScriptRegistry().FindType(record.packageSymbol, record.nameSymbol);
  if (newest == nullptr || !newest->IsLinked() || newest->IsNativeValueType()) return nullptr;
  return newest;
}

}  // namespace

ServiceSlot<ScriptComponentServices>& ScriptComponentServicesSlot() {
  static LeastScriptComponentServices least;
  static ServiceSlot<ScriptComponentServices> slot(least);
  return slot;
}

void LeastScriptComponentServices::BindInstance(ScriptObject& object, Instance* instance) {
  if (auto* native = dynamic_cast<NsInstance*>(&object)) native->BindInstance(instance);
}

void LeastScriptComponentServices::ReleaseInstanceEvent(ScriptObject& object) {
  CallInstanceMethod(&object, kInstanceReleaseEvent, 0, nullptr);
}

ScriptObject* ScriptComponent::Object() const { return static_cast<ScriptObject*>(object.Get()); }

void ScriptComponent::Store(ScriptObject* created) {
  object = GCObjectRef(created);
  GetScriptComponentServices().BindInstance(*created, instance);
}

bool ScriptComponent::CreateScriptObject(uint32_t sectionId) {
  ScriptComponentServices& services = GetScriptComponentServices();
  ScriptType* found = InstanceClassOf(sectionId);
  if (found == nullptr && instance != nullptr) found = InstanceClassOf(services.ObjectDataScriptSection(*instance));
  if (found == nullptr) found = ScriptSection::FindResource(services.DefaultScriptSection());
  if (found == nullptr) FatalError("No script class for instance %u\n", instance != nullptr ? instance->uniqueId : 0u);
  ScriptType* type = NewestUsable(found);
  ScriptObject* created = type != nullptr ? type->CreateObject() : nullptr;
  if (created == nullptr) return false;
  Store(created);
  created->Init();
  if (instance != nullptr) {
    services.ScriptObjectBound(*instance);
    services.ScriptObjectStarted(*instance);
  }
  return true;
}

bool ScriptComponent::CreateDefaultScriptObject() {
  const ScriptComponentServices::ClassName name = GetScriptComponentServices().DefaultInstanceClass();
  ScriptObject* created = GetScriptRegistry().CreateObject(name.package, name.name);
  if (created == nullptr) return false;
  Store(created);
  return true;
}

void ScriptComponent::TearDown() {
  if (ScriptObject* held = Object()) {
    ScriptComponentServices& services = GetScriptComponentServices();
    services.ReleaseInstanceEvent(*held);
    if (held->Members() != nullptr) {
      held->Reset();
      held->ReleaseMembers();
    }
    services.BindInstance(*held, nullptr);
    object = GCObjectRef();
  }
  further = 0;
}

ComponentTable<ScriptComponent>& ScriptComponentArray() {
  static auto* table = [] {
    auto* made = new ComponentTable<ScriptComponent>();
    made->Construct("ScriptComponentArray");
    RegisterComponentArray(*made);
    return made;
  }();
  return *table;
}

ScriptComponent* AddScriptComponent(uint32_t slotIndex, uint32_t ownerId) {
  if (slotIndex >= kInstanceSlotCount) return nullptr;
  return ScriptComponentArray().Add(slotIndex, ownerId, GetInstancePool().ItemAt(slotIndex));
}

void RemoveScriptComponent(uint32_t slotIndex) {
  if (slotIndex >= kInstanceSlotCount) return;
  const Instance* instance = GetInstancePool().ItemAt(slotIndex);
  if (ScriptComponent* component = ScriptComponentArray().Find(slotIndex, instance->handle.uniqueId))
    ScriptComponentArray().Remove(component);
}

ScriptComponent* GetScriptComponent(const Instance& instance) {
  return ScriptComponentArray().Find(instance.handle.slotIndex, instance.handle.uniqueId);
}

}  // namespace zyn
