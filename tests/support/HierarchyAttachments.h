#pragma once
// Attachments of test instances in a hierarchy table of their own: a child attached to a
// parent as carrying and holding attach it. The table is fresh on construction and emptied
// again at the end.
//
//   test::HierarchyAttachments links;
//   links.Attach(crate, carrier);   // the carrier's attachment child
//   links.Detach(crate);

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"

namespace test {

class HierarchyAttachments {
 public:
  HierarchyAttachments() { zyn::HierarchyComponentTable().Construct("HierarchyComponentArray"); }
  ~HierarchyAttachments() { zyn::HierarchyComponentTable().Construct("HierarchyComponentArray"); }
  HierarchyAttachments(const HierarchyAttachments&) = delete;
  HierarchyAttachments& operator=(const HierarchyAttachments&) = delete;

  void Attach(zyn::Instance& child, zyn::Instance& parent) {
    Links(parent);
    Links(child).AttachTo(&parent, 0, -1, 0, -1);
  }
  void Detach(zyn::Instance& child) { Links(child).Detach(); }

 private:
  static zyn::HierarchyComponent& Links(zyn::Instance& instance) {
    zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(&instance);
    return links != nullptr ? *links : *zyn::HierarchyComponent::Create(instance);
  }
};

}  // namespace test
