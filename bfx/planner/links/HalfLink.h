#pragma once
// One end of an attached link: the segment where the link leaves or reaches its area, the
// area, and the half-link at the other end (its twin). Each area keeps the half-links that
// start on it in a list; the searches and the islands follow a usable half-link from its
// area to its twin's area like an edge.
//
//   for (bfx::HalfLink* h = area->halfLinks; h != nullptr; h = h->next)
//     if (h->IsUsable()) follow(h->twin->area);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"

namespace bfx {

class LinkBase;
class PlannerLayer;
struct Area;

// Half-link flags.
inline constexpr uint8_t kHalfLinkEnabled = 1u << 0;
/// The link cannot be entered at this end (a one-way link's second end).
inline constexpr uint8_t kHalfLinkDirectionDisabled = 1u << 1;
/// Both ends lie in one area; never followed.
inline constexpr uint8_t kHalfLinkSameArea = 1u << 2;

struct HalfLink : public HandleTargetBase {
  /// Enabled, without twin and in no list.
  HalfLink(LinkBase* owner, PlannerLayer* onLayer, Area* at, const Vec3& from, const Vec3& to, uint32_t end);

  /// Enabled, neither direction-disabled nor same-area.
  bool IsUsable() const { return (flags & (kHalfLinkEnabled | kHalfLinkDirectionDisabled | kHalfLinkSameArea)) == kHalfLinkEnabled; }
  /// The kinds of its link, which a request's filter must share a bit with.
  uint32_t Kinds() const;

  /// Where the link leaves or reaches the area (both points one for a point link).
  Vec3 segment[2];
  Area* area;
  HalfLink* twin = nullptr;
  /// The next half-link in the area's list.
  HalfLink* next = nullptr;
  uint8_t flags = kHalfLinkEnabled;
  /// 0 at the link's first end, 1 at its second (low 2 bits).
  uint32_t endIndex;
  LinkBase* link;
  PlannerLayer* layer;
  /// The cross-graph's record of it, or null.
  void* crossRecord = nullptr;
};

}  // namespace bfx
