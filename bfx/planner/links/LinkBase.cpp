/*
 * Sets up a link with no half-links and, at its end, destroys the flow it owns, which may be null.
 */
#include "bfx/planner/links/LinkBase.h"

#include "bfx/planner/links/LinkFlow.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

LinkBase::LinkBase(Planner* owner, const LinkDat& linkParams, int32_t linkSerial)
    : planner(owner), halfLinks(kCategoryPlanner), params(linkParams), serial(linkSerial) {}

LinkBase::~LinkBase() {
  delete flow;
  flow = nullptr;
}

}  // namespace bfx
