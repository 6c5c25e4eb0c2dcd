// The Direct3D 9 lights' frame bookkeeping: light-table slots, the frame's light list,
// interned light sets and the shadow atlas's admission of the view's shadow lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "platform/d3d/D3DSystem.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/dx9/lights/PCLightSetBinder.h"
#include "engine/render/dx9/lights/PCLightSets.h"
#include "engine/render/dx9/lights/PCReceiverBounds.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"

namespace zyn {
namespace {

// 1 << 16 is 65536 bytes, the size the fixture gives the arena that it passes to each Intern call.
constexpr uint32_t kLightsArenaBytes = 1u << 16;

// Covers the frame's two limits, table slots and listed records. They are separate: running out of
// one is counted on its own counter and leaves the other alone.
TEST(PCLightFrameTest, The225thLightGetsNoTableSlotAndTheListHoldsItsCapacity) {
  PCLightFrame frame;
  // Each entry is one light's own slot variable. It must start as kNoLightTableSlot, because
  // TakeTableSlot returns a slot the light already holds instead of handing out a new one.
  std::vector<int32_t> slots(kLightTableSlots + 1, kNoLightTableSlot);
  for (uint32_t i = 0; i < kLightTableSlots; ++i) EXPECT_EQ(frame.TakeTableSlot(&slots[i]), int32_t(i));
  EXPECT_EQ(frame.TakeTableSlot(&slots[kLightTableSlots]), kNoLightTableSlot) << "the 225th light";
  // Asked after the table is full on purpose: a light that holds a slot takes nothing new, so the
  // refusal count below stays at 1.
  EXPECT_EQ(frame.TakeTableSlot(&slots[3]), 3) << "a light keeps its slot";
  EXPECT_EQ(frame.GetRefusedSlots(), 1u);
  // The half moves the coordinate to the centre of row 3 of 256 rows, so sampling there does not
  // fall on the border between two rows.
  EXPECT_FLOAT_EQ(PCLightFrame::TableCoordinate(3), 3.5f / 256.0f);

  std::vector<LightFrameRecord> records(kFrameLightCapacity + 1);
  // The frame stores pointers to the records and writes each one's position into its index, so the
  // vector must not be resized while the frame lists them.
  for (auto& record : records) frame.AddRecord(&record);
  EXPECT_EQ(frame.GetRecordCount(), kFrameLightCapacity);
  EXPECT_EQ(frame.GetDroppedRecords(), 1u);
  EXPECT_EQ(records[17].index, 17u);
  // Light slots take rows 0 to 223, row 224 is the cleared row, and scene rows run from 225 + 0 to
  // 225 + 30 = 255. An index of 31 would give 256, outside the table, and falls back to 224.
  EXPECT_EQ(PCLightFrame::SceneRow(0), 225u);
  EXPECT_EQ(PCLightFrame::SceneRow(30), 255u);
  EXPECT_EQ(PCLightFrame::SceneRow(31), 224u) << "past the last row: the cleared row";

  frame.Clear();
  EXPECT_EQ(frame.GetRecordCount(), 0u);
  // A new variable is needed here: one still holding a slot from before Clear would not show that
  // numbering restarts at 0.
  int32_t fresh = kNoLightTableSlot;
  EXPECT_EQ(frame.TakeTableSlot(&fresh), 0);
}

// Supplies records at fixed addresses, which is what sets are built from and compared by. The
// arena is declared before the sets, so it is destroyed after them.
class PCLightSetsTest : public ::testing::Test {
 protected:
  PCLightSetsTest() : arena_(kLightsArenaBytes, 0, 0, nullptr, "LightSetsTest", 0) {}
  // In one array, a higher index means a higher address, so sorting by pointer also sorts these
  // records by index.
  std::array<LightFrameRecord, 20> records_{};
  LinearArena arena_;
  PCLightSets sets_;
};

TEST_F(PCLightSetsTest, SetsInternFreeOfOrderAndKeepSixteenLights) {
  LightFrameRecord* forward[3] = {&records_[0], &records_[1], &records_[2]};
  // The order here is 2, 0, 1. Sorted by address it becomes 0, 1, 2, the same key as the forward
  // list.
  LightFrameRecord* backward[3] = {&records_[2], &records_[0], &records_[1]};
  const LightSet* a = sets_.Intern(forward, 3, 0, 0, arena_);
  const LightSet* b = sets_.Intern(backward, 3, 0, 0, arena_);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b) << "the same lights in another order";
  // Sorting the pointers is what lets two orders meet in one set; std::less gives pointers a total
  // order, which the plain operator does not promise.
  EXPECT_TRUE(std::is_sorted(a->Records(), a->Records() + a->count, std::less<const LightFrameRecord*>()));
  // Interning also marks the records it keeps, and the shadow atlas later admits marked records
  // only. A light in no set therefore gets no shadow tile.
  EXPECT_TRUE(records_[1].usedByLightSet);
  EXPECT_FALSE(records_[3].usedByLightSet);
  EXPECT_NE(sets_.Intern(forward, 3, 1, 0, arena_), a) << "the other flavour's table";
  EXPECT_NE(sets_.Intern(backward, 3, 0, kLightSetKeepOrder, arena_), a) << "kept order, other flags";
  EXPECT_EQ(sets_.Intern(forward, 2, 0, 0, arena_)->count, 2u);
  // An empty list still yields a set with a count of 0, not null, so a caller can read the result
  // without a check.
  EXPECT_EQ(sets_.Intern(forward, 0, 0, 0, arena_)->count, 0u);

  LightFrameRecord* many[17];
  for (uint32_t i = 0; i < 17; ++i) many[i] = &records_[i];
  const LightSet* sixteen = sets_.Intern(many, 17, 0, kLightSetKeepOrder, arena_);
  EXPECT_EQ(sixteen->count, kMaxLightSetLights) << "the 17th light is dropped";
  // The list is cut to sixteen before the records are marked, so the dropped light does not count
  // as used.
  EXPECT_FALSE(records_[16].usedByLightSet);
  // The cut also comes before the lookup: seventeen lights and their first sixteen find the same
  // set.
  EXPECT_EQ(sixteen, sets_.Intern(many, 16, 0, kLightSetKeepOrder, arena_));
  EXPECT_EQ(sets_.GetCount(), 5u);
  sets_.Clear();
  EXPECT_EQ(sets_.GetCount(), 0u);
}

// Builds a record that passes both of Admit's conditions, used by a set and having casters, so a
// test need only switch off what it wants to see refused.
LightFrameRecord ShadowLight(LightKind kind, uint32_t resolution, uint32_t faces = 1) {
  LightFrameRecord record;
  record.kind = kind;
  record.shadowResolution = resolution;
  record.faceCount = faces;
  record.usedByLightSet = true;
  record.hasCasters = true;
  record.range = 10.0f;
  return record;
}

// Two tiles of 2048 use up the whole budget. The list holds spot, point, directional; the
// directional light moves to the front, the spot takes the second tile and the point light is left
// out.
TEST(PCShadowAtlasRequestsTest, AThird2048TileIsRefusedAndDirectionalLightsGoFirst) {
  std::array<LightFrameRecord, 3> lights = {ShadowLight(LightKind::Spot, 2048), ShadowLight(LightKind::Point, 2048),
                                            ShadowLight(LightKind::Directional, 2048)};
  LightFrameRecord* list[3] = {&lights[0], &lights[1], &lights[2]};
  PCShadowAtlasRequests atlas;
  // The view is as large as the main target, so no halving applies and the tiles keep their full
  // 2048.
  atlas.Reset(1000, 1000);
  atlas.Admit(list, 3, Vector4{0, 0, 0, 1});
  ASSERT_EQ(atlas.GetTileCount(), 2u);
  EXPECT_EQ(atlas.GetTileRecord(0), &lights[2]) << "the directional light first";
  EXPECT_EQ(atlas.GetTileRecord(1), &lights[0]);
  // The resolution sits in the upper 16 bits, so the expected value is 0x08000001.
  EXPECT_EQ(atlas.GetTile(1), 2048u << 16 | 1u);
  EXPECT_EQ(atlas.GetBudget(), 0u);

  // A fresh view: records not used by a light set or without casters are not offered, and a
  // light of more faces than tiles are left is refused.
  atlas.Reset(1000, 1000);
  lights[0].hasCasters = false;
  // Seventeen tiles of 256 hold far fewer texels than the two of 2048 admitted above, so it is the
  // number of faces that gets this light refused, not the budget.
  LightFrameRecord cascades = ShadowLight(LightKind::Directional, 256, 17);
  EXPECT_FALSE(atlas.Offer(cascades, Vector4{0, 0, 0, 1}));
  atlas.Admit(list, 1, Vector4{0, 0, 0, 1});
  // The refused light leaves no tiles behind for the faces that would have fitted.
  EXPECT_EQ(atlas.GetTileCount(), 0u);
}

TEST(PCShadowAtlasRequestsTest, ResolutionDropsWithDistanceAndTheViewsSize) {
  LightFrameRecord point = ShadowLight(LightKind::Point, 1024);
  point.shadowLod = true;
  // The limits ascend and are compared with the distance to the light's volume, not to its centre:
  // a camera at x = 150 is 150 - 10 = 140 away.
  point.lodDistances[0] = 100.0f;
  point.lodDistances[1] = 200.0f;
  point.lodDistances[2] = 300.0f;
  struct Case {
    float cameraX;  // the light sits at the origin with range 10
    uint32_t resolution;
  };
  // The limits themselves are tested at 110, 210 and 310. At a distance of exactly 100 the full
  // 1024 still holds, while exactly 200 already gives a quarter and exactly 300 an eighth.
  const Case cases[] = {{50, 1024}, {110, 1024}, {150, 512}, {210, 256}, {250, 256}, {310, 128}, {400, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShadowResolutionAt(point, Vector4{c.cameraX, 0, 0, 1}), c.resolution) << c.cameraX;
  }
  PCShadowAtlasRequests atlas;
  atlas.Reset(300, 1200);  // two doublings up to the main target
  EXPECT_EQ(atlas.GetShift(), 2u);
  // The camera is 200 from the volume, so 1024 drops to 256; the view's shift of 2 then gives 256
  // >> 2 = 64.
  ASSERT_TRUE(atlas.Offer(point, Vector4{210, 0, 0, 1}));
  EXPECT_EQ(atlas.GetTile(0) >> 16, 64u) << "a quarter, then a quarter again for the view";
  // A spot light: the camera behind its near plane is as far as the plane.
  LightFrameRecord spot = ShadowLight(LightKind::Spot, 512);
  spot.direction = Vector4{1, 0, 0, 0};
  spot.spotAngle = 0.5f;
  spot.spotNearOffset = 2.0f;
  // The light is at the origin facing +x, so its near plane is at x = 2 and the camera at x = -5
  // is 2 + 5 = 7 away.
  EXPECT_FLOAT_EQ(DistanceToLightVolume(spot, Vector4{-5, 0, 0, 1}), 7.0f);
  EXPECT_FLOAT_EQ(DistanceToLightVolume(spot, Vector4{5, 0, 0, 1}), 0.0f) << "inside the cone";
}

// Adds a device manager and recognisable light parameters to the interned sets, so a test can read
// back from the device which record went to which slot.
class PCLightSetBinderTest : public PCLightSetsTest {
 protected:
  // The device exists only once the settings are applied, so GetDevice comes last. If an assertion
  // fails here, the test body is skipped but TearDown still runs.
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(1, RenderDeviceSettings{}));
    device_ = manager_->GetDevice();
    for (uint32_t i = 0; i < records_.size(); ++i) {
      // Every row carries its record's index in x and its row number in y, so one constant read
      // back names its source.
      for (uint32_t r = 0; r < 6; ++r) parameters_[i][r] = Vector4{float(i), float(r), 0, 1};
      records_[i].parameters = parameters_[i];
    }
  }
  void TearDown() override {
    ReleasePCDeviceManager();
    platform::d3d::ResetD3DSystem();
  }
  PCDeviceManager* manager_ = nullptr;
  platform::d3d::Device9* device_ = nullptr;
  Vector4 parameters_[20][6];
};

// Checks both ways of assigning slots. By kind, slot 2 stays empty while record 6 gets -1: plain
// lights start at slot 3 and do not fall back to a lower one.
TEST_F(PCLightSetBinderTest, ProjectedShadowedPlainAndDirectionalLightsTakeTheirSlots) {
  // 0 plain, 1 shadowed, 2 projecting spot, 3 directional, 4 plain, 5 plain, 6 plain (no slot left).
  for (auto& record : records_) record.kind = LightKind::Point;
  records_[1].hasCasters = true;
  records_[2].kind = LightKind::Spot;
  // Only a non-null pointer matters here. It addresses plain vectors, so nothing on this path may
  // use it as a resource.
  records_[2].projector = reinterpret_cast<RenderResource*>(&parameters_[19]);
  records_[3].kind = LightKind::Directional;
  LightFrameRecord* lights[7];
  for (uint32_t i = 0; i < 7; ++i) lights[i] = &records_[i];
  const LightSet* set = sets_.Intern(lights, 7, 0, kLightSetKeepOrder, arena_);
  // Interning marks the records used; record 1 alone has casters too.
  LightSet ordered = *set;
  // Without the keep-order flag, slots are chosen by kind. The flag is cleared on a copy because
  // interned sets are shared and const.
  ordered.flags = 0;
  std::vector<uint8_t> copy(LightSet::BytesFor(7));
  std::memcpy(copy.data(), &ordered, sizeof(LightSet));
  // The record pointers lie directly behind the LightSet struct, so copying the struct alone would
  // leave Records() reading memory that holds no pointers.
  std::memcpy(copy.data() + sizeof(LightSet), set->Records(), sizeof(LightFrameRecord*) * 7);
  int32_t slots[7];
  PCLightSetBinder::AssignSlots(*reinterpret_cast<const LightSet*>(copy.data()), slots);
  EXPECT_EQ(std::vector<int32_t>(slots, slots + 7), (std::vector<int32_t>{3, 1, 0, 6, 4, 5, -1}));
  // With kept order the lights fill slots 0 to 5 in turn, while the directional light still goes
  // to 6. That is why all seven fit here.
  PCLightSetBinder::AssignSlots(*set, slots);
  EXPECT_EQ(std::vector<int32_t>(slots, slots + 7), (std::vector<int32_t>{0, 1, 2, 6, 3, 4, 5})) << "kept order";
}

TEST_F(PCLightSetBinderTest, ASetIsUploadedOnceAndTheDirectionalLightOnlyWhenItChanges) {
  records_[0].kind = LightKind::Directional;
  records_[1].kind = LightKind::Point;
  LightFrameRecord* first[2] = {&records_[0], &records_[1]};
  LightFrameRecord* second[1] = {&records_[0]};
  const LightSet* a = sets_.Intern(first, 2, 0, kLightSetKeepOrder, arena_);
  const LightSet* b = sets_.Intern(second, 1, 0, kLightSetKeepOrder, arena_);
  PCMaterialDeviceStates stages(manager_->GetStateManager(), nullptr);
  PCLightSetBinder binder;
  binder.Apply(a, stages, *manager_->GetStateManager());
  EXPECT_EQ(device_->GetPixelShaderConstantF(140)[0], 1.0f) << "record 1 in slot 0";
  // A slot takes six registers, one for each parameter row: slot 6 starts at 140 + 6 * 6 = 176.
  EXPECT_EQ(device_->GetPixelShaderConstantF(176)[1], 0.0f) << "record 0 in slot 6";
  EXPECT_EQ(device_->GetPixelShaderConstantB(0), 1);
  EXPECT_EQ(device_->GetPixelShaderConstantB(6), 1);
  device_->ClearCalls();
  binder.Apply(a, stages, *manager_->GetStateManager());
  EXPECT_EQ(device_->CountCalls(platform::d3d::Call9::SetPixelShaderConstantF), 0u) << "the same set";
  // Slot 6 already holds record 0's rows, so changing sets only needs the boolean constants that
  // tell which slots are in use.
  binder.Apply(b, stages, *manager_->GetStateManager());
  EXPECT_EQ(device_->CountCalls(platform::d3d::Call9::SetPixelShaderConstantF), 0u) << "the same directional light";
  EXPECT_EQ(device_->GetPixelShaderConstantB(0), 0) << "slot 0 unused now";
}

TEST(PCReceiverBoundsTest, BoxFacesAreClippedToTheLightsFrustumBeforeTheyWidenTheBounds) {
  LightFrameRecord record;
  // With the identity matrix, light space equals world space and the bounds can be compared with
  // world coordinates directly.
  record.lightSpace = Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  // The frustum: -10 <= x <= 0, |y| <= 10, |z| <= 10.
  const Vector4 planes[kLightFrustumPlanes] = {{-1, 0, 0, 0}, {1, 0, 0, 10},  {0, 1, 0, 10},
                                               {0, -1, 0, 10}, {0, 0, 1, 10}, {0, 0, -1, 10}};
  // The box is given as a centre and three half axes. A plane keeps points where normal · p + w >=
  // 0, so {-1, 0, 0, 0} means x <= 0.
  AddReceiverBounds(record, planes, Vector4{1, 2, 3, 1}, Vector4{2, 0, 0, 0}, Vector4{0, 1, 0, 0},
                    Vector4{0, 0, 1, 0});
  // The box spans x -1..3, y 1..3, z 2..4; the plane x <= 0 cuts it at 0.
  EXPECT_FLOAT_EQ(record.receiverMin.x, -1.0f);
  EXPECT_FLOAT_EQ(record.receiverMax.x, 0.0f);
  // The lower bound is 1 and not 0, so a new record starts with empty bounds: the first box sets
  // them instead of widening them from the origin.
  EXPECT_FLOAT_EQ(record.receiverMin.y, 1.0f);
  EXPECT_FLOAT_EQ(record.receiverMax.z, 4.0f);
  // A box wholly outside changes nothing.
  const Vector4 before = record.receiverMax;
  // This box spans x from 49 to 51, so the plane x <= 0 clips every face away and no point is left
  // to widen the bounds.
  AddReceiverBounds(record, planes, Vector4{50, 0, 0, 1}, Vector4{1, 0, 0, 0}, Vector4{0, 1, 0, 0},
                    Vector4{0, 0, 1, 0});
  EXPECT_FLOAT_EQ(record.receiverMax.x, before.x);
  EXPECT_FLOAT_EQ(record.receiverMin.x, -1.0f);
}

}  // namespace
}  // namespace zyn
