// The placed rope's tuning as the least parts find it: the birth-data record its intro record
// points to, inside its placement unit's data and of the rope tuning kind; anything else is no
// tuning and the rope hangs as its family says.

#include "game/physics/families/ropes/HangingRopeParts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace rope_parts {

constexpr int32_t kUnitId = 10;
constexpr uint32_t kUnitSlot = 3;

// A unit's data block holding an intro record and a tuning record after it.
struct PlacedRope {
  alignas(16) std::vector<uint8_t> data = std::vector<uint8_t>(sizeof(IntroRecord) + sizeof(HangingRopeTuning));
  IntroRecord* Intro() { return reinterpret_cast<IntroRecord*>(data.data()); }
  HangingRopeTuning* Tuning() { return reinterpret_cast<HangingRopeTuning*>(data.data() + sizeof(IntroRecord)); }
};

class HangingRopePartsTest : public testing::Test {
 protected:
  void SetUp() override {
    PlaceRope();
    rope_ = &world_.Add(33);
    CreateIntroComponent(*rope_)->placementRecord = placed_.Intro();
    CreateStreamComponent(*rope_)->placementUnitId = kUnitId;
  }
  // The unit loaded with the intro and its tuning in its data.
  void PlaceRope() {
    ResetStreamUnits();
    StreamUnit& unit = GetStreamUnits()[kUnitSlot];
    unit.unitId = kUnitId;
    unit.state = StreamUnit::kLoaded;
    unit.unitData = reinterpret_cast<UnitData*>(placed_.data.data());
    unit.unitDataSize = static_cast<uint32_t>(placed_.data.size());
    HangingRopeTuning tuning{};
    tuning.kind = kHangingRopeTuningKind;
    tuning.halfHeight = 12.0f;
    std::memcpy(placed_.Tuning(), &tuning, sizeof(tuning));
    placed_.Intro()->birthParameters = placed_.Tuning();
  }
  void TearDown() override { ResetStreamUnits(); }

  ::test::InstanceWorld world_;
  PlacedRope placed_;
  Instance* rope_ = nullptr;
  LeastHangingRopeParts parts_;
};

TEST_F(HangingRopePartsTest, TheIntrosTuningRecordIsFoundWhole) {
  const std::span<const std::byte> tuning = parts_.Tuning(*rope_);
  ASSERT_EQ(tuning.size(), sizeof(HangingRopeTuning));
  EXPECT_EQ(static_cast<const void*>(tuning.data()), static_cast<const void*>(placed_.Tuning()));
}

TEST_F(HangingRopePartsTest, ARecordOfAnotherKindOrNotWholeInTheUnitIsNoTuning) {
  struct Case {
    const char* what;
    void (*spoil)(PlacedRope&, StreamUnit&);
  };
  const Case cases[] = {
      {"another kind", [](PlacedRope& p, StreamUnit&) { p.Tuning()->kind = kModelBirthDataKind; }},
      {"running past the unit's data", [](PlacedRope&, StreamUnit& u) { u.unitDataSize -= 1; }},
      {"before the unit's data",
       [](PlacedRope&, StreamUnit& u) {
         u.unitData = reinterpret_cast<UnitData*>(reinterpret_cast<uint8_t*>(u.unitData) + sizeof(IntroRecord) + 4);
       }},
      {"no birth data", [](PlacedRope& p, StreamUnit&) { p.Intro()->birthParameters = nullptr; }},
      {"its unit gone", [](PlacedRope&, StreamUnit& u) { u.unitData = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceRope();
    ASSERT_FALSE(parts_.Tuning(*rope_).empty());
    c.spoil(placed_, GetStreamUnits()[kUnitSlot]);
    EXPECT_TRUE(parts_.Tuning(*rope_).empty());
  }
}

}  // namespace rope_parts
}  // namespace zyn
