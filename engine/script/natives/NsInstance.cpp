/*
 * Converts between script objects, their 32-bit words and engine instances, answering null
 * wherever a link is absent.
 */
#include "engine/script/natives/NsInstance.h"

#include "engine/instance/InstanceArray.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptWordChecks.h"

namespace zyn {

Instance* NsInstance::GetInstance() const { return instance_.IsSet() ? zyn::GetInstance(instance_) : nullptr; }

void NsInstance::BindInstance(Instance* instance) {
  // The zero handle stands for unbound; GetInstance checks for it before asking the instance
  // array.
  instance_ = instance != nullptr ? HandleOf(instance) : InstanceHandle{0, 0};
}

Instance* InstanceOfObjectWord(uint32_t word) {
  const NsInstance* object = ObjectOf<NsInstance>(word);
  return object != nullptr ? object->GetInstance() : nullptr;
}

ScriptObject* ScriptObjectOfInstance(const Instance* instance) {
  // Goes through the instance's script component and does not consult the handle kept in
  // NsInstance.
  const ScriptComponent* component = instance != nullptr ? GetScriptComponent(*instance) : nullptr;
  return component != nullptr ? component->Object() : nullptr;
}

}  // namespace zyn
