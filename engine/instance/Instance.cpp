#include "engine/instance/Instance.h"

#include "engine/core/variables/VariableTable.h"

namespace zyn {

Instance::~Instance() { delete namedValues; }

Quaternion Instance::GetRotationQuaternion() const {
  Quaternion q;
  q.FromEuler(rotation);
  return q;
}

void Instance::SendMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr || instance->queuedForRemoval || instance->messageHandler == nullptr) return;
  instance->messageHandler(*instance, messageId, data);
}

}  // namespace zyn
