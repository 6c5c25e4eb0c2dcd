/*
 * Loads small packed meshes into render models, draws instances of them and checks the model
 * drawables that come out, from how many are made to the calls their drawing records. The fixture
 * installs a log as the device's view sink and opens a frame, and its Build helper clears that log
 * and runs the drawable builder, so the log holds the latest build alone. Many cases copy a logged
 * drawable and edit the copy, then call the draw, compare or bind functions on it directly. What
 * was drawn is read from the recording context's call log and from the state manager. Material
 * setup is shared between draws, so cases that draw through materials invalidate it around their
 * work.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ModelPassMasks.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/models/BuildModelDrawables.h"
#include "engine/render/dx11/models/ModelLevelOfDetail.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/state/StageBindings.h"
#include "engine/render/dx11/streams/PCDX11StreamDecl.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/engine/render/dx11/scene/BareDrawingScene.h"
#include "tests/support/RenderMeshLoading.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tools/packer/models/RenderMeshShapes.h"

namespace zyn {
namespace {

// The material id the test meshes name. Loading a mesh resolves it to stone_ or, in the cases that
// need real shaders, to the error material.
constexpr uint32_t kModelStoneId = 0x2001;
constexpr uint16_t kOpaquePasses = 0x3;       // passes 0 and 1
constexpr uint16_t kTranslucentPasses = 0x8;  // pass 3

/// Keeps every drawable the device adds, with its mask.
class ModelDrawableLog final : public RenderViewSink {
 public:
  // Views are of no interest to these tests, but the sink interface asks for the method.
  void ReceiveView(const void*, uint32_t, uintptr_t, uintptr_t, uint32_t, uint32_t) override {}
  void ReceiveDrawable(IRenderDrawable* drawable, bool, int32_t) override {
    // The cast is unchecked, so just model drawables may reach this sink while a test reads the
    // log. It keeps pointers, not copies, and tests that need a drawable beyond the next Build
    // copy it first.
    drawables.push_back(static_cast<PCDX11ModelDrawable*>(drawable));
  }
  std::vector<PCDX11ModelDrawable*> drawables;
};

// Owns what the tests draw with: the device, the fixture material, the built-in libraries, and
// lists of the models, instances and matrix states made on the way.
class PCDX11ModelDrawablesTest : public RenderDeviceOnFullHdTest {
 protected:
  // Leaves a frame open, so a test can build and draw at once. The sink is set before any drawable
  // is made, and the built-in libraries must exist before a draw asks for a default shader or the
  // error material.
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    device_->SetViewSink(&log_);
    // Constructed in memory from the game heap, so TearDown has to call the destructor and free
    // the memory by hand. A plain delete would not match.
    stone_ = new (GameHeap().Alloc(sizeof(test::FixtureMaterial), kMemMisc)) test::FixtureMaterial(kModelStoneId, 0x3);
    stone_->passFlags = kOpaquePasses;
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }
  // The device is idle before anything is released, so no submitted work still uses it. Instances
  // go before their models, and three more frames run before the libraries and the material are
  // destroyed. The sink is cleared because log_ dies with the fixture.
  void TearDown() override {
    device_->EndFrame();
    device_->WaitForIdle();
    for (PCDX11RenderModelInstance* instance : instances_) instance->Release();
    for (PCDX11RenderModel* model : models_) model->Release();
    RunFrames(3);
    libraries_.Release();
    device_->SetViewSink(nullptr);
    stone_->~FixtureMaterial();
    GameHeap().Free(stone_);
    RenderDeviceOnFullHdTest::TearDown();
  }

  /// Two boxes in one buffer (groups 0 and 1) and a cylinder in a second (group 2).
  static packer::RenderMeshSource Mesh() {
    packer::RenderMeshSource mesh;
    mesh.materials = {kModelStoneId};
    packer::AddMeshBox(mesh, {100.0f, 100.0f, 100.0f}, 0);
    // A second group over the same indices as the first: it starts at index 0 and takes 6 of the
    // box's 12 triangles. Its triangle count and its order of 7 let tests tell it from its
    // neighbours.
    packer::RenderMeshGroupSource second = mesh.buffers[0].groups[0];
    second.firstIndex = 0;
    second.triangleCount = 6;
    second.order = 7;
    mesh.buffers[0].groups.push_back(second);
    packer::AddMeshCylinder(mesh, 10.0f, 50.0f, 6, 0);
    return mesh;
  }
  // Loads and constructs the model, then makes one instance of it. Both are stored for TearDown,
  // so tests must not release them.
  PCDX11RenderModelInstance* Instance(const packer::RenderMeshSource& mesh) {
    PCDX11RenderModel* model = test::LoadRenderMesh(device_.get(), packer::WriteRenderMesh(mesh), {{kModelStoneId, stone_}});
    models_.push_back(model);
    // The model is constructed before an instance is made from it.
    model->Construct();
    auto* instance = static_cast<PCDX11RenderModelInstance*>(device_->CreateRenderModelInstance(model));
    instances_.push_back(instance);
    // The counts of most cases are the simple drawing's; the pipeline's cases set the flag.
    instance->SetPipelineFlag(false);
    return instance;
  }
  // A matrix state with room for the given count, every matrix set to the same world. The fixture
  // keeps it, because drawables refer to it by pointer.
  PCDX11MatrixState* Matrices(uint32_t count, const Matrix& world) {
    auto* state = static_cast<PCDX11MatrixState*>(device_->CreateMatrixState());
    states_.emplace_back(state);
    EXPECT_TRUE(state->Allocate(count));
    for (uint32_t i = 0; i < count; ++i) state->SetFirstSet(&world, i, 1);
    return state;
  }
  // Returns how many drawables were made, which can be more than the log holds: hair compute
  // drawables count but do not reach the sink. The world puts the model at z = 1000, so with the
  // default view its sort value is 1000.
  uint32_t Build(PCDX11RenderModelInstance* instance, float alpha, const ModelDrawView& view = ModelDrawView()) {
    // Without this the log would mix the drawables of several builds, and the tests' fixed indices
    // would name the wrong ones.
    log_.drawables.clear();
    Matrix world;
    world.BuildTranslation({0.0f, 0.0f, 1000.0f, 1.0f});
    return BuildModelDrawables(instance, {&view, Matrices(instance->MatrixCount(), world), alpha});
  }

  // Matrix states are given up through Release, so the owning pointer must not use delete.
  struct StateRelease {
    void operator()(PCDX11MatrixState* state) const { state->Release(); }
  };
  /// The calls of `op` on the immediate context since its log was cleared.
  std::vector<platform::d3d::ContextCall> Calls(platform::d3d::ContextOp op) const {
    // Copies of the calls, so the result stays valid when the test clears the context's log
    // afterwards.
    std::vector<platform::d3d::ContextCall> calls;
    for (const platform::d3d::ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }

  ModelDrawableLog log_;
  PCDX11BuiltInShaderLibs libraries_;
  test::FixtureMaterial* stone_ = nullptr;
  // Filled by Instance, or by hand in tests that load a model or make an instance themselves. An
  // object left out of these lists would not be released by TearDown.
  std::vector<PCDX11RenderModel*> models_;
  std::vector<PCDX11RenderModelInstance*> instances_;
  std::vector<std::unique_ptr<PCDX11MatrixState, StateRelease>> states_;
};

// The device finds draw and compare functions by drawable type and function set. This pins which
// sets share one function, so a change in the registration shows up here and not as a wrong
// picture.
TEST_F(PCDX11ModelDrawablesTest, TheDeviceRegistersTheModelDrawableTypeAsTypeOne) {
  EXPECT_EQ(device_->GetModelDrawableType(), 1u);
  const RenderDrawFunction draw = device_->GetDrawFunction(1, 1);
  const RenderCompareFunction compare = device_->GetCompareFunction(1, 1);
  for (uint32_t set : {2u, 4u, 5u, 6u, 7u, 8u, 10u, 11u}) EXPECT_EQ(device_->GetDrawFunction(1, set), draw) << set;
  // These sets have a draw function of their own or none; either way it is not the common one.
  for (uint32_t set : {0u, 3u, 9u}) EXPECT_NE(device_->GetDrawFunction(1, set), draw) << set;
  for (uint32_t set : {4u, 6u, 7u, 8u, 10u}) EXPECT_EQ(device_->GetCompareFunction(1, set), compare) << set;
  EXPECT_NE(device_->GetCompareFunction(1, 5), compare);
  // Shadow casters sort by blend word and light set: an order of their own.
  EXPECT_NE(device_->GetCompareFunction(1, 2), nullptr);
  EXPECT_NE(device_->GetCompareFunction(1, 2), compare);
}

TEST_F(PCDX11ModelDrawablesTest, SimplyDrawnGroupsGoToPassOneOrTheTranslucentPasses) {
  // Instance clears the pipeline flag, so each of the mesh's three groups gives exactly one simple
  // drawable.
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  EXPECT_EQ(Build(instance, 1.0f), 3u);
  ASSERT_EQ(log_.drawables.size(), 3u);
  for (const PCDX11ModelDrawable* drawable : log_.drawables) {
    EXPECT_EQ(drawable->type, PCDX11ModelDrawable::kSimpleType);
    EXPECT_EQ(drawable->alpha, 1.0f);
    EXPECT_NEAR(drawable->sortValue, 1000.0f, 1e-3f);
  }
  // The drawables follow the mesh's group order: index 1 is the added group with order 7 and 6
  // triangles, and index 2 is the cylinder in the second buffer.
  EXPECT_EQ(log_.drawables[1]->order, 7u);
  EXPECT_EQ(log_.drawables[1]->TriangleCount(), 6u);
  EXPECT_EQ(log_.drawables[2]->buffer, 1u);
  // Building stamps the instance with the current frame.
  EXPECT_EQ(instance->GetLastDrawFrame(), device_->GetFrameIndex());
  // Below alpha 1 the translucent variant of the material's passes is read.
  stone_->passFlags = kTranslucentPasses;
  EXPECT_EQ(Build(instance, 0.5f), 3u);
  EXPECT_EQ(log_.drawables[0]->alpha, 0.5f);
  EXPECT_EQ(Build(instance, 0.0f), 0u);  // alpha 0 draws nothing

  // Placed by one world matrix: the instance's own matrix state, in frame memory.
  log_.drawables.clear();
  // This path differs from Build: the instance makes its own matrix state from the world it is
  // given. A translation of 500 instead of 1000 shows that the new world was used.
  Matrix world;
  world.BuildTranslation({0.0f, 0.0f, 500.0f, 1.0f});
  instance->DrawWithMatrices(world, 1.0f);
  ASSERT_EQ(log_.drawables.size(), 3u);
  EXPECT_NEAR(log_.drawables[0]->sortValue, 500.0f, 1e-3f);
  EXPECT_TRUE(log_.drawables[0]->matrices->IsCurrent());
  EXPECT_TRUE(log_.drawables[0]->matrices->GetFirstSet()[0].Equals(world));
}

TEST_F(PCDX11ModelDrawablesTest, PipelineInstancesBatchOpaqueNeighboursOfOneBuffer) {
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  instance->SetPipelineFlag(true);
  // Pass 0 is batchable, pass 1 is not: one batched drawable per buffer and one single per group.
  EXPECT_EQ(Build(instance, 1.0f), 5u);
  std::vector<PCDX11ModelDrawable*> batched;
  std::vector<PCDX11ModelDrawable*> singles;
  // A batched drawable leaves the sort value and the order at 0. The triangle count also rules out
  // the added group, which has 6 and is drawn on its own. That gives two batches, one per buffer,
  // and three singles, five in all.
  for (PCDX11ModelDrawable* d : log_.drawables) {
    EXPECT_EQ(d->type, PCDX11ModelDrawable::kModelType);
    (d->sortValue == 0.0f && d->order == 0 && d->TriangleCount() != 6 ? batched : singles).push_back(d);
  }
  ASSERT_EQ(batched.size(), 2u);
  // The batch covers both groups of the first buffer, 12 triangles of the box and 6 of the added
  // group.
  EXPECT_EQ(batched[0]->TriangleCount(), 12u + 6u);
  EXPECT_EQ(batched[0]->firstGroup, 0u);
  // Groups are numbered through the whole model, so the first group of the second buffer is 2 and
  // not 0.
  EXPECT_EQ(batched[1]->firstGroup, 2u);
  EXPECT_EQ(singles.size(), 3u);
}

// A placement the world draws in a scene reaches the scene's passes as model drawables and
// is drawn there through its material, as the frame is drawn.
TEST_F(PCDX11ModelDrawablesTest, AnInstanceDrawnInASceneIsDrawnThroughItsMaterialInTheScenesPasses) {
  // The fixture material has no shaders to draw with, so the model's material id is resolved to
  // the error material, which does.
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  ASSERT_NE(error, nullptr);
  PCDX11RenderModel* model =
      test::LoadRenderMesh(device_.get(), packer::WriteRenderMesh(Mesh()), {{kModelStoneId, error}});
  models_.push_back(model);
  model->Construct();
  // Made directly and not through the Instance helper, which would clear the pipeline flag this
  // test wants to see as the device sets it.
  auto* instance = static_cast<PCDX11RenderModelInstance*>(device_->CreateRenderModelInstance(model));
  ASSERT_NE(instance, nullptr);
  instances_.push_back(instance);
  EXPECT_TRUE(instance->GetPipelineFlag()) << "the device's instances draw through their materials";

  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  SceneViewDesc view{};
  view.nearDistance = 1.0f;
  view.farDistance = 10000.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 1.0f;
  view.camera.SetIdentity();
  view.passMask = ~0u;
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  Matrix world;
  world.BuildTranslation({0.0f, 0.0f, 1000.0f, 1.0f});
  // Cleared after the scene has begun, so the log holds what this instance adds and nothing else.
  log_.drawables.clear();
  instance->DrawWithMatrices(world, 1.0f);
  ASSERT_FALSE(log_.drawables.empty());
  for (const PCDX11ModelDrawable* drawable : log_.drawables) EXPECT_EQ(drawable->type, PCDX11ModelDrawable::kModelType);
  device_->EndScene();
  // The passes are drawn when the frame ends, so the total is taken and the call log cleared
  // before that. The difference afterwards belongs to this frame.
  const uint64_t modelsBefore = device_->GetDrawTotals().models;
  Context()->ClearLog();
  device_->EndFrame();
  device_->WaitForIdle();

  // At least, not exactly: one drawable can be in several passes and is then counted for each.
  EXPECT_GE(device_->GetDrawTotals().models - modelsBefore, log_.drawables.size())
      << "every drawable made is drawn in a pass of the scene";
  // Merged drawables go out as instanced draws and single ones as plain draws, so the two kinds
  // are added up.
  EXPECT_GT(Context()->GetCallCount(platform::d3d::ContextOp::DrawIndexed) +
                Context()->GetCallCount(platform::d3d::ContextOp::DrawIndexedInstanced),
            0u);
  // Material setup outlives this test's device, so what it remembers must not carry over into the
  // next test.
  MaterialSetup::Invalidate();
}

TEST_F(PCDX11ModelDrawablesTest, ExclusionsFadesAndStateMinusOneDrawNothing) {
  packer::RenderMeshSource shadowless = Mesh();
  // The flag is on the whole mesh, so the shadow view loses all three groups while the ordinary
  // view below keeps them.
  shadowless.flags = MeshHeader::kNotInShadowViews;
  ModelDrawView shadow;
  shadow.shadowView = true;
  EXPECT_EQ(Build(Instance(shadowless), 1.0f, shadow), 0u);
  EXPECT_EQ(Build(Instance(shadowless), 1.0f), 3u);

  packer::RenderMeshSource groupOut = Mesh();
  // Just the cylinder's group is flagged, so two of the three groups remain.
  groupOut.buffers[1].groups[0].flags = PrimitiveGroup::kNotInOtherViews;
  EXPECT_EQ(Build(Instance(groupOut), 1.0f), 2u);

  // A fade group out of its range hides every group of its buffer.
  packer::RenderMeshSource faded = Mesh();
  LodEntry far = {};
  // The range starts at 100 million units while the model stands at 1000, so the fade group is out
  // of range.
  far.minimum = 1e8f;
  far.maximum = 2e8f;
  faded.fadeGroups = {far};
  // Fade groups are counted from one here: index 1 names the single entry of the list. Both groups
  // of buffer 0 vanish with it, and the cylinder in buffer 1 stays.
  faded.buffers[0].fadeIndex = 1;
  EXPECT_EQ(Build(Instance(faded), 1.0f), 1u);
  EXPECT_EQ(log_.drawables[0]->buffer, 1u);

  packer::RenderMeshSource broken = Mesh();
  // An index beyond the mesh's vertices. Loading still returns a model and an instance can be made
  // from it, but the model is not drawable and the build must make nothing.
  broken.indices[0] = 999;
  PCDX11RenderModelInstance* never = Instance(broken);
  EXPECT_FALSE(never->GetRenderModel()->IsDrawable());
  EXPECT_EQ(Build(never, 1.0f), 0u);

  PCDX11RenderModelInstance* masked = Instance(Mesh());
  // No pass is left for the instance, whatever the material allows.
  masked->SetPassMask(0);
  EXPECT_EQ(Build(masked, 1.0f), 0u);
}

TEST_F(PCDX11ModelDrawablesTest, TheDevicesExcludedPassesLeaveTheInstanceUnlessEveryPassIsForced) {
  constexpr uint32_t kEveryPass = ~0u;
  // Two instances of the same mesh, because the third mask treats simple and pipeline instances
  // differently.
  PCDX11RenderModelInstance* simple = Instance(Mesh());
  PCDX11RenderModelInstance* pipeline = Instance(Mesh());
  pipeline->SetPipelineFlag(true);
  // The counts without any mask are kept as the reference. The check that they are not 0 matters,
  // since a case expecting the same count would otherwise prove nothing.
  const uint32_t simpleMade = Build(simple, 1.0f);
  const uint32_t pipelineMade = Build(pipeline, 1.0f);
  ASSERT_EQ(simpleMade, 3u);
  ASSERT_NE(pipelineMade, 0u);

  struct Case {
    ModelPassMasks masks;
    uint32_t simpleMade;
    uint32_t pipelineMade;
    const char* what;
  };
  // The first two masks are joined: 0xFFFF0000 and 0x0000FFFF cover all 32 passes together, though
  // neither does alone. Forcing every pass overrides all three masks, and the third one affects
  // just the pipeline instance.
  const Case cases[] = {
      {{{0xFFFF0000u, 0x0000FFFFu}, 0, false}, 0, 0, "the two disabled masks together cover every pass"},
      {{{0xFFFF0000u, 0x0000FFFFu}, 0, true}, simpleMade, pipelineMade, "every pass forced"},
      {{{0, 0}, kEveryPass, false}, simpleMade, 0, "the third mask: pipeline instances without shadow lights"},
      {{{0, 0}, kEveryPass, true}, simpleMade, pipelineMade, "the third mask, every pass forced"},
  };
  for (const Case& c : cases) {
    device_->SetModelPassMasks(c.masks);
    EXPECT_EQ(Build(simple, 1.0f), c.simpleMade) << c.what;
    EXPECT_EQ(Build(pipeline, 1.0f), c.pipelineMade) << c.what;
  }
  // An empty set of masks lets everything through again, which shows that the instances themselves
  // were not changed.
  device_->SetModelPassMasks({});
  EXPECT_EQ(Build(pipeline, 1.0f), pipelineMade) << "nothing kept out once the masks are cleared";
}

TEST_F(PCDX11ModelDrawablesTest, AnInstanceDrawsWithTheFramesTessellationWhileTheSettingIsOn) {
  // A group marked to leave tessellated frames is drawn only while tessellation is off.
  packer::RenderMeshSource mesh = Mesh();
  mesh.buffers[0].groups[0].flags = PrimitiveGroup::kTessellationMarkB;
  PCDX11RenderModelInstance* instance = Instance(mesh);
  Matrix world;
  world.BuildTranslation({0.0f, 0.0f, 1000.0f, 1.0f});
  // A reference into the manager's settings, so assigning to it changes what the device reads. The
  // old value is put back at the end.
  bool& tessellation = manager_->GetSettings()->tessellation;
  const bool before = tessellation;
  for (const bool on : {false, true}) {
    tessellation = on;
    log_.drawables.clear();
    instance->DrawWithMatrices(world, 1.0f);
    // With tessellation on, the marked group leaves and two remain; with it off, all three are
    // drawn.
    EXPECT_EQ(log_.drawables.size(), on ? 2u : 3u) << on;
  }
  tessellation = before;
}

TEST_F(PCDX11ModelDrawablesTest, AnInstanceDrawsInTheViewOfTheDevicesCurrentScene) {
  constexpr float kCameraZ = 400.0f;
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  Matrix world;
  world.BuildTranslation({0.0f, 0.0f, 1000.0f, 1.0f});
  // Drawn with no scene open, for distances measured from the origin to compare the scene's
  // distances with.
  log_.drawables.clear();
  instance->DrawWithMatrices(world, 1.0f);
  ASSERT_EQ(log_.drawables.size(), 3u) << "outside a scene: the identity view";
  std::vector<float> unviewed;
  for (const PCDX11ModelDrawable* drawable : log_.drawables) {
    unviewed.push_back(drawable->viewDistance);
    EXPECT_TRUE(drawable->outsideShadowView);
  }

  struct Case {
    uint32_t sceneFlags;
    bool shadowView;
  };
  // Two rounds that differ in the scene flag alone, so a change in outsideShadowView can be traced
  // to it.
  for (const Case c : {Case{0, false}, Case{CommonScene::kShadowViewFlag, true}}) {
    ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 10000.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 1.0f;
    view.camera.BuildTranslation({0.0f, 0.0f, kCameraZ, 1.0f});
    view.passMask = ~0u;
    ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, c.sceneFlags), nullptr);
    log_.drawables.clear();
    instance->DrawWithMatrices(world, 1.0f);
    ASSERT_EQ(log_.drawables.size(), unviewed.size());
    for (size_t i = 0; i < unviewed.size(); ++i) {
      // The camera stands at z = 400, between the origin and the model at 1000, so each drawable
      // is 400 nearer than before. Comparing by index relies on both draws adding the groups in
      // the same order.
      EXPECT_NEAR(log_.drawables[i]->viewDistance, unviewed[i] - kCameraZ, 0.01f) << "seen from the scene's camera";
      EXPECT_EQ(log_.drawables[i]->outsideShadowView, !c.shadowView) << c.sceneFlags;
    }
    device_->EndScene();
    device_->EndFrame();
    device_->WaitForIdle();
  }
  // The loop has ended its last frame, so this opens one for TearDown's EndFrame to close.
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCDX11ModelDrawablesTest, ADirect3D11MaterialGivesItsOwnPassMasks) {
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  ASSERT_NE(error, nullptr);
  packer::RenderMeshSource mesh;
  mesh.materials = {kModelStoneId};
  // A single box has one group in one buffer, so the drawable count depends on the pass mask
  // alone.
  packer::AddMeshBox(mesh, {10.0f, 10.0f, 10.0f}, 0);
  PCDX11RenderModel* model = test::LoadRenderMesh(device_.get(), packer::WriteRenderMesh(mesh), {{kModelStoneId, error}});
  models_.push_back(model);
  model->Construct();
  ASSERT_TRUE(model->IsDrawable());
  auto* instance = static_cast<PCDX11RenderModelInstance*>(device_->CreateRenderModelInstance(model));
  instances_.push_back(instance);
  instance->SetPipelineFlag(true);
  // The passes the drawables can go to are those both the material and the instance allow.
  const uint32_t mask = error->GetPassMaskOf(false) & instance->GetPassMask();
  // Passes that can be batched are split off just when the material is opaque for this group's
  // textures; otherwise all passes go to a single drawable. With bits in both parts the count is
  // 2, and with bits in one part it is 1.
  const uint32_t batched = error->IsOpaqueForGroup(model->GetDefaultGroupRecords()[0].textures) ? mask & kModelBatchPasses : 0;
  const uint32_t expected = (batched != 0 ? 1u : 0u) + ((mask & ~batched) != 0 ? 1u : 0u);
  // If the mask were empty, the build would be compared with 0 and the test would prove nothing.
  ASSERT_NE(expected, 0u);
  EXPECT_EQ(Build(instance, 1.0f), expected);
}

TEST_F(PCDX11ModelDrawablesTest, FarLayerDrawablesSortBehindEverythingElse) {
  packer::RenderMeshSource mesh = Mesh();
  mesh.flags = MeshHeader::kFarLayer;
  ASSERT_EQ(Build(Instance(mesh), 1.0f), 3u);
  // The offset is added to the sort value so that these drawables come after the near ones in
  // distance order.
  for (const PCDX11ModelDrawable* d : log_.drawables) EXPECT_GE(d->sortValue, kFarLayerSortOffset);
}

TEST_F(PCDX11ModelDrawablesTest, LevelsOfDetailKeepOnlyTheBaseGroupsWithoutADistanceChoice) {
  packer::RenderMeshSource mesh = Mesh();
  // A level is a start distance, a first group and a group count. Group 0 lies before the first
  // level's group and belongs to no level. Groups 1 and 2 are level choices, and without a choice
  // by distance neither is drawn, though the model stands at 1000.
  mesh.levels = {{0.0f, 1, 1}, {500.0f, 2, 1}};
  EXPECT_EQ(Build(Instance(mesh), 1.0f), 1u);
  EXPECT_EQ(log_.drawables[0]->firstGroup, 0u);
}

TEST(ModelLevelOfDetailTest, LevelChoiceByDistanceAndMaskRows) {
  // Three levels of one group each: group 1 from distance 0, group 2 from 100 and group 3 from
  // 1000. Group 0 is the base group.
  MeshLodTable table = {};
  table.levelCount = 3;
  table.levels[0] = {0.0f, 1, 1};
  table.levels[1] = {100.0f, 2, 1};
  table.levels[2] = {1000.0f, 3, 1};
  Matrix placement;
  placement.SetIdentity();
  // Rows are as long as the level count, three bytes: row 0 is 1 1 1, row 1 is 1 0 0, row 2 is 0 0
  // 1 and row 3 is 0 0 0. The flag for a level is at row * 3 + level.
  const uint8_t mask[] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0};
  struct Case {
    bool byDistance;
    const uint8_t* mask;
    uint32_t row;
    uint32_t group;
    float t;
    float fade;
    bool drawn;
  };
  // The level is found from t first and then moved to the nearest one the mask row allows. At 4000
  // the choice is level 2, and row 1 moves it down to level 0, so group 1 is drawn. At 500 it is
  // level 1, and row 2 moves it up to level 2, so group 3 is drawn and group 2 is not.
  const Case cases[] = {
      {false, nullptr, 0, 0, 500.0f, 1e9f, true},    // below level 0's first group
      {false, nullptr, 0, 2, 500.0f, 1e9f, false},
      {true, nullptr, 0, 0, 5000.0f, 1e9f, true},    // t out of (0, 5000): the distance-free rule
      {true, nullptr, 0, 2, 0.0f, 1e9f, false},
      {true, nullptr, 0, 2, 500.0f, 10.0f, false},   // faded out before the view distance
      {true, nullptr, 0, 2, 500.0f, 1e9f, true},     // level 1
      {true, nullptr, 0, 2, 2000.0f, 1e9f, false},   // 2000 reaches level 2
      {true, nullptr, 0, 3, 4000.0f, 1e9f, true},
      {true, mask, 1, 1, 4000.0f, 1e9f, true},       // row 1 allows level 0 only: the nearest below
      {true, mask, 2, 3, 500.0f, 1e9f, true},        // row 2 allows level 2 only: the nearest above
      {true, mask, 2, 2, 500.0f, 1e9f, false},
      {true, mask, 3, 0, 4000.0f, 1e9f, true},       // row 3 allows none: the distance-free rule
      {true, mask, 3, 3, 4000.0f, 1e9f, false},
  };
  for (const Case& c : cases) {
    // The last value is the view distance. The case with a fade of 10 is dropped because 10 is
    // less than this 50.
    const GroupLodInputs inputs{c.byDistance, &table, c.mask, c.row, c.group, &placement, c.t, c.fade, 50.0f};
    EXPECT_EQ(IsGroupInLod(inputs), c.drawn) << c.group << " " << c.t << " row " << c.row;
  }
  // The placement's largest scale divides the distance: 4000 / 8 picks level 1.
  placement.BuildScale(8.0f, 1.0f, 1.0f);
  EXPECT_TRUE(IsGroupInLod({true, &table, nullptr, 0, 2, &placement, 4000.0f, 1e9f, 50.0f}));
}

TEST_F(PCDX11ModelDrawablesTest, RunsMergeOnlyLikeDrawablesAndAtMostTwelve) {
  PCDX11RenderModelInstance* first = Instance(Mesh());
  // A second instance of the same model, so the two drawables share buffers and material and
  // differ in their instance.
  auto* second = static_cast<PCDX11RenderModelInstance*>(device_->CreateRenderModelInstance(first->GetRenderModel()));
  instances_.push_back(second);
  first->SetPipelineFlag(true);
  second->SetPipelineFlag(true);
  Build(first, 1.0f);
  // Copied because the next Build clears the log, and because the fields are edited below.
  PCDX11ModelDrawable a = *log_.drawables[1];
  Build(second, 1.0f);
  PCDX11ModelDrawable b = *log_.drawables[1];
  EXPECT_TRUE(CanMergeModelDrawables(1, &a, &b));
  EXPECT_TRUE(CanMergeModelDrawables(2, &a, &b));
  EXPECT_FALSE(CanMergeModelDrawables(3, &a, &b));
  EXPECT_FALSE(CanMergeModelDrawables(1, &a, nullptr));
  // A full run takes no further member in function set 1, but set 2 does not apply this limit.
  a.runIndex = PCDX11ModelDrawable::kRunLimit;
  EXPECT_FALSE(CanMergeModelDrawables(1, &a, &b));
  EXPECT_TRUE(CanMergeModelDrawables(2, &a, &b));
  a.runIndex = 0;
  // From here one field at a time is made different, first the alpha and then the group, and each
  // alone must stop the merge.
  b.alpha = 0.5f;
  EXPECT_FALSE(CanMergeModelDrawables(1, &a, &b));
  b.alpha = 1.0f;
  b.firstGroup = 0;
  EXPECT_FALSE(CanMergeModelDrawables(1, &a, &b));
}

TEST_F(PCDX11ModelDrawablesTest, ASkinnedDrawUploadsAtMostFortyTwoBonesAndDrawsItsIndices) {
  packer::RenderMeshSource strip;
  strip.materials = {kModelStoneId};
  // 43 bones are one more than a draw can hold, which forces the split.
  packer::AddSkinnedStrip(strip, 50, 43, 0);
  PCDX11RenderModelInstance* instance = Instance(strip);
  // The writer splits the 43 bones into two buffers: one drawable each.
  ASSERT_EQ(Build(instance, 1.0f), 2u);
  PCDX11ModelDrawable* drawable = log_.drawables[0];
  ASSERT_EQ(instance->GetRenderModel()->GetBoneList(0)->count, 42u);
  // Each bone gets its own number as its x translation, so a value found in the palette tells
  // which bone was put there.
  for (uint32_t bone = 0; bone < 43; ++bone) {
    Matrix m;
    m.BuildTranslation({float(bone), 0.0f, 0.0f, 1.0f});
    drawable->matrices->SetFirstSet(&m, bone, 1);
  }
  PCDX11StateManager* state = manager_->GetStateManager();
  PCDX11UberConstantBuffer* palette = state->GetUberConstantBuffer(3);
  ASSERT_TRUE(drawable->BindInstanceState(state, nullptr, true, false, 0));
  // The buffer is read as floats. A bone takes four registers of four floats, so bone 41's first
  // register starts at float 656 and its last component is float 659.
  const auto* registers = reinterpret_cast<const float*>(palette->GetData());
  ASSERT_NE(registers, nullptr);
  EXPECT_EQ(registers[(41 * 4 + 0) * 4 + 3], 41.0f);  // column 0 of bone 41 ends in its x translation
  EXPECT_EQ(registers[(42 * 4 + 0) * 4 + 3], 0.0f);   // bone 42 is not in this buffer's list
  // The same matrices and mesh again: nothing to rebind.
  EXPECT_FALSE(drawable->BindInstanceState(state, drawable, true, false, 0));

  Context()->ClearLog();
  drawable->Draw(1, nullptr);
  std::vector<platform::d3d::ContextCall> draws;
  for (const platform::d3d::ContextCall& call : Context()->GetLog()) {
    if (call.op == platform::d3d::ContextOp::DrawIndexed) draws.push_back(call);
  }
  ASSERT_EQ(draws.size(), 1u);
  // Part of the strip is in the second buffer, so the first group has fewer triangles than the
  // whole strip's 100.
  const uint32_t firstTriangles = instance->GetRenderModel()->GetGroups()[0].triangleCount;
  EXPECT_LT(firstTriangles, 50u * 2u);
  // The recorded arguments are in DrawIndexed's order: index count, start index and base vertex.
  // The start and base come from the model's own buffers, so the draw stays right when a model
  // does not begin at the start of the memory it shares.
  EXPECT_EQ(draws[0].args[0], firstTriangles * 3u);
  EXPECT_EQ(draws[0].args[1], instance->GetRenderModel()->GetIndexBuffer()->GetStartIndex());
  EXPECT_EQ(draws[0].args[2], instance->GetRenderModel()->GetVertexBuffer(0)->GetBaseVertex());
}


TEST_F(PCDX11ModelDrawablesTest, BindingAnInstancePlacesItsWorldMatrixAndItsOwnProjection) {
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  ASSERT_GE(Build(instance, 1.0f), 1u);
  PCDX11ModelDrawable* drawable = log_.drawables[0];
  PCDX11StateManager* state = manager_->GetStateManager();
  const auto* instanceRegisters = reinterpret_cast<const float*>(state->GetUberConstantBuffer(kUberInstance)->GetData());
  // Points into the state manager's own copy of the registers, so the same pointer shows the
  // effect of each bind that follows. The third row of the world holds the translation.
  const float* worldRow3 = instanceRegisters + (kWorldRegister + 3) * 4;
  // False says that no bone palette was bound. The world matrix is written all the same, as the
  // next check shows.
  EXPECT_FALSE(drawable->BindInstanceState(state, nullptr, false, false, 0)) << "no palette without skinning";
  EXPECT_EQ(worldRow3[2], 1000.0f) << "matrix 0 of the first set";

  // The same matrix state again: nothing is written.
  const float marker[4] = {7.0f, 7.0f, 7.0f, 7.0f};
  state->SetUberRegister(kUberInstance, kWorldRegister + 3, marker);
  drawable->BindInstanceState(state, drawable, false, false, 0);
  EXPECT_EQ(worldRow3[2], 7.0f);

  // A parameter block's matrix replaces the scene's projection for this draw.
  Matrix projection;
  BuildPerspectiveMatrix(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
  ModelParamBlock params{};
  params.matrix = &projection;
  // A copy, so the logged drawable keeps having no parameter block and can serve as the next
  // drawable further down.
  PCDX11ModelDrawable own = *drawable;
  own.params = &params;
  own.BindInstanceState(state, drawable, false, false, 0);
  EXPECT_EQ(state->GetProjectionReplacement(), &projection);
  Matrix expected;
  // Outside a scene the view is the identity, so the combined matrix is the projection itself.
  MatrixMultiply(&expected, projection, kIdentityTransform);
  EXPECT_EQ(std::memcmp(instanceRegisters + kViewProjectionRegister * 4, &expected, sizeof(Matrix)), 0);
  // Binding a drawable without a block must clear the replacement. Otherwise later draws would use
  // this projection, and the state would keep a pointer to a local variable of the test.
  drawable->BindInstanceState(state, &own, false, false, 0);
  EXPECT_EQ(state->GetProjectionReplacement(), nullptr) << "the next drawable's block has none";
}


TEST_F(PCDX11ModelDrawablesTest, ARunOfThreeBindsSlotsZeroToTwoAndDrawsThreeInstancesAtItsLastMember) {
  PCDX11RenderModelInstance* first = Instance(Mesh());
  std::vector<PCDX11ModelDrawable> run;
  for (uint32_t i = 0; i < 3; ++i) {
    // All three instances share one model, since drawables of different meshes could not form a
    // run.
    auto* instance = i == 0 ? first
                            : static_cast<PCDX11RenderModelInstance*>(device_->CreateRenderModelInstance(first->GetRenderModel()));
    if (i != 0) instances_.push_back(instance);
    instance->SetPipelineFlag(true);
    Build(instance, 1.0f);
    run.push_back(*log_.drawables[1]);
    Matrix moved;
    // The members differ in y, at 0, 500 and 1000, so each instance slot can be matched with its
    // member later.
    moved.BuildTranslation({0.0f, 500.0f * static_cast<float>(i), 1000.0f, 1.0f});
    run.back().matrices = Matrices(instance->MatrixCount(), moved);
  }
  // The device answers the passes' instancing question with the model drawables' merge test.
  ASSERT_NE(device_->GetPassTable(), nullptr);
  // Function set 4 lets these two drawables be instanced together, while set 3 refuses the same
  // pair.
  EXPECT_TRUE(device_->GetPassTable()->GetInstancing().CanInstanceTogether(4, run[0], run[1]));
  EXPECT_FALSE(device_->GetPassTable()->GetInstancing().CanInstanceTogether(3, run[0], run[1]));

  // They draw with a material the back end built.
  GroupRecord record = *run[0].record;
  record.material = libraries_.GetMaterials()->GetErrorMaterial();
  for (uint32_t i = 0; i < 3; ++i) {
    run[i].record = &record;
    // A member's place counts from one, and runNext links it to the next until null ends the run.
    // The links point into the vector, so it must not grow after this loop.
    run[i].runIndex = i + 1;
    run[i].runNext = i < 2 ? &run[i + 1] : nullptr;
  }
  RenderDrawFunction draw = device_->GetDrawFunction(device_->GetModelDrawableType(), 4);
  ASSERT_NE(draw, nullptr);
  PCDX11StateManager* state = manager_->GetStateManager();
  PCDX11UberConstantBuffer* units = state->GetUberConstantBuffer(kUberInstance);
  device_->GetPassTable()->GetInstancing().SetInstanceCount(3);  // as the pass does at the run's head
  MaterialSetup::Invalidate();
  Context()->ClearLog();
  draw(4, &run[0], nullptr);
  // Read after the first member, which does the material setup. An unchanged count later shows
  // that the other two did none.
  const uint32_t setups = MaterialSetup::Get().GetFullSetupCount();
  draw(4, &run[1], &run[0]);
  EXPECT_EQ(Context()->GetCallCount(platform::d3d::ContextOp::DrawIndexedInstanced), 0u) << "not before the last member";
  EXPECT_EQ(Context()->GetCallCount(platform::d3d::ContextOp::DrawIndexed), 0u);
  // The last member, with no runNext, issues the draw. Those before it just fill their slots in
  // the instance buffer.
  draw(4, &run[2], &run[1]);
  EXPECT_EQ(MaterialSetup::Get().GetFullSetupCount(), setups) << "later members keep the run's setup";
  const std::vector<platform::d3d::ContextCall> draws = Calls(platform::d3d::ContextOp::DrawIndexedInstanced);
  ASSERT_EQ(draws.size(), 1u);
  // DrawIndexedInstanced takes the index count first and the instance count second.
  EXPECT_EQ(draws[0].args[0], run[0].TriangleCount() * 3);
  EXPECT_EQ(draws[0].args[1], 3u) << "as many instances as the last member's place";
  EXPECT_EQ(Context()->GetCallCount(platform::d3d::ContextOp::DrawIndexed), 0u);
  EXPECT_EQ(units->GetCurrentUnits(), 3);
  const auto* registers = reinterpret_cast<const float*>(units->GetData());
  for (uint32_t slot = 0; slot < 3; ++slot) {
    // The slots lie kInstanceTransformRegisters apart. Component 1 of a world's translation row is
    // y, so slot 2 must read 1000.
    EXPECT_EQ(registers[(slot * kInstanceTransformRegisters + kWorldRegister + 3) * 4 + 1], 500.0f * slot)
        << "slot " << slot << " holds member " << slot << "'s world";
  }
  MaterialSetup::Invalidate();
}

TEST_F(PCDX11ModelDrawablesTest, BlendedSetsDrawEveryMemberOnceAndBothFacesWhenTheMaterialAsks) {
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  ASSERT_GE(Build(instance, 1.0f), 2u);
  PCDX11ModelDrawable a = *log_.drawables[1];
  // The second member is a copy of the first, linked behind it as a run of two. Such a run could
  // be instanced, which is what these function sets must not do.
  PCDX11ModelDrawable b = a;
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  GroupRecord record = *a.record;
  record.material = error;
  a.record = &record;
  b.record = &record;
  a.runNext = &b;
  a.runIndex = 1;
  b.runIndex = 2;
  // Writes into the error material's shared data, which other materials may also be using as their
  // fallback, so the flags are restored at the end.
  auto* data = const_cast<MaterialDataHeader*>(error->GetMaterialData());
  const uint32_t flags = data->flagsA;
  for (const bool twoSided : {false, true}) {
    data->flagsA = twoSided ? (flags | 0x800) : (flags & ~0x800u);
    // The flags change behind the setup's back while the material stays the same, so the
    // remembered setup has to be dropped or the new flags could go unnoticed.
    MaterialSetup::Invalidate();
    Context()->ClearLog();
    for (uint32_t set : {5u, 6u}) {
      RenderDrawFunction draw = device_->GetDrawFunction(device_->GetModelDrawableType(), set);
      draw(set, &a, nullptr);
      draw(set, &b, &a);
    }
    // Two function sets with two members each make 4 draws. Bit 0x800 draws both faces, one draw
    // for each, and so makes 8.
    EXPECT_EQ(Calls(platform::d3d::ContextOp::DrawIndexed).size(), twoSided ? 8u : 4u) << twoSided;
    EXPECT_EQ(Context()->GetCallCount(platform::d3d::ContextOp::DrawIndexedInstanced), 0u);
  }
  data->flagsA = flags;
  MaterialSetup::Invalidate();
}

TEST_F(PCDX11ModelDrawablesTest, FunctionSetEightDrawsWithTheBuiltInShadersAndTheInstanceMatrix) {
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  ASSERT_GE(Build(instance, 1.0f), 1u);
  PCDX11ModelDrawable drawable = *log_.drawables[0];
  MaterialSetup::Invalidate();
  Context()->ClearLog();
  RenderDrawFunction draw = device_->GetDrawFunction(device_->GetModelDrawableType(), 8);
  draw(8, &drawable, nullptr);
  PCDX11StateManager* state = manager_->GetStateManager();
  // This set does not use the group's own material: the setup becomes the built-in kind, and the
  // shaders are the default pair for rigid meshes.
  EXPECT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindBuiltIn);
  EXPECT_EQ(state->GetVertexShader(), DefaultMeshVertexShader(false)->GetD3DShader());
  EXPECT_EQ(state->GetPixelShader(), DefaultMeshPixelShader()->GetD3DShader());
  const auto* frame = reinterpret_cast<const float*>(state->GetUberConstantBuffer(kUberFrame)->GetData());
  // The instance matrix begins at register 61 of the frame buffer. Its fourth row is register 64,
  // where component 2, float 258, is the z translation.
  EXPECT_EQ(frame[(61 + 3) * 4 + 2], 1000.0f) << "the instance matrix's translation row in register 64";
  ASSERT_EQ(Calls(platform::d3d::ContextOp::DrawIndexed).size(), 1u);
  EXPECT_EQ(Calls(platform::d3d::ContextOp::DrawIndexed)[0].args[0], drawable.TriangleCount() * 3);
  MaterialSetup::Invalidate();
}

TEST_F(PCDX11ModelDrawablesTest, BothOrdersBreakTiesOfOneMaterialAndInstanceByTheSortValue) {
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  ASSERT_GE(Build(instance, 1.0f), 1u);
  PCDX11ModelDrawable a = *log_.drawables[0];
  GroupRecord record = *a.record;
  record.material = libraries_.GetMaterials()->GetErrorMaterial();
  a.record = &record;
  // Copied after the record is replaced, so both have the same material and instance and the sort
  // value alone can decide.
  PCDX11ModelDrawable b = a;
  a.sortValue = 1.0f;
  b.sortValue = 2.0f;
  const RenderCompareFunction byMaterial = device_->GetCompareFunction(1, 4);
  const RenderCompareFunction forShadows = device_->GetCompareFunction(1, 2);
  for (const RenderCompareFunction compare : {byMaterial, forShadows}) {
    // The function answers whether the first may stay before the second, so it is true for equal
    // drawables as well. That is not the strict order std::sort asks for, and a caller must not
    // pass it there unchanged.
    EXPECT_TRUE(compare(4, &a, &b));
    EXPECT_FALSE(compare(4, &b, &a));
    EXPECT_TRUE(compare(4, &a, &a)) << "equal drawables may stay";
  }
}

TEST_F(PCDX11ModelDrawablesTest, ASimpleDrawBindsTheMeshsDefaultShaderTexturesAndStreamDeclaration) {
  PCDX11RenderModelInstance* rigid = Instance(Mesh());
  packer::RenderMeshSource strip;
  strip.materials = {kModelStoneId};
  // Three bones fit in one buffer, so index 0 in the log is the whole strip.
  packer::AddSkinnedStrip(strip, 4, 3, 0);
  PCDX11RenderModelInstance* skinned = Instance(strip);
  PCDX11StateManager* state = manager_->GetStateManager();
  StageBindings& pixel = state->GetStage(kStagePixel);
  struct Case {
    PCDX11RenderModelInstance* instance;
    bool skinned;
  };
  for (const Case& c : {Case{rigid, false}, Case{skinned, true}}) {
    SCOPED_TRACE(c.skinned);
    ASSERT_GE(Build(c.instance, 1.0f), 1u);
    PCDX11ModelDrawable* drawable = log_.drawables[0];
    // Rigid and skinned meshes have a default vertex shader each, and the test picks the same one
    // the draw should.
    PCDX11Shader* shader = DefaultMeshVertexShader(c.skinned);
    ASSERT_NE(shader, nullptr);
    Context()->ClearLog();
    drawable->Draw(1, nullptr);
    EXPECT_EQ(state->GetVertexShader(), shader->GetD3DShader());
    EXPECT_NE(DefaultMeshVertexShader(!c.skinned), shader) << "one of a pair";
    // Without textures of its own the group gets white in slot 0 and transparent black in slot 1.
    EXPECT_EQ(pixel.GetView(0), device_->GetDefaultTexture(kDefaultWhite)->GetShaderResourceView());
    EXPECT_EQ(pixel.GetView(1), device_->GetDefaultTexture(kDefaultTransparentBlack)->GetShaderResourceView());
    // An input layout belongs to a vertex format and a shader's bytecode together, so the lookup
    // takes both and must find the declaration the draw used.
    PCDX11StreamDecl* streams = device_->GetStreamDeclCache()->GetForFormat(
        c.instance->GetRenderModel()->GetVertexFormat(drawable->buffer), &shader->Bytecode());
    if (!c.skinned) {
      ASSERT_NE(streams->GetInputLayout(), nullptr);
      EXPECT_EQ(state->GetInputLayout(), streams->GetInputLayout()) << "the mesh's format for that shader";
    }
    EXPECT_EQ(Calls(platform::d3d::ContextOp::DrawIndexed).size(), 1u);
    // Drawn again, the textures already in their slots are not bound again.
    Context()->ClearLog();
    // The drawable is its own predecessor here, which tells the draw that the textures in the
    // slots are already right. The draw call itself must still be made.
    drawable->Draw(1, drawable);
    EXPECT_EQ(Calls(platform::d3d::ContextOp::SetShaderResource).size(), 0u);
    EXPECT_EQ(Calls(platform::d3d::ContextOp::DrawIndexed).size(), 1u);
  }
  // Without the built-in libraries there is no default shader, so no stream declaration, and
  // nothing is drawn.
  ASSERT_GE(Build(rigid, 1.0f), 1u);
  // Released after the build, so a drawable exists and the draw itself has to cope with the lack
  // of a shader. TearDown calls Release a second time.
  libraries_.Release();
  Context()->ClearLog();
  log_.drawables[0]->Draw(1, nullptr);
  EXPECT_EQ(Calls(platform::d3d::ContextOp::DrawIndexed).size(), 0u);
}

TEST_F(PCDX11ModelDrawablesTest, ASimpleDrawWritesColourOnlyWhileTheSceneProtectsAlphaAndNoneWhenItsTexturesSayNot) {
  PCDX11RenderModelInstance* instance = Instance(Mesh());
  ASSERT_GE(Build(instance, 1.0f), 1u);
  PCDX11ModelDrawable drawable = *log_.drawables[0];
  // A local copy, so the loop can change the texture flags without altering the model.
  GroupRecord record = *drawable.record;
  drawable.record = &record;
  // Gives the draw a current scene to ask whether alpha is protected.
  BareDrawingScene drawing(device_.get());
  PCDX11StateManager* state = manager_->GetStateManager();
  struct Case {
    bool protects;
    bool writesOff;
    uint32_t expected;
  };
  // The mask has one bit per channel, with red 1, green 2, blue 4 and alpha 8. So 15 writes all
  // four and 7 leaves alpha alone. Texture flag 0x100 turns all writes off and wins over the
  // scene's protection.
  const Case cases[] = {{false, false, 15}, {true, false, 7}, {false, true, 0}, {true, true, 0}};
  for (const Case& c : cases) {
    drawing.scene.SetProtectAlpha(c.protects);
    record.textures.flags = c.writesOff ? 0x100u : 0u;
    drawable.Draw(1, nullptr);
    EXPECT_EQ(state->GetColorWriteMask(), c.expected) << c.protects << c.writesOff;
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The same device and material setup, with a model made of hair strands in place of triangle
// meshes.
class PCDX11ModelHairDrawablesTest : public PCDX11ModelDrawablesTest {
 protected:
  /// A model of two hair groups.
  PCDX11RenderModelInstance* HairInstance() {
    packer::RenderMeshSource mesh;
    mesh.materials = {kModelStoneId};
    // Two calls make two hair groups, so work done per group can be told from work done once per
    // view.
    packer::AddHairStrands(mesh, 2, 0);
    packer::AddHairStrands(mesh, 2, 0);
    return Instance(mesh);
  }
};

TEST_F(PCDX11ModelHairDrawablesTest, HairObjectsMakeTheirDrawablesByViewAndHairQuality) {
  PCDX11RenderModelInstance* instance = HairInstance();
  ASSERT_EQ(instance->GetRenderModel()->GetHairGroupCount(), 2u);
  struct Case {
    int32_t hairQuality;
    bool shadowView;
    uint32_t made;       // compute and gathering for each object and one resolve; shadows; the stand-in
    uint32_t submitted;  // to the passes (the compute drawables run before the scenes)
  };
  // With hair on, an ordinary view makes two compute, two gathering and one resolve drawable, five
  // in all, and the two compute ones are not submitted, which leaves three. A shadow view makes
  // one for each group. With quality 0 a single plain drawable takes over, and the shadow view at
  // quality 2 makes none.
  const Case cases[] = {{kHairQualityOn, false, 5, 3}, {kHairQualityOn, true, 2, 2}, {0, false, 1, 1}, {2, true, 0, 0}};
  for (const Case& c : cases) {
    manager_->GetSettings()->hairQuality = c.hairQuality;
    ModelDrawView view;
    view.shadowView = c.shadowView;
    // The returned count includes the compute drawables, while the log sees just those sent to the
    // passes, so the two checks can differ.
    EXPECT_EQ(Build(instance, 1.0f, view), c.made) << c.hairQuality << c.shadowView;
    EXPECT_EQ(log_.drawables.size(), c.submitted) << c.hairQuality << c.shadowView;
  }
}

TEST_F(PCDX11ModelHairDrawablesTest, HairGathersAndResolvesInOneTranslucentPassAView) {
  PCDX11RenderModelInstance* instance = HairInstance();
  manager_->GetSettings()->hairQuality = kHairQualityOn;
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  SceneViewDesc scene{};
  scene.nearDistance = 1.0f;
  scene.farDistance = 10000.0f;
  scene.fieldOfView = 1.0f;
  scene.aspect = 1.0f;
  scene.camera.SetIdentity();
  scene.passMask = ~0u;
  // The scene is kept to ask which passes received drawables, so the questions come before it is
  // ended.
  IRenderScene* drawn = device_->BeginScene(&scene, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(Build(instance, 1.0f), 5u);
  // Gathering and resolving both land in pass 3, the translucent one, and nothing goes to pass 10.
  EXPECT_FALSE(drawn->IsPassEmpty(3));
  EXPECT_TRUE(drawn->IsPassEmpty(10));
  device_->EndScene();
  // Ending the frame and waiting also runs the hair drawables through the passes, beyond just
  // building them.
  device_->EndFrame();
  device_->WaitForIdle();
}

}  // namespace
}  // namespace zyn
