/*
 * Default service behind the attach code, used until another is installed: it moves an instance by
 * writing its position and leaves collide, segment and cloth work undone.
 */
#include "engine/instance/hierarchy/HierarchyAttachParts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"

namespace zyn {

namespace {

class LeastHierarchyAttachParts final : public HierarchyAttachParts {
 public:
  void ClearCollideAttachLinks(Instance&) override {}
  void MoveInstance(Instance& instance, const Vector3& position, bool recordPrevious) override {
    // Saved before the next line overwrites it.
    if (recordPrevious) instance.previousPosition = instance.position;
    instance.position = position;
  }
  // The -1 makes AttachAtBoneKeepingOffset return without attaching.
  int16_t AddDynamicSegment(Instance&, int32_t, const Vector3&, const Euler&) override { return -1; }
  bool HasCollisionTable(Instance&) override { return false; }
  void UpdateCloth(Instance&, float) override {}
};

}  // namespace

ServiceSlot<HierarchyAttachParts>& HierarchyAttachPartsSlot() {
  static LeastHierarchyAttachParts least;
  static ServiceSlot<HierarchyAttachParts> slot(least);
  return slot;
}

}  // namespace zyn
