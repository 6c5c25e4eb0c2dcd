// Cutting one convex face by a convex region: the inside part, convex outside pieces that
// tile the rest edge to edge, new corners only where the region's outline crosses the
// face's edges, refusals where the cut would touch a plane or make a too short edge, and
// inside parts past the edge limit halved.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/cutter/FaceCut.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

// Every face in these tests lies in the plane z = 0 and lists its corners counter-clockwise seen
// from above. That makes this the face normal, and it makes signed areas and corner cross products
// positive. A loop given clockwise would fail the convexity and area checks.
constexpr bfx::Vec3 kUp{0.0f, 0.0f, 1.0f};

// Box supplies the cutting region as inward planes, Square and Polygon supply the face loops, and
// the tests pass both to FaceCut::Cut. ExpectTiling and InsideArea then read the result back
// through its index arrays: a piece is a run of entries in corners starting at first, each entry
// indexes points, and edgeSources runs parallel to corners, describing the edge from that corner
// to the next. The helpers are static and share no state.
class FaceCutTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override { Create(bfx::SystemParams{}); }

  // Planes of an upright box turned by `angle` about its centre, normals pointing in.
  static std::vector<bfx::Plane> Box(float cx, float cy, float halfX, float halfY, float angle = 0.0f) {
    const bfx::Vec3 ax{std::cos(angle), std::sin(angle), 0.0f};
    const bfx::Vec3 ay{-std::sin(angle), std::cos(angle), 0.0f};
    const bfx::Vec3 c{cx, cy, 0.0f};
    std::vector<bfx::Plane> planes;
    for (const auto& [axis, half] : {std::pair{ax, halfX}, std::pair{ay, halfY}}) {
      // A point p is inside a plane when Dot(normal, p) is at least the stored distance. Box(50,
      // 50, 10, 10) gives {+x, 40} and {-x, -60} for its first axis, which together mean 40 <= x
      // <= 60.
      planes.push_back({axis, bfx::Dot(axis, c) - half});
      planes.push_back({axis * -1.0f, -bfx::Dot(axis, c) - half});
    }
    // These two planes bound z to -50..50, so they never cut a face at z = 0. They bring the count
    // to the six planes that several tests pass as a literal.
    planes.push_back({kUp, -50.0f});
    planes.push_back({kUp * -1.0f, -50.0f});
    return planes;
  }
  static std::vector<bfx::Vec3> Square(float size) {
    return {{0.0f, 0.0f, 0.0f}, {size, 0.0f, 0.0f}, {size, size, 0.0f}, {0.0f, size, 0.0f}};
  }
  static std::vector<bfx::Vec3> Polygon(int32_t n, float radius, float phase = 0.0f) {
    std::vector<bfx::Vec3> loop;
    for (int32_t i = 0; i < n; ++i) {
      const double a = phase + 2.0 * M_PI * i / n;
      loop.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)), 0.0f});
    }
    return loop;
  }
  // Shoelace sum over x and y only, so it is valid just for faces parallel to the ground. The
  // result is signed, and a piece wound the wrong way would lower the total instead of hiding in
  // it.
  static double Area(const bfx::FaceCut& cut, const bfx::FaceCutPiece& piece) {
    double sum = 0.0;
    for (int32_t i = 0; i < piece.count; ++i) {
      const bfx::Vec3& a = cut.points[cut.corners[piece.first + i]];
      const bfx::Vec3& b = cut.points[cut.corners[piece.first + (i + 1) % piece.count]];
      sum += 0.5 * (static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y);
    }
    return sum;
  }
  static double Area(const std::vector<bfx::Vec3>& loop) {
    double sum = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
      const bfx::Vec3& a = loop[i];
      const bfx::Vec3& b = loop[(i + 1) % loop.size()];
      sum += 0.5 * (static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y);
    }
    return sum;
  }

  // Pieces convex and within the edge limit, their areas adding up to the face's, every
  // face corner kept, and every edge either on the face's outline or shared, reversed,
  // with exactly one other piece: no corner of one piece lies inside another's edge.
  static void ExpectTiling(const bfx::FaceCut& cut, const std::vector<bfx::Vec3>& loop) {
    double total = 0.0;
    std::map<std::pair<int32_t, int32_t>, int32_t> edges;
    for (const bfx::FaceCutPiece& piece : cut.pieces) {
      ASSERT_GE(piece.count, 3);
      ASSERT_LE(piece.count, bfx::FaceCut::kMostPieceEdges);
      for (int32_t i = 0; i < piece.count; ++i) {
        const int32_t a = cut.corners[piece.first + i];
        const int32_t b = cut.corners[piece.first + (i + 1) % piece.count];
        const int32_t c = cut.corners[piece.first + (i + 2) % piece.count];
        const bfx::Vec3 e1 = cut.points[b] - cut.points[a], e2 = cut.points[c] - cut.points[b];
        // The cross product is not normalised, so the tolerance is in units of area. It lets
        // through corners lying on a straight edge, which arise where a neighbouring piece ends
        // partway along it.
        EXPECT_GE(bfx::Dot(kUp, bfx::Cross(e1, e2)), -1e-3f) << "convex";
        // Edges are keyed by point index and direction. Two neighbours walk their common edge in
        // opposite directions, so a proper tiling has each key once. Two points at one position
        // under different indices would count as unshared.
        ++edges[{a, b}];
      }
      total += Area(cut, piece);
    }
    EXPECT_NEAR(total, Area(loop), 1e-3 * std::fabs(Area(loop)) + 1e-3);
    // The edges marked as parts of face edges run round the face once.
    double alongFace = 0.0, perimeter = 0.0;
    for (const bfx::FaceCutPiece& piece : cut.pieces) {
      for (int32_t i = 0; i < piece.count; ++i) {
        // A negative source marks an edge that is not part of a face edge, such as the region's
        // outline or a diagonal between pieces.
        if (cut.edgeSources[piece.first + i] < 0) continue;
        alongFace += bfx::Vec3Length(cut.points[cut.corners[piece.first + (i + 1) % piece.count]] -
                                     cut.points[cut.corners[piece.first + i]]);
      }
    }
    for (size_t i = 0; i < loop.size(); ++i) perimeter += bfx::Vec3Length(loop[(i + 1) % loop.size()] - loop[i]);
    EXPECT_NEAR(alongFace, perimeter, 1e-3 * perimeter);
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1);
      if (edges.count({edge.second, edge.first}) != 0) continue;
      // An outline edge: both ends on one edge of the face.
      bool onFace = false;
      for (size_t i = 0; i < loop.size() && !onFace; ++i) {
        const bfx::Vec3& p = loop[i];
        const bfx::Vec3& q = loop[(i + 1) % loop.size()];
        const float len = bfx::Vec3Length(q - p);
        // The cross product's length is twice the area of triangle p, q, x; divided by the base
        // length it leaves the distance of x from the line through p and q.
        auto off = [&](const bfx::Vec3& x) { return std::fabs(bfx::Dot(kUp, bfx::Cross(q - p, x - p))) / len; };
        onFace = off(cut.points[edge.first]) < 1e-3f && off(cut.points[edge.second]) < 1e-3f;
      }
      EXPECT_TRUE(onFace) << "edge " << edge.first << "-" << edge.second << " has no partner";
    }
    for (int32_t i = 0; i < static_cast<int32_t>(loop.size()); ++i) {
      bool kept = false;
      // The search goes through corners rather than points, so a face corner that is stored but
      // used by no piece does not count as kept.
      for (int32_t c : cut.corners) kept |= cut.points[c] == loop[i];
      EXPECT_TRUE(kept);
    }
  }
  // Sums over pieces because the inside part may be split into more than one.
  static double InsideArea(const bfx::FaceCut& cut) {
    double area = 0.0;
    for (const bfx::FaceCutPiece& piece : cut.pieces) area += piece.inside ? Area(cut, piece) : 0.0;
    return area;
  }
};

TEST_F(FaceCutTest, ABoxCutsASquareIntoItsInsideAndConvexPiecesAroundIt) {
  struct Case {
    const char* name;
    std::vector<bfx::Plane> box;
    bfx::FaceCut::Coverage coverage;
    double insideArea;
    double outlineLength;
  };
  // Only the part of the box over the square counts. The notch box spans y from -10 to 20, leaving
  // 20 by 20 inside with three outline sides of 20. The corner box leaves 80..100 both ways, so
  // two sides of 20. The box across the face leaves 20 by 100 and two sides of 100.
  const std::vector<Case> cases = {
      {"hole in the middle", Box(50, 50, 10, 10), bfx::FaceCut::kSplit, 400.0, 80.0},
      {"notch in an edge", Box(50, 5, 10, 15), bfx::FaceCut::kSplit, 20.0 * 20.0, 60.0},
      {"over a corner", Box(100, 100, 20, 20), bfx::FaceCut::kSplit, 400.0, 40.0},
      {"across the face", Box(50, 50, 10, 70), bfx::FaceCut::kSplit, 2000.0, 200.0},
      {"turned in the middle", Box(50, 50, 10, 20, 0.5f), bfx::FaceCut::kSplit, 800.0, 120.0},
      {"covering", Box(50, 50, 70, 70), bfx::FaceCut::kCovered, 0.0, 0.0},
      {"apart", Box(300, 50, 10, 10), bfx::FaceCut::kApart, 0.0, 0.0},
  };
  const std::vector<bfx::Vec3> square = Square(100.0f);
  bfx::FaceCut cut;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(cut.Cut(square.data(), 4, kUp, c.box.data(), static_cast<int32_t>(c.box.size()), 0.01f), bfx::kCutDone);
    EXPECT_EQ(cut.coverage, c.coverage);
    // For covered and apart faces just the coverage is checked; the zeros in their rows are not
    // compared with anything.
    if (c.coverage != bfx::FaceCut::kSplit) continue;
    ExpectTiling(cut, square);
    EXPECT_NEAR(InsideArea(cut), c.insideArea, 1e-2);
    int32_t inside = 0;
    double faceEdges = 0.0, outline = 0.0;
    for (const bfx::FaceCutPiece& piece : cut.pieces) {
      inside += piece.inside;
      for (int32_t i = 0; i < piece.count; ++i) {
        const double length = bfx::Vec3Length(cut.points[cut.corners[piece.first + (i + 1) % piece.count]] -
                                               cut.points[cut.corners[piece.first + i]]);
        const int32_t source = cut.edgeSources[piece.first + i];
        if (source >= 0) faceEdges += length;
        // Each outline edge is counted from its inside piece only.
        if (source == bfx::FaceCut::kOutlineEdge && piece.inside) outline += length;
      }
    }
    EXPECT_EQ(inside, 1);
    EXPECT_NEAR(faceEdges, 400.0, 1e-2) << "the face's edges, split or not, run round it once";
    EXPECT_NEAR(outline, c.outlineLength, 1e-2);
  }
}

TEST_F(FaceCutTest, ACutThatTouchesACornerOrMakesATooShortEdgeIsRefused) {
  const std::vector<bfx::Vec3> square = Square(100.0f);
  bfx::FaceCut cut;
  // The box's side runs through the square's corner.
  const std::vector<bfx::Plane> throughCorner = Box(100, 50, 20, 50);
  EXPECT_EQ(cut.Cut(square.data(), 4, kUp, throughCorner.data(), 6, 0.01f), bfx::kCutRefused);
  // A box reaching 0.001 over the square's edge makes edges 0.001 long.
  const std::vector<bfx::Plane> grazing = Box(50, -9.999f, 10, 10);
  // The last argument is the shortest edge a cut may make: the same 0.001 edges are refused at
  // 0.01 and accepted at 0.0001.
  EXPECT_EQ(cut.Cut(square.data(), 4, kUp, grazing.data(), 6, 0.01f), bfx::kCutRefused);
  EXPECT_EQ(cut.Cut(square.data(), 4, kUp, grazing.data(), 6, 0.0001f), bfx::kCutDone);
  // The box is 0.008 wide, between the two limits tried below.
  const std::vector<bfx::Plane> small = Box(50, 50, 0.004f, 10);
  EXPECT_EQ(cut.Cut(square.data(), 4, kUp, small.data(), 6, 0.01f), bfx::kCutRefused);
  EXPECT_EQ(cut.Cut(square.data(), 4, kUp, small.data(), 6, 0.001f), bfx::kCutDone);
}

TEST_F(FaceCutTest, AnInsidePartPastTheEdgeLimitIsHalvedIntoConvexPieces) {
  // Each side of the box clips one corner of the 124-gon and adds two: 128 edges inside.
  const std::vector<bfx::Vec3> round = Polygon(124, 100.0f);
  // 124 is divisible by four, so corners sit exactly on both axes at distance 100, past the sides
  // at 99.95. Their neighbours are 360/124 degrees away and reach only about 99.87, so they stay
  // inside. That gives 124 - 4 + 8 = 128 edges.
  const std::vector<bfx::Plane> box = Box(0, 0, 99.95f, 99.95f);
  bfx::FaceCut cut;
  ASSERT_EQ(cut.Cut(round.data(), 124, kUp, box.data(), 6, 0.001f), bfx::kCutDone);
  ExpectTiling(cut, round);
  int32_t inside = 0, insideEdges = 0;
  for (const bfx::FaceCutPiece& piece : cut.pieces) {
    if (!piece.inside) continue;
    ++inside;
    insideEdges += piece.count;
  }
  EXPECT_EQ(inside, 2);
  EXPECT_EQ(insideEdges, 128 + 2) << "the halving diagonal is an edge of both halves";
}

TEST_F(FaceCutTest, RandomBoxesOverRandomConvexFacesTileThemOrAreRefused) {
  // The fixed seed lets a failing trial number be replayed with the same build.
  std::mt19937 random(147);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  bfx::FaceCut cut;
  int32_t split = 0;
  for (int32_t trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    // Gives 3 to 22 corners.
    const auto n = static_cast<int32_t>(3 + random() % 20);
    const std::vector<bfx::Vec3> face = Polygon(n, 50.0f + 50.0f * unit(random), unit(random));
    const std::vector<bfx::Plane> box = Box(160.0f * unit(random) - 80.0f, 160.0f * unit(random) - 80.0f,
                                            1.0f + 60.0f * unit(random), 1.0f + 60.0f * unit(random),
                                            6.2831853f * unit(random));
    const int32_t result = cut.Cut(face.data(), n, kUp, box.data(), 6, 0.01f);
    // Refusal is a legitimate answer for an unlucky box, but failure is not.
    ASSERT_NE(result, bfx::kCutFailed);
    if (result != bfx::kCutDone || cut.coverage != bfx::FaceCut::kSplit) continue;
    ++split;
    ExpectTiling(cut, face);
    // Stops at the first bad trial, so its trace is not buried under later ones.
    if (HasFatalFailure() || HasFailure()) return;
  }
  // Without this the test would also pass if nearly every trial were refused, covered or apart,
  // with nothing tiled.
  EXPECT_GT(split, 100);
}

}  // namespace
