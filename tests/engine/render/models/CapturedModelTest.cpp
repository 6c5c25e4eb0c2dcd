/*
 * Feeds hand-made corners and indexed batches to a captured model and checks the flat triangle
 * list it builds. Corners carry an outcode for the planes they lie beyond; triangles are kept,
 * dropped or cut against the volume, and the survivors are appended as three vertices each. Bounds
 * are computed from that list afterwards, as a separate step. The last test replaces the identity
 * capture matrix with a camera projection and checks where the view centre lands.
 */
#include "engine/render/models/CapturedModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace {

// The capture matrix starts as the identity, so a point's projection is the point itself
// with w = 1 and the volume is the unit cube.
class CapturedModelTest : public testing::Test {
 protected:
  CapturedModelTest() : model_(new CapturedModel) {}
  ~CapturedModelTest() override { model_->Release(); }

  // Pairs a world position with its projected position and the outcode of the latter. Both
  // positions are the same point only while the capture matrix is the identity.
  static CaptureCorner Corner(float x, float y, float z) {
    const Vector4 p = {x, y, z, 1.0f};
    return {p, p, ClipOutcode(p)};
  }

  CapturedModel* model_;
};

TEST_F(CapturedModelTest, OutcodesNameThePlanesAPointIsBeyond) {
  EXPECT_EQ(ClipOutcode({0.5f, 0.5f, 0.5f, 1.0f}), 0u);
  // The volume runs from 0 to w on each axis, not from -w. A point outside several planes gets all
  // their bits: x below 0 with z above w here, x above w with y and z below 0 on the next line.
  EXPECT_EQ(ClipOutcode({-1.0f, 0.5f, 2.0f, 1.0f}), 0x01u | 0x20u);
  EXPECT_EQ(ClipOutcode({2.0f, -1.0f, -1.0f, 1.0f}), 0x08u | 0x02u | 0x04u);
}

TEST_F(CapturedModelTest, TrianglesAreKeptDroppedOrClippedToFans) {
  model_->AddClippedTriangle(Corner(0.1f, 0.1f, 0.5f), Corner(0.9f, 0.1f, 0.5f), Corner(0.1f, 0.9f, 0.5f));
  EXPECT_EQ(model_->GetVertices().size(), 3u);
  // Entirely beyond x = w.
  model_->AddClippedTriangle(Corner(1.5f, 0.1f, 0.5f), Corner(2.0f, 0.1f, 0.5f), Corner(1.5f, 0.9f, 0.5f));
  EXPECT_EQ(model_->GetVertices().size(), 3u);
  // One corner beyond x = 0: a quadrilateral, two triangles.
  model_->AddClippedTriangle(Corner(-0.5f, 0.5f, 0.5f), Corner(0.5f, 0.2f, 0.5f), Corner(0.5f, 0.8f, 0.5f));
  // The cut at x = 0 meets the two crossing edges at y = 0.35 and 0.65, leaving four corners. Two
  // triangles add 6 vertices to the 3 already kept.
  ASSERT_EQ(model_->GetVertices().size(), 9u);
  for (size_t i = 3; i < 9; ++i) {
    const CapturedVertex& v = model_->GetVertices()[i];
    EXPECT_GE(v.x, -1e-6f);
    EXPECT_EQ(v.color, CapturedVertex::kWhite);
    EXPECT_FLOAT_EQ(v.u, v.x);  // u = x / w
    EXPECT_FLOAT_EQ(v.v, v.y);
  }
  // A triangle crossing every side stays within the nine corners a clip can make.
  model_->AddClippedTriangle(Corner(-1.0f, -1.0f, 0.5f), Corner(3.0f, 0.5f, -1.0f), Corner(0.5f, 3.0f, 2.0f));
  // A fan of n corners gives n - 2 triangles, so nine corners make at most 21 vertices, and the
  // list stays a multiple of three.
  EXPECT_EQ(model_->GetVertices().size() % 3, 0u);
  for (const CapturedVertex& v : model_->GetVertices()) {
    EXPECT_GE(v.x, -1e-5f);
    EXPECT_LE(v.x, 1.0f + 1e-5f);
    EXPECT_GE(v.z, -1e-5f);
    EXPECT_LE(v.z, 1.0f + 1e-5f);
  }
}

TEST_F(CapturedModelTest, BatchesSkipDegenerateAndOutOfRangeTrianglesAndGiveBounds) {
  struct Vertex {
    float x, y, z, pad;
  };
  const Vertex vertices[] = {{0.0f, 0.0f, 0.5f, 0}, {0.5f, 0.0f, 0.5f, 0}, {0.0f, 0.5f, 0.5f, 0}, {0.25f, 0.25f, 0.5f, 0}};
  // The second triangle repeats index 0 and the third names vertex 9 of 4, so both are skipped.
  // The last is kept although vertex 3 lies on the line from 1 to 2: a repeated index counts as
  // degenerate, a zero area does not.
  const uint16_t indices[] = {0, 1, 2, 0, 0, 1, 0, 1, 9, 3, 1, 2};
  Matrix shift;
  shift.BuildTranslation({0.25f, 0.25f, 0.0f, 1.0f});
  model_->AddTriangles({4, indices, sizeof(Vertex), 4, reinterpret_cast<const uint8_t*>(vertices), &shift});
  ASSERT_EQ(model_->GetVertices().size(), 6u);
  EXPECT_FLOAT_EQ(model_->GetVertices()[0].x, 0.25f);
  model_->ComputeBounds();
  EXPECT_EQ(model_->GetTriangleCount(), 2u);
  // The shift moves the points to 0.25 to 0.75 in x and y, which puts the centre at 0.5. The size
  // is the box's diagonal, sqrt(0.5), not its longest side.
  EXPECT_FLOAT_EQ(model_->GetBoundsCentre().x, 0.5f);
  EXPECT_FLOAT_EQ(model_->GetBoundsSize(), std::sqrt(0.5f * 0.5f * 2.0f));
}

TEST_F(CapturedModelTest, TheProjectionMapsTheViewCentreToTheMiddleOfTextureSpace) {
  Matrix camera;
  camera.BuildTranslation({10.0f, 0.0f, 0.0f, 1.0f});
  model_->SetProjection(camera, 1.0f, 1.0f, 100.0f, 7);
  EXPECT_EQ(model_->GetProjectionWord(), 7u);
  // The point is straight ahead of the camera at x = 10, so it must project to 0.5 in a space that
  // runs from 0 to 1. The product below takes its w as 1 by adding row 3 unscaled.
  const CaptureCorner a = {{10.0f, 0.0f, 50.0f, 1.0f}, {}, 0};
  Vector4 projected = {};
  const Matrix& m = model_->GetCaptureMatrix();
  for (int j = 0; j < 4; ++j) {
    (&projected.x)[j] = a.world.x * m.m[0][j] + a.world.y * m.m[1][j] + a.world.z * m.m[2][j] + m.m[3][j];
  }
  EXPECT_FLOAT_EQ(projected.x / projected.w, 0.5f);
  EXPECT_FLOAT_EQ(projected.y / projected.w, 0.5f);
  EXPECT_EQ(ClipOutcode(projected), 0u);
}

}  // namespace
}  // namespace zyn
