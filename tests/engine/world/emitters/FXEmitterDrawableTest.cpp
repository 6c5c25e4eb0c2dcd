/*
 * Draws one hand-made emitter through a drawable, or directly through the quad function, and
 * checks what reaches the render services. The drawable picks its model or projector when it is
 * constructed, so tests set the mesh or projector fields first; flags, lighting and particles are
 * read at draw time and may change between draws. Two fakes record the outcome, one for render
 * models and one for the emitter services. The draw statistics and the deferred list are shared by
 * all emitters, and the fixture resets them after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/world/emitters/FXEmitterDrawable.h"
#include "tests/support/RenderModelFakes.h"

namespace {

// Stands in for the renderer with answers simple enough to work out by hand. Draw calls go to the
// text log in order, while vertices, formats and techniques go to lists of their own, so clearing
// log leaves the others as they were.
class RecordingEmitterServices final : public zyn::EmitterRenderServices {
 public:
  class Projector final : public zyn::EmitterProjector {};

  void EnsureGameRender() override {}
  bool DrawsInEveryPass() override { return everyPass; }
  bool IsInstanceLive(uint32_t handle) override { return handle == liveHandle; }
  void CopyHostMaterialParameters(const void*, zyn::PlacedModelInstance&) override { log.push_back("copy host"); }
  zyn::EmitterProjector* CreateProjector(const zyn::Matrix& basis, float nearDistance, float range,
                                         float angle) override {
    projectorBasis = basis;
    projectorValues = {nearDistance, range, angle};
    // The recorder keeps no pointer to the new projector; the basis and values saved above are
    // what the test checks.
    return new Projector;
  }
  void DrawProjector(zyn::EmitterProjector&, const void*) override { log.push_back("projector"); }
  zyn::Vector4 EvaluateLight(const zyn::FxLight& light, const zyn::Vector3&, const zyn::Vector3&) override {
    // Each light answers its own marker in red so the sum shows which lights counted.
    return {*static_cast<const float*>(light.light), 0.0f, 0.0f, 0.0f};
  }
  zyn::Vector4 CombineColour(uint8_t mode, const zyn::Vector4& colour, const zyn::Vector4& lit) override {
    // Mode 1 multiplies and other modes add, so the two give different colours for the same input.
    // Alpha is taken from the particle colour either way.
    if (mode == 1) return {colour.x * lit.x, colour.y * lit.y, colour.z * lit.z, colour.w};
    return {colour.x + lit.x, colour.y + lit.y, colour.z + lit.z, colour.w};
  }
  zyn::Vector3 OrientAxis(const zyn::Vector3&, float, const zyn::Vector3& mean) override { return mean; }
  // Depth is the position's y, which lets a test choose the submitted depth through the emitter
  // position.
  float ViewDepth(const zyn::Vector3& position) override { return position.y; }
  bool IsOffscreenAlphaSetUp() override { return alphaSetUp; }
  bool IsOffscreenAlphaUsable() override { return alphaUsable; }
  uint32_t TakeOffscreenAlphaTechnique(int index) override {
    log.push_back("take alpha " + std::to_string(index));
    // The index shows in the technique number: index 0 gives 700 and index 1 gives 701.
    return 700 + static_cast<uint32_t>(index);
  }
  void OpenBatch(uint32_t format, const zyn::FxEmitter&) override { formats.push_back(format); }
  void PrepareBatchBuffer(uint32_t vertexCount, const zyn::EmitterDrawParameters& parameters) override {
    bufferVertices = vertexCount;
    lastParameters = parameters;
  }
  void CopyPrebuiltVertices(const void*, uint32_t count) override { log.push_back("prebuilt " + std::to_string(count)); }
  void AppendBatchQuad(const zyn::EmitterBatchVertex (&vertices)[4]) override {
    batchQuads.push_back({vertices[0], vertices[1], vertices[2], vertices[3]});
  }
  void SubmitBatch(float depth) override { log.push_back("batch " + std::to_string(depth)); }
  void SubmitBatchQuad(float depth) override { log.push_back("batch quad " + std::to_string(depth)); }
  void DrawQuad(const zyn::EmitterQuadVertex (&vertices)[4], const void*, uint32_t technique) override {
    quads.push_back({vertices[0], vertices[1], vertices[2], vertices[3]});
    techniques.push_back(technique);
  }
  void PrepareEmitterPass() override { log.push_back("emitter pass"); }

  bool everyPass = false;
  uint32_t liveHandle = 0;
  bool alphaSetUp = false;
  bool alphaUsable = false;
  zyn::Matrix projectorBasis = {};
  std::vector<float> projectorValues;
  std::vector<std::string> log;
  std::vector<uint32_t> formats;
  uint32_t bufferVertices = 0;
  zyn::EmitterDrawParameters lastParameters;
  std::vector<std::vector<zyn::EmitterBatchVertex>> batchQuads;
  std::vector<std::vector<zyn::EmitterQuadVertex>> quads;
  std::vector<uint32_t> techniques;
};

// These two exist for their addresses, which serve as non-null material and mesh record pointers.
const int kMaterial = 0;
const int kMeshRecord = 0;

// Sets up an emitter with three live particles out of four filled ones. The fourth is there for
// the trail test, which reaches one particle past the live count.
class FXEmitterDrawableTest : public ::testing::Test {
 protected:
  FXEmitterDrawableTest() {
    emitter.definition = &definition;
    emitter.flags = 0x100;  // a draw bit
    emitter.matrix.SetIdentity();
    for (int i = 0; i < 4; ++i) {
      particles[i].viewFlags = zyn::FxParticle::kVisibleInView;
      particles[i].viewMatrix.SetIdentity();
      // The particle index is stored in the translation's x and the corners' x, and the corner
      // number in the corners' y, so recorded matrices and vertices name the particle they came
      // from.
      particles[i].viewMatrix.m[3][0] = static_cast<float>(i);
      particles[i].colours[0] = {1.0f, 0.5f, 0.25f, 0.5f};
      particles[i].colours[1] = {0.0f, 0.0f, 1.0f, 1.0f};
      particles[i].axes[0] = {0.0f, 1.0f, 0.0f, 0.0f};
      particles[i].axes[1] = {0.0f, 0.0f, 2.0f, 0.0f};
      particles[i].depth = static_cast<float>(10 * i);
      for (int v = 0; v < 4; ++v) particles[i].corners[v] = {static_cast<float>(i), static_cast<float>(v), 0.0f, 0.0f};
    }
    emitter.particles = particles;
    emitter.liveCount = 3;
    definition.material = &kMaterial;
    definition.materialState = 0x200;
  }
  ~FXEmitterDrawableTest() override {
    // Deferred emitters and statistics outlive the fixture, and a leftover entry or count would
    // change the results of the next test.
    zyn::ClearDeferredEmitters();
    zyn::GetEmitterDrawStatistics() = {};
  }

  // Must run before the drawable is constructed, because that is when the mesh model is made and
  // counted.
  void MakeMeshEmitter() {
    definition.meshName = "spark_mesh";
    definition.meshRange = 100.0f;
    emitter.hasHost = true;
    emitter.meshRecord = &kMeshRecord;
  }

  ::test::RecordingRenderModels models;
  RecordingEmitterServices services;
  zyn::ScopedService<zyn::EmitterRenderServices> use{zyn::EmitterRenderServicesSlot(), services};
  zyn::FxEmitterDefinition definition;
  zyn::FxParticle particles[4];
  zyn::FxEmitter emitter;
};

TEST_F(FXEmitterDrawableTest, The201stMeshEmitterFallsBackToQuads) {
  MakeMeshEmitter();
  std::vector<std::unique_ptr<zyn::FXEmitterDrawable>> drawables;
  for (int i = 0; i < zyn::EmitterDrawStatistics::kMaxMeshModels; ++i)
    drawables.push_back(std::make_unique<zyn::FXEmitterDrawable>(&emitter));
  // The count rises on construction, before anything is drawn, and the last drawable within the
  // limit still gets its model.
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().liveMeshModels, 200);
  EXPECT_TRUE(drawables.back()->HasModelInstance());

  zyn::FXEmitterDrawable extra(&emitter);
  EXPECT_FALSE(extra.HasModelInstance());
  extra.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  // One quad for each of the three live particles replaces the meshes, and no mesh particle is
  // counted.
  EXPECT_EQ(services.quads.size(), 3u);  // particle-axis quads
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().meshParticles, 0u);

  drawables.pop_back();
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().liveMeshModels, 199);
  drawables.clear();
  // The extra drawable is still alive here but never held a model, so the count reaches 0 without
  // it.
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().liveMeshModels, 0);
}

TEST_F(FXEmitterDrawableTest, MeshParticlesKeepAScaleWithinOnePercentAndFadeByTheirFirstWeight) {
  MakeMeshEmitter();
  zyn::FXEmitterDrawable drawable(&emitter);
  // Drops the entries written while the model was made, so the expected list starts with the first
  // particle.
  models.log.clear();
  // A scale of 1.005 is within one percent of 1 and leaves the matrix at 1.000000, while 1.02
  // below is outside it and is applied.
  particles[0].scale = 1.005f;
  particles[0].viewWeights[0] = 1.0f;
  particles[1].scale = 1.02f;
  particles[1].viewWeights[2] = 0.5f;  // the first weight above 0
  particles[2].viewWeights[0] = 0.0f;  // not drawn
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  // A weight of 1 draws without a fade call. The second particle's 0.5 is set as a fade before its
  // matrix, and the third has no weight above 0, so it is neither drawn nor counted.
  const std::vector<std::string> expected = {
      "state set 1 1.000000 0.000000", "state commit", "model draw 1.000000", "model fade 0.500000",
      "state set 1 1.020000 1.000000", "state commit", "model draw 1.000000", "model groups 16777215 0"};
  EXPECT_EQ(models.log, expected);  // the scaled matrix keeps its translation
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().meshParticles, 2u);
}

TEST_F(FXEmitterDrawableTest, NothingIsDrawnWithoutDrawBitsParticlesOrWhileAnAttachedEmitterSkips) {
  zyn::FXEmitterDrawable drawable(&emitter);
  emitter.flags = 0;
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  emitter.flags = 0x100;
  emitter.liveCount = 0;
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  emitter.liveCount = 3;
  definition.kind = static_cast<int32_t>(zyn::FxEmitterKind::kAttachedSkippable);
  emitter.flags = 0x100 | zyn::FxEmitter::kFlagSkipAttached;
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  // No format was opened, so all three draws ended before any batch work, and they were not
  // counted as draws either.
  EXPECT_TRUE(services.formats.empty());
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().draws, 0u);

  // The kind is still the skippable one; with the skip flag gone the emitter is accepted again.
  emitter.flags = 0x100;
  definition.drawFlags = zyn::FxEmitterDefinition::kDeferred;
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  // Drawing a deferred emitter just queues it. The quads appear when DrawDeferredEmitters runs,
  // after the pass has been prepared.
  EXPECT_EQ(zyn::DeferredEmitterCount(), 1u);
  EXPECT_TRUE(services.quads.empty());
  zyn::DrawDeferredEmitters();
  EXPECT_EQ(services.log.front(), "emitter pass");
  EXPECT_EQ(services.formats, std::vector<uint32_t>{0x10210642u});
  ASSERT_EQ(services.quads.size(), 3u);
  EXPECT_EQ(services.quads[0][0].axis0[0], 1.0f);  // fixed axes (1, 0, 0) and (0, 0, 1)
}

TEST_F(FXEmitterDrawableTest, AProjectorFacingUpBuildsItsBasisFromWorldX) {
  definition.kind = static_cast<int32_t>(zyn::FxEmitterKind::kProjector);
  definition.nearDistance = 2.0f;
  definition.range = 10.0f;
  definition.angle = 0.5f;
  // The scale multiplies range and angle but not the near distance: 10 * 2 = 20 and 0.5 * 2 = 1,
  // with 2 unchanged.
  emitter.scale = 2.0f;
  zyn::FXEmitterDrawable drawable(&emitter);
  ASSERT_NE(drawable.GetProjector(), nullptr);
  const zyn::Matrix& basis = services.projectorBasis;
  // x = world x cross (0, 0, 1) = (0, -1, 0); y = z cross x = (1, 0, 0).
  EXPECT_FLOAT_EQ(basis.m[0][1], -1.0f);
  EXPECT_FLOAT_EQ(basis.m[1][0], 1.0f);
  EXPECT_FLOAT_EQ(basis.m[2][2], 1.0f);
  EXPECT_EQ(services.projectorValues, (std::vector<float>{2.0f, 20.0f, 1.0f}));
  EXPECT_EQ(drawable.GetDrawFlags(), 0u);

  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  // A projector takes the place of particles: the emitter has three live ones, yet the log holds a
  // single entry.
  EXPECT_EQ(services.log, std::vector<std::string>{"projector"});
}

TEST_F(FXEmitterDrawableTest, BoundsOfEachKind) {
  zyn::Matrix attachment;
  attachment.SetIdentity();
  attachment.m[3][0] = 50.0f;
  emitter.attachmentRadius = 3.0f;
  emitter.spread = 2.0f;
  emitter.position = {1.0f, 2.0f, 3.0f, 0.0f};
  emitter.startPosition = {0.0f, 0.0f, 0.0f, 0.0f};
  emitter.endPosition = {0.0f, 8.0f, 0.0f, 0.0f};
  emitter.hostPosition = {0.0f, 0.0f, 4.0f, 0.0f};
  emitter.firstSegmentPoint = {1.0f, 2.0f, 0.0f, 0.0f};
  definition.segment = {0.0f, 0.0f, 1.0f, 0.0f};
  definition.offset = {0.0f, 0.0f, 7.0f, 0.0f};
  definition.extraRadius = 1.0f;
  // For kind 0 the sphere encloses the box around start, end and, with a host, the host position.
  // Without one, the middle of y 0 and 8 is 4 and the radius is spread 2 + half length 4 + extra 1
  // = 7. A host at z 4 moves the centre to z 2 and makes the diagonal sqrt(64 + 16).
  const struct {
    int32_t kind;
    bool host;
    float cx, cy, cz, radius;
  } cases[] = {
      {0, false, 0.0f, 4.0f, 0.0f, 2.0f + 4.0f + 1.0f},
      {0, true, 0.0f, 4.0f, 2.0f, 2.0f + std::sqrt(80.0f) / 2.0f + 1.0f},
      {4, false, 1.0f, 2.0f, 3.0f, 4.0f},
      {5, false, 1.0f, 2.0f, 3.0f, 2.0f},
      {2, false, 50.0f, 0.0f, 7.0f + 3.0f + 100.0f, 3.0f},  // the radius, not its square
  };
  for (const auto& c : cases) {
    definition.kind = c.kind;
    emitter.hasHost = c.host;
    // The attachment is set in every case, but its x of 50 shows in the centre for kind 2 alone.
    emitter.attachment = &attachment;
    zyn::FXEmitterDrawable drawable(&emitter);
    zyn::BoundingVolume bounds;
    drawable.GetBoundingVolume(bounds);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(bounds.kind, zyn::BoundingVolume::kSphere);
    EXPECT_FLOAT_EQ(bounds.centre.x, c.cx);
    EXPECT_FLOAT_EQ(bounds.centre.y, c.cy);
    EXPECT_FLOAT_EQ(bounds.centre.z, c.cz);
    EXPECT_FLOAT_EQ(bounds.radius, c.radius);
  }
  // A drawable without an emitter still answers, with a sphere of the default radius at the
  // origin.
  zyn::FXEmitterDrawable none(nullptr);
  zyn::BoundingVolume bounds;
  none.GetBoundingVolume(bounds);
  EXPECT_EQ(bounds.centre.x, 0.0f);
  EXPECT_EQ(bounds.radius, zyn::FXEmitterDrawable::kDefaultRadius);
}

TEST_F(FXEmitterDrawableTest, KindFlagsPassMaskAndLighting) {
  zyn::FXEmitterDrawable drawable(&emitter);
  EXPECT_EQ(drawable.GetDrawFlags(), 0u);
  definition.lit = true;
  // The flags follow the definition as it is now: the drawable was made before lit was set.
  EXPECT_EQ(drawable.GetDrawFlags(), 0x840u);
  EXPECT_EQ(drawable.GetKind(), 4u);
  // Normally one bit is taken out of the mask; drawing in every pass puts it back.
  EXPECT_EQ(drawable.GetLightMask(), ~2u);
  services.everyPass = true;
  EXPECT_EQ(drawable.GetLightMask(), ~0u);

  // Powers of ten make the sum readable, since each digit stands for one light.
  const float markers[] = {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f, 100000.0f};
  std::vector<zyn::FxLight> lights;
  lights.push_back({zyn::FxLight::kDirectional, {}, &markers[0]});
  for (int i = 1; i < 6; ++i)  // the farthest point light (marker 100000) is not kept
    lights.push_back({0, {static_cast<float>(i), 0.0f, 0.0f, 0.0f}, &markers[i]});
  drawable.Light(lights.data(), static_cast<int>(lights.size()));
  EXPECT_FLOAT_EQ(emitter.litColour.x, 1.0f);  // factor 0: only the directional light
  EXPECT_EQ(emitter.litColour.w, 1.0f);
  definition.lightFactor = 0.5f;
  drawable.Light(lights.data(), static_cast<int>(lights.size()));
  // The nearest four point lights add 10 + 100 + 1000 + 10000 = 11110, which the factor halves,
  // while the directional light counts in full. The result is 5556, not 5557, so a second call
  // starts afresh and does not add to the earlier colour.
  EXPECT_FLOAT_EQ(emitter.litColour.x, 1.0f + 0.5f * 11110.0f);
}

TEST_F(FXEmitterDrawableTest, BatchedQuadsSubmitOnceAndUnbatchedQuadsDrawAtOnceWithLitColours) {
  definition.kind = static_cast<int32_t>(zyn::FxEmitterKind::kTrail);
  definition.drawFlags = zyn::FxEmitterDefinition::kBatching;
  definition.depthBias = 0.5f;
  // The buffer is sized from the store counts and not from the live particles: (6 + 2) * 4 corners
  // = 32 vertices, where three live particles would need 12.
  emitter.storeCounts[0] = 6;
  emitter.storeCounts[1] = 2;
  emitter.position = {0.0f, 3.0f, 0.0f, 0.0f};
  emitter.flags = 0x100 | zyn::FxEmitter::kFlagTrailContinuation;
  zyn::FXEmitterDrawable drawable(&emitter);
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  EXPECT_EQ(services.formats, std::vector<uint32_t>{0x210042u});
  EXPECT_EQ(services.bufferVertices, 32u);
  EXPECT_EQ(services.lastParameters.technique, zyn::kDefaultEmitterTechnique);
  EXPECT_EQ(services.lastParameters.constants[0].x, 1.0f);
  // The trail skips its first particle and visits the continuation (the fourth).
  ASSERT_EQ(services.batchQuads.size(), 3u);
  EXPECT_EQ(services.batchQuads[0][0].position[0], 1.0f);
  EXPECT_EQ(services.batchQuads[2][0].position[0], 3.0f);
  // Corner 0 takes the particle's first colour and corner 3 the second, which is opaque blue,
  // 0xFF0000FF in ARGB order.
  EXPECT_EQ(services.batchQuads[0][0].colour, zyn::Vector4::ToColorARGB(particles[1].colours[0]));
  EXPECT_EQ(services.batchQuads[0][3].colour, 0xFF0000FFu);
  // The whole batch goes out once, at the emitter's depth 3 plus the bias 0.5.
  EXPECT_EQ(services.log, std::vector<std::string>{"batch 3.500000"});
  EXPECT_EQ(zyn::GetEmitterDrawStatistics().batches, 1u);

  // Without batching, lit: mode 1 multiplies by the lit colour, then / 5, alpha kept.
  services.log.clear();
  definition.kind = 0;
  definition.drawFlags = 0;
  definition.lit = true;
  definition.combineMode = 1;
  // A lit colour of 5 cancels the division by 5, so the quads should show the particle colour
  // unchanged.
  emitter.litColour = {5.0f, 5.0f, 5.0f, 1.0f};
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  ASSERT_EQ(services.quads.size(), 3u);
  EXPECT_EQ(services.quads[0][0].colour, zyn::Vector4::ToColorARGB({1.0f, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(services.quads[0][1].position[1], 1.0f);
  // The axis is the particle's own (0, 1, 0); the fixed-axis style would give 1 in x instead.
  EXPECT_EQ(services.quads[0][0].axis0[1], 1.0f);
  EXPECT_EQ(services.techniques[0], zyn::kDefaultEmitterTechnique);
  definition.combineMode = 9;  // white
  services.quads.clear();
  drawable.Draw(zyn::Matrix{}, zyn::DrawFrame{});
  // White divided by 5 is 0.2. The fake's adding branch would have given (1 + 5) / 5 = 1.2 in red,
  // so the lit colour plays no part in this mode.
  EXPECT_EQ(services.quads[0][0].colour, zyn::Vector4::ToColorARGB({0.2f, 0.2f, 0.2f, 0.5f}));
}

TEST_F(FXEmitterDrawableTest, TheTechniqueFollowsTheOverrideMaterialAndOffscreenAlpha) {
  definition.drawFlags = zyn::FxEmitterDefinition::kBatching;
  emitter.storeCounts[0] = 1;
  // Kind 0 asks for offscreen alpha through draw flag 0x4 and gets index 0 when it is usable. Kind
  // 2 needs no flag and gets index 1 as soon as alpha is set up, even while it is not usable.
  const struct {
    int32_t kind;
    uint32_t drawFlags;
    uint32_t materialFlags;
    uint32_t materialState;
    bool setUp;
    bool usable;
    uint32_t technique;
  } cases[] = {
      {0, 0, 0x4000, 0x200, true, true, 8704},
      {0, 0x4, 0, 0x200, true, true, 700},
      {0, 0x4, 0, 0x202, true, false, 48827 + 0x10},
      {0, 0, 0, 0x200, true, true, 48827},
      {2, 0, 0, 0x200, true, false, 701},
      {2, 0, 0, 0x200, false, true, 48827},
  };
  for (const auto& c : cases) {
    definition.kind = c.kind;
    definition.drawFlags = zyn::FxEmitterDefinition::kBatching | c.drawFlags;
    definition.materialFlags = c.materialFlags;
    definition.materialState = c.materialState;
    services.alphaSetUp = c.setUp;
    services.alphaUsable = c.usable;
    // Called without a drawable, since the technique depends on the emitter, its definition and
    // the services.
    zyn::DrawEmitterQuads(emitter, c.kind == 2 ? zyn::EmitterQuadStyle::kFixedAxis : zyn::EmitterQuadStyle::kParticleAxis);
    EXPECT_EQ(services.lastParameters.technique, c.technique) << c.kind << " " << c.drawFlags;
  }
  // The override wins over everything the definition selects, which was 48827 in the last row.
  emitter.hasOverrideTechnique = true;
  emitter.overrideTechnique = 5;
  zyn::DrawEmitterQuads(emitter, zyn::EmitterQuadStyle::kParticleAxis);
  EXPECT_EQ(services.lastParameters.technique, 5u);
}

}  // namespace
