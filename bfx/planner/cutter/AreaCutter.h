#pragma once
// The half-edge mesh one obstacle insertion, removal or vertex insertion works on: a loop
// per area (a loop per piece of a cut area) joined to the loops across shared edges, a
// border twin where an edge has no partner in the mesh, and a face per loop. Its records
// come from pools of its own in the planner's memory and go back when it is reset.
//
//   bfx::AreaCutter cutter;
//   if (cutter.AddAreas(areas.begin(), areas.Count()) != bfx::kCutDone) ...;   // mesh unchanged
//   for (bfx::CutterFace* f = cutter.Faces(); f != nullptr; f = f->next) use(f);
//   cutter.Reset();

#include <cstdint>

#include "bfx/planner/cutter/CutResult.h"
#include "bfx/planner/cutter/CutterMesh.h"
#include "bfx/planner/cutter/FaceCut.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/containers/BlockPool.h"

namespace bfx {

class ObstacleImpl;
struct ObstacleCutShape;

/// A convex polygon of the cutter's working set: the area it belongs to, its corners and the
/// obstacles that cover it.
struct CutPolygon {
  Area* source;
  int32_t first;
  int32_t count;
  int32_t firstObstacle;
  int32_t obstacleCount;
  /// The last cut left it inside the obstacle.
  bool inside;
};

struct CutCorner {
  Vec3 position;
  /// The low half of the flags of the piece edge that starts here.
  uint32_t edgeFlags;
};

class AreaCutter {
 public:
  static constexpr int32_t kVerticesPerChunk = 75;
  static constexpr int32_t kHalfEdgesPerChunk = 200;
  static constexpr int32_t kFacesPerChunk = 50;
  /// The most half-edges made from area edges in one operation: an edge keeps its
  /// half-edge's index in the 16 high bits of its flags, whose all-ones value means none.
  static constexpr int32_t kMostSourceHalfEdges = 0xFFFF;

  AreaCutter();
  ~AreaCutter() { Reset(); }
  AreaCutter(const AreaCutter&) = delete;
  AreaCutter& operator=(const AreaCutter&) = delete;

  /// Adds a loop per area (per piece of a cut area), twins the edges shared with loops
  /// already in the mesh, gives unshared edges border twins and makes a face per loop.
  /// kCutFailed, with the mesh unchanged, when the operation would pass the half-edge limit.
  int32_t AddAreas(Area* const* areas, int32_t count);
  /// Gives every record back to its pool, frees the pools and the records array.
  void Reset();

  /// Cuts every working polygon by the shape grown by its margin and marks the pieces
  /// inside; kCutRefused or kCutFailed leave the polygons as they were.
  int32_t CutObstacle(const ObstacleCutShape& shape);
  /// Adding: appends the obstacle to the list of every polygon the last cut left inside.
  /// Removing: takes it out of every list.
  void UpdateObstacleLists(void* obstacle, bool adding);
  /// Takes the obstacle out: the polygons start again from the areas' own shapes and are cut
  /// by the areas' other obstacles, oldest first, each grown by `margin`. kCutFailed when
  /// one of those cuts no longer goes through.
  int32_t UncutObstacle(const ObstacleImpl& obstacle, float margin);
  /// Replaces each listed area's pieces by pieces built from its polygons (an area left
  /// with one plain polygon of its own shape is whole again), joins every piece edge to the
  /// piece or area across it, redirects the edges back of the areas outside, and gives the
  /// shared edges their costs. Handles to the listed areas and their old pieces lose them.
  void RebuildAreas(Area* const* areas, int32_t count);
  /// Puts `count` corners, in order from the edge's start, into edge `edge` of working
  /// polygon `polygon`; each new edge keeps the split edge's flags.
  void InsertCorners(int32_t polygon, int32_t edge, const Vec3* points, int32_t count);

  const Array<CutPolygon>& Polygons() const { return polygons_; }
  const Array<CutCorner>& PolygonCorners() const { return polygonCorners_; }
  const Array<void*>& PolygonObstacles() const { return polygonObstacles_; }

  CutterVertex* Vertices() const { return vertices_; }
  CutterHalfEdge* HalfEdges() const { return halfEdges_; }
  CutterFace* Faces() const { return faces_; }
  int32_t GetVertexCount() const { return vertexCount_; }
  int32_t GetHalfEdgeCount() const { return halfEdgeCount_; }
  int32_t GetFaceCount() const { return faceCount_; }
  /// The half-edges made from area edges, by the index their edges keep.
  const Array<CutterHalfEdge*>& SourceHalfEdges() const { return records_; }

  CutterVertex* NewVertex(const Vec3& position);
  CutterHalfEdge* NewHalfEdge();
  CutterFace* NewFace(CutterHalfEdge* edge, Area* source, const Vec3& sourceCentre);

 private:
  /// Makes the loop of one record (the area itself or a piece of `whole`).
  void AddLoop(Area* whole, Area* record, const Array<void*>* obstacles, uint32_t stamp);
  /// Joins the loop half-edge with the one already made on the neighbour's side, if any.
  void JoinTwin(CutterHalfEdge* edge, Area* record, uint32_t stamp);
  void AddBorderTwins(int32_t firstRecord);
  /// Gives the new loops' corners vertices, one per corner shared across twins.
  void AssignVertices(int32_t firstRecord);
  /// Appends the face's loop to the working polygons.
  void AddPolygonOfFace(const CutterFace& face);
  /// Starts the working polygons again from the listed areas' own shapes, uncovered.
  void StartFromWholeAreas();

  BlockPool vertexPool_;
  BlockPool halfEdgePool_;
  BlockPool facePool_;
  CutterVertex* vertices_ = nullptr;
  CutterHalfEdge* halfEdges_ = nullptr;
  CutterFace* faces_ = nullptr;
  int32_t vertexCount_ = 0;
  int32_t halfEdgeCount_ = 0;
  int32_t faceCount_ = 0;
  /// A loop AddAreas made: its first half-edge and the obstacles of the piece it came from.
  struct NewLoop {
    CutterHalfEdge* first;
    const Array<void*>* obstacles;
  };

  Array<CutterHalfEdge*> records_;
  Array<NewLoop> newLoops_;
  /// The whole areas AddAreas was given, each once.
  Array<Area*> areas_;
  Array<CutPolygon> polygons_;
  Array<CutCorner> polygonCorners_;
  Array<void*> polygonObstacles_;
  FaceCut faceCut_;
};

}  // namespace bfx
