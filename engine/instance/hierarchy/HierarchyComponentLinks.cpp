/*
 * Adapter that answers the removal code's link queries from the hierarchy components. It holds no
 * state, so each answer reflects the tree at the time of the call.
 */
#include "engine/instance/hierarchy/HierarchyComponentLinks.h"

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/InstanceHierarchyLinks.h"

namespace zyn {

namespace {

class ComponentHierarchyLinks final : public InstanceHierarchyLinks {
 public:
  Instance* FirstChild(Instance& instance) override { return HierarchyFirstChildOf(&instance); }
  Instance* NextSibling(Instance& child) override { return HierarchyNextSiblingOf(&child); }
  uint32_t LinkedPlacementId(Instance& instance) override {
    const HierarchyComponent* links = HierarchyComponent::Of(&instance);
    // A missing component gives 0, the same answer as a component that is not linked.
    return links != nullptr ? links->linkedPlacementId : 0;
  }
};

}  // namespace

InstanceHierarchyLinks& HierarchyComponentLinks() {
  static ComponentHierarchyLinks links;
  return links;
}

}  // namespace zyn
