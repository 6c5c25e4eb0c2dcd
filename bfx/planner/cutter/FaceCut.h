#pragma once
// One convex face cut by a convex region (the common inside of planes whose normals point
// in): the part inside, and convex parts covering the rest. New corners appear only where
// the region's outline crosses the face's edges, and each is computed from that edge's two
// ends in a fixed order, so the face across a shared edge gets the same point.
//
//   bfx::FaceCut cut;
//   if (cut.Cut(loop, count, normal, planes, planeCount, minEdge) == bfx::kCutDone && cut.coverage == bfx::FaceCut::kSplit)
//     for (const bfx::FaceCutPiece& piece : cut.pieces) use(&cut.corners[piece.first], piece.count, piece.inside);

#include <cstdint>

#include "bfx/planner/cutter/CutResult.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct FaceCutPiece {
  /// The piece's corners are corners[first .. first + count), counter-clockwise about the normal.
  int32_t first;
  int32_t count;
  /// The piece lies inside the region.
  bool inside;
};

class FaceCut {
 public:
  enum Coverage : uint8_t {
    /// The region does not reach into the face.
    kApart,
    /// The face lies wholly inside the region.
    kCovered,
    /// The face was split into pieces.
    kSplit,
  };
  /// The most edges a piece may have; a larger inside part is halved until it fits.
  static constexpr int32_t kMostPieceEdges = 127;
  /// What a piece edge runs along, besides an edge of the face (its index).
  static constexpr int32_t kOutlineEdge = -1;
  static constexpr int32_t kDiagonalEdge = -2;

  FaceCut();
  FaceCut(const FaceCut&) = delete;
  FaceCut& operator=(const FaceCut&) = delete;

  /// Cuts the convex loop (counter-clockwise about `normal`). kCutRefused when a corner of
  /// the cut touches a plane it was not made by or an edge of the cut would be shorter than
  /// `minEdgeLength`; kCutFailed when the outside part could not be split into convex pieces.
  int32_t Cut(const Vec3* loop, int32_t count, const Vec3& normal, const Plane* planes, int32_t planeCount,
              float minEdgeLength);

  Coverage coverage = kApart;
  /// Every corner of the pieces, each position once.
  Array<Vec3> points;
  /// The pieces' corners as indices into `points`.
  Array<int32_t> corners;
  Array<FaceCutPiece> pieces;
  /// For each entry of `corners` in a piece, what the piece edge starting there runs along: the index
  /// of the face edge it is part of, kOutlineEdge on the region's outline (the halving
  /// diagonal of an inside part counts as outline), else kDiagonalEdge.
  Array<int32_t> edgeSources;

 private:
  struct ClipCorner {
    int32_t point;
    /// The face edge the corner lies on (-1: inside the face), and for the edge leaving it the same.
    int32_t onEdge;
    int32_t leavingEdge;
    /// The plane that made the corner (-1: a corner of the face).
    int32_t plane;
  };

  int32_t PointOf(const Vec3& position);
  /// Clips `clip_` by one plane; false when a new corner touches another plane.
  bool ClipByPlane(int32_t plane);
  int32_t BuildOutsideLoops(const Vec3* loop, int32_t count);
  /// Splits the polygon into triangles, appended as outside pieces; false when no ear is left.
  bool Triangulate(int32_t first, int32_t count);
  void MergePieces(int32_t firstPiece);
  /// Merges piece y into piece x when they share an edge and their union is convex.
  bool MergePair(int32_t x, int32_t y);
  void AddInsidePieces();
  void ClassifyEdges(int32_t faceCorners);

  Vec3 normal_{};
  const Plane* planes_ = nullptr;
  int32_t planeCount_ = 0;
  Array<ClipCorner> clip_;
  Array<ClipCorner> clipScratch_;
  Array<int32_t> loops_;
  Array<int32_t> loopStarts_;
  Array<int32_t> work_;
  Array<int32_t> mergeScratch_;
  Array<uint8_t> visited_;
  /// Pairs of points joined by the region's outline.
  Array<int32_t> outline_;
};

}  // namespace bfx
