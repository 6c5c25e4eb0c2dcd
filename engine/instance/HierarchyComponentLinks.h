#pragma once
// The links removal reads, taken from the hierarchy components: an instance's children and
// each child's next sibling. The hierarchy keeps no placement link, so the linked
// placement is always none.
//
//   zyn::InstanceHierarchyLinksSlot().Install(zyn::HierarchyComponentLinks());   // start-up

namespace zyn {

class InstanceHierarchyLinks;

/// The links over the hierarchy components (one for the process).
InstanceHierarchyLinks& HierarchyComponentLinks();

}  // namespace zyn
