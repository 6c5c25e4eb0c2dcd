#include "platform/d3d/RecordedObject.h"

namespace platform::d3d {

uint32_t RecordedObject::Release() {
  // Acquire-release: the thread that frees the object sees every write made through other references.
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    OnLastRelease();
    delete this;
  }
  return left;
}

}  // namespace platform::d3d
