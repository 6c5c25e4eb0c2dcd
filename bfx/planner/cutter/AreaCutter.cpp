/*
 * Builds the half-edge mesh from areas and tears it down again. AddAreas makes the loops, pairing
 * half-edges as it goes, then closes the open sides with border twins, gives the corners vertices,
 * and makes faces and polygons last. The order matters, since the corner walks follow twins
 * without testing for null. While loops are made, the areas' own edges hold the index of their
 * half-edge in the high half of their flags, and a search stamp on the area or piece tells whether
 * that index belongs to the current call.
 */
#include "bfx/planner/cutter/AreaCutter.h"

#include <new>

#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

constexpr uint32_t kEdgeIndexShift = 16;
constexpr uint32_t kEdgeLowHalf = 0xFFFFu;

bool HasPieces(const Area& area) { return area.pieces != nullptr && area.pieces->count > 0; }

/// The index in `neighbour` of its edge that runs from `end` to `start` and faces `record`; -1 none.
int32_t EdgeBack(const Area& neighbour, const Area* record, const Vec3& start, const Vec3& end) {
  const uint32_t count = neighbour.EdgeCount();
  const AreaEdge* edges = neighbour.Edges();
  for (uint32_t j = 0; j < count; ++j) {
    // The two sides run in opposite directions, so the neighbour's edge must start at our end and
    // finish at our start. Both corners are compared because a neighbour can face the record along
    // more than one edge.
    if (edges[j].neighbour.Get() == record && edges[j].vertex == end && edges[(j + 1) % count].vertex == start) {
      return static_cast<int32_t>(j);
    }
  }
  return -1;
}

}  // namespace

AreaCutter::AreaCutter()
    : vertexPool_(sizeof(CutterVertex), kCategoryPlanner, kVerticesPerChunk),
      halfEdgePool_(sizeof(CutterHalfEdge), kCategoryPlanner, kHalfEdgesPerChunk),
      facePool_(sizeof(CutterFace), kCategoryPlanner, kFacesPerChunk),
      records_(kCategoryPlanner),
      newLoops_(kCategoryPlanner),
      areas_(kCategoryPlanner),
      polygons_(kCategoryPlanner),
      polygonCorners_(kCategoryPlanner),
      polygonObstacles_(kCategoryPlanner) {}

int32_t AreaCutter::AddAreas(Area* const* areas, int32_t count) {
  int64_t edges = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!HasPieces(*areas[i])) {
      edges += areas[i]->EdgeCount();
      continue;
    }
    AreaPiece* piece = FirstPiece(areas[i]->pieces);
    for (uint32_t p = 0; p < areas[i]->pieces->count; ++p, piece = NextPiece(piece)) edges += piece->area.EdgeCount();
  }
  // Tested before anything is made, so a refusal leaves the mesh alone. A total of 65535 passes
  // and gives a last index of 0xFFFE, which keeps 0xFFFF free. An area listed twice counts twice
  // here, so the sum is an upper bound.
  if (records_.Count() + edges > kMostSourceHalfEdges) return kCutFailed;

  PlannerInstance* instance = GetPlannerInstance();
  const uint32_t stamp = instance->NewSearchStamp();
  // The later passes start here and leave half-edges from earlier calls alone.
  const int32_t firstRecord = records_.Count();
  newLoops_.Clear();
  for (int32_t i = 0; i < count; ++i) {
    Area* area = areas[i];
    bool listed = false;
    for (Area* known : areas_) listed |= known == area;
    if (!listed) areas_.Push(area);
    if (!HasPieces(*area)) {
      AddLoop(area, area, nullptr, stamp);
      continue;
    }
    AreaPiece* piece = FirstPiece(area->pieces);
    for (uint32_t p = 0; p < area->pieces->count; ++p, piece = NextPiece(piece)) {
      AddLoop(area, &piece->area, &piece->obstacles, stamp);
    }
  }
  AddBorderTwins(firstRecord);
  AssignVertices(firstRecord);
  // The stamp is needed only while loops are being made and joined, so the search ends here.
  instance->EndSearch();
  for (const NewLoop& loop : newLoops_) {
    CutterFace* face = NewFace(loop.first, loop.first->sourceArea, loop.first->sourceCentre);
    if (loop.obstacles != nullptr) {
      for (void* obstacle : *loop.obstacles) face->obstacles.Push(obstacle);
    }
    AddPolygonOfFace(*face);
  }
  newLoops_.Clear();
  return kCutDone;
}

// Turns the edges of one record into a closed ring of half-edges. `record` supplies the edges,
// while `whole` is noted as the source area, so the pieces of a cut area all lead back to that
// area.
void AreaCutter::AddLoop(Area* whole, Area* record, const Array<void*>* obstacles, uint32_t stamp) {
  // An area listed twice gets one loop.
  if (HasSearchStamp(*record, stamp)) return;
  const uint32_t count = record->EdgeCount();
  AreaEdge* edges = record->Edges();
  CutterHalfEdge* first = nullptr;
  CutterHalfEdge* previous = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    AreaEdge& source = edges[i];
    CutterHalfEdge* edge = NewHalfEdge();
    edge->sourceArea = whole;
    edge->sourceCentre = whole->centre;
    edge->sourceEdge = &source;
    edge->neighbour = source.neighbour.Get();
    edge->neighbourEdge = edge->neighbour == nullptr
                              ? -1
                              : EdgeBack(*edge->neighbour, record, source.vertex, edges[(i + 1) % count].vertex);
    edge->originArea = record;
    edge->edgeKind = (source.flags & kEdgeKindMask) >> kEdgeKindShift;
    edge->flags = (source.flags & kEdgeObstacleMask) | ((source.flags & kEdgeOnObstacle) != 0 ? kHalfEdgeOutline : 0u) |
                  ((source.flags & kEdgeCarried) != 0 ? kHalfEdgeCarried : 0u);
    const auto index = static_cast<uint32_t>(records_.Count());
    records_.Push(edge);
    // The low half keeps the edge's own flags: index 5 over a low half of 0x0012 gives 0x00050012.
    // JoinTwin reads the index back when the loop across the edge is made.
    source.flags = (source.flags & kEdgeLowHalf) | (index << kEdgeIndexShift);
    if (previous == nullptr) {
      first = edge;
    } else {
      previous->next = edge;
      edge->previous = previous;
    }
    previous = edge;
    // The record is stamped only after its last edge, so a partner is found only in a loop already
    // finished. Of two neighbouring loops, the second makes the join.
    JoinTwin(edge, record, stamp);
  }
  // A record without edges gets neither a loop nor a stamp.
  if (first == nullptr) return;
  previous->next = first;
  first->previous = previous;
  SetSearchStamp(*record, stamp);
  newLoops_.Push({first, obstacles});
}

void AreaCutter::JoinTwin(CutterHalfEdge* edge, Area* record, uint32_t stamp) {
  Area* neighbour = edge->neighbour;
  // Without this call's stamp the high half of the neighbour's flags may hold an index from an
  // earlier operation.
  if (neighbour == nullptr || edge->neighbourEdge < 0 || !HasSearchStamp(*neighbour, stamp)) return;
  const uint32_t index = neighbour->Edges()[edge->neighbourEdge].flags >> kEdgeIndexShift;
  if (index >= static_cast<uint32_t>(records_.Count())) return;
  CutterHalfEdge* partner = records_[static_cast<int32_t>(index)];
  // The half-edge found must come from the neighbour, face this record and still be unpaired, so
  // that no existing pair is broken.
  if (partner->originArea != neighbour || partner->twin != nullptr || partner->neighbour != record) return;
  edge->twin = partner;
  partner->twin = edge;
}

// Afterwards the new half-edges all have a twin, which AssignVertices relies on. Border twins get
// no place in the records array and no next or previous, so a walk has to stop when it meets one.
void AreaCutter::AddBorderTwins(int32_t firstRecord) {
  for (int32_t i = firstRecord; i < records_.Count(); ++i) {
    CutterHalfEdge* edge = records_[i];
    if (edge->twin != nullptr) continue;
    CutterHalfEdge* border = NewHalfEdge();
    border->sourceArea = edge->sourceArea;
    border->sourceCentre = edge->sourceCentre;
    border->sourceEdge = edge->sourceEdge;
    border->neighbour = edge->neighbour;
    border->neighbourEdge = edge->neighbourEdge;
    border->originArea = edge->originArea;
    border->edgeKind = edge->edgeKind;
    border->flags = kHalfEdgeBorderTwin | (edge->flags & kHalfEdgeCarried);
    border->twin = edge;
    edge->twin = border;
  }
}

void AreaCutter::AssignVertices(int32_t firstRecord) {
  // Every corner is reached from the half-edges leaving it: forward through twin->next,
  // backward through previous->twin, each walk stopping at the mesh's border.
  const int32_t bound = records_.Count();
  // Where four areas meet at a corner, the first half-edge leaving it makes the vertex and the
  // walks hand it to the other three, which are then skipped.
  for (int32_t i = firstRecord; i < records_.Count(); ++i) {
    CutterHalfEdge* start = records_[i];
    if (start->origin != nullptr) continue;
    CutterVertex* vertex = NewVertex(start->sourceEdge->vertex);
    vertex->outgoing = start;
    CutterHalfEdge* edge = start;
    for (int32_t step = 0; step < bound && edge->origin == nullptr; ++step) {
      edge->origin = vertex;
      if (edge->twin->IsBorderTwin()) break;
      edge = edge->twin->next;
    }
    // After a full turn forward this half-edge already has its origin and the loop ends at once.
    // Otherwise the forward walk stopped at the border, and the half-edges on the other side of
    // `start` are reached only this way.
    edge = start->previous->twin;
    for (int32_t step = 0; step < bound && !edge->IsBorderTwin() && edge->origin == nullptr; ++step) {
      edge->origin = vertex;
      edge = edge->previous->twin;
    }
  }
  // A border twin runs against its partner, so it starts where the partner's successor starts.
  // This needs a pass of its own because that successor may get its origin later than the partner.
  for (int32_t i = firstRecord; i < records_.Count(); ++i) {
    CutterHalfEdge* twin = records_[i]->twin;
    if (twin->IsBorderTwin()) twin->origin = records_[i]->next->origin;
  }
}

CutterVertex* AreaCutter::NewVertex(const Vec3& position) {
  auto* vertex = static_cast<CutterVertex*>(vertexPool_.Take());
  *vertex = CutterVertex{vertices_, nullptr, position, nullptr, kVertexCreated | kVertexRegionMask};
  if (vertices_ != nullptr) vertices_->previous = vertex;
  vertices_ = vertex;
  ++vertexCount_;
  return vertex;
}

// The record is reset before use, and the two indices then become -1 because 0 would name a real
// entry.
CutterHalfEdge* AreaCutter::NewHalfEdge() {
  auto* edge = static_cast<CutterHalfEdge*>(halfEdgePool_.Take());
  *edge = CutterHalfEdge{};
  edge->nextInList = halfEdges_;
  edge->neighbourEdge = -1;
  edge->listRef = -1;
  if (halfEdges_ != nullptr) halfEdges_->previousInList = edge;
  halfEdges_ = edge;
  ++halfEdgeCount_;
  return edge;
}

CutterFace* AreaCutter::NewFace(CutterHalfEdge* edge, Area* source, const Vec3& sourceCentre) {
  // Built in place in pool memory; Reset must run the destructor itself, as the pool only hands
  // out raw blocks.
  auto* face = new (facePool_.Take()) CutterFace(kCategoryPlanner);
  face->next = faces_;
  face->previous = nullptr;
  face->edge = edge;
  face->sourceArea = source;
  face->sourceCentre = sourceCentre;
  face->built = nullptr;
  face->flags = 0;
  if (faces_ != nullptr) faces_->previous = face;
  faces_ = face;
  ++faceCount_;
  CutterHalfEdge* walk = edge;
  // Stops at a null next, back at the first half-edge, or after as many steps as there are
  // half-edges, so a broken ring cannot loop forever.
  for (int32_t step = 0; walk != nullptr && step < halfEdgeCount_; ++step) {
    walk->face = face;
    walk = walk->next;
    if (walk == edge) break;
  }
  return face;
}

// The faces are destroyed while their memory still exists, and only then are the pools freed.
// Pointers to vertices, half-edges or faces taken from the cutter are invalid afterwards.
void AreaCutter::Reset() {
  for (CutterFace* face = faces_; face != nullptr;) {
    CutterFace* next = face->next;
    face->~CutterFace();
    face = next;
  }
  vertexPool_.FreeAll();
  halfEdgePool_.FreeAll();
  facePool_.FreeAll();
  // With the list heads null, a second Reset, such as the destructor's after an explicit one,
  // finds no faces to destroy.
  vertices_ = nullptr;
  halfEdges_ = nullptr;
  faces_ = nullptr;
  vertexCount_ = 0;
  halfEdgeCount_ = 0;
  faceCount_ = 0;
  records_.ClearAndFree();
  newLoops_.ClearAndFree();
  areas_.ClearAndFree();
  polygons_.ClearAndFree();
  polygonCorners_.ClearAndFree();
  polygonObstacles_.ClearAndFree();
}

}  // namespace bfx
