// Direct3D 11 lights over a frame: falloff rows and the frame's light-record table with what
// does not fit them counted and logged once, draw records and constants of drawn lights,
// shadow-caster lists, the frame's shadow-view scenes, and light sets (empty, 17 lights,
// shared, sort-free, per table).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/lights/CommonLightResource.h"
#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace {

using light_test::LightRecordFixture;

// Runs lights through the Direct3D 11 manager one frame at a time and checks what they receive and
// what is turned away when a table is full. A light is built over a resource, then drawn, which
// takes a falloff row and a place in the frame's record table and yields a draw record. Constants,
// caster lists, priorities and light sets are all read from that record, so drawing comes first.
// Ending the manager's frame empties the record table and the light sets and resets the drop
// counts.
constexpr uint32_t kArenaBytes = 1u << 20;

// A light is released, not deleted, so the smart pointer below has to be told how to let go of it.
struct LightDeleter {
  void operator()(PCDX11RenderLight* light) const { light->Release(); }
};
struct ResourceDeleter {
  void operator()(CommonLightResource* resource) const { resource->Release(); }
};
using LightPtr = std::unique_ptr<PCDX11RenderLight, LightDeleter>;
using ResourcePtr = std::unique_ptr<CommonLightResource, ResourceDeleter>;

class PCDX11LightsTest : public ::testing::Test {
 protected:
  /// A resource of the given type; its falloff curve starts at `falloffStart` and falls.
  CommonLightResource* Resource(uint32_t type, uint8_t falloffStart = 200, uint8_t castsShadows = 1) {
    LightRecordFixture record;
    record.Put<uint32_t>(light_data::kType, type);
    record.Put<float>(light_data::kRange, 500.0f);
    record.Put<float>(light_data::kIntensity, 2.0f);
    record.Put<float>(light_data::kSpotOuter, 1.0f);
    record.Put<float>(light_data::kSpotSourceWidth, 10.0f);
    // Red and green are set while blue is left alone. With intensity 2 a drawn light's colour is
    // therefore (2, 2, 0), which the spot test relies on.
    record.Put<uint8_t>(light_data::kColour, 255);
    record.Put<uint8_t>(light_data::kColour + 1, 255);
    record.Put<uint8_t>(light_data::kCastsShadows, castsShadows);
    // Just the first entry of the curve is written; the entries after it stay 0, so two resources
    // with different start values have different rows.
    record.Put<uint8_t>(light_data::kFalloff, falloffStart);
    resources_.emplace_back(NewCommonLightResource(record.Bytes(), LightRecordFixture::kBlockSize));
    return resources_.back().get();
  }
  PCDX11RenderLight* Light(CommonLightResource* resource) {
    lights_.emplace_back(new PCDX11RenderLight(resource));
    return lights_.back().get();
  }
  // Draws with fixed arguments, so tests differ by light and manager state alone. The result is
  // null when the falloff rows or the frame's record table are full, and repeated calls within a
  // frame return the same record.
  LightDrawRecord* Draw(PCDX11RenderLight* light) { return light->CreateDrawRecord(manager, arena, 0, true); }

  // Lights before resources: a light reads its resource until it goes.
  std::vector<ResourcePtr> resources_;
  std::vector<LightPtr> lights_;

 public:
  // Runs while the manager and arena still exist; both are declared after the lists and would
  // otherwise be destroyed before the lights.
  ~PCDX11LightsTest() override {
    lights_.clear();
    resources_.clear();
  }
  std::unique_ptr<PCDX11LightManager> ownedManager = std::make_unique<PCDX11LightManager>();
  PCDX11LightManager& manager = *ownedManager;
  LinearArena arena{kArenaBytes, 0, 0, nullptr, "light test frame", 0};
};

TEST_F(PCDX11LightsTest, ResourcesShareTheirFalloffRowAndItsTexels) {
  CommonLightResource* first = Resource(kLightTypePoint, 200);
  CommonLightResource* second = Resource(kLightTypePoint, 90);
  EXPECT_EQ(manager.AcquireFalloffRow(first), 0);
  EXPECT_EQ(manager.AcquireFalloffRow(second), 1);
  EXPECT_EQ(manager.AcquireFalloffRow(first), 0);
  EXPECT_EQ(manager.GetFalloffRowCount(), 2u);
  EXPECT_TRUE(manager.IsFalloffDirty());
  // The curve byte sits in bits 16 to 23 of a texel. Rows follow one another without gaps, so row
  // 1 begins at index kLightCurveEntries and its last entry is at 2 * kLightCurveEntries - 1.
  EXPECT_EQ(manager.GetFalloffTexels()[0], 200u << 16);
  EXPECT_EQ(manager.GetFalloffTexels()[kLightCurveEntries], 90u << 16);
  EXPECT_EQ(manager.GetFalloffTexels()[2 * kLightCurveEntries - 1], 0u);
  // The coordinate points at the middle of a row, (row + 0.5) / 256, so that sampling does not
  // fall on the border between two rows.
  EXPECT_FLOAT_EQ(PCDX11LightManager::FalloffCoordinate(1), 1.5f / 256.0f);
}

TEST_F(PCDX11LightsTest, LightsPastTheFalloffRowsAreNotDrawnAndLoggedOnce) {
  // Uses up the rows with one new resource for each; asking again for a known resource would
  // return its old row and fill nothing.
  for (uint32_t i = 0; i < PCDX11LightManager::kFalloffRows; ++i)
    ASSERT_GE(manager.AcquireFalloffRow(Resource(kLightTypePoint)), 0);
  PCDX11RenderLight* late = Light(Resource(kLightTypePoint));
  PCDX11RenderLight* later = Light(Resource(kLightTypePoint));
  EXPECT_EQ(Draw(late), nullptr);
  EXPECT_EQ(Draw(later), nullptr);
  EXPECT_EQ(late->GetLightResource()->GetFalloffRow(), -1);
  EXPECT_EQ(manager.GetDroppedRows(), 2u);
  // A light refused for want of a row takes no place in the record table either.
  EXPECT_EQ(manager.GetFrameRecordCount(), 0u);
  // EndFrame returns true for a frame in which lights were dropped and clears the count, which is
  // why the second call, with nothing dropped since, returns false.
  EXPECT_TRUE(manager.EndFrame());
  EXPECT_EQ(manager.GetDroppedRows(), 0u);
  EXPECT_FALSE(manager.EndFrame()) << "a frame that dropped nothing logs nothing";
}

TEST_F(PCDX11LightsTest, RecordsPastTheFramesTableAreNotDrawnAndCounted) {
  CommonLightResource* resource = Resource(kLightTypePoint);
  std::vector<LightDrawRecord> records(PCDX11LightManager::kMaxFrameLightRecords);
  // Fills the table straight from a local array, without lights. The manager keeps the addresses,
  // so the vector must not be resized while the frame lasts. Indices are handed out in order from
  // 0.
  for (LightDrawRecord& record : records) ASSERT_TRUE(manager.RegisterDrawRecord(&record));
  EXPECT_EQ(records.back().index, PCDX11LightManager::kMaxFrameLightRecords - 1);
  PCDX11RenderLight* light = Light(resource);
  EXPECT_EQ(Draw(light), nullptr);
  EXPECT_EQ(light->GetDrawRecord(), nullptr);
  EXPECT_EQ(manager.GetDroppedRecords(), 1u);
  EXPECT_EQ(manager.GetFrameRecord(PCDX11LightManager::kMaxFrameLightRecords), nullptr);
  EXPECT_TRUE(manager.EndFrame());
  EXPECT_EQ(manager.GetFrameRecordCount(), 0u);
  // This light was drawn directly and not made current on the manager, so the test ends the
  // light's own frame as well before drawing it again.
  light->EndFrame();
  EXPECT_NE(Draw(light), nullptr) << "the next frame has room again";
}

TEST_F(PCDX11LightsTest, DrawRecordOfASpotMovesItsApexBackAndKeepsFlickeredColour) {
  PCDX11RenderLight* light = Light(Resource(kLightTypeSpot));
  Matrix placed;
  placed.SetIdentity();
  // The spot's source is 10 wide, so its cone's apex lies 10 / tan(0.5), about 18.3, behind the
  // light. The record's matrix moves from z 100 to about 81.7, and its range grows from 500 to
  // about 518.3 so that the far end stays where it was.
  placed.m[3][2] = 100.0f;  // at z 100, shining along +z
  light->SetMatrix(placed);
  LightDrawRecord* record = Draw(light);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Draw(light), record) << "one record a frame";
  const float apex = 10.0f / std::tan(0.5f);
  EXPECT_NEAR(record->apexDistance, apex, 1e-3);
  EXPECT_NEAR(record->range, 500.0f + apex, 1e-3);
  EXPECT_NEAR(record->lightMatrix.m[3][2], 100.0f - apex, 1e-3);
  EXPECT_NEAR(record->view.m[3][2], -(100.0f - apex), 1e-3);
  EXPECT_FLOAT_EQ(record->colour.x, 2.0f);
  EXPECT_FLOAT_EQ(record->colour.z, 0.0f);
  // The w component is a weighted brightness: 0.3 x 2 + 0.6 x 2 = 1.8, with blue at 0 adding
  // nothing. It doubles as the light's priority when sets are sorted.
  EXPECT_FLOAT_EQ(record->colour.w, 0.3f * 2.0f + 0.6f * 2.0f);
  EXPECT_EQ(manager.GetFrameRecord(record->index), record);
  EXPECT_FLOAT_EQ(light->GetPriority(), record->colour.w);

  // Constants are made after the draw record because they repeat its values, such as the
  // lengthened range. The light's resource was the first to ask for a row, so its coordinate is
  // the middle of row 0.
  LightConstants* constants = light->CreateConstants(manager, arena);
  ASSERT_NE(constants, nullptr);
  EXPECT_FLOAT_EQ(constants->intensity, 2.0f);
  EXPECT_FLOAT_EQ(constants->falloffCoordinate, 0.5f / 256.0f);
  EXPECT_FLOAT_EQ(constants->range, record->range);
  EXPECT_FLOAT_EQ(constants->spotOuter, 1.0f);
  EXPECT_EQ(constants->cascadeCount, 1u);
}

TEST_F(PCDX11LightsTest, PointLightsKeepTheirPositionAndAFarApexTerm) {
  PCDX11RenderLight* light = Light(Resource(kLightTypePoint));
  LightDrawRecord* record = Draw(light);
  ASSERT_NE(record, nullptr);
  // A point light has no cone to move back; its apex term is negative and one past the range of
  // 500, and neither its range nor its position changes.
  EXPECT_FLOAT_EQ(record->apexDistance, -501.0f);
  EXPECT_FLOAT_EQ(record->range, 500.0f);
  EXPECT_FLOAT_EQ(record->lightMatrix.m[3][2], 0.0f);
  EXPECT_EQ(light->CreateConstants(manager, arena)->projectorEnabled, 0u);
  EXPECT_FALSE(light->HasShadowMapThisFrame()) << "drawn, but no shadow tile rendered";
}

TEST_F(PCDX11LightsTest, ShadowCastersGoToTheCascadesTheMaskNames) {
  PCDX11RenderLight* sun = Light(Resource(kLightTypeDirectional));
  PCDX11RenderLight* spot = Light(Resource(kLightTypeSpot));
  PCDX11RenderLight* dark = Light(Resource(kLightTypeSpot, 200, 0));
  for (PCDX11RenderLight* light : {sun, spot, dark}) ASSERT_NE(Draw(light), nullptr);
  // Made-up addresses that serve as identities; nothing may be called through them.
  auto* a = reinterpret_cast<IRenderDrawable*>(uintptr_t{0x1000});
  auto* b = reinterpret_cast<IRenderDrawable*>(uintptr_t{0x2000});
  for (PCDX11RenderLight* light : {sun, spot, dark}) {
    light->AddShadowCaster(a, 0b0101, arena);
    light->AddShadowCaster(b, 0b1111, arena);
  }
  const ShadowCasterList* cascades = sun->GetDrawRecord()->casters;
  // Drawable a names cascades 0 and 2, and b names all four, so the lists hold 2, 1, 2 and 1. The
  // spot uses list 0 alone, and as both masks contain bit 0 it gets both drawables there.
  const uint32_t expected[kLightCascades] = {2, 1, 2, 1};
  for (uint32_t i = 0; i < kLightCascades; ++i) EXPECT_EQ(cascades[i].count, expected[i]) << i;
  EXPECT_EQ(cascades[0].head->drawable, b) << "newest at the head";
  EXPECT_EQ(cascades[0].tail->drawable, a);
  EXPECT_EQ(spot->GetDrawRecord()->casters[0].count, 2u);
  EXPECT_EQ(spot->GetDrawRecord()->casters[1].count, 0u);
  EXPECT_EQ(dark->GetDrawRecord()->casters[0].count, 0u) << "a light that casts no shadows keeps no casters";
}

TEST_F(PCDX11LightsTest, ShadowViewScenesKeepASpotsLightBesideTheDirectionalViewsUpToThirtyTwo) {
  PCDX11RenderLight* sun = Light(Resource(kLightTypeDirectional));
  PCDX11RenderLight* spot = Light(Resource(kLightTypeSpot));
  PCDX11RenderLight* angled = Light(Resource(kLightTypeSpotAngled));
  // Only the addresses are kept.
  const auto scene = [](uintptr_t n) { return reinterpret_cast<IRenderScene*>(n * 0x100); };
  PCDX11FrameShadowViews& views = manager.GetFrameShadowViews();
  EXPECT_FALSE(views.Add(nullptr, spot)) << "no scene, no view";
  EXPECT_TRUE(views.Add(scene(1), nullptr));
  EXPECT_TRUE(views.Add(scene(2), spot));
  EXPECT_TRUE(views.Add(scene(3), sun));
  EXPECT_TRUE(views.Add(scene(4), angled));
  ASSERT_EQ(views.DirectionalCount(), 2u);
  EXPECT_EQ(views.Directional()[0], scene(1)) << "a shadow view without a light is directional";
  EXPECT_EQ(views.Directional()[1], scene(3));
  ASSERT_EQ(views.SpotCount(), 2u);
  EXPECT_EQ(views.Spots()[0].scene, scene(2));
  EXPECT_EQ(views.Spots()[0].light, spot);
  EXPECT_EQ(views.Spots()[1].light, angled);
  // Four views are in already, and numbers 5 to 32 add 28 more. The limit covers both kinds
  // together, here 2 directional and 30 spot views, so afterwards a view of either kind is refused
  // and the counts stay as they are.
  for (uintptr_t n = 5; n <= PCDX11FrameShadowViews::kMaxViews; ++n) EXPECT_TRUE(views.Add(scene(n), spot));
  EXPECT_FALSE(views.Add(scene(99), sun)) << "the 33rd view";
  EXPECT_FALSE(views.Add(scene(99), spot));
  EXPECT_EQ(views.DirectionalCount() + views.SpotCount(), PCDX11FrameShadowViews::kMaxViews);
  views.Clear();
  EXPECT_EQ(views.DirectionalCount() + views.SpotCount(), 0u);
  EXPECT_TRUE(views.Add(scene(1), spot));
}

class PCDX11LightSetsTest : public PCDX11LightsTest {
 protected:
  /// Drawn point lights whose brightness rises with their index.
  std::vector<PCDX11RenderLight*> Lights(uint32_t count) {
    std::vector<PCDX11RenderLight*> lights;
    for (uint32_t i = 0; i < count; ++i) {
      PCDX11RenderLight* light = Light(Resource(kLightTypePoint));
      // Intensity is set before drawing because the priority comes from the draw record. Light i
      // gets intensity i + 1, so a higher index means a brighter light.
      light->SetIntensity(static_cast<float>(i + 1));
      // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
      // compile in a function that returns one.
      EXPECT_NE(Draw(light), nullptr);
      lights.push_back(light);
    }
    return lights;
  }
};

TEST_F(PCDX11LightSetsTest, NoLightsGiveTheEmptySet) {
  // A count of 0 allows a null list. The result is one shared empty set, which is not counted
  // among the frame's sets.
  const PCDX11LightSet* set = manager.GetLightSet(nullptr, 0, false, false, arena);
  EXPECT_EQ(set, PCDX11LightManager::GetEmptyLightSet());
  EXPECT_EQ(set->count, 0);
  EXPECT_EQ(manager.GetLightSetCount(), 0u);
}

TEST_F(PCDX11LightSetsTest, SeventeenLightsKeepTheSixteenBrightest) {
  const std::vector<PCDX11RenderLight*> lights = Lights(17);
  const PCDX11LightSet* set = manager.GetLightSet(lights.data(), 17, false, false, arena);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->count, kMaxLightSetSize);
  // Sets run from brightest to dimmest: slot 0 holds lights[16] at intensity 17, slot 15 holds
  // lights[1] at intensity 2, and lights[0] falls out.
  for (uint32_t i = 0; i < kMaxLightSetSize; ++i) EXPECT_EQ(set->lights[i], lights[16 - i]) << i;
  EXPECT_NE(lights[0]->GetUsedFrame(), manager.GetFrame()) << "the dropped, dimmest light is not marked used";
  EXPECT_EQ(lights[16]->GetUsedFrame(), manager.GetFrame());
}

TEST_F(PCDX11LightSetsTest, EqualSetsAreSharedPerTableAndFrame) {
  const std::vector<PCDX11RenderLight*> lights = Lights(3);
  const std::vector<PCDX11RenderLight*> shuffled = {lights[1], lights[2], lights[0]};
  const PCDX11LightSet* lit = manager.GetLightSet(lights.data(), 3, false, false, arena);
  EXPECT_EQ(manager.GetLightSet(shuffled.data(), 3, false, false, arena), lit) << "sorted into the same set";
  const PCDX11LightSet* shadow = manager.GetLightSet(lights.data(), 3, true, false, arena);
  EXPECT_NE(shadow, lit) << "lit and shadow sets are kept apart";
  // The first flag picks the shadow table and the second asks for a sort-free set. The same three
  // lights in the caller's order thus make a set separate from the sorted one.
  const PCDX11LightSet* asGiven = manager.GetLightSet(shuffled.data(), 3, false, true, arena);
  EXPECT_NE(asGiven, lit);
  EXPECT_EQ(asGiven->lights[0], lights[1]) << "a sort-free set keeps the caller's order";
  EXPECT_TRUE(asGiven->sortFree);
  EXPECT_EQ(manager.GetLightSet(lights.data(), 2, false, false, arena)->count, 2);
  // The four are the sorted lit set, the shadow set, the sort-free set and the two-light set; the
  // shuffled request found the first again and added none.
  EXPECT_EQ(manager.GetLightSetCount(), 4u);
  EXPECT_EQ(shuffled[0], lights[1]) << "the caller's list is left as it was";

  // Ends the life of the sets made so far, so lit, shadow and asGiven must not be used below this
  // point.
  manager.EndFrame();
  EXPECT_EQ(manager.GetLightSetCount(), 0u);
  EXPECT_NE(manager.GetLightSet(lights.data(), 3, false, false, arena), nullptr);
  EXPECT_EQ(manager.GetLightSetCount(), 1u) << "a new frame makes its sets anew";
}

TEST_F(PCDX11LightSetsTest, EqualPrioritiesOrderByDescendingAddress) {
  std::vector<PCDX11RenderLight*> lights = Lights(4);
  // Overwrites the priorities in the draw records to force a tie. Falling back on the address
  // gives equal lights one fixed order, without which the same lights in another order could miss
  // their shared set.
  for (PCDX11RenderLight* light : lights) light->GetDrawRecord()->colour.w = 1.0f;
  PCDX11LightManager::SortLightsByPriority(lights.data(), 4);
  // Neighbours are compared by address, not index, because the heap may place the lights in any
  // order.
  for (uint32_t i = 1; i < 4; ++i)
    EXPECT_GT(reinterpret_cast<uintptr_t>(lights[i - 1]), reinterpret_cast<uintptr_t>(lights[i]));
}

}  // namespace
}  // namespace zyn
