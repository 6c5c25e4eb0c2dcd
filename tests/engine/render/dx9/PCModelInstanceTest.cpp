// Direct3D 9 model instances submitted into a scene of the recording device: the merged
// runs of consecutive groups in the batchable passes (split where the cascades change), one
// drawable per group for the other passes, shadow-only groups, mirrored placements,
// near-layer meshes sorted last, skinned palettes copied per submission, and the
// submissions that make nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/device/ModelPassMasks.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/models/PCDrawableDevice.h"
#include "engine/render/dx9/models/PCModelSubmission.h"
#include "engine/render/dx9/models/PCRenderModel.h"
#include "engine/render/dx9/models/PCRenderModelInstance.h"
#include "engine/render/dx9/models/SubmitModelInstance.h"
#include "engine/render/models/CommonRenderModelFactory.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "tests/engine/render/dx9/PCModelFixture.h"

namespace zyn {
namespace {

using test::kStoneId;

// Each test writes a small mesh, loads it as a model, makes instances, opens a scene and submits,
// then looks at the drawables that came out. There are two views of the result: `captured_`
// gathers the drawables made, whatever their pass, while the scene's pass lists show where they
// were put. Because `captured_` keeps growing, tests clear it before a submission they want to
// examine alone. Instances made through Instance() are released at tear-down, after the scene has
// ended and before their models go.
constexpr uint32_t kShadowCasterPass = 7;
// A mask bit, whereas kShadowCasterPass is a pass index that has to be shifted before it joins a
// mask.
constexpr uint32_t kFirstDepthPass = 1u << 0;
constexpr uint32_t kBoxTriangles = 12;

/// Material flag B: the material draws into the shadow casters' pass.
constexpr uint32_t kMaterialCastsShadows = 0x40000000;

class PCModelInstanceTest : public test::PCModelFixture {
 protected:
  void SetUp() override {
    // The base must run first: it creates `materials_`, which makes the casting material.
    test::PCModelFixture::SetUp();
    packer::MaterialSource source = test::LoadedMaterials::Source();
    source.flagsB |= kMaterialCastsShadows;
    caster_ = materials_->Make(source);
  }
  void TearDown() override {
    // Several tests return with their scene still open, and a failed ASSERT can too. The scene
    // ends before the instances it was given are released.
    if (device_->GetCurrentScene() != nullptr) device_->EndScene();
    for (PCRenderModelInstance* instance : instances_) instance->Release();
    test::PCModelFixture::TearDown();
    // Last, because the base's tear-down ends the frame and runs the ones after it, and drawables
    // of that frame may still read these matrices.
    for (PCMatrixState* state : heldStates_) state->Release();
  }

  static SceneViewDesc View() {
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 1000.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 16.0f / 9.0f;
    view.camera.SetIdentity();
    // One bit for each of passes 0 to 15, so the view itself leaves none of them out.
    view.passMask = 0xFFFF;
    return view;
  }
  PCScene* OpenScene(uint32_t flags = 0) {
    const SceneViewDesc view = View();
    // The pointer to the local view is good only during this call. The result is null when no
    // scene of this type was opened, which callers check before using it.
    return dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, flags));
  }
  /// One box split into `count` groups of equal triangle counts in one buffer, each with the
  /// flags `flags[i]`.
  static packer::RenderMeshSource SplitBox(const std::vector<uint32_t>& flags) {
    packer::RenderMeshSource mesh;
    mesh.materials = {kStoneId};
    packer::AddMeshBox(mesh, {100.0f, 50.0f, 80.0f}, 0);
    // A copy, not a reference: the clear() below destroys the group it is taken from.
    const packer::RenderMeshGroupSource whole = mesh.buffers[0].groups[0];
    const auto count = static_cast<uint32_t>(flags.size());
    mesh.buffers[0].groups.clear();
    for (uint32_t i = 0; i < count; ++i) {
      packer::RenderMeshGroupSource group = whole;
      // The division drops a remainder, so the count of flags should divide the box's 12
      // triangles. Four flags give 3 triangles each, and group 2 then starts 3 * 2 * 3 = 18
      // indices after the first. With no flags the loop does not run and nothing is divided.
      group.triangleCount = whole.triangleCount / count;
      group.firstIndex = whole.firstIndex + 3 * i * group.triangleCount;
      group.flags = flags[i];
      // Distinct and rising, so the groups keep the sequence of `flags`.
      group.order = static_cast<uint16_t>(10 + i);
      mesh.buffers[0].groups.push_back(group);
    }
    return mesh;
  }
  /// The mesh with the casting material for its material.
  PCRenderModel* BuildCasting(const packer::RenderMeshSource& mesh) {
    // A map that is not empty replaces the fixture's default objects entirely, so the mesh may
    // name no material but kStoneId, which here leads to the casting material.
    PCRenderModel* model = Load(packer::WriteRenderMesh(mesh), {{kStoneId, caster_}});
    model->Construct();
    return model;
  }
  PCRenderModelInstance* Instance(PCRenderModel* model) {
    auto* instance = static_cast<PCRenderModelInstance*>(device_->CreateRenderModelInstance(model));
    // Null results are not recorded, since TearDown calls Release on each entry.
    if (instance != nullptr) instances_.push_back(instance);
    return instance;
  }
  static Matrix Identity() {
    Matrix m;
    m.SetIdentity();
    return m;
  }
  /// The model drawables the scene's list of `pass` holds.
  static std::vector<PCModelDrawable*> InPass(const PCScene* scene, uint32_t pass) {
    std::vector<PCModelDrawable*> found;
    const PassDrawableLists* lists = scene->GetPassLists();
    // An absent list and a pass without a bucket both give an empty result, so a test that expects
    // emptiness should also show that something else was drawn.
    if (lists == nullptr || !lists->HasPass(pass)) return found;
    for (const PassNode* node = lists->BucketOf(pass).head; node != nullptr; node = node->next) {
      // The list may hold drawables of other types; the cast skips them.
      if (auto* model = dynamic_cast<PCModelDrawable*>(node->drawable)) found.push_back(model);
    }
    return found;
  }
  // The model drawables captured since the last clear, in whichever pass they are, or in none of
  // the scene's.
  std::vector<PCModelDrawable*> Made() const { return captured_.Of<PCModelDrawable>(); }

  std::vector<PCRenderModelInstance*> instances_;
  // Matrix states a test made itself and whose reference it still holds; drawables can use them
  // until the frame has ended.
  std::vector<PCMatrixState*> heldStates_;
  PCMaterial* caster_ = nullptr;
};

TEST_F(PCModelInstanceTest, TheDeviceMakesInstancesOnlyOfItsOwnModels) {
  PCRenderModel* model = Build(SplitBox({0}));
  PCRenderModelInstance* instance = Instance(model);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetRenderModel(), model);
  EXPECT_EQ(instance->GetGroupCount(), 1u);
  EXPECT_TRUE(instance->HasFullPasses()) << "made with its full passes";
  EXPECT_FALSE(instance->WasSubmitted());
  EXPECT_EQ(instance->GetMaterialInstance(0)->material, stone_);
  // Asked of the device directly, as no instance is expected that would need releasing.
  EXPECT_EQ(device_->CreateRenderModelInstance(nullptr), nullptr);
  EXPECT_EQ(device_->CreateRenderModelInstance(texture_), nullptr) << "a texture is no model";
}

TEST_F(PCModelInstanceTest, ThePlacedModelFactoryWhileTheDeviceLivesWrapsItsModelsAndNothingElse) {
  RenderModelFactory& factory = RenderModelFactorySlot().Get();
  ASSERT_NE(dynamic_cast<CommonRenderModelFactory*>(&factory), nullptr) << "installed with the device";
  PCRenderModel* model = Build(SplitBox({0}));
  // The placed model is a local, so it goes away before tear-down releases the model it wraps.
  std::unique_ptr<PlacedModelInstance> placed = factory.CreateModelInstance(static_cast<RenderResource*>(model));
  ASSERT_NE(placed, nullptr);
  Vector3 low{};
  Vector3 high{};
  ASSERT_TRUE(placed->GetMeshBox(low, high));
  float boxLow[3];
  float boxHigh[3];
  ASSERT_TRUE(model->GetBoundingBox(boxLow, boxHigh));
  EXPECT_EQ(low.x, boxLow[0]);
  EXPECT_EQ(high.z, boxHigh[2]);
  EXPECT_LT(low.x, high.x);
  EXPECT_EQ(placed->GetMatrixCount(), static_cast<int>(model->GetMatrixCount()));
  std::unique_ptr<RenderMatrixState> state = factory.CreateMatrixState();
  ASSERT_NE(state, nullptr);
  // A new state has no matrices yet and must say so.
  EXPECT_FALSE(state->IsValid());

  // The result is an object and not null, so callers can use it without a check: it has no box and
  // an empty pass mask.
  std::unique_ptr<PlacedModelInstance> none = factory.CreateModelInstance(texture_);
  ASSERT_NE(none, nullptr) << "a record naming no model gives a placed model without a mesh";
  EXPECT_FALSE(none->GetMeshBox(low, high));
  EXPECT_EQ(none->GetPassMask(), 0u);
}

TEST_F(PCModelInstanceTest, ConsecutiveGroupsShareOneMergedDrawableUntilTheirCascadesChange) {
  // The value 1 in the group flags' cascade field; groups with 0 there differ from it, which is
  // what must break a run.
  constexpr uint32_t kTwoCascades = 1u << kModelGroupCascadeShift;
  struct Case {
    const char* name;
    std::vector<uint32_t> flags;
    std::vector<uint32_t> mergedCounts;  ///< groups each merged drawable covers, in order
    std::vector<uint32_t> cascadeMasks;
  };
  // Each of the four groups has 3 triangles. With equal flags one merged drawable covers 4 * 3 =
  // 12; with the change at group 2 there are two, over groups 0 to 1 and 2 to 3, of 6 triangles
  // each.
  const Case cases[] = {
      {"one cascade mask", {0, 0, 0, 0}, {4}, {0x8}},
      {"split at group 2", {0, 0, kTwoCascades, kTwoCascades}, {2, 2}, {0x8, 0xC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PCRenderModel* model = BuildCasting(SplitBox(c.flags));
    ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
    PCRenderModelInstance* instance = Instance(model);
    PCScene* scene = OpenScene();
    ASSERT_NE(scene, nullptr);
    captured_.drawables.clear();
    const Matrix world = Identity();
    const uint32_t made = instance->SubmitWithMatrices(&world, 1.0f);
    // The return value counts the drawables made, which holds here only because the capture was
    // cleared just before.
    EXPECT_EQ(made, Made().size());
    EXPECT_EQ(instance->GetFrameStamp(), device_->GetFrameIndex());

    // The batchable passes (the scene's pass 0, the casters' pass 7) hold the merged drawables only.
    const uint32_t groupPasses = caster_->GetFullPassMask() & instance->GetPassMask();
    // Makes sure the setup is what the test needs: of the batchable passes exactly 0 and 7 remain,
    // mask 0x81. Without the casting flag, pass 7 could be missing.
    ASSERT_EQ(groupPasses & kModelBatchablePasses, kFirstDepthPass | 1u << kShadowCasterPass);
    const std::vector<PCModelDrawable*> merged = InPass(scene, 0);
    ASSERT_EQ(merged.size(), c.mergedCounts.size());
    const auto groupTriangles = static_cast<uint32_t>(kBoxTriangles / c.flags.size());
    uint32_t group = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
      // `group` is the sum of the counts so far, so each merged drawable must begin where the one
      // before it ended: at 0, then at 2 in the split case.
      EXPECT_EQ(merged[i]->firstGroup, model->GetDrawGroups() + group);
      EXPECT_EQ(merged[i]->GetPrimitiveCount(), c.mergedCounts[i] * groupTriangles) << "the groups' counts add up";
      EXPECT_EQ(merged[i]->kind, PCModelDrawable::kMergedKind);
      EXPECT_EQ(merged[i]->groupTag, 0u);
      EXPECT_EQ(merged[i]->mesh, model->GetDrawMesh(0));
      EXPECT_EQ(merged[i]->lightSet, nullptr) << "merged drawables take no light set";
      group += c.mergedCounts[i];
    }
    // Every group's other passes have a drawable of their own.
    const bool ownPasses = (groupPasses & ~kModelBatchablePasses) != 0;
    uint32_t own = 0;
    for (PCModelDrawable* drawable : Made()) {
      // Drawables found in pass 0 are the merged ones; whatever else was made has to belong to a
      // single group.
      if (std::find(merged.begin(), merged.end(), drawable) != merged.end()) continue;
      EXPECT_EQ(drawable->GetPrimitiveCount(), groupTriangles);
      EXPECT_EQ(drawable->groupTag, drawable->firstGroup->tag) << "own drawables carry their group's tag";
      ++own;
    }
    // One for each group if the material has passes outside the batchable ones, otherwise none.
    EXPECT_EQ(own, ownPasses ? c.flags.size() : 0u);
    // Ended here so that the next case can open a scene of its own.
    device_->EndScene();
  }
}

TEST_F(PCModelInstanceTest, AShadowOnlyGroupIsDrawnOnlyInTheShadowPasses) {
  PCRenderModel* model = BuildCasting(SplitBox({0, kModelGroupShadowOnly}));
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  PCRenderModelInstance* instance = Instance(model);
  PCScene* scene = OpenScene();
  ASSERT_NE(scene, nullptr);
  const Matrix world = Identity();
  instance->SubmitWithMatrices(&world, 1.0f);
  // The casters' pass reaches the lights, not the scene's lists: the shadow-only group's
  // drawable is made but sits in none of the scene's passes.
  const PCPrimitiveGroup* shadowOnly = model->GetDrawGroups() + 1;
  // A drawable stores only its first group and a triangle count, so its range is worked out: two
  // groups share 12 triangles, 6 each, and a drawable of 12 starting at group 0 therefore covers
  // group 1 as well.
  auto covers = [&](const PCModelDrawable* drawable) {
    const uint32_t groups = drawable->GetPrimitiveCount() / (kBoxTriangles / 2);
    return drawable->firstGroup <= shadowOnly && shadowOnly < drawable->firstGroup + groups;
  };
  bool made = false;
  for (PCModelDrawable* drawable : Made()) made = made || covers(drawable);
  // Needed for the loop below to mean something: a group that was never made would be absent from
  // the passes too.
  EXPECT_TRUE(made);
  for (uint32_t pass = 0; pass < 16; ++pass) {
    for (PCModelDrawable* drawable : InPass(scene, pass)) EXPECT_FALSE(covers(drawable)) << "pass " << pass;
  }
  // Shows that the scene's lists were filled at all, so the absence checked above is not just an
  // empty scene.
  EXPECT_FALSE(InPass(scene, 1).empty()) << "the plain group is drawn";
}

TEST_F(PCModelInstanceTest, AMirroredPlacementSwapsTheCullWindingAndANearLayerMeshSortsLast) {
  packer::RenderMeshSource plain = SplitBox({0});
  packer::RenderMeshSource nearLayer = plain;
  nearLayer.flags |= kModelMeshNearLayer;
  PCRenderModel* plainModel = BuildCasting(plain);
  PCRenderModel* nearModel = BuildCasting(nearLayer);
  PCRenderModelInstance* first = Instance(plainModel);
  PCRenderModelInstance* mirroredInstance = Instance(plainModel);
  PCRenderModelInstance* nearInstance = Instance(nearModel);
  PCScene* scene = OpenScene();
  ASSERT_NE(scene, nullptr);
  Matrix world = Identity();
  // Row 3 holds the translation, so the box stands 50 units along z from the identity camera.
  world.m[3][2] = 50.0f;
  Matrix mirrored = world;
  // One negative axis makes the determinant negative, which turns the triangles' winding around.
  mirrored.m[0][0] = -1.0f;

  captured_.drawables.clear();
  first->SubmitWithMatrices(&world, 1.0f);
  std::vector<PCModelDrawable*> drawables = Made();
  ASSERT_FALSE(drawables.empty());
  for (PCModelDrawable* drawable : drawables) EXPECT_EQ(drawable->primitiveWord & PCModelDrawable::kMirrorSwapsWinding, 0u);
  // The reference depth for the near-layer check, taken from the same placement that the
  // near-layer instance gets below.
  float plainDepth = drawables.front()->sortValue;

  captured_.drawables.clear();
  mirroredInstance->SubmitWithMatrices(&mirrored, 1.0f);
  ASSERT_FALSE(Made().empty());
  for (PCModelDrawable* drawable : Made()) {
    EXPECT_NE(drawable->primitiveWord & PCModelDrawable::kMirrorSwapsWinding, 0u) << "scaled by -1 on x";
  }

  captured_.drawables.clear();
  nearInstance->SubmitWithMatrices(&world, 1.0f);
  ASSERT_FALSE(Made().empty());
  for (PCModelDrawable* drawable : Made()) {
    // Both models have the same shape and the same world matrix, so the gap comes from the
    // near-layer offset. Asking for half of it leaves room for small differences between
    // drawables.
    EXPECT_GE(drawable->sortValue, plainDepth + 0.5f * kNearLayerSortOffset) << "after everything else of its pass";
  }
}

TEST_F(PCModelInstanceTest, ASkinnedInstanceCopiesExactlyItsBoneCountIntoAPaletteOfItsOwn) {
  constexpr uint32_t kBones = 5;
  packer::RenderMeshSource strip;
  strip.materials = {kStoneId};
  packer::AddSkinnedStrip(strip, 8, kBones, 0);
  PCRenderModel* model = Build(strip);
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  EXPECT_EQ(model->GetMatrixCount(), kBones);
  PCRenderModelInstance* a = Instance(model);
  PCRenderModelInstance* b = Instance(model);
  ASSERT_NE(OpenScene(), nullptr);

  // Two matrices more than the model has bones, so that copying too many would show in the state's
  // count.
  std::vector<Matrix> paletteA(kBones + 2, Identity());
  std::vector<Matrix> paletteB(kBones + 2, Identity());
  for (uint32_t i = 0; i < kBones + 2; ++i) {
    // The x translation marks each matrix: 0 to 6 in the first palette, 100 to 106 in the second.
    // A value read back names both its palette and its bone.
    paletteA[i].m[3][0] = static_cast<float>(i);
    paletteB[i].m[3][0] = 100.0f + static_cast<float>(i);
  }
  captured_.drawables.clear();
  a->SubmitWithMatrices(paletteA.data(), 1.0f);
  b->SubmitWithMatrices(paletteB.data(), 1.0f);
  PCMatrixState* stateA = nullptr;
  PCMatrixState* stateB = nullptr;
  // Sorts the states by the instance that submitted them; the conditional picks the variable to
  // assign.
  for (PCModelDrawable* drawable : Made()) {
    (drawable->modelInstance == a ? stateA : stateB) = drawable->matrixState;
  }
  ASSERT_NE(stateA, nullptr);
  ASSERT_NE(stateB, nullptr);
  EXPECT_NE(stateA, stateB) << "each submission keeps its own palette";
  EXPECT_EQ(stateA->GetCount(), kBones);
  for (uint32_t i = 0; i < kBones; ++i) {
    EXPECT_EQ(stateA->GetMatrices()[i].m[3][0], static_cast<float>(i));
    EXPECT_EQ(stateB->GetMatrices()[i].m[3][0], 100.0f + static_cast<float>(i));
  }
}

TEST_F(PCModelInstanceTest, AFigureOverMoreBonesThanTheRegistersHoldDrawsEachBoneFromItsBuffersList) {
  // The player's figure: a strip over 43 bones, which the writer splits into two buffers,
  // and a tuft of hair, which this back end does not draw.
  constexpr uint32_t kBones = 43;
  packer::RenderMeshSource strip;
  strip.materials = {kStoneId};
  packer::AddSkinnedStrip(strip, kBones, kBones, 0);
  packer::AddHairStrands(strip, 8, 0);
  PCRenderModel* model = Build(strip);
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  PCRenderModelInstance* instance = Instance(model);
  ASSERT_NE(OpenScene(), nullptr);
  std::vector<Matrix> palette(kBones + 2, Identity());
  // Bone i is moved by i along x, so an uploaded translation names the bone it came from.
  for (uint32_t i = 0; i < kBones; ++i) palette[i].m[3][0] = static_cast<float>(i);
  captured_.drawables.clear();
  ASSERT_GT(instance->SubmitWithMatrices(palette.data(), 1.0f), 0u);
  std::vector<const PCModelMesh*> meshes;
  for (PCModelDrawable* drawable : Made()) {
    // Several drawables can share a mesh, and its bone list needs checking only once.
    if (std::find(meshes.begin(), meshes.end(), drawable->mesh) != meshes.end()) continue;
    meshes.push_back(drawable->mesh);
    ASSERT_LE(drawable->mesh->boneCount, kModelMaxBoneListEntries);
    // Uploads the bones to the recording device at once, so the registers can be read before the
    // next mesh overwrites them.
    drawable->SetupTransforms(nullptr);
    for (uint32_t entry = 0; entry < drawable->mesh->boneCount; ++entry) {
      const uint32_t reg = PCModelDrawable::kBoneRegister + PCModelDrawable::kRegistersPerBone * entry;
      // Component 3 of a bone's first register is its x translation. Registers follow the position
      // in the buffer's list, not the bone number: if entry 0 names bone 20, the first bone
      // register must hold 20. Using the entry itself as the bone would fail for a buffer whose
      // list does not start at bone 0.
      EXPECT_EQ(d3d_->GetVertexShaderConstantF(reg)[3], static_cast<float>(drawable->mesh->bones[entry]))
          << "entry " << entry << " uploads its own bone";
    }
  }
  EXPECT_EQ(meshes.size(), 2u) << "both buffers of the strip are drawn, the hair's is not";
}

TEST_F(PCModelInstanceTest, ABoneThePaletteDoesNotHoldIsUploadedAsTheIdentity) {
  constexpr uint32_t kBones = 4;
  packer::RenderMeshSource strip;
  strip.materials = {kStoneId};
  packer::AddSkinnedStrip(strip, 8, kBones, 0);
  PCRenderModel* model = Build(strip);
  ASSERT_TRUE(model->IsUsable()) << model->GetProblem();
  PCRenderModelInstance* instance = Instance(model);
  ASSERT_NE(OpenScene(), nullptr);
  // A palette of two: bones 2 and 3 of the buffer's list lie past it.
  auto* state = static_cast<PCMatrixState*>(device_->CreateMatrixState());
  // Room has to be allocated before the matrices are set; the count of 2 is what the upload must
  // respect for a model of 4 bones.
  state->Allocate(2);
  Matrix moved = Identity();
  moved.m[3][0] = 7.0f;
  const Matrix two[2] = {moved, moved};
  state->SetMatrices(two, 0, 2);
  captured_.drawables.clear();
  ASSERT_GT(instance->Submit(state, 1.0f), 0u);
  Made().front()->SetupTransforms(nullptr);
  // Three registers of four floats for each bone: the matrix is transposed and its constant last
  // column left out.
  const float identityRows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  // The x translation of 7, stored in row 3 of the matrix, ends up as the fourth float of the
  // first register.
  const float movedRow0[4] = {1, 0, 0, 7};
  EXPECT_EQ(std::memcmp(d3d_->GetVertexShaderConstantF(PCModelDrawable::kBoneRegister), movedRow0, sizeof(movedRow0)), 0);
  // Bones 2 and 3 have no matrix. Their registers must be written all the same, or they would keep
  // whatever an earlier draw put there.
  for (uint32_t bone = 2; bone < kBones; ++bone) {
    const uint32_t reg = PCModelDrawable::kBoneRegister + PCModelDrawable::kRegistersPerBone * bone;
    for (uint32_t row = 0; row < 3; ++row) {
      EXPECT_EQ(std::memcmp(d3d_->GetVertexShaderConstantF(reg + row), identityRows + 4 * row, 4 * sizeof(float)), 0)
          << "bone " << bone << " row " << row;
    }
  }
  heldStates_.push_back(state);  // its drawables are drawn when the frame ends
}

TEST_F(PCModelInstanceTest, SubmissionsThatMakeNothing) {
  packer::RenderMeshSource hiddenNormal = SplitBox({0});
  hiddenNormal.flags |= kMeshHiddenInNormalViews;
  packer::RenderMeshSource hiddenAlternate = SplitBox({0});
  hiddenAlternate.flags |= kMeshHiddenInAlternateViews;
  // The plain instance is used again and again below, so each change to it is undone before the
  // next check.
  PCRenderModelInstance* plain = Instance(Build(SplitBox({0})));
  PCRenderModelInstance* normalHidden = Instance(Build(hiddenNormal));
  PCRenderModelInstance* alternateHidden = Instance(Build(hiddenAlternate));
  PCRenderModelInstance* groupHidden = Instance(Build(SplitBox({kGroupHiddenInNormalViews})));
  const Matrix world = Identity();

  ASSERT_NE(OpenScene(), nullptr);
  struct Case {
    const char* name;
    PCRenderModelInstance* instance;
    float opacity;
    bool drawn;
  };
  const Case cases[] = {
      {"a plain instance", plain, 1.0f, true},
      {"opacity 0", plain, 0.0f, false},
      {"hidden in normal views", normalHidden, 1.0f, false},
      {"hidden in alternate views only", alternateHidden, 1.0f, true},
      {"its only group hidden in normal views", groupHidden, 1.0f, false},
  };
  // Only whether something was made is compared; how many drawables a submission gives is checked
  // elsewhere.
  for (const Case& c : cases) EXPECT_EQ(c.instance->SubmitWithMatrices(&world, c.opacity) != 0, c.drawn) << c.name;
  device_->EndScene();

  // The same instances in an alternate view: the mesh hidden before is now drawn and the other one
  // is not, so each flag acts on its own kind of view only.
  ASSERT_NE(OpenScene(kModelAlternateViewFlag), nullptr);
  EXPECT_EQ(alternateHidden->SubmitWithMatrices(&world, 1.0f), 0u) << "an alternate view hides it";
  EXPECT_NE(normalHidden->SubmitWithMatrices(&world, 1.0f), 0u);
  EXPECT_NE(groupHidden->SubmitWithMatrices(&world, 1.0f), 0u);

  plain->SetPassMask(0);
  EXPECT_EQ(plain->SubmitWithMatrices(&world, 1.0f), 0u) << "no passes";
  // Restored, so that the hidden group alone explains the next empty submission.
  plain->SetPassMask(CommonRenderModelInstance::kDefaultPassMask);
  plain->SetGroupHidden(0, true);
  EXPECT_EQ(plain->SubmitWithMatrices(&world, 1.0f), 0u) << "its group hidden";
  plain->SetGroupHidden(0, false);

  // The device's disabled passes leave the instance, unless every pass is forced.
  ModelPassMasks masks;
  // Each word disables one half of the 32 passes. Only both together, 0xFFFFFFFF, leave none, so
  // the submission must take account of the two words.
  masks.disabled[0] = 0xFFFF0000u;
  masks.disabled[1] = 0x0000FFFFu;
  device_->SetModelPassMasks(masks);
  EXPECT_EQ(plain->SubmitWithMatrices(&world, 1.0f), 0u) << "every pass disabled";
  // The disabled words stay set, so it is the force flag that brings the drawables back.
  masks.forceAllPasses = true;
  device_->SetModelPassMasks(masks);
  EXPECT_NE(plain->SubmitWithMatrices(&world, 1.0f), 0u) << "forced";
  // The masks belong to the device, not the instance, and would otherwise go on affecting later
  // submissions.
  device_->SetModelPassMasks({});
  device_->EndScene();

  // The scene has ended by now; the call must return 0 rather than use the missing scene or the
  // null state.
  EXPECT_EQ(plain->Submit(nullptr, 1.0f), 0u) << "no scene, no matrices";
}

TEST_F(PCModelInstanceTest, InstanceDrawablesDrawThroughTheDevicesKeptParameters) {
  DrawableRenderDevice& drawing = DrawableRenderDeviceSlot().Get();
  ASSERT_NE(dynamic_cast<PCDrawableDevice*>(&drawing), nullptr) << "in force while the device lives";
  EXPECT_EQ(drawing.CurrentFrameIndex(), device_->GetFrameIndex());
  PCRenderModelInstance* instance = Instance(Build(SplitBox({0})));
  ASSERT_NE(OpenScene(), nullptr);
  // The caller holds a reference to the returned state and gives it back with Release at the end
  // of the test.
  IMatrixState* params = drawing.CreateMatrixState();
  ASSERT_NE(params, nullptr);
  captured_.drawables.clear();
  // A state that was never filled must be refused, since there is no world matrix to draw with.
  instance->Draw(*params, 1.0f);
  EXPECT_TRUE(Made().empty()) << "nothing bound, nothing drawn";
  Matrix world = Identity();
  world.m[3][1] = 5.0f;
  // One world matrix and no second array; Finish must follow, as the state is checked for being
  // filled only after it.
  params->BindMatrices(&world, nullptr, 1);
  params->Finish();
  EXPECT_TRUE(params->IsFilled());
  instance->Draw(*params, 1.0f);
  ASSERT_FALSE(Made().empty());
  // The y translation of 5 shows that the bound matrix travelled through the state to the
  // drawable.
  EXPECT_EQ(Made().front()->world->m[3][1], 5.0f) << "a copy in frame memory";
  params->Release();
}

TEST_F(PCModelInstanceTest, AFadingGroupDrawsWithItsFadePassesAndItsOpacity) {
  PCRenderModelInstance* instance = Instance(Build(SplitBox({0})));
  ASSERT_NE(OpenScene(), nullptr);
  // Sets the value for all groups at once. It reaches the drawable by way of its material, apart
  // from the opacity given to the submission, so the two are checked separately.
  instance->SetGroupFloat(RenderModelInstance::kAllGroups, 0.5f);
  const Matrix world = Identity();
  captured_.drawables.clear();
  // An opacity between 0 and 1: at 0 nothing would be made, and at 1 the group would not be
  // fading.
  ASSERT_NE(instance->SubmitWithMatrices(&world, 0.5f), 0u);
  for (PCModelDrawable* drawable : Made()) {
    EXPECT_EQ(drawable->opacity, 0.5f) << "the submission's opacity";
    EXPECT_EQ(drawable->material->opacity, 0.5f) << "the group value";
  }
}

}  // namespace
}  // namespace zyn
