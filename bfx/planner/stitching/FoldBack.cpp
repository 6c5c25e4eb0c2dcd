/*
 * Replaces an area's own edges with those of its single plain piece, then frees the piece block so
 * that the area stands whole again. All checks come first, and a refusal leaves the area as it
 * was. The copy then goes round the piece's loop and turns the neighbours' pointers from the piece
 * to the area before the piece is freed. Where the piece has more edges, each run of open border
 * edges gives only its first, so the area's edge count stays fixed.
 */
#include "bfx/planner/stitching/FoldBack.h"

#include <cstdint>

#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/stitching/SeamEdges.h"
#include "bfx/runtime/geometry/Segments.h"

namespace bfx {
namespace {

constexpr uint32_t kCopiedEdgeFlags = kEdgeKindMask | kEdgeCarried;

// The flag is only ever raised here, so the caller has to start it at false.
uint32_t CountOpenBorderEdges(const Area& area, bool* anyWithNeighbour) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    if (!IsOpenBorderEdge(area.Edges()[i])) continue;
    ++count;
    if (area.Edges()[i].neighbour != nullptr) *anyWithNeighbour = true;
  }
  return count;
}

/// Points the neighbour's edge that names `from` at `to`.
void RedirectBack(Area* neighbour, const Area* from, Area* to) {
  for (uint32_t i = 0; i < neighbour->EdgeCount(); ++i) {
    if (neighbour->Edges()[i].neighbour.Get() == from) neighbour->Edges()[i].neighbour = to;
  }
}

/// The edges left when each run of open border edges from `start` round the loop keeps
/// only its first.
uint32_t CollapsedCount(const Area& piece, uint32_t start) {
  const uint32_t count = piece.EdgeCount();
  uint32_t kept = 0;
  for (uint32_t k = 0; k < count; ++k) {
    const bool border = IsOpenBorderEdge(piece.Edges()[(start + k) % count]);
    // The first edge has no predecessor in this walk, so a loop made wholly of open border edges
    // still keeps one.
    const bool afterBorder = k > 0 && IsOpenBorderEdge(piece.Edges()[(start + k - 1) % count]);
    if (!border || !afterBorder) ++kept;
  }
  return kept;
}

}  // namespace

void FoldBackArea(Area* area) {
  AreaPieces* block = area->pieces;
  if (block == nullptr || block->count != 1) return;
  AreaPiece* only = FirstPiece(block);
  Area& piece = only->area;
  // A piece with obstacles, a raised cost or an owner differs from the area in more than its
  // outline, and folding would lose that.
  if (only->obstacles.Count() != 0 || piece.RaisedCostFactor() != kPlainCostFactor ||
      (piece.costWord & kAreaOwnerMask) != 0) {
    return;
  }
  const uint32_t edges = area->EdgeCount();
  const uint32_t pieceEdges = piece.EdgeCount();
  const bool sameCount = pieceEdges == edges;
  if (!sameCount) {
    bool areaBorderFaces = false;
    bool pieceBorderFaces = false;
    const uint32_t areaBorders = CountOpenBorderEdges(*area, &areaBorderFaces);
    const uint32_t pieceBorders = CountOpenBorderEdges(piece, &pieceBorderFaces);
    // A neighbour on one of the piece's border edges means a bridge uses the split, so its
    // vertices have to stay.
    if (areaBorders != 1 || pieceBorders < 2 || pieceBorderFaces) return;
  }

  // The first open border edge after an edge of another kind starts the copy, so that a run
  // of them is met at its first edge.
  uint32_t start = 0;
  if (!sameCount) {
    for (uint32_t k = 0; k < pieceEdges; ++k) {
      if (IsOpenBorderEdge(piece.Edges()[k]) && !IsOpenBorderEdge(piece.Edges()[(k + pieceEdges - 1) % pieceEdges])) {
        start = k;
        break;
      }
    }
  }
  // The copy writes exactly `edges` entries. A four-edged area whose border edge was split in
  // three has a six-edged piece, which collapses to four again.
  if (!sameCount && CollapsedCount(piece, start) != edges) return;
  const bool keepCosts = GetPlannerInstance()->crossGraphSwitch == 0;
  uint32_t k = start;
  for (uint32_t i = 0; i < edges; ++i) {
    const AreaEdge& from = piece.Edges()[k % pieceEdges];
    AreaEdge& to = area->Edges()[i];
    to.neighbour = from.neighbour;
    if (from.neighbour != nullptr) RedirectBack(from.neighbour, &piece, area);
    to.vertex = from.vertex;
    to.flags = (to.flags & ~kCopiedEdgeFlags) | (from.flags & kCopiedEdgeFlags);
    if (keepCosts) to.cost = from.cost;
    const bool border = IsOpenBorderEdge(from);
    ++k;
    if (!sameCount && border) {
      while (k < start + pieceEdges && IsOpenBorderEdge(piece.Edges()[k % pieceEdges])) ++k;
    }
  }
  area->centre = piece.centre;
  area->shape = (area->shape & ~kAreaIslandMask) | (piece.shape & kAreaIslandMask);
  // With equal counts the copy starts at edge 0, so the piece's vertex index holds for the area
  // too. After a collapse the indices have moved, and the vertex is chosen anew from the copied
  // corners.
  uint32_t planeVertex = piece.PlaneVertex();
  if (!sameCount) {
    Vec3 corners[kAreaMaxEdges];
    for (uint32_t i = 0; i < edges; ++i) corners[i] = area->Edges()[i].vertex;
    planeVertex = static_cast<uint32_t>(FarthestFromLine(corners, static_cast<int32_t>(edges)));
  }
  area->costWord = (area->costWord & ~(kAreaPlaneVertexMask << kAreaPlaneVertexShift)) |
                   ((planeVertex & kAreaPlaneVertexMask) << kAreaPlaneVertexShift);
  // Handles to the piece lose it with the block.
  FreeAreaPieces(block);
  area->pieces = nullptr;
}

}  // namespace bfx
