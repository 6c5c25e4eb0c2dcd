/*
 * Counts the users of a link through its flow, which either a fullness test or a reservation may
 * create. The test reserves nothing, so an agent's place is taken only when its LinkReservation is
 * constructed.
 */
#include "bfx/navigator/links/LinkReservation.h"

#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkFlow.h"

namespace bfx {

namespace {

LinkFlowImpl* FlowOnDemand(LinkBase* link) { return link->flow != nullptr ? link->flow : CreateLinkFlow(link); }

}  // namespace

LinkBase* LinkOfHandle(const ResourceHandle& handle) { return dynamic_cast<LinkBase*>(handle.Resolve()); }

bool IsLinkFull(const ResourceHandle& handle) {
  LinkBase* link = LinkOfHandle(handle);
  if (link == nullptr) return true;
  // Tested before the flow is fetched, so asking about an unlimited link never creates one.
  if (link->params.m_limit == 0) return false;
  const LinkFlowImpl* flow = FlowOnDemand(link);
  if (flow == nullptr) return true;
  // With a limit of 2, a second user is admitted at a count of 1 and a third is refused at 2.
  return static_cast<uint32_t>(flow->users) >= link->params.m_limit;
}

LinkReservation::LinkReservation(const ResourceHandle& link, int32_t owner) : link_(link), owner_(owner) {
  NavigatorInstance* navigator = GetNavigatorInstance();
  serial_ = navigator != nullptr ? navigator->TakeReservationSerial() : 0;
  if (LinkBase* target = LinkOfHandle(link_)) {
    if (LinkFlowImpl* flow = FlowOnDemand(target)) {
      ++flow->users;
      counted_ = true;
    }
  }
}

LinkReservation::~LinkReservation() {
  // A flow lives as long as its link, so a counted reservation finds it while the link is.
  LinkBase* link = LinkOfHandle(link_);
  // An uncounted reservation added nothing, so subtracting for it would free another user's place.
  if (counted_ && link != nullptr && link->flow != nullptr) --link->flow->users;
  link_.Release();
}

}  // namespace bfx
