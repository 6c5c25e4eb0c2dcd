// The rope drawing: a slack rope's four pieces and its sag, a taut rope's choice of start.
#include <gtest/gtest.h>

#include <map>

#include "game/components/families/RopeDrawing.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "tests/support/InstanceFixtures.h"

namespace rope_drawing_test {

using namespace zyn;

// A test double for the drawing service that DrawRope calls. Two of its members carry a result:
// the segments map answers SegmentPosition, returning false and leaving the output untouched for a
// segment it lacks, and pieces counts the DrawRopePiece calls.
class SegmentDrawing final : public DrawingNeighbour {
 public:
  bool CameraAim(Instance&, Vector3&) override { return false; }
  float CameraHeading() override { return 0.0f; }
  void DrawLine(const Vector3&, const Vector3&, uint32_t, bool, float) override {}
  void DrawRopePiece(const Vector3&, const Vector3&) override { ++pieces; }
  bool EnsureSurfaceTargets() override { return true; }
  void RenderSurfaceViews(float) override {}
  void SetModelParameter(Instance&, uint32_t, const Vector4&) override {}
  void BindSurfaceTargets(Instance&) override {}
  uint32_t DrawingMode() override { return 0; }
  bool SegmentPosition(Instance&, int32_t segment, Vector3& out) override {
    const auto found = segments.find(segment);
    if (found == segments.end()) return false;
    out = found->second;
    return true;
  }
  bool Paused() override { return false; }
  std::map<int32_t, Vector3> segments;
  uint32_t pieces = 0;
};

// The rope runs from the origin 100 units along +y, with the hand segment at the origin. Members
// are built in declaration order, so the world must stand before the two instances added to it,
// and draw before the scoped service that refers to it.
struct RopeScene {
  RopeScene() {
    holder.position = {0, 0, 0, 0};
    anchor.position = {0, 100, 0, 0};
    drawing.flags = RopeDrawing::kOn;
    drawing.holder = holder.handle;
    drawing.anchor = anchor.handle;
    drawing.handSegment = 1;
    draw.segments[1] = {0, 0, 0, 0};
  }
  ::test::InstanceWorld world;
  SegmentDrawing draw;
  ScopedService<DrawingNeighbour> use{DrawingNeighbourSlot(), draw};
  Instance& holder = world.Add(1);
  Instance& anchor = world.Add(2);
  RopeDrawing drawing;
};

TEST(RopeDrawing, TheTautRopeStartsAtTheCandidateFartherAlongTheRope) {
  struct Case {
    const char* what;
    Vector3 first, second;
    float wantY;
  };
  // What counts is the size of the distance, not its sign: 5 beats 2, -7 beats 5, and 3 against -3
  // is a tie that the second candidate wins.
  const Case cases[] = {
      {"the second lies farther ahead", {0, 2, 0, 0}, {0, 5, 0, 0}, 5.0f},
      {"the first lies farther, behind", {0, -7, 0, 0}, {0, 5, 0, 0}, -7.0f},
      {"a tie goes to the second", {1, 3, 0, 0}, {-1, -3, 0, 0}, -3.0f},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps the start and the piece count of one case out of the next.
    RopeScene s;
    s.drawing.alternativeSegments[0] = 2;
    s.drawing.alternativeSegments[1] = 3;
    s.drawing.useAlternative[0] = s.drawing.useAlternative[1] = 1;
    s.draw.segments[2] = c.first;
    s.draw.segments[3] = c.second;
    DrawRope(s.drawing);
    EXPECT_FLOAT_EQ(s.drawing.start.y, c.wantY) << c.what;
    EXPECT_EQ(s.draw.pieces, 0u) << "nothing is drawn for a taut rope";
  }
}

TEST(RopeDrawing, AMissingAlternativeSegmentLosesItsUseByte) {
  RopeScene s;
  // Segment 9 is not in the map, so its lookup fails. DrawRope then clears the use byte and the
  // start falls back to the hand segment at y 0.
  s.drawing.alternativeSegments[0] = 9;
  s.drawing.useAlternative[0] = 1;
  DrawRope(s.drawing);
  EXPECT_EQ(s.drawing.useAlternative[0], 0);
  EXPECT_FLOAT_EQ(s.drawing.start.y, 0.0f);
}

TEST(RopeDrawing, ASlackRopeIsDrawnInFourPiecesAndARopeOfLengthZeroGetsNoSag) {
  RopeScene s;
  s.drawing.flags |= RopeDrawing::kSlack;
  DrawRope(s.drawing);
  // Checked before the second draw, because the counter is not reset between calls.
  EXPECT_EQ(s.draw.pieces, 4u);
  // With both ends at one point the rope has no length and no direction, and the sag must still
  // come out as exactly zero.
  s.anchor.position = s.holder.position;
  DrawRope(s.drawing);
  EXPECT_TRUE(s.drawing.sag.IsZero());
}

}  // namespace rope_drawing_test
