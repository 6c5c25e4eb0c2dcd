#include "engine/instance/Instance.h"

namespace zyn {

void Instance::SendMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance == nullptr || instance->queuedForRemoval || instance->messageHandler == nullptr) return;
  instance->messageHandler(*instance, messageId, data);
}

}  // namespace zyn
