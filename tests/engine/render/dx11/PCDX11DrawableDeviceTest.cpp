/*
 * Draws a box model through the drawable device and checks the matrices and vectors its drawables
 * carry. A matrix state is bound, finished and passed to an instance's Draw, which copies it into
 * frame memory and adds model drawables to the view sink, where the fixture's log collects them. A
 * state counts as filled only in the frame that finished it. The same path is tried through the
 * render-model factory, whose placed models and states wrap these objects. The last test creates a
 * whole device and checks that the process-wide slots change and change back with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/draws/PCDX11ImmediateDrawDevice.h"
#include "engine/render/dx11/models/PCDX11DrawMatrices.h"
#include "engine/render/dx11/models/PCDX11DrawableDevice.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"
#include "engine/render/models/CommonRenderModelFactory.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/models/LodFactor.h"
#include "engine/resource/ResolveSection.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/support/OneResourceSection.h"
#include "tests/support/RenderMeshLoading.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tools/packer/models/RenderMeshShapes.h"

namespace zyn {
namespace {

// Names the material in the box mesh and, in BoxInstance, maps that name to stone_.
constexpr uint32_t kDrawnStoneId = 0x2001;
constexpr uint16_t kDrawnOpaquePasses = 0x3;

/// Keeps every model drawable the device adds.
class DrawnModelLog final : public RenderViewSink {
 public:
  void ReceiveView(const void*, uint32_t, uintptr_t, uintptr_t, uint32_t, uint32_t) override {}
  void ReceiveDrawable(IRenderDrawable* drawable, bool, int32_t) override {
    // The cast is unchecked and the log owns nothing: it relies on the draws here adding model
    // drawables, and the tests read them within the same frame.
    drawables.push_back(static_cast<PCDX11ModelDrawable*>(drawable));
  }
  std::vector<PCDX11ModelDrawable*> drawables;
};

class PCDX11DrawableDeviceTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    // In place before the first frame begins, so no drawable is added without being logged.
    device_->SetViewSink(&log_);
    drawing_ = std::make_unique<PCDX11DrawableDevice>(device_.get());
    // Built by placement new in game-heap memory, so TearDown runs the destructor and frees the
    // block by hand.
    stone_ = new (GameHeap().Alloc(sizeof(test::FixtureMaterial), kMemMisc)) test::FixtureMaterial(kDrawnStoneId, 0x3);
    stone_->passFlags = kDrawnOpaquePasses;
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }
  void TearDown() override {
    device_->EndFrame();
    device_->WaitForIdle();
    // The instance goes before the model it was made from. Either may be null, as not every test
    // builds the box.
    if (instance_ != nullptr) instance_->Release();
    if (model_ != nullptr) model_->Release();
    // Lets the deferred releases run out while the sink and the material still exist; both are
    // taken away only afterwards.
    RunFrames(3);
    device_->SetViewSink(nullptr);
    stone_->~FixtureMaterial();
    GameHeap().Free(stone_);
    drawing_.reset();
    RenderDeviceOnFullHdTest::TearDown();
  }
  /// A box model's instance, drawn simply.
  RenderModelInstance* BoxInstance() {
    packer::RenderMeshSource mesh;
    mesh.materials = {kDrawnStoneId};
    packer::AddMeshBox(mesh, {100.0f, 100.0f, 100.0f}, 0);
    // The model and its instance are kept in members for TearDown to release, so a test calls this
    // once; a second call would lose the first pair.
    model_ = test::LoadRenderMesh(device_.get(), packer::WriteRenderMesh(mesh), {{kDrawnStoneId, stone_}});
    model_->Construct();
    instance_ = device_->CreateRenderModelInstance(model_);
    return instance_;
  }
  // Leaves a new frame open, as TearDown expects one to end.
  void NextFrame() {
    device_->EndFrame();
    device_->WaitForIdle();
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }

  DrawnModelLog log_;
  std::unique_ptr<PCDX11DrawableDevice> drawing_;
  test::FixtureMaterial* stone_ = nullptr;
  PCDX11RenderModel* model_ = nullptr;
  RenderModelInstance* instance_ = nullptr;
};

TEST_F(PCDX11DrawableDeviceTest, DrawParametersAreCopiedIntoFrameMemoryAtEachDraw) {
  RenderModelInstance* instance = BoxInstance();
  ASSERT_NE(instance, nullptr);
  IMatrixState* params = drawing_->CreateMatrixState();
  ASSERT_NE(params, nullptr);
  Matrix world;
  world.BuildTranslation({0.0f, 0.0f, 1000.0f, 1.0f});
  Matrix moved;
  moved.BuildTranslation({5.0f, 0.0f, 1000.0f, 1.0f});
  const Vector4 tint{0.25f, 0.5f, 0.75f, 1.0f};
  // The two sets differ only in x, 0 against 5, so swapped sets would show in the checks below.
  params->BindMatrices(&world, &moved, 1);
  params->SetParamVectors(&tint, 1);
  // Binding alone does not fill the state; Finish does.
  EXPECT_FALSE(params->IsFilled());
  params->Finish();
  EXPECT_TRUE(params->IsFilled());

  instance->Draw(*params, 1.0f);
  ASSERT_FALSE(log_.drawables.empty());
  // Given back at once, as a drawable does when its instance goes: what was drawn stays.
  params->Release();
  // The caller's state has already been released, so these values can only come from the copy made
  // by Draw.
  const PCDX11MatrixState* drawn = log_.drawables[0]->matrices;
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->IsCurrent());
  ASSERT_EQ(drawn->GetCount(), 1u);
  EXPECT_EQ(drawn->GetFirstSet()[0].GetTranslation().x, 0.0f);
  EXPECT_EQ(drawn->GetSecondSet()[0].GetTranslation().x, 5.0f);
  EXPECT_EQ(drawn->GetVectors()[0].y, 0.5f);
}

TEST_F(PCDX11DrawableDeviceTest, ParametersAreFilledOnlyForTheFrameThatFinishedThem) {
  IMatrixState* params = drawing_->CreateMatrixState();
  Matrix world;
  world.SetIdentity();
  params->BindMatrices(&world, nullptr, 1);
  params->Finish();
  EXPECT_TRUE(params->IsFilled());
  NextFrame();
  // Nothing touched the state in between: the new frame alone makes it unfilled, so its owner has
  // to bind and finish again in each frame it draws.
  EXPECT_FALSE(params->IsFilled());
  params->Release();
}

TEST_F(PCDX11DrawableDeviceTest, UnboundOrForeignParametersDrawNothing) {
  RenderModelInstance* instance = BoxInstance();
  IMatrixState* params = drawing_->CreateMatrixState();
  instance->Draw(*params, 1.0f);  // nothing bound yet
  EXPECT_TRUE(log_.drawables.empty());
  params->Release();

  // Reports itself as filled, so a refusal to draw it must come from its being another kind of
  // state and not from missing matrices.
  class OtherParams final : public IMatrixState {
   public:
    void SetMatrixCount(uint32_t) override {}
    void BindMatrices(const Matrix*, const Matrix*, uint32_t) override {}
    void SetParamVectors(const Vector4*, uint32_t) override {}
    void SetVector(uint32_t, const Vector4&) override {}
    void CopySkinningPalette() override {}
    bool IsFilled() const override { return true; }
    void Finish() override {}
    void Release() override {}
  } other;
  instance->Draw(other, 1.0f);
  EXPECT_TRUE(log_.drawables.empty());
}

TEST_F(PCDX11DrawableDeviceTest, ModelsWithoutALoadedRenderModelMakeNoInstance) {
  // Value-initialised, so the render-model id is 0, which stands for no model.
  ObjectModel model{};
  EXPECT_EQ(drawing_->CreateRenderModelInstance(model), nullptr) << "no render-model id";
  model.renderModelId = 0x7777;
  EXPECT_EQ(drawing_->CreateRenderModelInstance(model), nullptr) << "nothing loaded under the id";
  EXPECT_EQ(drawing_->CreateRenderModelInstanceOfResource(0x7777), nullptr);
}

TEST_F(PCDX11DrawableDeviceTest, AnObjectModelGetsAnInstanceOfTheRenderModelItNames) {
  constexpr uint32_t kBoxModelId = 0x3100;
  RenderModelInstance* reference = BoxInstance();
  // The section slot is process-wide, so the old section is kept and put back.
  ResolveSection* previous = GetResolveSection(PCDX11DrawableDevice::kRenderResourceSectionType);
  test::OneResourceSection section(kBoxModelId, static_cast<RenderResource*>(model_));
  SetResolveSection(PCDX11DrawableDevice::kRenderResourceSectionType, &section);
  ObjectModel record{};
  record.renderModelId = kBoxModelId;
  RenderModelInstance* instance = drawing_->CreateRenderModelInstance(record);
  // Restored before the assertions: a failing ASSERT returns at once and would leave the slot
  // pointing at a local section.
  SetResolveSection(PCDX11DrawableDevice::kRenderResourceSectionType, previous);
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance, reference);
  EXPECT_EQ(static_cast<PCDX11RenderModelInstance*>(instance)->GetRenderModel(), model_);
  EXPECT_EQ(instance->MatrixCount(), 1u);
  // A second instance beside the fixture's own, so TearDown does not release it.
  instance->Release();
}

TEST_F(PCDX11DrawableDeviceTest, SkinningRecordsLiveInTheFrameArena) {
  SkinningRecord* first = drawing_->AllocateSkinningRecord();
  SkinningRecord* second = drawing_->AllocateSkinningRecord();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->params, nullptr);
  EXPECT_EQ(first->matrixCount, 0u);
  const LinearArena& arena = *device_->GetFrameArena();
  const auto* bytes = reinterpret_cast<const unsigned char*>(first);
  // Between the arena's begin and its current position lies what has been handed out, so the
  // record was taken from this frame's arena and needs no release of its own.
  EXPECT_TRUE(bytes >= arena.begin && bytes < arena.current);
}

TEST_F(PCDX11DrawableDeviceTest, FrameIndexAndLodScalingAreTheDevices) {
  EXPECT_EQ(drawing_->CurrentFrameIndex(), device_->GetFrameIndex());
  NextFrame();
  EXPECT_EQ(drawing_->CurrentFrameIndex(), device_->GetFrameIndex());
  // A global the scaling depends on. The checks up to the restore are EXPECTs, which go on after a
  // failure, so the old value is always put back.
  const float saved = LodFactor;
  LodFactor = 1.0f;
  // A factor of 2 does not simply double: 3000 becomes 4000, not 6000, and 1500 stays as it is. A
  // factor of 0.5 does halve 3000 to 1500.
  EXPECT_EQ(drawing_->ScaleLodDistance(3000.0f, 2.0f), 4000.0f);
  EXPECT_EQ(drawing_->ScaleLodDistance(1500.0f, 2.0f), 1500.0f);
  EXPECT_EQ(drawing_->ScaleLodDistance(3000.0f, 0.5f), 1500.0f);
  LodFactor = saved;
  DrawableRenderDevice& least = DrawableRenderDeviceSlot().Get();
  // These two must give the same answers as the device in the slot, whichever of them a caller
  // uses.
  EXPECT_EQ(drawing_->PackStencil(7, 2, 0x48), least.PackStencil(7, 2, 0x48));
  for (uint32_t which : {0u, 1u, 2u}) EXPECT_EQ(drawing_->MaterialPassBit(which), least.MaterialPassBit(which));
}

TEST_F(PCDX11DrawableDeviceTest, PlacedModelsDrawTheirRenderModelWithTheirMatrixState) {
  BoxInstance();
  CommonRenderModelFactory factory(device_.get(), &PCDX11DrawableDeviceInstall::MakeDrawMatrices);
  // The factory takes an untyped pointer, so the model is converted to its RenderResource base
  // first; the address of a base need not be that of the whole object.
  std::unique_ptr<PlacedModelInstance> placed = factory.CreateModelInstance(static_cast<RenderResource*>(model_));
  std::unique_ptr<RenderMatrixState> state = factory.CreateMatrixState();
  Vector3 low;
  Vector3 high;
  ASSERT_TRUE(placed->GetMeshBox(low, high));
  EXPECT_LT(low.x, high.x);
  EXPECT_EQ(placed->GetMatrixCount(), 1);

  // Drawing a state without matrices is allowed and adds no drawable.
  placed->Draw(*state, 1.0f);
  EXPECT_TRUE(log_.drawables.empty()) << "no matrices set yet";
  EXPECT_FALSE(state->IsValid());
  Matrix world;
  world.BuildTranslation({0.0f, 0.0f, 1000.0f, 1.0f});
  state->SetMatrices(&world, 1);
  state->SetSlotVector(2, {1.0f, 2.0f, 3.0f, 4.0f});
  // Makes the state valid for this frame, as Finish does for the device's own states.
  state->Commit();
  EXPECT_TRUE(state->IsValid());
  placed->Draw(*state, 1.0f);
  ASSERT_FALSE(log_.drawables.empty());
  const PCDX11MatrixState* drawn = log_.drawables[0]->matrices;
  EXPECT_EQ(drawn->GetFirstSet()[0].GetTranslation().z, 1000.0f);
  // Only slot 2 was set, to (1, 2, 3, 4), so slot 0 still reads 0.
  EXPECT_EQ(drawn->GetVectors()[0].x, 0.0f) << "slot vector 2 fills only slot 2";

  const Vector4 highlight{0.5f, 0.5f, 0.0f, 1.0f};
  placed->SetHighlightVector(highlight);
  EXPECT_EQ(placed->GetHighlightVector().x, 0.5f);
  placed->SetPassMask(0x3);
  EXPECT_EQ(placed->GetPassMask(), 0x3u);
}

TEST_F(PCDX11DrawableDeviceTest, PlacedModelsOfNothingThisDeviceBuiltHaveNoMesh) {
  CommonRenderModelFactory factory(device_.get(), &PCDX11DrawableDeviceInstall::MakeDrawMatrices);
  RenderResource* texture = device_->CreateTexture();
  // A null resource and a texture, which is a render resource but not a model: both give an
  // instance, but one without a mesh box and without drawables.
  for (const void* resource : {static_cast<const void*>(nullptr), static_cast<const void*>(texture)}) {
    std::unique_ptr<PlacedModelInstance> placed = factory.CreateModelInstance(resource);
    ASSERT_NE(placed, nullptr);
    Vector3 low;
    Vector3 high;
    EXPECT_FALSE(placed->GetMeshBox(low, high));
    std::unique_ptr<RenderMatrixState> state = factory.CreateMatrixState();
    Matrix world;
    world.SetIdentity();
    state->SetMatrices(&world, 1);
    placed->Draw(*state, 1.0f);
    EXPECT_TRUE(log_.drawables.empty());
  }
  // Released after the loop, when the placed instance made from it is already gone.
  texture->Release();
}

using PCDX11DrawableDeviceInstallTest = FullHdMachineTest;

TEST_F(PCDX11DrawableDeviceInstallTest, TheProcessDeviceAnswersDrawablesWhileItLives) {
  // The addresses are taken before the device exists, so the end of the test can check that the
  // very same objects are back, not just others of their type.
  DrawableRenderDevice* before = &DrawableRenderDeviceSlot().Get();
  RenderModelFactory* models = &RenderModelFactorySlot().Get();
  ImmediateDrawDevice* immediate = &ImmediateDrawDeviceSlot().Get();
  CommonRenderDevice* device = PCDX11RenderDevice::Create(0, 640, 480, 4);
  ASSERT_NE(device, nullptr);
  EXPECT_NE(dynamic_cast<PCDX11DrawableDevice*>(&DrawableRenderDeviceSlot().Get()), nullptr);
  EXPECT_NE(dynamic_cast<CommonRenderModelFactory*>(&RenderModelFactorySlot().Get()), nullptr);
  EXPECT_NE(dynamic_cast<PCDX11ImmediateDrawDevice*>(&ImmediateDrawDeviceSlot().Get()), nullptr);
  EXPECT_EQ(GetImmediateDrawDevice().GetTexture(0x7777), nullptr) << "no section holds it";
  // Destroying the device also gives the three slots back to their earlier holders.
  PCDX11RenderDevice::Destroy(device);
  EXPECT_EQ(&DrawableRenderDeviceSlot().Get(), before);
  EXPECT_EQ(&RenderModelFactorySlot().Get(), models);
  EXPECT_EQ(&ImmediateDrawDeviceSlot().Get(), immediate);
}

}  // namespace
}  // namespace zyn
