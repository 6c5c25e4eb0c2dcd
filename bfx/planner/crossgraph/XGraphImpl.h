#pragma once
// The cross-graph of one planner layer: one to three nodes on every shared edge between two
// areas (by the edge's length against the layer's clearance) and a node at each end of every
// usable half-link; every node of an area is joined to every node on the area's other edges,
// and link ends to the three nearest edge nodes. A search runs between node points, so a
// route follows corridors more closely than one between area centres. Edge nodes are carved
// from 25,000-byte blocks with their arcs inline; nodes of removed areas only count as waste,
// and past a fifth of the blocks wasted the graph is rebuilt whole at its next search.
//
//   layer->GetCrossGraph().AddAreas(added);       // after a cut, with RemoveAreas first
//   bfx::Path* path = layer->GetCrossGraph().FindPath(start, startArea, goal, goalArea, filter);

#include <cstddef>
#include <cstdint>

#include "bfx/planner/crossgraph/XGraph.h"
#include "bfx/planner/crossgraph/XGraphNodes.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/containers/BlockPool.h"

namespace bfx {

class PlannerLayer;

class XGraphImpl final : public XGraph {
 public:
  /// Bytes of one block of edge nodes.
  static constexpr size_t kBlockBytes = 25000;
  /// Removals may waste this share (percent) of the blocks before the graph is rebuilt.
  static constexpr float kMostWastePercent = 20.0f;

  /// Out of date until its first search.
  explicit XGraphImpl(PlannerLayer* layer);
  /// Frees every node, record, arc and block.
  ~XGraphImpl() override;
  XGraphImpl(const XGraphImpl&) = delete;
  XGraphImpl& operator=(const XGraphImpl&) = delete;

  void MarkOutOfDate() override { outOfDate_ = true; }
  void RemoveAreas(const AreaList& going, const AreaList& staying) override;
  void AddAreas(const AreaList& added) override;
  /// Nothing while out of date, for a half-link already in the graph or one not usable.
  void AddHalfLink(HalfLink* halfLink) override;
  void RemoveHalfLink(HalfLink* halfLink) override;
  /// With the switch on the record takes the kinds; off, the graph goes out of date.
  void SetHalfLinkKinds(HalfLink* halfLink, uint32_t kinds) override;
  /// One area when the two are the same; else the areas the route between node points
  /// crosses, start first; null without either area or a route.
  Path* FindPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea,
                 const AreaFilter& filter) override;
  void Visit() override;
  bool IsOutOfDate() const override { return outOfDate_ != 0; }

  /// Numbers and makes every node anew from the layer's tiles, then its half-links.
  void Rebuild();
  /// Removes every link record, node and block.
  void Clear();

  /// The edge node of index `index`, or null (removed or never made).
  XNode* GetNode(int32_t index) const { return index >= 0 && index < nodes_.Count() ? nodes_[index] : nullptr; }
  int32_t GetNodeCount() const { return nodes_.Count(); }
  int32_t GetBlockCount() const { return blocks_.Count(); }
  int32_t GetWastedBytes() const { return wasted_; }
  int32_t GetLinkRecordCount() const;
  float GetScale() const { return scale_; }
  /// Where a node lies: on its edge, or at its own point.
  static Vec3 NodePoint(const XNode& node);

 private:
  /// Gives the shared edges of `area` without a number the next node indices.
  void NumberEdges(Area* area, uint32_t* next) const;
  /// Makes the nodes of the area's numbered edges not made yet, arcs holding node indices.
  void MakeNodes(Area* area);
  /// Room for `bytes` more in the current block, starting a new one when short.
  bool MakeRoom(size_t bytes);
  /// Writes arcs to the nodes of the area's edges other than `except`; how many.
  int32_t WriteArcs(XArc* arcs, const Area& area, uint32_t except, const Vec3& from) const;
  /// Turns the arcs of the nodes from `first` on from indices into references.
  void ResolveArcs(int32_t first);
  XEndNode* MakeEndNode(HalfLink& half, const Vec3& point);
  XLinkArc* MakeLinkArc(XNode* from, XNode* to, uint32_t cost, XLinkRecord* record);
  /// Up to three edge nodes of the area nearest to `point`, first found kept on ties.
  int32_t NearestEdgeNodes(const Area& area, const Vec3& point, XNode** out) const;
  /// Every node made, edge and link-end, visited with `use`.
  template <typename Use>
  void ForEachNode(const Use& use) {
    for (XNode* node : nodes_) {
      if (node != nullptr) use(*node);
    }
    for (XLinkRecord* record = records_; record != nullptr; record = record->next) {
      use(record->start->node);
      use(record->end->node);
    }
  }

  // The search.
  struct Search;
  XNode* RunSearch(Search& search);
  void Seed(Search& search, const AreaFilter& seeding, bool* pushed);
  void Expand(Search& search, XNode* node);
  void Offer(Search& search, XNode* from, XNode* to, uint32_t step);
  void MarkGoals(Area* goalArea, bool on);
  Path* ChainToPath(XNode* reached, Area* startArea, Area* goalArea) const;
  uint32_t NextSearchCounter();

  PlannerLayer* layer_;
  uint8_t outOfDate_ = 1;
  Array<XNode*> nodes_;
  XLinkRecord* records_ = nullptr;
  Array<uint8_t*> blocks_;
  uint8_t* cursor_ = nullptr;
  uint8_t* blockEnd_ = nullptr;
  int32_t wasted_ = 0;
  uint32_t searchCounter_ = 0;
  float scale_ = 0.0f;
  BlockPool recordPool_;
  BlockPool endNodePool_;
  BlockPool arcPool_;
};

}  // namespace bfx
