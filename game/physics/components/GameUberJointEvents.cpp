// What the joints of uber composites tell their owners: the uber-object script methods of a
// joint made and of a joint range reached or left, and the fragment commands a joint
// definition runs at its events.

#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "game/physics/components/GameUberJointParts.h"

namespace zyn {

namespace {

constexpr uint32_t kOneWord = 1;

// The instance's script object when it is an uber object: the joint methods are rows of the
// uber-object base, which other script objects do not have.
ScriptObject* UberScriptOf(Instance& instance) {
  const ScriptComponent* script = GetScriptComponent(instance);
  ScriptObject* object = script != nullptr ? script->Object() : nullptr;
  return dynamic_cast<NsUberObjectBase*>(object) != nullptr ? object : nullptr;
}

}  // namespace

void GameUberJointParts::OnJointCreated(Instance& instance, uint32_t definitionIndex) {
  if (ScriptObject* object = UberScriptOf(instance))
    CallUberObjectMethod(object, kUberJointCreatedEvent, kOneWord, &definitionIndex);
}

void GameUberJointParts::OnJointRange(Instance& instance, bool reached, uint32_t value, uint32_t, uint32_t) {
  if (ScriptObject* object = UberScriptOf(instance))
    CallUberObjectMethod(object, reached ? kUberJointRangeReachedEvent : kUberJointRangeLeftEvent, kOneWord, &value);
}

void GameUberJointParts::RunJointEvent(Instance& receiver, const UberJointDefinition& definition, uint32_t event,
                                       const Vector3& at) {
  const UberJointCommandList* list = definition.fragmentCommands.Get();
  if (list == nullptr) return;
  RunFragmentCommandsAt({list->Commands(), list->byteCount}, receiver, event, &at);
}

}  // namespace zyn
