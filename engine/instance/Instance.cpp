#include "engine/instance/Instance.h"

#include "engine/core/variables/VariableTable.h"

namespace zyn {

Instance::~Instance() { delete namedValues; }

void Instance::SendMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr || instance->queuedForRemoval || instance->messageHandler == nullptr) return;
  instance->messageHandler(*instance, messageId, data);
}

}  // namespace zyn
