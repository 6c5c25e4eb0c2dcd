#include "engine/render/dx11/PCDX11RequestQueue.h"

namespace zyn {

void PCDX11RequestQueue::Push(int32_t request) {
  platform::ScopedLock hold(lock_);
  requests_.PushBack(request);
}

int32_t PCDX11RequestQueue::Pop() {
  platform::ScopedLock hold(lock_);
  if (requests_.IsEmpty()) return kRequestNone;
  auto* node = requests_.Begin();
  const int32_t request = node->payload;
  requests_.Erase(node);
  return request;
}

}  // namespace zyn
