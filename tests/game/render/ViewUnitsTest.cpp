// The level-of-detail value the views take from the first player's unit: the unit's own
// (written by the packer's render lod line), moved toward each linked neighbour that is
// loaded and blends into the views, by that neighbour's weight.
#include "game/render/ViewUnits.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRenderFront.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace view_units_test {

using zyn::StreamUnit;

constexpr int16_t kQuayId = 20, kHarbourId = 21;
constexpr float kQuayLod = 0.5f;
constexpr float kHarbourLod = 0.9f;

// Describes a unit with its own level-of-detail value and one link, which names the neighbour by
// id.
packer::UnitSource Unit(int16_t id, float lod, int16_t neighbour) {
  packer::UnitSource unit;
  unit.unitId = id;
  unit.environment.lodValue = lod;
  unit.links = {packer::UnitLinkSource{"neighbour", neighbour, 1, 1}};
  return unit;
}

// Places two linked units in stream slots 0 and 1, the quay being the unit under test and the
// harbour its neighbour. The slots point into the packed layouts, which the fixture owns.
class ViewUnitsTest : public ::testing::Test {
 protected:
  ViewUnitsTest() {
    quay_ = &Load(0, Unit(kQuayId, kQuayLod, kHarbourId));
    harbour_ = &Load(1, Unit(kHarbourId, kHarbourLod, kQuayId));
    // The packed link holds an id, while blending follows a pointer, so the pointer is set by hand
    // once both units are in place.
    quay_->unitData->header->links.Get()[0].neighbour = harbour_;
    // The weight belongs to the neighbour, not to the link or to the unit being blended.
    harbour_->blendWeight = 0.25f;
  }
  // The player list and the stream units are global and outlive the fixture. They are reset in the
  // destructor body, while the layouts and instances they point to still exist.
  ~ViewUnitsTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ResetStreamUnits();
  }

  StreamUnit& Load(int slot, const packer::UnitSource& source) {
    // Held by unique_ptr, so a layout keeps its address when the vector grows and the pointers
    // taken from it below stay valid.
    layouts_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.unitId = source.unitId;
    // Loaded state and registered flag are both needed before a neighbour may blend; one of the
    // tests takes them away in turn.
    unit.state = StreamUnit::kLoaded;
    unit.flags = StreamUnit::kFlagRegistered;
    unit.unitData = layouts_.back()->As<zyn::UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(layouts_.back()->size());
    unit.partSettings = unit.unitData->settings->partBlock;
    return unit;
  }

  std::vector<std::unique_ptr<::test::PlacedLayout>> layouts_;
  ::test::InstanceWorld world_;
  StreamUnit* quay_ = nullptr;
  StreamUnit* harbour_ = nullptr;
};

TEST_F(ViewUnitsTest, TheUnitsValueMovesTowardEachBlendingNeighbourByItsWeight) {
  EXPECT_FLOAT_EQ(zyn::UnitLodValue(*quay_), kQuayLod) << "as the packer wrote it";
  // 0.5 + (0.9 - 0.5) * 0.25 = 0.6.
  const float blended = kQuayLod + (kHarbourLod - kQuayLod) * 0.25f;
  EXPECT_FLOAT_EQ(zyn::BlendedUnitLodValue(*quay_), blended);
  struct Case {
    const char* what;
    uint8_t state;
    uint32_t flags;
    float weight;
  };
  // Each case breaks one condition and keeps the other two, so no single check can be dropped
  // unnoticed.
  const Case unblended[] = {
      {"no weight", StreamUnit::kLoaded, StreamUnit::kFlagRegistered, 0.0f},
      {"not blending into views", StreamUnit::kLoaded, 0, 0.25f},
      {"still loading", StreamUnit::kLoading, StreamUnit::kFlagRegistered, 0.25f},
  };
  for (const Case& c : unblended) {
    harbour_->state = c.state;
    harbour_->flags = c.flags;
    harbour_->blendWeight = c.weight;
    EXPECT_FLOAT_EQ(zyn::BlendedUnitLodValue(*quay_), kQuayLod) << c.what;
  }
  // A null neighbour has to be skipped before its state or weight is read.
  quay_->unitData->header->links.Get()[0].neighbour = nullptr;
  EXPECT_FLOAT_EQ(zyn::BlendedUnitLodValue(*quay_), kQuayLod) << "a neighbour not loaded";
}

TEST_F(ViewUnitsTest, AUnitWithoutAValueGivesFullDetail) {
  // The settings block is read as a UnitEnvironment. Zero stands for no value and must become 1,
  // otherwise it would be used as a scale of zero.
  reinterpret_cast<zyn::UnitEnvironment*>(quay_->partSettings)->lodValue = 0.0f;  // data packed before it
  EXPECT_FLOAT_EQ(zyn::UnitLodValue(*quay_), 1.0f);
  // Missing settings take the same fallback and must not be dereferenced.
  quay_->partSettings = nullptr;
  EXPECT_FLOAT_EQ(zyn::UnitLodValue(*quay_), 1.0f);
  EXPECT_FLOAT_EQ(packer::UnitSource().environment.lodValue, 1.0f) << "what the packer writes without a line";
}

TEST_F(ViewUnitsTest, TheFirstPlayersUnitSetsTheFrontsLodScale) {
  zyn::GameRenderFront front;
  // With the zoom factor out of the way, the scale is the unit's value alone.
  front.GetViewRecord(0).params.fieldOfView = 0.0f;  // no zoom factor
  EXPECT_FLOAT_EQ(front.ComputeLodScale(0), 1.0f) << "no player";
  zyn::Instance& body = world_.Add(7);
  zyn::Player* player = zyn::GetPlayerList().Append(new zyn::Player());
  player->instance = &body;
  EXPECT_FLOAT_EQ(front.ComputeLodScale(0), 1.0f) << "a player without a stream component";
  // The unit is found through the id in the stream component, here the quay in slot 0, so the
  // scale is the blended 0.6. The component is created last because the check before it needs a
  // player without one.
  zyn::CreateStreamComponent(body)->currentUnitId = kQuayId;
  EXPECT_FLOAT_EQ(front.ComputeLodScale(0), kQuayLod + (kHarbourLod - kQuayLod) * 0.25f);
}

}  // namespace view_units_test
