/*
 * Answers common instance queries by id, packing numbers and pointers alike into a uintptr_t.
 * Values that belong to other subsystems come through the BaseQueryParts in the slot; the rest is
 * read from the instance or is constant. Vectors and the matrix are pushed into the query scratch
 * buffer, and the caller gets a pointer to them.
 */
#include "engine/instance/BaseQuery.h"

#include "engine/instance/BaseQueryParts.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/QueryScratchBuffer.h"

namespace zyn {

namespace {
constexpr uintptr_t kBaseFlagsAnswer = 0x80000000u;
constexpr uintptr_t kNoneAnswer = static_cast<uintptr_t>(-1);
// The least room the save scratch buffer is made to hold.
constexpr uint32_t kSaveScratchBytes = 8;

// Stands in until real parts are installed, so a query can call the parts without testing for
// null.
class LeastBaseQueryParts final : public BaseQueryParts {
 public:
  const Matrix* CurrentTransformMatrix(Instance&) override { return nullptr; }
  uint32_t LayerZeroAnimation(Instance&) override { return 0; }
  uint32_t LayerZeroPlayback(Instance&) override { return 0; }
  void* SaveScratch(uint32_t) override { return nullptr; }
};

bool SavesToPool(Instance* instance) {
  const ObjectComponent* object = GetObjectComponent(instance);
  return object != nullptr && (object->stateFlags & ObjectComponent::kSavesToPool) != 0;
}

}  // namespace

// The least parts are constructed before the slot that refers to them, and therefore outlive it at
// shutdown.
ServiceSlot<BaseQueryParts>& BaseQueryPartsSlot() {
  static LeastBaseQueryParts least;
  static ServiceSlot<BaseQueryParts> slot(least);
  return slot;
}

// The instance must not be null for the position, rotation, matrix and animation ids, which
// dereference it; the constant answers do not touch it.
uintptr_t BaseQuery(Instance* instance, uint32_t queryId) {
  BaseQueryParts& parts = BaseQueryPartsSlot().Get();
  switch (queryId) {
    case kQueryBaseFlags:
      return kBaseFlagsAnswer;
    case kQueryTransformMatrix:
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushMatrix(parts.CurrentTransformMatrix(*instance)));
    case kQueryLayerZeroAnimation:
      return parts.LayerZeroAnimation(*instance);
    case kQueryLayerZeroPlayback:
      return parts.LayerZeroPlayback(*instance);
    case kQuerySaveScratch:
      // The pool test comes first, so no scratch buffer is requested for an instance that does not
      // save there.
      return SavesToPool(instance) ? reinterpret_cast<uintptr_t>(parts.SaveScratch(kSaveScratchBytes)) : 0;
    case kQueryPosition:
      return reinterpret_cast<uintptr_t>(
          QueryScratchBuffer::PushFloats3(instance->position.x, instance->position.y, instance->position.z));
    case kQueryRotation:
      return reinterpret_cast<uintptr_t>(
          QueryScratchBuffer::PushFloats3(instance->rotation.x, instance->rotation.y, instance->rotation.z));
    case kQueryNoneA:
    case kQueryNoneB:
      // All bits set, which a caller can tell apart from the 0 that ids without an answer get.
      return kNoneAnswer;
    case kQueryZeroVector:
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(Vector3{}));
    default:
      return 0;
  }
}

}  // namespace zyn
