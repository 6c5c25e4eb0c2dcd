#pragma once
// What every navigation link of a space's planner shares: its parameters, whether it is
// enabled, its serial, and the half-links it has attached, both halves of each pair, on the
// layers that hold areas at its ends. A point link and a strip derive from it and say how
// they attach to a layer and where their ends lie.
//
//   link->AttachToLayer(layer, &changes);        // pairs of half-links on the layer's areas
//   bfx::Vec3 across = link->GetOtherEnd(here);

#include <cstdint>

#include "bfx/planner/links/LinkDat.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"

namespace bfx {

class IslandChangeList;
class LinkFlowImpl;
class Planner;
class PlannerLayer;
struct HalfLink;

/// A link end as a segment (both points one for a point link), space coordinates.
struct LinkSegment {
  Vec3 start;
  Vec3 end;
};

class LinkBase : public HandleTargetBase {
 public:
  /// Enabled, with no half-links; `params` is kept as given.
  LinkBase(Planner* owner, const LinkDat& params, int32_t serial);
  /// Its half-links must have been detached. Destroys its flow.
  ~LinkBase() override;
  LinkBase(const LinkBase&) = delete;
  LinkBase& operator=(const LinkBase&) = delete;

  /// Attaches half-link pairs where the layer holds areas at its ends; island changes go to
  /// `changes`, or are applied at once without a list.
  virtual void AttachToLayer(PlannerLayer* layer, IslandChangeList* changes) = 0;
  /// The point across the link from `point`.
  virtual Vec3 GetOtherEnd(const Vec3& point) const = 0;
  virtual LinkSegment GetEndA() const = 0;
  virtual LinkSegment GetEndB() const = 0;

  Planner* planner;
  /// Every attached half-link, both halves of each pair.
  Array<HalfLink*> halfLinks;
  LinkDat params;
  int32_t enabled = 1;
  /// The planner instance's link counter after its increment at creation.
  int32_t serial;
  /// The agents on the link (owned), made on first demand; null until then.
  LinkFlowImpl* flow = nullptr;
};

}  // namespace bfx
