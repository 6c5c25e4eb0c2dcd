/*
 * Allocates a link's agent counter on demand and reads it back, treating a link without a counter
 * as unused.
 */
#include "bfx/planner/links/LinkFlow.h"

#include <new>

#include "bfx/planner/links/LinkBase.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

LinkFlowImpl* CreateLinkFlow(LinkBase* link) {
  if (link == nullptr || link->flow != nullptr) return nullptr;
  void* memory = AllocFromSystem(sizeof(LinkFlowImpl), kCategoryNavigator);
  if (memory == nullptr) return nullptr;
  // Stored at once, so later calls find it and return null.
  link->flow = ::new (memory) LinkFlowImpl();
  return link->flow;
}

int32_t AgentsOnLink(const LinkBase& link) { return link.flow != nullptr ? link.flow->users : 0; }

}  // namespace bfx
