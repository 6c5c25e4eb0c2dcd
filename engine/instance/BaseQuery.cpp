#include "engine/instance/BaseQuery.h"

#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"

namespace zyn {

namespace {
constexpr uintptr_t kBaseFlagsAnswer = 0x80000000u;
constexpr uintptr_t kNoneAnswer = static_cast<uintptr_t>(-1);
}  // namespace

uintptr_t BaseQuery(Instance* instance, uint32_t queryId) {
  switch (queryId) {
    case kQueryBaseFlags:
      return kBaseFlagsAnswer;
    case kQueryPosition:
      return reinterpret_cast<uintptr_t>(
          QueryScratchBuffer::PushFloats3(instance->position.x, instance->position.y, instance->position.z));
    case kQueryRotation:
      return reinterpret_cast<uintptr_t>(
          QueryScratchBuffer::PushFloats3(instance->rotation.x, instance->rotation.y, instance->rotation.z));
    case kQueryNoneA:
    case kQueryNoneB:
      return kNoneAnswer;
    case kQueryZeroVector:
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(Vector3{}));
    default:
      return 0;  // the world matrix, animation and save-data answers come with their components
  }
}

}  // namespace zyn
