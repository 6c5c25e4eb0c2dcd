/*
 * Builds one end of a link, cutting the end index to its low two bits, and reads the kinds from
 * the owning link on demand.
 */
#include "bfx/planner/links/HalfLink.h"

#include "bfx/planner/links/LinkBase.h"

namespace bfx {

namespace {
constexpr uint32_t kEndIndexMask = 0x3u;
}  // namespace

HalfLink::HalfLink(LinkBase* owner, PlannerLayer* onLayer, Area* at, const Vec3& from, const Vec3& to, uint32_t end)
    : segment{from, to}, area(at), endIndex(end & kEndIndexMask), link(owner), layer(onLayer) {}

uint32_t HalfLink::Kinds() const { return link->params.m_mask; }

}  // namespace bfx
