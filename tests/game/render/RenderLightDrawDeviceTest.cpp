// The light renderer's draws as the render device receives them: the lighting box as 12
// indexed triangles over its eight corners with the light's matrix, the full-screen quad as
// a strip of four with the identity matrix, each with every constant, texture, stencil word,
// depth bound and render-state word of the light; a draw without a material is skipped; the
// light drawn is the device's only current light.

#include <gtest/gtest.h>

#include <set>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "engine/core/statics/Service.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightResource.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/lights/RenderLightDrawDevice.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/engine/render/lights/LightRecordFixture.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace {

using zyn::NullRenderDevice;
using zyn::RenderLightDrawDevice;

// Keeps a frame open on the test device for the whole of each test, so that draws are recorded and
// can be read back before the frame ends.
struct RenderLightDrawDeviceTest : testing::Test {
  RenderLightDrawDeviceTest() { device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds); }
  ~RenderLightDrawDeviceTest() override { device.EndFrame(); }

  // Builds a light draw whose values can be told apart on arrival: each constant carries its own
  // index in x and the four stencil words all differ, so a shifted or swapped entry fails. Only
  // texture slot 4 is filled.
  zyn::LightDrawParams Params(uint32_t renderState) {
    zyn::LightDrawParams params;
    params.material = material;
    params.passMask = 0x4000;
    params.renderState = renderState;
    for (uint32_t i = 0; i < zyn::kLightConstantCount; ++i) params.constants[i] = {float(i), 1.0f, 2.0f, 3.0f};
    params.textures[4] = &texture;
    params.stencil = {{0x01010115u, 0xFF00000Eu, 0xFF07u, 0x300u}};
    params.depthMin = 0.0f;
    params.depthMax = 0.98f;
    return params;
  }
  const std::vector<NullRenderDevice::VertexDraw>& Draws() const { return device.GetVertexDraws(); }

  zyn::test::TestRenderDevice device;
  zyn::Material* material = StandIn();
  zyn::NullRenderTexture texture{4, 4};
  RenderLightDrawDevice lights;

 private:
  static zyn::Material* StandIn() {
    static zyn::Material* const standIn = zyn::NewStandInMaterial();
    return standIn;
  }
};

// Checks the part that box and quad draws have in common. A failed ASSERT returns from this helper
// only, so the calling test goes on with its own checks.
void ExpectLightBlock(const NullRenderDevice::VertexDraw& draw, const zyn::LightDrawParams& params) {
  EXPECT_EQ(draw.passMask, params.passMask);
  EXPECT_EQ(draw.block.material, params.material);
  EXPECT_EQ(draw.block.flags, params.renderState);
  ASSERT_EQ(draw.vectorCount, zyn::kLightConstantCount) << "all 24 reach the device";
  for (uint32_t i = 0; i < zyn::kLightConstantCount; ++i) EXPECT_EQ(draw.block.vectors[i].x, float(i)) << i;
  // The table is checked before it is indexed. Slot 0 must still be null, which shows that the
  // texture kept its slot and did not move to the front.
  ASSERT_NE(draw.block.textures, nullptr);
  EXPECT_EQ(draw.block.textures[4], params.textures[4]);
  EXPECT_EQ(draw.block.textures[0], nullptr);
  EXPECT_EQ(draw.block.stencil.words[0], params.stencil.words[0]);
  EXPECT_EQ(draw.block.stencil.words[1], params.stencil.words[1]);
  EXPECT_EQ(draw.block.stencil.words[2], params.stencil.words[2]);
  // The depth bounds travel in the block's two general floats, minimum first.
  EXPECT_EQ(draw.block.firstFloat, params.depthMin);
  EXPECT_EQ(draw.block.secondFloat, params.depthMax);
}

TEST_F(RenderLightDrawDeviceTest, TheLightingBoxIsTwelveTrianglesOverItsCornersWithTheLightsMatrix) {
  const zyn::LightDrawParams params = Params(0x640);
  zyn::Matrix world;
  world.SetIdentity();
  // A translation that the identity matrix does not have, so the check on m[3][1] proves that the
  // light's own matrix arrived.
  world.m[3][1] = 250.0f;
  zyn::Vector4 corners[zyn::kLightBoxCorners] = {};
  lights.DrawLightingBox(params, world, corners);
  ASSERT_EQ(Draws().size(), 1u);
  const NullRenderDevice::VertexDraw& draw = Draws()[0];
  ExpectLightBlock(draw, params);
  // Compares addresses: the recorded draw points at the caller's array, which therefore has to
  // stay alive as long as the draw is read.
  EXPECT_EQ(draw.vertices, corners);
  EXPECT_EQ(draw.vertexCount, zyn::kLightBoxCorners);
  EXPECT_EQ(draw.indices, RenderLightDrawDevice::kBoxIndices);
  // Two triangles for each of six faces make 12, which takes 36 indices.
  EXPECT_EQ(draw.primitiveCount, 12u);
  ASSERT_NE(draw.decl, nullptr);
  // The declaration's stride must equal the size of one corner, or every vertex after the first
  // would be read from the wrong place.
  EXPECT_EQ(draw.decl->stride0, sizeof(zyn::Vector4));
  ASSERT_NE(draw.block.worldMatrix, nullptr);
  EXPECT_EQ(draw.block.worldMatrix->m[3][1], 250.0f);
}

TEST_F(RenderLightDrawDeviceTest, TheFullScreenQuadIsAStripOfFourWithTheIdentityMatrix) {
  const zyn::LightDrawParams params = Params(0x90020640u);
  zyn::LightQuadVertex vertices[4] = {};
  lights.DrawQuad(params, vertices);
  ASSERT_EQ(Draws().size(), 1u);
  const NullRenderDevice::VertexDraw& draw = Draws()[0];
  ExpectLightBlock(draw, params);
  EXPECT_EQ(draw.vertices, vertices);
  EXPECT_EQ(draw.vertexCount, 4u);
  // A strip takes its vertices in the order given, so no index list is passed.
  EXPECT_EQ(draw.indices, nullptr);
  EXPECT_EQ(draw.primitiveCount, 4u) << "a strip's primitive count is its vertex count";
  ASSERT_NE(draw.decl, nullptr);
  EXPECT_EQ(draw.decl->stride0, sizeof(zyn::LightQuadVertex));
  ASSERT_NE(draw.block.worldMatrix, nullptr);
  // One diagonal and one translation element stand for the identity matrix, as the quad is given
  // no matrix by its caller.
  EXPECT_EQ(draw.block.worldMatrix->m[0][0], 1.0f);
  EXPECT_EQ(draw.block.worldMatrix->m[3][0], 0.0f);
}

TEST_F(RenderLightDrawDeviceTest, TheBoxIndicesCoverEveryCornerAndADrawWithoutMaterialIsSkipped) {
  // The set drops repeats and sorts. As many distinct unsigned values as there are corners, with
  // the largest one below the corner count, can only be 0 to 7 with none left out.
  std::set<uint16_t> used(std::begin(RenderLightDrawDevice::kBoxIndices), std::end(RenderLightDrawDevice::kBoxIndices));
  EXPECT_EQ(used.size(), zyn::kLightBoxCorners);
  EXPECT_EQ(*used.rbegin(), zyn::kLightBoxCorners - 1);

  zyn::LightDrawParams params = Params(0x640);
  // The material is the only thing taken away, so an empty draw list can be put down to it. Both
  // kinds of draw are tried.
  params.material = nullptr;
  zyn::Vector4 corners[zyn::kLightBoxCorners] = {};
  zyn::LightQuadVertex vertices[4] = {};
  lights.DrawLightingBox(params, zyn::Matrix{}, corners);
  lights.DrawQuad(params, vertices);
  EXPECT_TRUE(Draws().empty());
}

// A volume model as the bank's render record names one: a render resource that is a model.
class VolumeModel final : public zyn::RenderResource, public zyn::test::FixtureModel {
 public:
  using FixtureModel::FixtureModel;
  void Release() override {}
};

// Serves a shader set that the test fills in directly. The pointer it returns is to its own
// member, so the source has to outlive whoever uses the set.
class VolumeShaders final : public zyn::LightShaderSource {
 public:
  const zyn::LightShaderSet* GetLightShaderSet() override { return &set; }
  zyn::Material* GetCompositeMaterial(bool) override { return nullptr; }
  zyn::Material* GetHDAOCompositeMaterial(bool) override { return nullptr; }
  zyn::RenderTexture* GetDefaultTexture() override { return nullptr; }
  zyn::LightShaderSet set;
};

// The stencil marks draw instances of the set's volume models, one made per model and device
// with the model's volume material; a model the set lacks draws nothing.
TEST(RenderLightDrawDeviceVolumes, EachVolumeModelDrawsOneInstanceWithItsVolumeMaterial) {
  zyn::test::TestRenderDevice device;  // outside a frame: the instances queue nothing
  zyn::test::FixtureMaterial volume(1, 0), spotVolume(2, 0);
  // Each model carries the material its instance is expected to draw with, so the checks on group
  // 0 below can tell the two apart.
  VolumeModel point({&volume}), spot({&spotVolume});
  VolumeShaders shaders;
  shaders.set.volumeMaterial = &volume;
  shaders.set.spotVolumeMaterial = &spotVolume;
  // VolumeModel has two bases; the cast picks the RenderResource part, whose address can differ
  // from that of the whole object.
  shaders.set.volumeModels[0] = static_cast<zyn::RenderResource*>(&point);
  shaders.set.volumeModels[1] = static_cast<zyn::RenderResource*>(&spot);
  zyn::ScopedService<zyn::LightShaderSource> use(zyn::LightShaderSourceSlot(), shaders);
  RenderLightDrawDevice lights;

  zyn::RenderModelInstance* pointInstance = lights.VolumeInstance(0);
  ASSERT_NE(pointInstance, nullptr);
  // A second request returns the same instance, so parameters set on it persist between draws.
  EXPECT_EQ(lights.VolumeInstance(0), pointInstance) << "made once";
  EXPECT_EQ(pointInstance->GetGroupMaterial(0), &volume);
  zyn::RenderModelInstance* spotInstance = lights.VolumeInstance(1);
  ASSERT_NE(spotInstance, nullptr);
  EXPECT_EQ(spotInstance->GetGroupMaterial(0), &spotVolume);
  EXPECT_EQ(lights.VolumeInstance(2), nullptr) << "no box model";
  EXPECT_EQ(lights.VolumeInstance(3), nullptr);
  // A negative index also answers null.
  EXPECT_EQ(lights.VolumeInstance(-1), nullptr);

  zyn::Matrix matrix;
  matrix.SetIdentity();
  lights.DrawVolumeModel(0, matrix, zyn::kLightDefaultStencil, 0x4000, {0.5f, 0.25f, 0.0f, 1.0f}, 1.0f);
  // Nothing is queued outside a frame, so the effect of the draw is read from the cached instance:
  // the pass mask and the colour, which lands in parameter vector 0.
  EXPECT_EQ(pointInstance->GetPassMask(), 0x4000u);
  EXPECT_EQ(pointInstance->GetParamVector(0).x, 0.5f);
  EXPECT_EQ(pointInstance->GetParamVector(0).w, 1.0f);
  lights.DrawVolumeModel(2, matrix, zyn::kLightDefaultStencil, 0x4000, {}, 1.0f);  // nothing to draw
}

// Runs on the D3D11 device instead of the null one, because the test needs its light manager.
class RenderLightDrawDeviceOnD3D11Test : public zyn::RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    before_ = zyn::g_renderDevice;
    // RenderLightDrawDevice is constructed without a device, so the one under test is installed as
    // the global render device.
    zyn::g_renderDevice = device_.get();
  }
  void TearDown() override {
    // The former device is put back before the base class tears down, so the global does not go on
    // pointing at the test's device.
    zyn::g_renderDevice = before_;
    RenderDeviceOnFullHdTest::TearDown();
  }

 private:
  zyn::CommonRenderDevice* before_ = nullptr;
};

TEST_F(RenderLightDrawDeviceOnD3D11Test, TheLightDrawnBecomesTheDevicesOnlyCurrentLight) {
  zyn::light_test::LightRecordFixture record;
  record.Put<uint32_t>(zyn::light_data::kType, zyn::kLightTypePoint);
  record.Put<float>(zyn::light_data::kRange, 100.0f);
  record.Put<float>(zyn::light_data::kIntensity, 1.0f);
  zyn::PCDX11LightResource* resource =
      zyn::NewPCDX11LightResource(record.Bytes(), zyn::light_test::LightRecordFixture::kBlockSize);
  // Both lights share one resource and hence the same type, range and intensity; only their
  // identity tells them apart.
  auto* lamp = new zyn::PCDX11RenderLight(resource);
  auto* other = new zyn::PCDX11RenderLight(resource);
  // Frame memory of 1 << 20 = 1048576 bytes, which the light manager is given for this frame.
  zyn::LinearArena arena{1u << 20, 0, 0, nullptr, "light frame", 0};
  zyn::PCDX11LightManager& manager = device_->GetLightManager();
  manager.BeginFrame(&arena, 0, true);
  // The light to be drawn comes second, so merely keeping the first of the list would fail.
  zyn::PCDX11RenderLight* scene[] = {other, lamp};
  manager.SetCurrentLights(scene, 2, nullptr, 0, 0);

  RenderLightDrawDevice draws;
  draws.SetOnlyLight(lamp);
  const zyn::PCDX11LightState& state = manager.GetCurrentState();
  ASSERT_EQ(state.lightCount, 1u) << "the scene's lights give way to the one drawn";
  EXPECT_EQ(state.lights[0]->light, lamp);
  draws.SetOnlyLight(nullptr);
  // The state is fetched again instead of reusing the reference above, so the check reads whatever
  // is current after the second call.
  EXPECT_EQ(manager.GetCurrentState().lightCount, 0u) << "no light: none current";

  manager.EndFrame();
  // A new frame without an arena makes the manager let go of the local one, which is destroyed at
  // the end of this test while the device lives on until TearDown.
  manager.BeginFrame(nullptr, 0, true);
  // The lights give up their references before the test releases the resource they were built
  // from.
  lamp->Release();
  other->Release();
  resource->Release();
}

}  // namespace
