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

#include "bfx/planner/cutter/CutterMesh.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/containers/BlockPool.h"

namespace bfx {

/// Results of the cutter's operations.
inline constexpr int32_t kCutDone = 0;
/// The geometry refused the operation; a nudged retry may succeed.
inline constexpr int32_t kCutRefused = 1;
inline constexpr int32_t kCutFailed = 2;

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
};

}  // namespace bfx
