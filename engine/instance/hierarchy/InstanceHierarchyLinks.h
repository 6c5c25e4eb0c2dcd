#pragma once
// What removal reads of an instance's hierarchy component: its children (first child, then
// each child's next sibling) and the placement it is linked to. The hierarchy component is
// not built yet: the least links have no children and no linked placement.
//
//   zyn::ScopedService<zyn::InstanceHierarchyLinks> use(zyn::InstanceHierarchyLinksSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceHierarchyLinks {
 public:
  virtual ~InstanceHierarchyLinks() = default;
  /// The instance's first child, or null.
  virtual Instance* FirstChild(Instance& instance) = 0;
  /// The child's next sibling, or null.
  virtual Instance* NextSibling(Instance& child) = 0;
  /// The unique id of the placement the instance is linked to; 0 for none.
  virtual uint32_t LinkedPlacementId(Instance& instance) = 0;
};

/// The links in force.
ServiceSlot<InstanceHierarchyLinks>& InstanceHierarchyLinksSlot();

}  // namespace zyn
