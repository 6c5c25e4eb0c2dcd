#pragma once
// The record in which the navigator counts the agents on one link: made the first time the
// link needs it, owned by the link and destroyed with it. The planner's searches read the
// count to make busy links dearer; reservations raise and lower it.
//
//   bfx::LinkFlowImpl* flow = link->flow != nullptr ? link->flow : bfx::CreateLinkFlow(link);
//   if (flow != nullptr) ++flow->users;

#include <cstdint>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class LinkBase;

class LinkFlowBase : public MemoryObject {
 public:
  virtual ~LinkFlowBase() = default;
};

class LinkFlowImpl final : public LinkFlowBase {
 public:
  /// Kept as 0; nothing reads it.
  int32_t unused = 0;
  /// The live reservations of the link.
  int32_t users = 0;
};

/// A new flow for the link, in the navigator's memory category, stored in the link; null
/// when there is no link, the link has a flow already, or the memory is exhausted.
LinkFlowImpl* CreateLinkFlow(LinkBase* link);
/// The agents the link's flow counts; 0 without a flow.
int32_t AgentsOnLink(const LinkBase& link);

}  // namespace bfx
