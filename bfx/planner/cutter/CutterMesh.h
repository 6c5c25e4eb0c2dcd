#pragma once
// The records of the area cutter's half-edge mesh: vertices, half-edges and faces, each in
// a list of its kind, newest first. A half-edge runs from its origin to its next's origin
// round its face's loop; its twin runs the other way in the neighbouring loop, or is a
// border twin without face where the source edge has no partner in the mesh.
//
//   for (CutterHalfEdge* h = face->edge; ...; h = h->next) if (h->next == face->edge) break;

#include <cstdint>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct CutterHalfEdge;
struct CutterFace;

// Vertex flags.
inline constexpr uint32_t kVertexOutside = 1u << 0;
inline constexpr uint32_t kVertexCreated = 1u << 1;
inline constexpr uint32_t kVertexInside = 1u << 2;
inline constexpr uint32_t kVertexOnOutline = 1u << 3;
inline constexpr uint32_t kVertexUncutVisited = 1u << 4;
inline constexpr uint32_t kVertexRegionShift = 6;
inline constexpr uint32_t kVertexRegionMask = 0x3FFu << kVertexRegionShift;

struct CutterVertex {
  CutterVertex* next;
  CutterVertex* previous;
  Vec3 position;
  CutterHalfEdge* outgoing;
  uint32_t flags;
};

// Half-edge flags.
inline constexpr uint32_t kHalfEdgeObstacleMask = 0xFFFu;
inline constexpr uint32_t kHalfEdgeCut = 1u << 12;
inline constexpr uint32_t kHalfEdgePlaneShift = 13;
inline constexpr uint32_t kHalfEdgePlaneMask = 0xFu << kHalfEdgePlaneShift;
inline constexpr uint32_t kHalfEdgeOutline = 1u << 17;
inline constexpr uint32_t kHalfEdgeBorderTwin = 1u << 20;
inline constexpr uint32_t kHalfEdgeCarried = 1u << 21;
inline constexpr uint32_t kHalfEdgeNew = 1u << 22;
inline constexpr uint32_t kHalfEdgeGathered = 1u << 23;
inline constexpr uint32_t kHalfEdgeFlooded = 1u << 24;
inline constexpr uint32_t kHalfEdgeSplitByPlane = 1u << 25;
inline constexpr uint32_t kHalfEdgeIgnored = 1u << 26;
inline constexpr uint32_t kHalfEdgeFloodBarrier = 1u << 28;

struct CutterHalfEdge {
  CutterHalfEdge* nextInList;
  CutterHalfEdge* previousInList;
  CutterVertex* origin;
  CutterHalfEdge* twin;
  /// Null for a border twin.
  CutterFace* face;
  CutterHalfEdge* next;
  CutterHalfEdge* previous;
  /// The whole area the loop came from (a piece's own area, not the piece).
  Area* sourceArea;
  Vec3 sourceCentre;
  /// The edge record the half-edge was made from; null for edges the cutter made.
  AreaEdge* sourceEdge;
  /// The area across the source edge and that edge's index in it (-1: none).
  Area* neighbour;
  int32_t neighbourEdge;
  /// The record whose edge this was: the area, or the piece of a cut area.
  Area* originArea;
  /// The source edge's kind (its flags' bits 13-14, shifted down).
  uint32_t edgeKind;
  /// The edge of the piece built from this half-edge.
  AreaEdge* pieceEdge;
  int32_t listRef;
  uint32_t flags;

  uint32_t ObstacleNumber() const { return flags & kHalfEdgeObstacleMask; }
  bool IsBorderTwin() const { return (flags & kHalfEdgeBorderTwin) != 0; }
};

// Face flags.
inline constexpr uint32_t kFaceOutsideOrGathered = 1u << 0;

struct CutterFace {
  CutterFace* next;
  CutterFace* previous;
  /// One half-edge of the face's loop.
  CutterHalfEdge* edge;
  Area* sourceArea;
  Vec3 sourceCentre;
  /// The area record built for the face.
  Area* built;
  Array<void*> pendingObstacles;
  /// The obstacles that cover the face.
  Array<void*> obstacles;
  uint32_t flags;

  explicit CutterFace(uint8_t category) : pendingObstacles(category), obstacles(category) {}
};

/// The length of a face's loop, counted up to `limit` (a broken loop stops there).
int32_t LoopLength(const CutterFace& face, int32_t limit);

}  // namespace bfx
