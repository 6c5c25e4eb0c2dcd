/*
 * Checks how a particle's view data becomes four batch vertices, how its sort distance and corner
 * alpha are worked out, how volume particles wrap, and how a pass keeps its effects view. The
 * particle tests edit the fixture's definition d before calling the code under test; gtest builds
 * a fresh fixture for each test, so these edits do not leak. The effects views are global instead,
 * so their test clears them itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "engine/fx/FXView.h"
#include "engine/fx/ParticleQuads.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

using ParticleQuadsTest = DefinitionFixture;

// The buffer holds two quads, so runs start at vertices 0 and 4 and a third new run fails. The
// view word keeps the run's start beside the visible bit; a start with all its mask bits set means
// no run.
TEST_F(ParticleQuadsTest, QuadVerticesCarryCornersColoursAndTheSlot) {
  std::atomic<uint32_t> used{0};
  EmitterVertexBuffer buffer;
  buffer.Allocate(2, &used);
  Particle p;
  p.view.word = ParticleViewBlock::kVisible | (ParticleViewBlock::kFirstVertexMask << 1);
  EXPECT_EQ(ParticleQuadStart(p), -1);
  for (int i = 0; i < 4; ++i) {
    p.view.corners[i] = {float(i), 1.0f, 2.0f, 0.0f};
    p.view.cornerColours[i] = {1.0f, 0.0f, 0.0f, 0.5f};
    p.uvs[i][0] = 0.25f * float(i);
  }
  p.view.normal = {0.0f, 0.0f, 1.0f, 0.0f};
  p.view.orientation.m[0][0] = 1.0f;
  EXPECT_EQ(WriteParticleQuad(p, buffer, true), 0);
  EXPECT_EQ(WriteParticleQuad(p, buffer, true), 4);
  EXPECT_EQ(ParticleQuadStart(p), 4);
  EXPECT_EQ(p.view.word & ParticleViewBlock::kVisible, 1u) << "the visible bit stays";
  // Vertex 6 is corner 2 of the second quad (4 + 2), hence x = 2 and u = 0.25 x 2. Alpha 0.5 x 255
  // = 127.5 is cut to 0x7F and sits in the top byte, above red.
  const EmitterBatchVertex& v = buffer.Vertices()[6];
  EXPECT_EQ(v.colour, 0x7FFF0000u);
  EXPECT_FLOAT_EQ(v.position[0], 2.0f);
  EXPECT_FLOAT_EQ(v.uv[0], 0.5f);
  EXPECT_FLOAT_EQ(v.axis0[2], 1.0f);
  EXPECT_FLOAT_EQ(v.axis1[0], 1.0f);
  p.view.corners[0].x = 9.0f;
  EXPECT_EQ(WriteParticleQuad(p, buffer, false), 4) << "the kept run is rewritten";
  EXPECT_FLOAT_EQ(buffer.Vertices()[4].position[0], 9.0f);
  EXPECT_EQ(WriteParticleQuad(p, buffer, true), -1) << "full";
  EXPECT_EQ(ParticleQuadStart(p), -1);
}

// The particle is 50 from the origin (30, 40, 50), and half of size 4 makes 52. With the
// parameters set, the size brings 8 and parameter 42 brings 1, so 59.
TEST_F(ParticleQuadsTest, SortDistanceAddsHalfTheSizeTheShiftsAndTheBias) {
  Particle p;
  p.position = {0.0f, 30.0f, 40.0f, 0.0f};
  p.currentSize = 4.0f;
  EXPECT_FLOAT_EQ(ParticleSortDistance(p, d, {}), 52.0f);
  d.params[18] = 2.0f;
  d.params[11] = -0.5f;
  d.params[42] = 1.0f;
  EXPECT_FLOAT_EQ(ParticleSortDistance(p, d, {}), 50.0f + 4.0f + 4.0f + 1.0f);
  p.flags |= Particle::kFlagScreenSprite;
  EXPECT_FLOAT_EQ(ParticleSortDistance(p, d, {}), 4.0f) << "sprites sort by size";
}

// The factor 0.5 takes alpha 0.8 to 0.4, and at 45 degrees the fade from 30 to 60 leaves half of
// that, 0.2. A negative distance skips the factor too. Only alpha fades, so green stays 0.4.
TEST_F(ParticleQuadsTest, ViewFadesByDistanceAngleAndScreenSize) {
  FXView view;
  Particle p;
  p.colour1 = {0.2f, 0.4f, 0.6f, 0.8f};
  p.position = {0.0f, 100.0f, 0.0f, 0.0f};
  p.view.normal = {0.0f, 1.0f, 0.0f, 0.0f};
  p.currentSize = 1.0f;
  d.params[2] = 1000.0f;
  struct Case {
    float distance, angleStart, angleEnd, screenEnd;
    float normalX;
    float alpha;
  };
  const float tilted = std::sqrt(0.5f);
  const Case cases[] = {
      {-1.0f, 0, 0, 0, 0.0f, 0.8f},        // not measured: the colour as it is
      {1500.0f, 0, 0, 0, 0.0f, 0.0f},      // beyond parameter 2
      {100.0f, 0, 0, 0, 0.0f, 0.4f},       // alpha x the factor, the distance track at 1
      {100.0f, 30, 60, 0, tilted, 0.2f},   // 45 degrees: halfway through the angle fade
      {100.0f, 10, 40, 0, tilted, 0.0f},   // beyond the angle fade
      {100.0f, 0, 0, 0.001f, 0.0f, 0.0f},  // too large on screen
  };
  for (const Case& c : cases) {
    p.view.eyeDistance = c.distance;
    p.view.normal = {c.normalX, c.normalX != 0.0f ? tilted : 1.0f, 0.0f, 0.0f};
    d.params[20] = c.angleStart;
    d.params[21] = c.angleEnd;
    d.params[23] = c.screenEnd;
    ApplyViewFades(p, d, view, 0.5f, nullptr);
    for (const Vector4& colour : p.view.cornerColours) {
      EXPECT_NEAR(colour.w, c.alpha, 1e-4f) << c.distance << " " << c.angleEnd << " " << c.screenEnd;
      EXPECT_FLOAT_EQ(colour.y, 0.4f);
    }
  }
  d.flags |= 1u << 22;
  d.baseColour[0] = 1.0f;
  view.cue.active = 1;
  p.view.eyeDistance = -1.0f;
  ApplyViewFades(p, d, view, 1.0f, nullptr);
  EXPECT_FLOAT_EQ(p.view.cornerColours[0].x, 1.0f) << "a vision cue shows the base colour";
}

// The matrices must undo each other, because the wrap is decided in the volume's own space. The
// box reaches 1 to either side of its centre: 101.5 is 1.5 locally, loses the full width of 2 and
// comes back as 99.5.
TEST_F(ParticleQuadsTest, VolumeParticlesWrapOnTheirWrappingAxes) {
  Matrix toWorld;
  toWorld.BuildTranslation({100.0f, 0.0f, 0.0f, 1.0f});
  Matrix toLocal;
  toLocal.BuildTranslation({-100.0f, 0.0f, 0.0f, 1.0f});
  d.vectors[2] = {1.0f, 1.0f, 1.0f, 0.0f};
  d.flags |= (1u << 18) | (1u << 19);
  struct Case {
    float x, y, z;
    float wx, wy, wz;
  };
  const Case cases[] = {
      {101.5f, 0.0f, 0.0f, 99.5f, 0.0f, 0.0f},   // out on +x, back in from -x
      {100.0f, -1.5f, 0.0f, 100.0f, 0.5f, 0.0f}, // out on -y, back in from +y
      {100.0f, 0.0f, 5.0f, 100.0f, 0.0f, 5.0f},  // z does not wrap
      {100.5f, 0.5f, 0.0f, 100.5f, 0.5f, 0.0f},  // inside stays
  };
  for (const Case& c : cases) {
    Particle p;
    p.position = {c.x, c.y, c.z, 0.0f};
    WrapInVolume(p, d, toWorld, toLocal);
    EXPECT_NEAR(p.position.x, c.wx, 1e-4f) << c.x << " " << c.y;
    EXPECT_NEAR(p.position.y, c.wy, 1e-4f) << c.x << " " << c.y;
    EXPECT_NEAR(p.position.z, c.wz, 1e-4f) << c.x << " " << c.y;
  }
}

// The eye is the camera position moved by the near distance: (5, 0, 0) + 2 x (0, 1, 0) = (5, 2,
// 0). The ignored second call differs in both near distance and camera.
TEST(EffectsViewTest, TheFirstViewOfAPassFrameHolds) {
  ClearEffectsViews();
  Matrix camera;
  camera.Build({1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {5, 0, 0, 1});
  Matrix identity;
  identity.BuildTranslation({});
  SetEffectsView(1, 2.0f, 0.8f, 1.5f, 0.0f, identity, camera, identity);
  SetEffectsView(1, 9.0f, 0.8f, 1.5f, 0.0f, identity, identity, identity);
  SetEffectsView(2, 9.0f, 0.8f, 1.5f, 0.0f, identity, identity, identity);
  EXPECT_EQ(GetEffectsViewCount(0), 0);
  EXPECT_EQ(GetEffectsViewCount(1), 1);
  const FXView& v = GetEffectsView(1);
  EXPECT_FLOAT_EQ(v.nearDistance, 2.0f) << "a second call in the frame does nothing";
  EXPECT_FLOAT_EQ(v.eye.x, 5.0f);
  EXPECT_FLOAT_EQ(v.eye.y, 2.0f) << "the near plane along the camera's third row";
  EXPECT_FLOAT_EQ(v.forward.y, 1.0f);
  ClearEffectsViews();
  EXPECT_EQ(GetEffectsViewCount(1), 0);
}

// The axis is the first argument and turns are right-handed: x turned a quarter about z gives y.
TEST(EffectsViewTest, RotationAboutAnAxisAndDivision) {
  const Vector3 r = RotateAboutAxis({0, 0, 1, 0}, {1, 0, 0, 0}, 1.5707963f);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
  EXPECT_NEAR(RotateAboutAxis({0, 0, 1, 0}, {0, 0, 3, 0}, 1.0f).z, 3.0f, 1e-6f) << "along the axis stays";
  Vector3 v = {2, 6, 9, 0};
  DivideVector(v, {2, 3, 3, 1});
  EXPECT_FLOAT_EQ(v.x, 1.0f);
  EXPECT_FLOAT_EQ(v.y, 2.0f);
  EXPECT_FLOAT_EQ(v.z, 3.0f);
}

}  // namespace
}  // namespace zyn
