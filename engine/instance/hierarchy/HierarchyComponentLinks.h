#pragma once
// The links removal reads, taken from the hierarchy components: an instance's children,
// each child's next sibling and the placement a re-born instance is linked to.
//
//   zyn::InstanceHierarchyLinksSlot().Install(zyn::HierarchyComponentLinks());   // start-up

namespace zyn {

class InstanceHierarchyLinks;

/// The links over the hierarchy components (one for the process).
InstanceHierarchyLinks& HierarchyComponentLinks();

}  // namespace zyn
