// Ropes as the device receives them: the tube strip of each segment, its texture run, the
// frames of straight and bent ropes, the fade and the highlight draw of the vision mode.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/params/DrawParamBlock.h"
#include "game/render/ropes/RopeDrawable.h"
#include "game/render/vision/VisionMode.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

constexpr float kTolerance = 2e-3f;  // the fast reciprocal square root's error, scaled

// The fourth component defaults to 0; the smoothing test passes 1 to see that it is carried along.
Vector3 P(float x, float y, float z, float w = 0.0f) { return {x, y, z, w}; }

// Compares x, y and z only, so a test that cares about w has to check it separately.
void ExpectNear3(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Each test runs inside one open frame with a fresh rope. The rope is given up through Release,
// not delete, and the device is a member, so it still exists while the destructor body releases
// the rope and ends the frame.
struct RopeDrawableTest : testing::Test {
  RopeDrawableTest() { device.BeginFrame(test::TestRenderDevice::kFrameSeconds); }
  ~RopeDrawableTest() override {
    rope->Release();
    device.EndFrame();
  }
  // The list grows through the frame and is not cleared between DrawOn calls, so the counts
  // expected in the tests are running totals.
  const std::vector<NullRenderDevice::VertexDraw>& Draws() const { return device.GetVertexDraws(); }
  // The recorded pointer has no type. The cast is right only for draws made with the rope's vertex
  // layout, which the first test checks through the declaration.
  static const RopeVertex* Vertices(const NullRenderDevice::VertexDraw& draw) {
    return static_cast<const RopeVertex*>(draw.vertices);
  }
  test::TestRenderDevice device;
  RopeDrawable* rope = new RopeDrawable();
  RopeParams params;
};

TEST_F(RopeDrawableTest, AStraightRopeIsOneStripWhoseTextureRunsItsLength) {
  // A texture of 100 units on a rope of 300 repeats three times, so v runs from 0 to 3.
  params.textureLength = 100.0f;
  params.thickness = 6.0f;
  rope->SetEndPoints(P(0, 0, 0), P(300, 0, 0), params);
  EXPECT_FLOAT_EQ(rope->Length(), 300.0f);
  EXPECT_NEAR(rope->Centre().x, 150.0f, 150.0f * 1e-3f);  // halfway by the fast reciprocal square root
  rope->DrawOn(device, 0.0f);
  ASSERT_EQ(Draws().size(), 1u);
  const NullRenderDevice::VertexDraw& draw = Draws()[0];
  EXPECT_EQ(draw.vertexCount, kRopeTubeVertices);
  // A strip of n vertices makes n - 2 triangles: nine pairs are 18 vertices and 16 triangles.
  EXPECT_EQ(draw.primitiveCount, kRopeTubeVertices - 2);
  EXPECT_EQ(draw.sortValue, RopeDrawable::kSortValue);
  EXPECT_EQ(draw.block.flags, RopeDrawable::kDrawFlags);
  EXPECT_EQ(draw.decl, RopeVertexDecl());
  EXPECT_EQ(draw.block.vectors[RopeDrawable::kOpacityParameter].x, 1.0f);
  const RopeVertex* v = Vertices(draw);
  // Vertices come in pairs, the even one at the rope's start and the odd one at its end.
  for (uint32_t i = 0; i < kRopeTubeVertices; ++i) {
    EXPECT_NEAR(v[i].texcoord[1], (i & 1u) ? 3.0f : 0.0f, kTolerance) << i;
    // The integer division gives both vertices of a pair the same u: vertices 4 and 5 both get 2 /
    // 8 = 0.25.
    EXPECT_FLOAT_EQ(v[i].texcoord[0], static_cast<float>(i / 2) / 8.0f) << i;
    EXPECT_FLOAT_EQ(v[i].position[0], (i & 1u) ? 300.0f : 0.0f) << i;
    // Every section point lies on the 6-unit octagon around the x axis.
    const float radius = std::hypot(v[i].position[1], v[i].position[2]);
    // Half the thickness is 3, and a corner of the octagon lies 3 out and 1 across, so its radius
    // is about 3.16 and not 3.
    EXPECT_NEAR(radius, std::hypot(1.0f, 3.0f), kTolerance) << i;
  }
  // The positions repeat exactly but u is 1 here and 0 at the first pair, which is why the tube
  // cannot just reuse the first two vertices.
  EXPECT_EQ(v[16].position[1], v[0].position[1]);  // the ninth pair closes the tube
  EXPECT_EQ(v[17].position[2], v[1].position[2]);
}

TEST_F(RopeDrawableTest, TheFrameTakesItsSideFromTheRopesDirection) {
  struct Case {
    Vector3 to;
    bool side;
    Vector3 row0, row1;
  };
  // A frame is built from an axis the rope does not run along, since the cross product with a
  // parallel axis would be zero.
  const Case cases[] = {
      {P(0, 0, 50), false, P(1, 0, 0), P(0, 1, 0)},  // along z: built from X
      {P(50, 0, 0), true, P(0, 1, 0), P(0, 0, 1)},   // along x: built from Z
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RopeSideFor(c.to), c.side);
    RopeFrame frame;
    ASSERT_TRUE(BuildRopeFrame(P(0, 0, 0), c.to, c.side, &frame));
    ExpectNear3(frame.rows[0], c.row0, "row 0");
    ExpectNear3(frame.rows[1], c.row1, "row 1");
  }
  RopeFrame none;
  // The points are 0.00003 apart and 2^-14 is about 0.00006, so there is no usable direction and
  // the caller must heed the false result.
  EXPECT_FALSE(BuildRopeFrame(P(5, 5, 5), P(5, 5, 5.00003f), true, &none));  // within 2^-14
}

TEST_F(RopeDrawableTest, SmoothingRoundsEveryCornerIntoElevenPoints) {
  const Vector3 points[] = {P(0, 0, 0, 1), P(100, 0, 0, 1), P(100, 100, 0, 1)};
  params.smooth = true;
  rope->SetPoints(params, 3, points);
  const std::vector<Vector3>& smooth = rope->Points();
  // The two ends stay and each inner point becomes eleven: n points give 2 + 11 * (n - 2), here
  // 13.
  ASSERT_EQ(smooth.size(), 13u);
  ExpectNear3(smooth[0], points[0], "first");
  ExpectNear3(smooth[1], P(80, 0, 0), "corner start: 0.8 along P0-P1");
  // Indices 1 to 11 hold the corner, so 6 is its middle. With S = (80, 0), P1 = (100, 0) and E =
  // (100, 20), x is 20 + 50 + 25 = 95 and y is 0 + 0 + 5 = 5.
  ExpectNear3(smooth[6], P(95, 5, 0), "t = 0.5: S/4 + P1/2 + E/4");
  ExpectNear3(smooth[11], P(100, 20, 0), "corner end: 0.2 along P1-P2");
  ExpectNear3(smooth[12], points[2], "last");
  EXPECT_FLOAT_EQ(smooth[6].w, 1.0f);  // all four components follow the curve
  // Two points have no corner between them, so nothing is added.
  EXPECT_EQ(SmoothRopePoints(std::vector<Vector3>(points, points + 2)).size(), 2u);
  const std::vector<Vector3> four(4, P(1, 2, 3));
  // Points that coincide are still rounded, 2 + 11 * 2 = 24; leaving out empty segments is the job
  // of the drawing.
  EXPECT_EQ(SmoothRopePoints(four).size(), 24u);
}

TEST_F(RopeDrawableTest, ABentRopeCarriesItsTextureAcrossJointsAndSkipsRepeatedPoints) {
  params.textureLength = 10.0f;
  // Four points span three segments, and the middle one has length zero.
  const Vector3 points[] = {P(0, 0, 0), P(100, 0, 0), P(100, 0, 0), P(100, 50, 0)};
  rope->SetPoints(params, 4, points);
  EXPECT_EQ(rope->EndA().x, 0.0f);
  EXPECT_EQ(rope->EndB().y, 50.0f);
  rope->DrawOn(device, 0.0f);
  ASSERT_EQ(Draws().size(), 2u);  // the repeated point draws no segment
  const RopeVertex* first = Vertices(Draws()[0]);
  const RopeVertex* second = Vertices(Draws()[1]);
  // The even vertices of the second strip are its start and the odd ones of the first are its end,
  // so this compares the two rings that meet at the corner.
  for (uint32_t i = 0; i < kRopeTubeVertices; i += 2) {
    EXPECT_FLOAT_EQ(second[i].texcoord[1], first[i + 1].texcoord[1]) << i;  // v goes on where it stopped
    EXPECT_GT(second[i + 1].texcoord[1], second[i].texcoord[1]) << i;
  }
  // Without a following segment at the corner, the joint frame is the first segment's own.
  EXPECT_NEAR(first[1].binormal[0], 1.0f, kTolerance);
  // The binormal follows the rope's direction: the last segment runs along y.
  EXPECT_NEAR(second[1].binormal[1], 1.0f, kTolerance);
}

TEST_F(RopeDrawableTest, AJointBetweenTwoSegmentsAveragesTheirFrames) {
  const Vector3 points[] = {P(0, 0, 0), P(100, 0, 0), P(100, 100, 0)};
  rope->SetPoints(params, 3, points);
  rope->DrawOn(device, 0.0f);
  ASSERT_EQ(Draws().size(), 2u);
  // The directions (1, 0) and (0, 1) average to the normalised diagonal, about 0.707 in both
  // components. With the repeated point of the test before, the corner is not averaged.
  const float diagonal = std::sqrt(0.5f);
  EXPECT_NEAR(Vertices(Draws()[0])[1].binormal[0], diagonal, kTolerance);
  EXPECT_NEAR(Vertices(Draws()[0])[1].binormal[1], diagonal, kTolerance);
  EXPECT_NEAR(Vertices(Draws()[1])[0].binormal[1], diagonal, kTolerance);  // the same frame starts the next
}

TEST_F(RopeDrawableTest, PointCountsWithoutAnEndLeaveTheRopeAsItWas) {
  rope->SetEndPoints(P(0, 0, 0), P(0, 0, 40), params);
  const Vector3 one[] = {P(7, 7, 7)};
  // A count of 0 must return before either end is touched, even though the pointer is valid.
  rope->SetPoints(params, 0, one);
  EXPECT_EQ(rope->EndB().z, 40.0f);
  EXPECT_TRUE(rope->Points().empty());
  rope->SetPoints(params, 1, one);  // both ends on one point: no segment to draw
  rope->DrawOn(device, 0.0f);
  EXPECT_TRUE(Draws().empty());
  RopeDrawable* empty = new RopeDrawable();
  empty->DrawOn(device, 0.0f);  // length 0
  EXPECT_TRUE(Draws().empty());
  // The fixture releases only its own rope, so this one is released here.
  empty->Release();
}

TEST_F(RopeDrawableTest, TheFadeLowersTheOpacityTheDrawsCarry) {
  rope->SetEndPoints(P(0, 0, 0), P(10, 0, 0), params);
  rope->FadeOut(0.5f);
  // A quarter second of a half-second fade leaves half the opacity.
  rope->DrawOn(device, 0.25f);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FLOAT_EQ(Draws()[0].block.vectors[RopeDrawable::kOpacityParameter].x, 0.5f);
  // This step is longer than what is left of the fade; the opacity stops at 0 and does not turn
  // negative.
  rope->DrawOn(device, 1.0f);
  EXPECT_FLOAT_EQ(rope->Opacity(), 0.0f);
}

TEST_F(RopeDrawableTest, ShiftingTheOriginMovesEveryPointAndTheBounds) {
  const Vector3 points[] = {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0)};
  rope->SetPoints(params, 3, points);
  rope->ShiftOrigin(P(1, 2, 3));
  ExpectNear3(rope->EndA(), P(1, 2, 3), "A");
  ExpectNear3(rope->EndB(), P(11, 12, 3), "B");
  ExpectNear3(rope->Points()[1], P(11, 2, 3), "point");
  BoundingVolume bounds;
  rope->GetBoundingVolume(bounds);
  EXPECT_EQ(bounds.kind, BoundingVolume::kBox);
  // Halfway between the shifted ends: (1 + 11) / 2 = 6 and (2 + 12) / 2 = 7.
  ExpectNear3(bounds.centre, P(6, 7, 3), "centre");
  // The box reaches a whole rope length from the centre along x, so it is twice the length wide.
  EXPECT_NEAR(bounds.maximum.x - bounds.centre.x, rope->Length(), kTolerance);
  EXPECT_EQ(rope->GetDrawFlags(), RopeDrawable::kKindFlags);
  EXPECT_EQ(rope->GetLightMask(), RopeDrawable::kPassMask);
}

// Highlights the area around one point.
struct HighlightNear final : VisionMode {
  void Create() override {}
  void Enter(Instance*, int32_t) override {}
  void Exit(Instance*) override {}
  void ExitImmediately() override {}
  void Tick(float) override {}
  void Update() override {}
  void Reset() override {}
  bool IsRunning() const override { return true; }
  void SetDarkness(bool) override {}
  bool GetHighlightWeight(const Vector3& position, float* weight) const override {
    // The exact comparison works because the tests place rope ends on the same literal values. On
    // false the weight is left unwritten.
    if (position.x != at) return false;
    *weight = 0.7f;
    return true;
  }
  float at = 0.0f;
};

TEST_F(RopeDrawableTest, AHighlightedRopeIsDrawnAgainWithTheHighlightMaterial) {
  HighlightNear vision;
  vision.at = 30.0f;  // end B only
  ScopedService<VisionMode> use(VisionModeSlot(), vision);
  int materialTag = 0;
  // The address of a local int serves as the material pointer. Only its identity is compared, so
  // nothing may read through it.
  Material* highlightMaterial = reinterpret_cast<Material*>(&materialTag);
  GetRopeHighlight() = {highlightMaterial, 123.0f};
  rope->SetEndPoints(P(0, 0, 0), P(30, 0, 0), params);
  rope->DrawOn(device, 0.0f);
  EXPECT_EQ(Draws().size(), 1u);  // the rope does not ask for it
  params.highlightInVisionMode = true;
  // The parameters reach the rope through this call, so it is repeated after the flag has changed.
  rope->SetEndPoints(P(0, 0, 0), P(30, 0, 0), params);
  rope->DrawOn(device, 0.0f);
  // One draw came from the first DrawOn and two from the second: the rope itself at index 1 and
  // its highlight at index 2.
  ASSERT_EQ(Draws().size(), 3u);
  EXPECT_EQ(Draws()[2].block.material, highlightMaterial);
  EXPECT_EQ(Draws()[2].sortValue, 123.0f);
  EXPECT_FLOAT_EQ(Draws()[2].block.vectors[RopeDrawable::kHighlightParameter].x, 0.7f);
  // The highlight reuses the vertices of the ordinary draw, so both cover exactly the same tube.
  EXPECT_EQ(Draws()[2].vertices, Draws()[1].vertices);
  vision.at = 99.0f;  // neither end
  rope->DrawOn(device, 0.0f);
  EXPECT_EQ(Draws().size(), 4u);
  // The highlight entry outlives the test while its material points at a local, so it must be
  // emptied before returning.
  GetRopeHighlight() = {};
}

}  // namespace
}  // namespace zyn
