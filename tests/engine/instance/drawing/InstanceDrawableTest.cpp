// Instance drawables: pending scene work, hide and show, the large-skeleton path, the fade
// and LOD, hidden groups, parameter vectors, overlays, the draw, reflective surfaces and the
// saved flags byte.

#include "engine/instance/drawing/InstanceDrawable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/instance/drawing/InstanceFades.h"
#include "engine/instance/drawing/ReflectiveSurfaces.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace {

// These tests put lamps with three models on a fake stage and check what the drawable does to its
// own flags and to the fake model, scene, device and effects. Most of them use AddLamp, which
// creates transform, mesh and drawable in that order and then clears the pending work, so later
// counts show just the test's own changes. Draw runs one frame with an identity matrix, and the
// fake model records what it was told. All lamps share one resident object, so a change to its
// facts reaches each of them, and tests that change them put them back. The component tables are
// global and are built again around each test.
constexpr uint32_t kLampObject = 520;
// Models by their matrix counts: a plain one, one just below the job path, one on it.
constexpr int32_t kPlainModel = 0;
// Indexes into the models that Lamp pushes, so these values and the order of its bone counts must
// change together.
constexpr int32_t kSmallSkeleton = 1;
constexpr int32_t kLargeSkeleton = 2;

packer::ObjectContents Lamp() {
  packer::ObjectContents lamp = ::test::ObjectOf(kLampObject);
  // The matrix counts stand on both sides of the job path's limit: 49 is just below it and 50 is
  // the first on it.
  for (uint16_t bones : {2, 49, 50}) {
    packer::ObjectModelContents model;
    model.boneCount = bones;
    lamp.models.push_back(model);
  }
  lamp.hasLodTable = true;
  // Up to 100 the base model is used, beyond it model 1, and beyond 200 model 2. The LOD test
  // checks this with 50, 150 and 250.
  lamp.lodTable = {100, 200, 1, 2, {0, 0}};
  return lamp;
}

class InstanceDrawableTest : public testing::Test {
 protected:
  InstanceDrawableTest() { ConstructTables(); }
  ~InstanceDrawableTest() override { ConstructTables(); }
  // Run before and after each test, so that no component slot is carried from one to the next.
  static void ConstructTables() {
    DrawableTable().Construct("DrawableArray");
    MeshComponentTable().Construct("MeshComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
  }

  InstanceDrawable& AddLamp(uint32_t id, int32_t model = kPlainModel) {
    Instance& lamp = world_.Add(id);
    lamp.objectData = &resident_.facts();
    TransformComponent::Create(lamp);
    // The model is chosen before the drawable is created, because the large-skeleton flag is
    // expected to be right straight after creation.
    MeshComponent::Create(lamp)->SetModel(model);
    InstanceDrawable* drawable = InstanceDrawable::Create(lamp);
    drawable->ClearPending();
    return *drawable;
  }
  ::test::FakeRenderModel& ModelOf(InstanceDrawable& drawable) {
    // The cast holds because the models come from the drawable stage, which makes fakes.
    return static_cast<::test::FakeRenderModel&>(*drawable.GetRenderModel());
  }
  void Draw(InstanceDrawable& drawable, float lodValue) {
    Matrix world;
    world.SetIdentity();
    DrawFrame frame;
    frame.lodValue = lodValue;
    drawable.Draw(world, frame);
  }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world_;
  ::test::ResidentObject resident_{Lamp()};
};

TEST_F(InstanceDrawableTest, ANewDrawableWaitsForItsFirstSyncWithEveryReason) {
  Instance& lamp = world_.Add(1);
  lamp.objectData = &resident_.facts();
  // Built by hand and not with AddLamp, which would clear the very bits this test looks at.
  MeshComponent::Create(lamp);
  InstanceDrawable& drawable = *InstanceDrawable::Create(lamp);
  EXPECT_EQ(drawable.pendingBits, InstanceDrawable::kPendingTransform | InstanceDrawable::kPendingAnimation |
                                      InstanceDrawable::kPendingVisibility | InstanceDrawable::kLinked);
  // The count covers the three reasons. kLinked shares the same word but only says that the
  // drawable is in the pending list, so it isn't counted.
  EXPECT_EQ(drawable.pendingCount, 3);
  EXPECT_EQ(drawable.modelCount, 3u);
  EXPECT_EQ(PendingDrawablesTail(), &drawable);
  drawable.ClearPending();
  // Clearing also takes the drawable out of the list, and it was the only one there.
  EXPECT_EQ(PendingDrawablesTail(), nullptr);
  EXPECT_EQ(drawable.pendingCount, 0);
}

TEST_F(InstanceDrawableTest, HidingTwiceMarksOnceAndShowingAVisibleDrawableChangesNothing) {
  InstanceDrawable& drawable = AddLamp(1);
  drawable.Show();
  EXPECT_EQ(drawable.pendingBits, 0);
  drawable.Hide();
  drawable.Hide();
  // The second Hide finds the drawable hidden already and adds no new reason.
  EXPECT_EQ(drawable.pendingCount, 1);
  EXPECT_EQ(drawable.flags & InstanceDrawable::kHidden, InstanceDrawable::kHidden);
  drawable.ClearPending();
  drawable.Show();
  EXPECT_EQ(drawable.pendingCount, 1);
  EXPECT_EQ(drawable.flags & InstanceDrawable::kHidden, 0);
}

TEST_F(InstanceDrawableTest, TheLeastFadesHideAndShowAtOnce) {
  InstanceDrawable& drawable = AddLamp(1);
  zyn::InstanceFades& fades = zyn::InstanceFadesSlot().Get();
  // The two seconds are ignored: the hidden flag is expected straight after the call, with no
  // frame run.
  fades.FadeOut(*drawable.owner, 2.0f);
  EXPECT_EQ(drawable.flags & InstanceDrawable::kHidden, InstanceDrawable::kHidden);
  fades.FadeIn(*drawable.owner, 2.0f);
  EXPECT_EQ(drawable.flags & InstanceDrawable::kHidden, 0);
  Instance& bare = world_.Add(2);
  fades.FadeOut(bare, 1.0f);  // no drawable: nothing to fade
}

TEST_F(InstanceDrawableTest, ThePlacementsFadeReferenceIsMovedByItsUnitsOrigin) {
  // Loaded unit 12 has its origin at (100, 200, -5); unit 13 is not loaded. The records sit
  // on the heap, where loaded data lives: their address words must hold low addresses.
  struct Placed {
    StoredVector origin = {100, 200, -5, 0};
    UnitHeader header = {};
    UnitData data = {};
    // Sixteen floats laid out as a matrix. The point is floats 12 to 14, its translation row.
    float reference[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0};  // the point at +48
    IntroRecord record;
  };
  auto placed = std::make_unique<Placed>();
  placed->header.origin = &placed->origin;
  placed->data.header = &placed->header;
  ResetStreamUnits();
  StreamUnit& unit = GetStreamUnits()[0];
  unit.unitId = 12;
  unit.state = StreamUnit::kLoaded;
  unit.unitData = &placed->data;
  IntroRecord& record = placed->record;
  // Zero the whole record, so that only the fields set below can have an effect.
  std::memset(&record, 0, sizeof record);
  record.introFlags = InstanceDrawable::kIntroDistanceFade;
  record.activationRadius = 300;
  record.fadeLength = 50;
  record.useFadeReference = 1;
  record.fadeReference = placed->reference;

  InstanceDrawable& drawable = AddLamp(1);
  EXPECT_EQ(drawable.distanceFade, 0) << "the instance had no placement when its drawable was made";
  drawable.TakePlacement(&record, 12);
  EXPECT_EQ(drawable.distanceFade, 1);
  // The start is the activation radius less the fade length: 300 - 50 = 250, and the fade ends at
  // 300.
  EXPECT_EQ(drawable.fadeStart, 250.0f);
  EXPECT_EQ(drawable.fadeLength, 50.0f);
  // The unit's origin plus the point: 100 + 1, 200 + 2 and -5 + 3.
  EXPECT_EQ(drawable.fadeOrigin.x, 101.0f);
  EXPECT_EQ(drawable.fadeOrigin.y, 202.0f);
  EXPECT_EQ(drawable.fadeOrigin.z, -2.0f);
  // An unloaded unit and no unit at all have no origin to add, so both fall back to the stored
  // point.
  for (uint16_t other : {uint16_t{13}, StreamComponent::kNoUnit}) {
    drawable.UpdateFadeOrigin(other);
    EXPECT_EQ(drawable.fadeOrigin.x, 1.0f) << other << ": the point alone";
    EXPECT_EQ(drawable.fadeOrigin.z, 3.0f) << other;
  }
  // The stream units are global and would otherwise keep a pointer to the heap block that is freed
  // at the end of this test.
  unit.unitData = nullptr;
  ResetStreamUnits();
}

TEST_F(InstanceDrawableTest, AnEffectsDrawableIsShownOnceForItsLife) {
  InstanceDrawable& drawable = AddLamp(1);
  drawable.Hide();
  drawable.ClearPending();
  drawable.ShowAndMarkEffect();
  EXPECT_EQ(drawable.flags & InstanceDrawable::kHidden, 0);
  EXPECT_EQ(drawable.pendingCount, 1);
  // Hidden again by someone else: a second call leaves it hidden and its flags alone.
  drawable.Hide();
  drawable.ClearPending();
  // The whole byte is compared, so the second call may not touch any flag and not just leave the
  // hidden one set.
  const uint8_t flags = drawable.flags;
  drawable.ShowAndMarkEffect();
  EXPECT_EQ(drawable.flags, flags);
  EXPECT_EQ(drawable.pendingCount, 0);
  // The mark lives apart from the drawing bits: drawing is never disabled by it.
  EXPECT_EQ(drawable.flags & InstanceDrawable::kDrawingDisabled, 0);
  // This mark is what makes the second call do nothing. It stays set after the drawable is hidden
  // again.
  EXPECT_EQ(drawable.showRequests, InstanceDrawable::kShownAsEffect);
}

TEST_F(InstanceDrawableTest, FiftyMatricesTakeTheSkinningJobPathAndFortyNineDoNot) {
  InstanceDrawable& small = AddLamp(1, kSmallSkeleton);
  InstanceDrawable& large = AddLamp(2, kLargeSkeleton);
  EXPECT_EQ(small.flags & InstanceDrawable::kLargeSkeleton, 0);
  EXPECT_EQ(large.flags & InstanceDrawable::kLargeSkeleton, InstanceDrawable::kLargeSkeleton);
  Matrix world;
  world.SetIdentity();
  // A small skeleton answers false and queues nothing, which is why the queue below holds one
  // record after both calls.
  EXPECT_FALSE(small.SubmitSkinning(world, {}));
  EXPECT_TRUE(large.SubmitSkinning(world, {}));
  ASSERT_EQ(stage_.device.queued.size(), 1u);
  EXPECT_EQ(stage_.device.queued[0]->matrixCount, 51u) << "fifty bones and the root";
  // The drawable keeps the same record that it queued, not a copy.
  EXPECT_EQ(large.skinningRecord, stage_.device.queued[0]);

  resident_.facts().flagWord = InstanceDrawable::kObjectCameraCentred;
  // The flag doesn't follow the object by itself. It is worked out again on this call, so a change
  // of the object's flag word needs one.
  large.UpdateLargeSkeletonFlag();
  EXPECT_EQ(large.flags & InstanceDrawable::kLargeSkeleton, 0) << "camera-centred models are drawn directly";
  resident_.facts().flagWord = 0;
}

TEST_F(InstanceDrawableTest, ObjectsThatFadeInWithDistanceFollowTheFadeTable) {
  InstanceDrawable& drawable = AddLamp(1);
  resident_.facts().flagWord = 0x2;
  stage_.effects.fade = 0.25f;
  stage_.effects.fadeGroup = 0x85;
  // From 480 to below 1024 the fade is (x - 480) / 544: 752 gives 272 / 544 = 0.5, and 1020 gives
  // 540 / 544. In that range the group is 0. At 1024 the stage's 0.25 is used as 1 - 0.25 = 0.75
  // with its group 0x85. Below 480 the fade is 0 but the stage's group is still given.
  const struct {
    float x;
    float fade;
    uint8_t group;
  } cases[] = {
      {479.0f, 0.0f, 0x85}, {480.0f, 0.0f, 0}, {752.0f, 0.5f, 0}, {1020.0f, 1.0f - 4.0f / 544.0f, 0}, {1024.0f, 0.75f, 0x85},
  };
  for (const auto& c : cases) {
    // Neither start value is an expected answer, so an output left unwritten would fail.
    float fade = -1.0f;
    uint8_t group = 0xFF;
    drawable.ComputeFade(c.x, fade, group);
    EXPECT_NEAR(fade, c.fade, 1e-6f) << c.x;
    EXPECT_EQ(group, c.group) << c.x;
  }
  resident_.facts().flagWord = 0;
}

TEST_F(InstanceDrawableTest, GroupFadePicksTheLodModelAndAChangeResetsTheNextDraw) {
  InstanceDrawable& drawable = AddLamp(1);
  resident_.facts().headerFlags = 0x8000;
  // The last case goes back from model 2 to model 1, so the switch is tested in both directions.
  // The first stays on model 0 and must mark nothing.
  const struct {
    float x;
    int8_t model;
  } cases[] = {{50.0f, 0}, {150.0f, 1}, {250.0f, 2}, {120.0f, 1}};
  for (const auto& c : cases) {
    // Both marks are cleared each round, so what is read afterwards comes from this one
    // ComputeFade.
    drawable.needsReset = 0;
    drawable.ClearPending();
    const int8_t before = MeshComponent::Of(drawable.owner)->currentModel;
    float fade = 0.0f;
    uint8_t group = 0;
    drawable.ComputeFade(c.x, fade, group);
    EXPECT_EQ(MeshComponent::Of(drawable.owner)->currentModel, c.model) << c.x;
    const bool changed = before != c.model;
    EXPECT_EQ(drawable.needsReset, changed ? 1 : 0) << c.x;
    EXPECT_EQ(drawable.pendingBits != 0, changed) << c.x;
  }
  // currentModel follows the distance while baseModel keeps the chosen one.
  EXPECT_EQ(MeshComponent::Of(drawable.owner)->baseModel, 0) << "a LOD switch leaves the base model";
  resident_.facts().headerFlags = 0;
}

TEST_F(InstanceDrawableTest, EverythingHiddenDrawsNothingAndKeepsTheFade) {
  InstanceDrawable& drawable = AddLamp(1);
  stage_.effects.fade = 0.5f;
  MeshComponent& mesh = *MeshComponent::Of(drawable.owner);
  // The two low words are combined: 0xFFFF0000 | 0x0000FFFF hides all of groups 1 to 32. With the
  // high word full as well there is nothing left to draw.
  mesh.hiddenGroupsLowA = 0xFFFF0000u;
  mesh.hiddenGroupsLowB = 0x0000FFFFu;
  mesh.hiddenGroupsHigh = 0xFFFFFFFFu;
  Draw(drawable, 10.0f);
  EXPECT_TRUE(ModelOf(drawable).draws.empty());
  // The stage offers 0.5, but a draw that is skipped doesn't take it over.
  EXPECT_EQ(drawable.currentFade, 1.0f);

  // Groups 35 and up become visible, so the draw goes ahead with the low 32 still hidden.
  mesh.hiddenGroupsHigh = 0x3;
  Draw(drawable, 10.0f);
  ASSERT_EQ(ModelOf(drawable).draws.size(), 1u);
  EXPECT_EQ(drawable.currentFade, 0.5f);
  EXPECT_EQ(drawable.groupHigh, 0x3u);
  EXPECT_EQ(ModelOf(drawable).hiddenGroups.size(), 32u + 2u) << "groups 1-32 and 33-34";
}

TEST_F(InstanceDrawableTest, ParamVectorsCopyBlendAndKeepByLane) {
  InstanceDrawable& drawable = AddLamp(1);
  const std::vector<Vector4> ones(2, Vector4{1.0f, 2.0f, 3.0f, 4.0f});
  // Mask 15 takes all four lanes and limit 0 means no limit. No length is passed: the count comes
  // from the model, here 2, so the source must hold at least that many vectors.
  drawable.SetParamVectors(ones.data(), 15, 0);
  ASSERT_EQ(drawable.paramVectorCount, 2u) << "the model's matrix count";
  EXPECT_EQ(drawable.paramVectors[1].w, 4.0f);
  const std::vector<Vector4> nines(2, Vector4{9.0f, 9.0f, 9.0f, 9.0f});
  drawable.SetParamVectors(nines.data(), 0, 0);
  EXPECT_EQ(drawable.paramVectors[0].x, 1.0f) << "lane mask 0 keeps";
  // 0x5 is lanes x and z (bits 0 and 2), so y keeps its 2. Limit 1 stops after vector 0.
  drawable.SetParamVectors(nines.data(), 0x5, 1);
  EXPECT_EQ(drawable.paramVectors[0].x, 9.0f);
  EXPECT_EQ(drawable.paramVectors[0].y, 2.0f);
  EXPECT_EQ(drawable.paramVectors[0].z, 9.0f);
  EXPECT_EQ(drawable.paramVectors[1].x, 1.0f) << "limit 1";
  // Mask 0x8 is lane w alone, at vector 1. With a blend of 0.5 it goes halfway from 4 to 5, which
  // is 4.5.
  drawable.FillParamVectors({5.0f, 5.0f, 5.0f, 5.0f}, 0x8, 1, 1, 0.5f);
  EXPECT_EQ(drawable.paramVectors[1].w, 4.5f);
  EXPECT_EQ(drawable.paramVectors[1].x, 1.0f);
}

TEST_F(InstanceDrawableTest, OverlaysAreAddressedByPosition) {
  InstanceDrawable& drawable = AddLamp(1);
  // Positions count from 1, and a new drawable already has its base entry there.
  EXPECT_EQ(drawable.OverlayCount(), 1u);
  drawable.PopOverlay(1);
  EXPECT_EQ(drawable.OverlayCount(), 1u) << "the only entry stays";

  // The last argument asks for a new entry, and the answer is its position. When it is false, as
  // at the end of this test, the base entry is written and the answer is -1.
  EXPECT_EQ(drawable.PushOverlay(0.5f, 0x10, 0, 0, false, true), 2);
  EXPECT_EQ(drawable.SetOverlay(0.75f, 0x20, 0, 0, 2), 2);
  EXPECT_EQ(drawable.OverlayAt(2)->value, 0.75f);
  // Position 9 doesn't exist, so the values go to the base entry and make it active.
  EXPECT_EQ(drawable.SetOverlay(0.1f, 0x30, 0, 0, 9), -1) << "beyond the list: the base entry";
  EXPECT_TRUE(drawable.OverlayAt(1)->active);
  drawable.PopOverlay(2);
  EXPECT_EQ(drawable.OverlayCount(), 1u);

  drawable.PushOverlay(0.5f, 0x10, 0, 0, false, true);
  // With two entries the base one may be removed, and the rest move down by one position.
  drawable.PopOverlay(1);
  ASSERT_EQ(drawable.OverlayCount(), 1u);
  EXPECT_EQ(drawable.OverlayAt(1)->passMask, 0x10u) << "the pushed entry is position 1 now";
  EXPECT_EQ(drawable.PushOverlay(0.2f, 0x40, 0, 0, false, false), -1) << "without push: the base entry";
}

TEST_F(InstanceDrawableTest, AnActiveTopOverlayDrawsAgainAndPutsTheModelBack) {
  InstanceDrawable& drawable = AddLamp(1);
  // Without this the scene would not be told. With it, the push gives one flag change and the pop
  // clears 0x10.
  drawable.overlayNotify = 1;
  drawable.PushOverlay(0.5f, 0x100, 0, 0, true, true);
  EXPECT_EQ(stage_.scene.flagChanges.size(), 1u);
  Draw(drawable, 10.0f);
  const auto& draws = ModelOf(drawable).draws;
  // First the ordinary draw, then one more with the overlay's pass mask and value.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].passMask, 0x100u);
  EXPECT_EQ(draws[1].overlayValue, 0.5f);
  // The overlay's mask and value are set on the model itself for the second draw, so they have to
  // be put back or the next frame would start with them.
  EXPECT_EQ(ModelOf(drawable).passMask, 0xFu);
  EXPECT_EQ(ModelOf(drawable).overlayValue, 0.0f);
  drawable.PopOverlay(2);
  EXPECT_EQ(stage_.scene.flagChanges.back().clear, 0x10u);
}

TEST_F(InstanceDrawableTest, MaterialLayersKeepWhatTheyAreGivenAndTheFirstIsOnlySwitchedOff) {
  InstanceDrawable& drawable = AddLamp(1);
  // There are no layers until the first SetLayer. Before that there is nothing to point to, and
  // clearing is harmless.
  EXPECT_EQ(drawable.SetFirstLayerParams(1.0f, 0.0f, 0.0f, 0.0f), nullptr) << "no list: nothing written";
  drawable.ClearLayer(InstanceDrawable::kFirstLayer);
  EXPECT_EQ(drawable.LayerCount(), 0u);

  drawable.SetLayer(77, 48699, 0, 0, InstanceDrawable::kFirstLayer);
  EXPECT_NE(drawable.pendingBits & InstanceDrawable::kPendingVisibility, 0) << "the drawable is refreshed";
  ASSERT_EQ(drawable.LayerCount(), 1u);
  const Vector4* params = drawable.SetFirstLayerParams(0.5f, 0.0f, 0.0f, 1.0f);
  ASSERT_NE(params, nullptr);
  // The pointer leads into the layer itself, so a caller that writes through it or reads it later
  // works on the layer's own parameters.
  EXPECT_EQ(params, &drawable.LayerAt(0)->params);
  EXPECT_EQ(params->x, 0.5f);
  EXPECT_EQ(params->w, 1.0f);
  // An index past the end adds at the end and leaves no gap: index 4 with one layer gives layer 1.
  drawable.SetLayer(78, 5, 1, 2, 4);  // past the end: a second layer
  ASSERT_EQ(drawable.LayerCount(), 2u);
  EXPECT_EQ(drawable.LayerAt(1)->material, 78u);
  EXPECT_EQ(drawable.LayerAt(1)->secondWord, 2u);

  // The first layer is special: clearing it turns off `on` and keeps its material and its place,
  // so later indexes don't shift.
  drawable.ClearLayer(InstanceDrawable::kFirstLayer);
  ASSERT_EQ(drawable.LayerCount(), 2u) << "the first layer stays, switched off";
  EXPECT_FALSE(drawable.LayerAt(0)->on);
  EXPECT_EQ(drawable.LayerAt(0)->material, 77u);
  drawable.ClearLayer(1);
  EXPECT_EQ(drawable.LayerCount(), 1u) << "another index removes its layer";
  // Clearing an index past the end changes nothing.
  drawable.ClearLayer(5);
  EXPECT_EQ(drawable.LayerCount(), 1u);
  drawable.SetLayer(79, 48699, 0, 0, 0);
  EXPECT_TRUE(drawable.LayerAt(0)->on);
  EXPECT_EQ(drawable.LayerAt(0)->material, 79u) << "the first layer is reused";
}

TEST_F(InstanceDrawableTest, MaterialFlagsGiveThePassBitsAndPassBitsChangeByRequirement) {
  InstanceDrawable& drawable = AddLamp(1);
  ::test::FakeRenderModel& model = ModelOf(drawable);
  // One entry for each of three materials. Flag 0x04 gives pass bit 0x100, 0x20 gives 0x400, and
  // 0x00 gives none. Old bits that the flags don't support, 0x200 and 0x500 here, are cleared.
  model.materialFlags = {0x04, 0x20, 0x00};
  model.materialPasses = {0x200, 0x0, 0x500};
  model.passMask = 0x20F;
  drawable.UpdateMaterialPassBits();
  EXPECT_EQ(model.materialPasses, (std::vector<uint32_t>{0x100, 0x400, 0x0}));
  // The low 0xF is left alone. 0x200 goes because no material has it, and 0x100 and 0x400 come in,
  // one from each of the first two materials.
  EXPECT_EQ(model.passMask, 0x50Fu) << "the bits some material has, the others cleared";

  // Adds 0x1000 where 0x100 is set and 0x400 is not. Only material 0 passes; the model's own mask
  // is tested by the same rule and has both.
  drawable.AddPassBits(0x1000, 0x100, 0x400);
  EXPECT_EQ(model.materialPasses, (std::vector<uint32_t>{0x1100, 0x400, 0x0}));
  EXPECT_EQ(model.passMask, 0x50Fu) << "excluded by its 0x400";
  // With nothing excluded, the model's mask now qualifies too: 0x50F less 0x100 is 0x40F.
  drawable.RemovePassBits(0x100, 0x100, 0);
  EXPECT_EQ(model.materialPasses[0], 0x1000u);
  EXPECT_EQ(model.passMask, 0x40Fu);
}

TEST_F(InstanceDrawableTest, TheStencilReferenceIsGivenOnceFromTheObjectAndThePlayer) {
  const struct {
    uint32_t flagWord;
    bool highlightedPlayer;
    bool given;
    uint32_t reference;
  } cases[] = {{0, false, true, 0x08}, {0x10000, false, true, 0x88}, {0x20000, false, false, 0}, {0x20000, true, true, 0x40}};
  uint32_t id = 1;
  for (const auto& c : cases) {
    resident_.facts().flagWord = c.flagWord;
    stage_.highlights.highlightedPlayer = c.highlightedPlayer;
    // A new lamp for each case, because the reference is given once in a drawable's life. The flag
    // word and the highlight are set before its first draw.
    InstanceDrawable& drawable = AddLamp(id++);
    Draw(drawable, 10.0f);
    // The second draw must not give the reference again, so the count below stays at 1.
    Draw(drawable, 10.0f);
    const auto& stencils = ModelOf(drawable).stencils;
    ASSERT_EQ(stencils.size(), c.given ? 1u : 0u) << c.flagWord;
    if (c.given) {
      EXPECT_EQ(stencils[0].words[2], c.reference) << c.flagWord;
    }
  }
  resident_.facts().flagWord = 0;
}

TEST_F(InstanceDrawableTest, PlayersHideTheirHairGroupsAsTheRendererAsks) {
  InstanceDrawable& drawable = AddLamp(1);
  drawable.owner->flags |= Instance::kPlayerFlag;
  Draw(drawable, 10.0f);
  EXPECT_EQ(ModelOf(drawable).hiddenGroups, (std::vector<uint32_t>{40, 41}));
  // A second lamp, so that its model's record of hidden groups starts empty and its first draw
  // sees the changed setting.
  InstanceDrawable& other = AddLamp(2);
  other.owner->flags |= Instance::kPlayerFlag;
  stage_.device.hairLow = true;
  Draw(other, 10.0f);
  EXPECT_EQ(ModelOf(other).hiddenGroups, (std::vector<uint32_t>{3, 4}));
}

TEST_F(InstanceDrawableTest, ExtraModelsDrawAfterTheMainOneWithItsHiddenGroups) {
  InstanceDrawable& drawable = AddLamp(1);
  // Bit 1 is group 2, as groups count from 1.
  MeshComponent::Of(drawable.owner)->hiddenGroupsLowA = 0x2;
  ::test::FakeRenderModel extra(1);
  extra.alternativeStencil = true;
  drawable.AddExtraModel(&extra, false);
  Draw(drawable, 10.0f);
  EXPECT_EQ(extra.draws.size(), 1u);
  EXPECT_EQ(extra.hiddenGroups, std::vector<uint32_t>{2});
  // The groups are hidden only around the draw, so the extra model comes back as it was handed in.
  EXPECT_EQ(extra.shownGroups, std::vector<uint32_t>{2}) << "shown again after its draw";
  ASSERT_EQ(extra.stencils.size(), 1u);
  EXPECT_EQ(extra.stencils[0].words[0], 0x8080002Fu);
  EXPECT_FALSE(extra.released) << "not owned";
  // The model is a local variable and the drawable lasts until the fixture is torn down, so the
  // drawable must forget it before this test returns.
  drawable.extraModelCount = 0;
}

TEST_F(InstanceDrawableTest, ACaptureTakesTheCurrentModelAndTheExtraModels) {
  InstanceDrawable& drawable = AddLamp(1);
  ::test::FakeRenderModel extra(1);
  drawable.AddExtraModel(&extra, false);
  auto* target = reinterpret_cast<CapturedModel*>(uintptr_t{0x1000});  // only handed on
  Matrix world;
  world.SetIdentity();
  drawable.Capture(target, world);
  // A null target is ignored: both models show one capture after two calls.
  drawable.Capture(nullptr, world);
  EXPECT_EQ(ModelOf(drawable).captures, std::vector<CapturedModel*>{target});
  EXPECT_EQ(extra.captures, std::vector<CapturedModel*>{target});
  drawable.extraModelCount = 0;
}

TEST_F(InstanceDrawableTest, SegmentMasksMarkBonesWithGeometryAndTheirParentsInOnePass) {
  packer::ObjectContents statue = ::test::ObjectOf(kLampObject + 1);
  packer::ObjectModelContents model;
  model.bones.resize(4);
  model.bones[1].parent = 0;
  model.bones[2].parent = 1;
  model.bones[3].parent = 0;
  // The fifth number is not zero for bone 2 only, which makes it the one bone with geometry. Bone
  // 3 has no entry at all.
  model.boneGeometry = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 5}};
  model.segmentMask = true;
  statue.models = {model};
  ::test::ResidentObject resident(statue);
  // Set before the drawable is created, since the masks are built then and only for objects with
  // this bit.
  resident.data().flags1 = 0x01000000;  // the object keeps segment masks
  Instance& instance = world_.Add(1);
  instance.objectData = &resident.facts();
  MeshComponent::Create(instance);
  InstanceDrawable& drawable = *InstanceDrawable::Create(instance);
  const uint32_t* mask = drawable.GetSegmentMask();
  ASSERT_NE(mask, nullptr);
  // Bits 2 and 1 give 0x4 + 0x2 = 0x6. Bone 1 is marked by its child and not by geometry, so it
  // doesn't pass the mark on to bone 0.
  EXPECT_EQ(mask[0], 0x6u) << "bone 2 has geometry, its parent 1 is marked, the pass does not climb to 0";
  EXPECT_EQ(drawable.singleMatrix, 0) << "read before the masks were built";
  resident.data().flags1 = 0;
  // The object's bit is tested on each call, so masks already built are no longer handed out once
  // it is cleared.
  EXPECT_EQ(drawable.GetSegmentMask(), nullptr) << "an object without segment masks";
  // The statue's resident data is local to this test, so the table is built again while that data
  // still exists.
  DrawableTable().Construct("DrawableArray");
}

TEST_F(InstanceDrawableTest, OnlyTheFlagsByteIsSaved) {
  InstanceDrawable& drawable = AddLamp(1);
  drawable.Hide();
  // Larger than needed, so a second saved field would show in the length and not overrun the
  // buffer.
  uint8_t buffer[8] = {};
  StateWriter writer(buffer, sizeof buffer);
  drawable.SaveState(writer);
  EXPECT_EQ(writer.Length(), 1u);
  InstanceDrawable& other = AddLamp(2);
  StateReader reader(buffer, writer.Length());
  other.LoadState(reader);
  // The second lamp was created visible, so the flag can only have come from the stream.
  EXPECT_EQ(other.flags & InstanceDrawable::kHidden, InstanceDrawable::kHidden);
}

TEST_F(InstanceDrawableTest, TheModelRangeIsReportedOnlyWhereItBounds) {
  const float kUnbounded = std::numeric_limits<float>::max();
  const struct {
    // A near range of 0 or less with the largest float as far range bounds nothing. One real limit
    // on either side is enough to be reported.
    float nearRange, farRange;
    bool reported;
  } cases[] = {{0.0f, kUnbounded, false}, {-1.0f, kUnbounded, false}, {5.0f, kUnbounded, true}, {0.0f, 90.0f, true}};
  uint32_t id = 1;
  for (const auto& c : cases) {
    InstanceDrawable& drawable = AddLamp(id++);
    ::test::FakeRenderModel& first = static_cast<::test::FakeRenderModel&>(*drawable.models[0]);
    first.range[0] = c.nearRange;
    first.range[1] = c.farRange;
    first.materialFlags = {0x01, 0x10, 0x04};
    ModelRangeInfo info;
    // Wrong values on purpose: the weight and the reserved word must be written even when the
    // answer is false.
    info.weight = 0.0f;
    info.reserved = 7;
    EXPECT_EQ(drawable.GetModelRangeInfo(info), c.reported) << c.nearRange << " " << c.farRange;
    EXPECT_EQ(info.nearRange, c.nearRange);
    EXPECT_EQ(info.farRange, c.farRange);
    EXPECT_EQ(info.weight, 1.0f);
    EXPECT_EQ(info.reserved, 0u);
    // The flags of all materials are joined: 0x01 | 0x10 | 0x04 = 0x15. They are filled in only
    // when the range is reported.
    EXPECT_EQ(info.materialFlags, c.reported ? 0x15u : 0u);
  }
  InstanceDrawable& bare = AddLamp(id);
  bare.models[0] = nullptr;
  ModelRangeInfo info;
  EXPECT_FALSE(bare.GetModelRangeInfo(info)) << "no first model";
  // Without a first model the call returns before writing, so the struct's own default of 1
  // remains.
  EXPECT_EQ(info.weight, 1.0f) << "left untouched";
}

TEST_F(InstanceDrawableTest, AListDrawCarriesTheExtraEntriesOfTheCurrentFrameOnly) {
  InstanceDrawable& drawable = AddLamp(1);
  const uint32_t list[] = {1, 2};
  DrawListCall call;
  call.pass = 9;
  drawable.DrawList(call, list, 2);
  stage_.device.frame = 3;
  // The extras belong to the frame in which they were added, here frame 3, and follow the list's
  // own entries in the order they came.
  drawable.AddFrameExtra(7);
  drawable.AddFrameExtra(8);
  drawable.DrawList(call, list, 2);
  stage_.device.frame = 4;
  // Nothing was added in frame 4 yet. The old extras must be passed over although nobody removed
  // them.
  drawable.DrawList(call, list, 2);
  // The first extra of a new frame drops 7 and 8 before it is stored.
  drawable.AddFrameExtra(5);
  // With a count of 1 only the first entry of the list is taken, so the result is 1 and then 5.
  drawable.DrawList(call, list, 1);
  const auto& draws = stage_.device.listDraws;
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].entries, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(draws[0].pass, 9u);
  EXPECT_EQ(draws[1].entries, (std::vector<uint32_t>{1, 2, 7, 8}));
  EXPECT_EQ(draws[2].entries, (std::vector<uint32_t>{1, 2})) << "last frame's extras are stale";
  EXPECT_EQ(draws[3].entries, (std::vector<uint32_t>{1, 5})) << "a new frame starts the extras again";
}

TEST_F(InstanceDrawableTest, TheHeldInstanceCountsAsThePlayersAndOutlinesAreRegisteredEachDraw) {
  InstanceDrawable& drawable = AddLamp(1);
  EXPECT_EQ(drawable.GetDrawFlags() & 0x800u, 0u);
  // The held instance is compared when the flags are asked for, so the bit follows it without any
  // update of the drawable.
  stage_.highlights.held = drawable.owner;
  EXPECT_EQ(drawable.GetDrawFlags() & 0x800u, 0x800u);
  stage_.highlights.held = nullptr;

  auto record = std::make_unique<IntroRecord>();
  std::memset(record.get(), 0, sizeof *record);
  record->outline = 1;
  Draw(drawable, 10.0f);
  EXPECT_TRUE(stage_.highlights.outlines.empty()) << "no placement asked for an outline";
  // This tells the drawable that an outline is wanted, but not from where: the record is read from
  // the live placement component at draw time.
  drawable.TakePlacement(record.get(), StreamComponent::kNoUnit);
  Draw(drawable, 10.0f);
  EXPECT_TRUE(stage_.highlights.outlines.empty()) << "no live placement component";
  CreateIntroComponent(*drawable.owner)->placementRecord = record.get();
  zyn::SceneEntity* entity = stage_.scene.Entity(0);
  drawable.owner->spatialEntry = entity;
  Draw(drawable, 10.0f);
  Draw(drawable, 10.0f);
  // Registered anew in each draw, so two draws give two entries.
  ASSERT_EQ(stage_.highlights.outlines.size(), 2u);
  EXPECT_EQ(stage_.highlights.outlines[0].record, record.get());
  EXPECT_EQ(stage_.highlights.outlines[0].model, drawable.GetRenderModel());
  EXPECT_EQ(stage_.highlights.outlines[0].entity, entity);
  // The entity belongs to the stage's scene, so the instance lets go of it before both are torn
  // down.
  drawable.owner->spatialEntry = nullptr;
}

// Keeps each surface registered and marks parameter vector 0 as the reflection would.
class RecordingReflectiveSurfaces final : public ReflectiveSurfaces {
 public:
  struct Registration {
    ReflectiveSurfaceData surface;
    IMatrixState* parameters = nullptr;
    const RenderModelInstance* model = nullptr;
    int32_t modelId = 0;
  };
  void Register(const ReflectiveSurfaceData& surface, IMatrixState* parameters, const RenderModelInstance* model,
                int32_t modelId) override {
    // The surface is copied, while the parameters and the model are kept as pointers and are good
    // only while the drawable lives.
    registrations.push_back({surface, parameters, model, modelId});
    // Written during the registration, so the test can tell whether this comes before or after the
    // drawable's own vectors.
    parameters->SetVector(0, kReflectionRow);
  }
  static constexpr Vector4 kReflectionRow = {7.0f, 7.0f, 7.0f, 7.0f};
  std::vector<Registration> registrations;
};

TEST_F(InstanceDrawableTest, AReflectiveInstanceRegistersItsSurfaceEachDrawWithItsParametersOpen) {
  constexpr uint32_t kWaterObject = 521;
  RecordingReflectiveSurfaces surfaces;
  ScopedService<ReflectiveSurfaces> useSurfaces(ReflectiveSurfacesSlot(), surfaces);
  InstanceDrawable& lamp = AddLamp(1);
  // The plain lamp comes first, to show that drawing alone registers nothing.
  Draw(lamp, 10.0f);
  EXPECT_TRUE(surfaces.registrations.empty()) << "an object not marked reflective";

  packer::ObjectContents water = Lamp();
  water.objectId = kWaterObject;
  water.reflectiveSurface = kReflectiveSurfaceFullResolution;
  ::test::ResidentObject resident(water);
  // AddLamp always uses the shared lamp object, so the same steps are repeated here with the
  // reflective one.
  Instance& pool = world_.Add(2);
  pool.objectData = &resident.facts();
  TransformComponent::Create(pool);
  MeshComponent::Create(pool)->SetModel(kPlainModel);
  InstanceDrawable* drawable = InstanceDrawable::Create(pool);
  drawable->ClearPending();
  const std::vector<Vector4> own(2, Vector4{1.0f, 2.0f, 3.0f, 4.0f});
  // Both vectors start as 1, 2, 3, 4. Vector 0 will be overwritten by the reflection and vector 1
  // shows that nothing else is.
  drawable->SetParamVectors(own.data(), 15, 0);
  Draw(*drawable, 10.0f);
  Draw(*drawable, 10.0f);
  ASSERT_EQ(surfaces.registrations.size(), 2u) << "once a draw";
  const RecordingReflectiveSurfaces::Registration& first = surfaces.registrations[0];
  EXPECT_EQ(first.surface.linkedInstance, pool.handle) << "the plane of its own world matrix";
  EXPECT_EQ(first.surface.fullResolution, 1);
  EXPECT_EQ(first.surface.intro, nullptr) << "no placement";
  // The surface gets the parameter block of this drawable's own draw, which is how its rows reach
  // the model.
  EXPECT_EQ(first.parameters, drawable->drawParams);
  EXPECT_EQ(first.model, drawable->GetRenderModel());
  EXPECT_EQ(first.modelId, static_cast<int32_t>(pool.handle.slotIndex));
  const auto& parameters = static_cast<const ::test::FakeMatrixState&>(*drawable->drawParams);
  // 7 and not 1: had the drawable's vectors been written after the registration, they would have
  // replaced the reflection's row.
  EXPECT_EQ(parameters.vectors[0].x, RecordingReflectiveSurfaces::kReflectionRow.x)
      << "the reflection's rows come after the drawable's own vectors";
  EXPECT_EQ(parameters.vectors[1].w, 4.0f) << "the drawable's other vectors stay";
}

TEST(ReflectiveSurfacesTest, TheObjectDataByteGivesTheResolution) {
  const InstanceHandle handle = {3, 9};
  // Both byte values mark a reflective surface, and only the second asks for full resolution. The
  // handle is passed through as given, and the null stands for no placement.
  EXPECT_EQ(ReflectiveSurfaceOf(handle, nullptr, kReflectiveSurface).fullResolution, 0);
  EXPECT_EQ(ReflectiveSurfaceOf(handle, nullptr, kReflectiveSurfaceFullResolution).fullResolution, 1);
  EXPECT_EQ(ReflectiveSurfaceOf(handle, nullptr, kReflectiveSurface).linkedInstance, handle);
}

}  // namespace
}  // namespace zyn
