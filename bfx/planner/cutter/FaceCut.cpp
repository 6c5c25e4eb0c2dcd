#include "bfx/planner/cutter/FaceCut.h"

#include <cmath>

#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

/// A corner this close to a plane, relative to the plane's distance, touches it.
constexpr float kTouchTolerance = 5.96e-7f;
constexpr int32_t kFaceCorner = -2;
constexpr int32_t kNone = -1;

float TurnAbout(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal) { return Dot(normal, Cross(b - a, c - a)); }

float Side(const Plane& plane, const Vec3& p) { return Dot(plane.normal, p) - plane.w; }

bool Touches(const Plane& plane, const Vec3& p) { return std::fabs(Side(plane, p)) <= kTouchTolerance * std::fabs(plane.w); }

bool LexicallyBefore(const Vec3& a, const Vec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

/// Where the edge crosses the plane, from its ends taken in one fixed order.
Vec3 EdgeCrossing(const Plane& plane, Vec3 a, Vec3 b) {
  if (LexicallyBefore(b, a)) {
    const Vec3 swap = a;
    a = b;
    b = swap;
  }
  const float sa = Side(plane, a);
  const float t = sa / (sa - Side(plane, b));
  return a + (b - a) * t;
}

/// p lies inside or on the triangle a b c (counter-clockwise about the normal).
bool InTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal) {
  return TurnAbout(a, b, p, normal) >= 0.0f && TurnAbout(b, c, p, normal) >= 0.0f && TurnAbout(c, a, p, normal) >= 0.0f;
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return Dot(d, d);
}

}  // namespace

FaceCut::FaceCut()
    : points(kCategoryPlanner),
      corners(kCategoryPlanner),
      pieces(kCategoryPlanner),
      edgeSources(kCategoryPlanner),
      clip_(kCategoryPlanner),
      clipScratch_(kCategoryPlanner),
      loops_(kCategoryPlanner),
      loopStarts_(kCategoryPlanner),
      work_(kCategoryPlanner),
      mergeScratch_(kCategoryPlanner),
      visited_(kCategoryPlanner),
      outline_(kCategoryPlanner) {}

int32_t FaceCut::PointOf(const Vec3& position) {
  for (int32_t i = 0; i < points.Count(); ++i) {
    if (points[i] == position) return i;
  }
  points.Push(position);
  return points.Count() - 1;
}

int32_t FaceCut::Cut(const Vec3* loop, int32_t count, const Vec3& normal, const Plane* planes, int32_t planeCount,
                     float minEdgeLength) {
  coverage = kApart;
  points.Clear();
  corners.Clear();
  pieces.Clear();
  edgeSources.Clear();
  clip_.Clear();
  outline_.Clear();
  normal_ = normal;
  planes_ = planes;
  planeCount_ = planeCount;
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t k = 0; k < planeCount; ++k) {
      if (Touches(planes[k], loop[i])) return kCutRefused;
    }
    clip_.Push({PointOf(loop[i]), kFaceCorner, i, kNone});
  }
  if (points.Count() != count) return kCutFailed;  // a loop that visits a corner twice
  for (int32_t k = 0; k < planeCount && clip_.Count() >= 3; ++k) {
    if (!ClipByPlane(k)) return kCutRefused;
  }
  if (clip_.Count() < 3) return kCutDone;
  float area = 0.0f;
  for (int32_t i = 1; i + 1 < clip_.Count(); ++i) {
    area += TurnAbout(points[clip_[0].point], points[clip_[i].point], points[clip_[i + 1].point], normal);
  }
  if (!(area > 0.0f)) return kCutDone;
  bool cutAnything = false;
  for (const ClipCorner& corner : clip_) cutAnything |= corner.plane != kNone;
  if (!cutAnything && clip_.Count() == count) {
    coverage = kCovered;
    return kCutDone;
  }
  coverage = kSplit;
  const int32_t result = BuildOutsideLoops(loop, count);
  if (result != kCutDone) return result;
  AddInsidePieces();
  ClassifyEdges(count);
  // Every corner the cut made must start an edge of some piece no shorter than the limit.
  for (const FaceCutPiece& piece : pieces) {
    for (int32_t i = 0; i < piece.count; ++i) {
      const int32_t a = corners[piece.first + i];
      const int32_t b = corners[piece.first + (i + 1) % piece.count];
      if ((a >= count || b >= count) && std::sqrt(SquaredDistance(points[a], points[b])) < minEdgeLength) {
        return kCutRefused;
      }
    }
  }
  return kCutDone;
}

bool FaceCut::ClipByPlane(int32_t plane) {
  const Plane& p = planes_[plane];
  clipScratch_.Clear();
  const int32_t n = clip_.Count();
  for (int32_t i = 0; i < n; ++i) {
    const ClipCorner& a = clip_[i];
    const ClipCorner& b = clip_[(i + 1) % n];
    const Vec3 pa = points[a.point];
    const Vec3 pb = points[b.point];
    const bool aIn = Side(p, pa) >= 0.0f;
    const bool bIn = Side(p, pb) >= 0.0f;
    if (aIn) clipScratch_.Push(a);
    if (aIn == bIn) continue;
    const Vec3 crossing = EdgeCrossing(p, pa, pb);
    // On the face's own edge a crossing that touches another plane leaves it open which side
    // of that plane the edge's piece is on. (Across the face, crossings are the region's corners.)
    for (int32_t k = 0; k < planeCount_ && a.leavingEdge != kNone; ++k) {
      if (k != plane && Touches(planes_[k], crossing)) return false;
    }
    // Entering keeps running along a's edge; leaving runs along the new cut.
    clipScratch_.Push({PointOf(crossing), a.leavingEdge, aIn ? kNone : a.leavingEdge, plane});
  }
  clip_.Clear();
  for (const ClipCorner& corner : clipScratch_) clip_.Push(corner);
  return true;
}

int32_t FaceCut::BuildOutsideLoops(const Vec3* loop, int32_t count) {
  // The face's boundary with the cut's corners on its edges put in order.
  work_.Clear();
  for (int32_t i = 0; i < count; ++i) {
    work_.Push(i);  // face corner i is point i
    const int32_t firstOnEdge = work_.Count();
    for (const ClipCorner& corner : clip_) {
      if (corner.plane == kNone || corner.onEdge != i) continue;
      bool present = false;
      for (int32_t j = firstOnEdge; j < work_.Count(); ++j) present |= work_[j] == corner.point;
      if (present || corner.point < count) continue;
      // Insertion by distance from the edge's start.
      const float d = SquaredDistance(points[corner.point], loop[i]);
      work_.Push(corner.point);
      for (int32_t j = work_.Count() - 1; j > firstOnEdge && SquaredDistance(points[work_[j - 1]], loop[i]) > d; --j) {
        const int32_t swap = work_[j];
        work_[j] = work_[j - 1];
        work_[j - 1] = swap;
      }
    }
  }
  const int32_t boundary = work_.Count();
  const int32_t clipCount = clip_.Count();
  // Where each point sits in the cut part, and whether it lies on the boundary.
  auto clipIndex = [&](int32_t point) {
    for (int32_t i = 0; i < clipCount; ++i) {
      if (clip_[i].point == point) return i;
    }
    return kNone;
  };
  auto onBoundary = [&](int32_t point) {
    for (int32_t i = 0; i < boundary; ++i) {
      if (work_[i] == point) return true;
    }
    return false;
  };
  auto edgeInCut = [&](int32_t i) {
    const int32_t a = clipIndex(work_[i]);
    const int32_t b = clipIndex(work_[(i + 1) % boundary]);
    return a != kNone && b != kNone && (a + 1) % clipCount == b;
  };

  loops_.Clear();
  loopStarts_.Clear();
  bool touchesBoundary = false;
  for (int32_t i = 0; i < clipCount; ++i) touchesBoundary |= onBoundary(clip_[i].point);
  if (!touchesBoundary) {
    // A hole: join it to the boundary between the closest pair of corners.
    int32_t bestB = 0, bestC = 0;
    float best = INFINITY;
    for (int32_t b = 0; b < boundary; ++b) {
      for (int32_t c = 0; c < clipCount; ++c) {
        const float d = SquaredDistance(points[work_[b]], points[clip_[c].point]);
        if (d < best) best = d, bestB = b, bestC = c;
      }
    }
    loopStarts_.Push(0);
    for (int32_t i = 0; i <= boundary; ++i) loops_.Push(work_[(bestB + i) % boundary]);
    for (int32_t i = 0; i <= clipCount; ++i) loops_.Push(clip_[(bestC - i + clipCount * 2) % clipCount].point);
  } else {
    // Boundary runs outside the cut, each closed by going back round the cut to the next
    // corner on the boundary (all the way round where the cut only touches it).
    visited_.Clear();
    for (int32_t i = 0; i < boundary; ++i) visited_.Push(0);
    const int32_t bound = 2 * (boundary + clipCount) + 8;
    for (int32_t start = 0; start < boundary; ++start) {
      if (visited_[start] != 0 || edgeInCut(start)) continue;
      loopStarts_.Push(loops_.Count());
      for (int32_t at = start, steps = 0;; ++steps) {
        if (steps > bound) return kCutFailed;
        visited_[at] = 1;
        loops_.Push(work_[at]);
        int32_t next = (at + 1) % boundary;
        const int32_t arrival = clipIndex(work_[next]);
        if (arrival != kNone) {
          loops_.Push(work_[next]);
          int32_t t = arrival;
          for (int32_t walk = 0; walk < clipCount; ++walk) {
            t = (t - 1 + clipCount) % clipCount;
            if (onBoundary(clip_[t].point)) break;
            loops_.Push(clip_[t].point);
          }
          for (int32_t j = 0; j < boundary; ++j) {
            if (work_[j] == clip_[t].point) next = j;
          }
        }
        if (next == start) break;
        at = next;
      }
    }
  }
  loopStarts_.Push(loops_.Count());
  const int32_t firstPiece = pieces.Count();
  for (int32_t l = 0; l + 1 < loopStarts_.Count(); ++l) {
    if (!Triangulate(loopStarts_[l], loopStarts_[l + 1] - loopStarts_[l])) return kCutFailed;
  }
  MergePieces(firstPiece);
  return kCutDone;
}

bool FaceCut::Triangulate(int32_t first, int32_t count) {
  work_.Clear();
  for (int32_t i = 0; i < count; ++i) work_.Push(loops_[first + i]);
  // Drop a closing repeat of the first corner.
  if (work_.Count() > 1 && work_[work_.Count() - 1] == work_[0]) work_.PopBack();
  const int32_t original = work_.Count();
  mergeScratch_.Clear();
  for (int32_t i = 0; i < original; ++i) mergeScratch_.Push(work_[i]);
  while (work_.Count() > 3) {
    const int32_t n = work_.Count();
    int32_t ear = kNone;
    for (int32_t i = 0; i < n && ear == kNone; ++i) {
      const int32_t a = work_[(i - 1 + n) % n], b = work_[i], c = work_[(i + 1) % n];
      if (!(TurnAbout(points[a], points[b], points[c], normal_) > 0.0f)) continue;
      bool empty = true;
      for (int32_t j = 0; j < n && empty; ++j) {
        const int32_t p = work_[j];
        if (p == a || p == b || p == c) continue;
        empty = !InTriangle(points[p], points[a], points[b], points[c], normal_);
      }
      if (empty) ear = i;
    }
    if (ear == kNone) return false;
    const int32_t a = work_[(ear - 1 + n) % n], b = work_[ear], c = work_[(ear + 1) % n];
    pieces.Push({corners.Count(), 3, false});
    corners.Push(a);
    corners.Push(b);
    corners.Push(c);
    for (int32_t j = ear; j + 1 < n; ++j) work_[j] = work_[j + 1];
    work_.PopBack();
  }
  if (work_.Count() == 3 && TurnAbout(points[work_[0]], points[work_[1]], points[work_[2]], normal_) > 0.0f) {
    pieces.Push({corners.Count(), 3, false});
    for (int32_t j = 0; j < 3; ++j) corners.Push(work_[j]);
  }
  // A corner no triangle kept would leave a neighbour without its edge.
  for (int32_t i = 0; i < original; ++i) {
    bool used = false;
    for (int32_t c = 0; c < corners.Count() && !used; ++c) used = corners[c] == mergeScratch_[i];
    if (!used) return false;
  }
  return true;
}

void FaceCut::MergePieces(int32_t firstPiece) {
  // Two pieces that share an edge become one while the union stays convex and small enough.
  for (bool merged = true; merged;) {
    merged = false;
    for (int32_t x = firstPiece; x < pieces.Count() && !merged; ++x) {
      for (int32_t y = x + 1; y < pieces.Count() && !merged; ++y) merged = MergePair(x, y);
    }
  }
}

bool FaceCut::MergePair(int32_t x, int32_t y) {
  const FaceCutPiece a = pieces[x];
  const FaceCutPiece b = pieces[y];
  if (a.count + b.count - 2 > kMostPieceEdges) return false;
  for (int32_t i = 0; i < a.count; ++i) {
    const int32_t u = corners[a.first + i], v = corners[a.first + (i + 1) % a.count];
    for (int32_t j = 0; j < b.count; ++j) {
      if (corners[b.first + j] != v || corners[b.first + (j + 1) % b.count] != u) continue;
      mergeScratch_.Clear();
      for (int32_t k = 1; k <= a.count; ++k) mergeScratch_.Push(corners[a.first + (i + k) % a.count]);
      for (int32_t k = 2; k < b.count; ++k) mergeScratch_.Push(corners[b.first + (j + k) % b.count]);
      const int32_t n = mergeScratch_.Count();
      for (int32_t k = 0; k < n; ++k) {
        for (int32_t m = k + 1; m < n; ++m) {
          if (mergeScratch_[k] == mergeScratch_[m]) return false;  // pinched
        }
        const Vec3& p = points[mergeScratch_[(k - 1 + n) % n]];
        if (TurnAbout(p, points[mergeScratch_[k]], points[mergeScratch_[(k + 1) % n]], normal_) < 0.0f) return false;
      }
      // The union replaces the first piece; the second goes.
      const int32_t first = corners.Count();
      for (int32_t k = 0; k < n; ++k) corners.Push(mergeScratch_[k]);
      pieces[x] = {first, n, false};
      for (int32_t k = y; k + 1 < pieces.Count(); ++k) pieces[k] = pieces[k + 1];
      pieces.PopBack();
      return true;
    }
  }
  return false;
}

void FaceCut::AddInsidePieces() {
  // A convex part stays convex when halved along the diagonal from its first corner to the
  // one half-way round.
  work_.Clear();
  for (const ClipCorner& corner : clip_) work_.Push(corner.point);
  while (work_.Count() > kMostPieceEdges) {
    const int32_t n = work_.Count();
    const int32_t half = n / 2;
    pieces.Push({corners.Count(), half + 1, true});
    for (int32_t i = 0; i <= half; ++i) corners.Push(work_[i]);
    outline_.Push(work_[half]);
    outline_.Push(work_[0]);
    mergeScratch_.Clear();
    for (int32_t i = half; i < n; ++i) mergeScratch_.Push(work_[i]);
    mergeScratch_.Push(work_[0]);
    work_.Clear();
    for (int32_t corner : mergeScratch_) work_.Push(corner);
  }
  pieces.Push({corners.Count(), work_.Count(), true});
  for (int32_t corner : work_) corners.Push(corner);
}

void FaceCut::ClassifyEdges(int32_t faceCorners) {
  for (int32_t i = 0; i < clip_.Count(); ++i) {
    if (clip_[i].leavingEdge != kNone) continue;
    outline_.Push(clip_[i].point);
    outline_.Push(clip_[(i + 1) % clip_.Count()].point);
  }
  // The face edges each point lies on: a face corner on two, a crossing on at most one.
  auto onFaceEdge = [&](int32_t point, int32_t edge) {
    if (point < faceCorners) return point == edge || (point + faceCorners - 1) % faceCorners == edge;
    for (const ClipCorner& corner : clip_) {
      if (corner.point == point) return corner.onEdge == edge;
    }
    return false;
  };
  edgeSources.Clear();
  for (int32_t i = 0; i < corners.Count(); ++i) edgeSources.Push(kDiagonalEdge);
  for (const FaceCutPiece& piece : pieces) {
    for (int32_t i = 0; i < piece.count; ++i) {
      const int32_t a = corners[piece.first + i];
      const int32_t b = corners[piece.first + (i + 1) % piece.count];
      int32_t source = kDiagonalEdge;
      for (int32_t k = 0; k + 1 < outline_.Count() && source == kDiagonalEdge; k += 2) {
        if ((outline_[k] == a && outline_[k + 1] == b) || (outline_[k] == b && outline_[k + 1] == a)) source = kOutlineEdge;
      }
      for (int32_t e = 0; e < faceCorners && source == kDiagonalEdge; ++e) {
        if (onFaceEdge(a, e) && onFaceEdge(b, e)) source = e;
      }
      edgeSources[piece.first + i] = source;
    }
  }
}

}  // namespace bfx
