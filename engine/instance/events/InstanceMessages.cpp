// The instance side of queries and messages: both end in the object component's handlers.

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"

namespace zyn {

namespace {
const void* g_queryData = nullptr;
}  // namespace

uintptr_t Instance::Query(Instance* instance, uint32_t queryId) {
  const ObjectComponent* object = GetObjectComponent(instance);
  return object != nullptr && object->handlers.query != nullptr ? object->handlers.query(instance, queryId) : 0;
}

uintptr_t Instance::QueryWithData(Instance* instance, uint32_t queryId, const void* data) {
  g_queryData = data;
  const uintptr_t answer = Query(instance, queryId);
  g_queryData = nullptr;  // a nested query has cleared it already; the rule is null after
  return answer;
}

const void* Instance::QueryData() { return g_queryData; }

void Instance::SendMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr || instance->IsDying()) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object == nullptr || object->handlers.message == nullptr) return;
  instance->Enable(true);
  object->handlers.message(instance, messageId, data);
}


}  // namespace zyn
