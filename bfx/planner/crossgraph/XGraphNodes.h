#pragma once
// The records of a cross-graph: nodes on the shared edges of areas with their arcs inline,
// nodes at the ends of links, the arcs that join link ends to edge nodes, one record per
// half-link in the graph, and the edge cost word that numbers an edge's nodes while the
// cross-graph switch is on.
//
//   const uint32_t word = area->Edges()[i].cost;
//   if (bfx::xgraph::HasNodes(word)) first = bfx::xgraph::FirstNode(word);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct HalfLink;
struct XLinkArc;
struct XLinkRecord;

namespace xgraph {

// The edge cost word while the switch is on.
inline constexpr uint32_t kNoNode = 0xFFFFFFu;
inline constexpr uint32_t kFirstNodeMask = 0xFFFFFFu;
inline constexpr uint32_t kNodeCountShift = 24;
inline constexpr uint32_t kNodeCountMask = 0x7u;
/// Numbered (both sides).
inline constexpr uint32_t kNumbered = 1u << 27;
/// This side did the numbering: node indices run along this side's edge.
inline constexpr uint32_t kNumberingSide = 1u << 28;
/// The edge's nodes exist (both sides).
inline constexpr uint32_t kNodesMade = 1u << 29;

inline bool IsNumbered(uint32_t word) { return (word & kNumbered) != 0; }
inline bool HasNodes(uint32_t word) { return (word & kNodesMade) != 0; }
inline uint32_t FirstNode(uint32_t word) { return word & kFirstNodeMask; }
inline uint32_t NodeCount(uint32_t word) { return (word >> kNodeCountShift) & kNodeCountMask; }

// Node flags.
inline constexpr uint32_t kEdgeIndexMask = 0x7Fu;
inline constexpr uint32_t kEdgeBShift = 7;
inline constexpr uint32_t kOnEdgeShift = 14;
inline constexpr uint32_t kOnEdgeMask = 0x7u;
inline constexpr uint32_t kRestricted = 1u << 17;
inline constexpr uint32_t kGoalNode = 1u << 18;
inline constexpr uint32_t kOwnPoint = 1u << 19;

// The node's arc count and stamp word.
inline constexpr uint32_t kArcCountMask = 0xFFFu;
inline constexpr uint32_t kStampShift = 12;
inline constexpr uint32_t kStampMask = 0xFFFFFu;

// An arc's cost word.
inline constexpr uint32_t kArcCostMask = 0xFFFFFu;
inline constexpr uint32_t kArcFactorShift = 20;
inline constexpr uint32_t kArcFactorMask = 0xFu;

}  // namespace xgraph

/// An arc slot of an edge node: its target (null: an empty slot) and its cost word. While
/// nodes are being made the target holds the node's index instead.
struct XArc {
  union {
    struct XNode* node;
    uintptr_t index;
  } target;
  uint32_t cost;
};

/// A node of the graph. An edge node is followed in its block by its arc slots; a link-end
/// node (own point) has none and its point follows it.
struct XNode {
  Area* areaA;
  Area* areaB;
  uint32_t arcsAndStamp;
  uint32_t bestCost;
  XNode* parent;
  XLinkArc* linkArcs;
  uint32_t flags;
  uint16_t ownerMask;

  uint32_t ArcCount() const { return arcsAndStamp & xgraph::kArcCountMask; }
  uint32_t Stamp() const { return (arcsAndStamp >> xgraph::kStampShift) & xgraph::kStampMask; }
  void SetStamp(uint32_t stamp) {
    arcsAndStamp = (arcsAndStamp & xgraph::kArcCountMask) | ((stamp & xgraph::kStampMask) << xgraph::kStampShift);
  }
  XArc* Arcs() { return reinterpret_cast<XArc*>(this + 1); }
  const XArc* Arcs() const { return reinterpret_cast<const XArc*>(this + 1); }
  uint32_t EdgeA() const { return flags & xgraph::kEdgeIndexMask; }
  uint32_t EdgeB() const { return (flags >> xgraph::kEdgeBShift) & xgraph::kEdgeIndexMask; }
  uint32_t IndexOnEdge() const { return (flags >> xgraph::kOnEdgeShift) & xgraph::kOnEdgeMask; }
};

/// A node at one end of a link, at its stored point.
struct XEndNode {
  XNode node;
  Vec3 point;
};

/// An arc along or onto a link.
struct XLinkArc {
  XNode* from;
  XNode* to;
  XLinkArc* next;
  uint32_t cost;
  XLinkRecord* record;
};

/// The most arcs one half-link makes: along the link, and three each way to edge nodes.
inline constexpr int32_t kMostLinkArcs = 7;

/// The graph's record of one half-link: its two end nodes, the arcs made for it and the
/// link kinds it is taken for.
struct XLinkRecord {
  XLinkRecord* next;
  XLinkRecord* previous;
  XEndNode* start;
  XEndNode* end;
  XLinkArc* arcs[kMostLinkArcs];
  int32_t arcCount;
  HalfLink* halfLink;
  uint32_t kinds;
};

}  // namespace bfx
