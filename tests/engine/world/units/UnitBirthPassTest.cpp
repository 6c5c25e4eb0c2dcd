// The unit birth pass: the unborn intros of a loaded unit's active parts are born once their
// objects are resident; sub-units wait.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/TimeBudget.h"
#include "engine/world/LeastWorldLayer.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitBirthPass.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// Discards both calls, so asking for an object never makes it resident here; a lamp becomes
// resident when a test calls LampsResident.
class SilentQueueObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t) override {}
  void Release(uint32_t) override {}
};

constexpr uint16_t kLampObject = 81;
constexpr int32_t kPassUnitId = 31;

// The third field of an intro picks its part: -1 is the default part, 0 is pier and 1 is yard.
// Pier starts active and yard inactive, so 7001 and 7002 are due for birth and 7003 is held back.
// 7004 lies in the default part too, but its 0x40 marks it as already born.
packer::UnitSource Quay() {
  packer::UnitSource unit;
  unit.unitId = kPassUnitId;
  unit.parts = {{"pier", true, true}, {"yard", false, false}};
  unit.intros = {{kLampObject, 7001, -1, {1, 2, 3}, 0, 0},
                 {kLampObject, 7002, 0, {4, 5, 6}, 0, 0},
                 {kLampObject, 7003, 1, {7, 8, 9}, 0, 0},
                 {kLampObject, 7004, -1, {0, 0, 0}, 0x40, 0}};
  return unit;
}

class UnitBirthPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamUnits();
    GetUnitActivationManager().Reset();
  }
  // The queues, instances, object record and units outlive the fixture, so each test has to empty
  // them. The members are destroyed after this runs, so the silent service is still installed
  // while the queues are cleared.
  void TearDown() override {
    ClearBirthQueues();
    RemoveAllInstances();
    EraseObjectRecord(kLampObject);
    GetUnitActivationManager().Reset();
    ResetStreamUnits();
  }
  // The unit points into placed_ rather than owning its data, so the layout has to live as long as
  // the unit is used. Registration comes last because it needs the filled unit, and it sets
  // kAwaitingBirthPass.
  StreamUnit& ArriveQuay() {
    StreamUnit& unit = GetStreamUnits()[0];
    unit = StreamUnit{};
    unit.unitId = kPassUnitId;
    unit.state = StreamUnit::kLoaded;
    std::strcpy(unit.name, "quay");
    unit.unitData = placed_.As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(placed_.size());
    GetUnitActivationManager().RegisterUnit(unit, false);
    return unit;
  }
  static void LampsResident() {
    ObjectRecord* lamp = CreateObjectRecord(kLampObject);
    lamp->state = kObjectResident;
    lamp->facts.objectId = kLampObject;
  }

  ::test::InstanceWorld world_;
  // Declared before useObjects_, which refers to it and so must be destroyed first.
  SilentQueueObjects objects_;
  ScopedService<BirthQueueObjects> useObjects_{BirthQueueObjectsSlot(), objects_};
  ::test::PlacedLayout placed_{packer::LayOutUnitData(Quay())};
};

TEST_F(UnitBirthPassTest, TheUnbornIntrosOfActivePartsAreBornOnceTheirObjectIsResident) {
  StreamUnit& quay = ArriveQuay();
  ASSERT_NE(quay.state & StreamUnit::kAwaitingBirthPass, 0) << "registration asks for a pass";
  EXPECT_FALSE(RunUnitBirthPasses(TimeBudget(0)));
  EXPECT_EQ(quay.state & StreamUnit::kAwaitingBirthPass, 0);
  // Of four intros, 7003 and 7004 drop out, leaving two queued. The pass counts as done although
  // neither lamp is resident yet.
  EXPECT_EQ(GetPendingBirthCount(), 2u) << "the default part and the active part; not the inactive or the born";
  LampsResident();
  // The unit's flag is already clear, so this call gives birth from the queue alone.
  EXPECT_FALSE(RunUnitBirthPasses(TimeBudget(0)));
  ASSERT_NE(FindInstanceByIntroID(7001), nullptr);
  EXPECT_EQ(FindInstanceByIntroID(7002)->position.x, 4.0f);
  EXPECT_EQ(GetStreamComponent(FindInstanceByIntroID(7002))->currentUnitId, kPassUnitId);
  EXPECT_EQ(FindInstanceByIntroID(7003), nullptr);
  EXPECT_EQ(FindInstanceByIntroID(7004), nullptr);
  EXPECT_EQ(GetPendingBirthCount(), 0u);
}

TEST_F(UnitBirthPassTest, ASubUnitKeepsWaitingAndAUnitWithoutDataIsDone) {
  StreamUnit& quay = ArriveQuay();
  StreamUnit& parent = GetStreamUnits()[1];
  // The parent is set after registration, so the flag is already up and has to survive the pass.
  quay.parent = &parent;
  quay.isSubUnit = 1;
  EXPECT_FALSE(RunUnitBirthPasses(TimeBudget(0)));
  EXPECT_NE(quay.state & StreamUnit::kAwaitingBirthPass, 0);
  EXPECT_EQ(GetPendingBirthCount(), 0u);
  EXPECT_TRUE(BirthUnitIntros(nullptr));
  StreamUnit empty;
  EXPECT_TRUE(BirthUnitIntros(&empty));
}

TEST_F(UnitBirthPassTest, TheFramesLoaderTimerTheTimedStepAndTheLoadsTimerRunThePass) {
  LeastWorldLayer world;
  StreamUnit& quay = ArriveQuay();
  world.SetUnitLoaderTimer(0);
  EXPECT_EQ(quay.state & StreamUnit::kAwaitingBirthPass, 0) << "the in-game frame's timer runs the pass";
  EXPECT_EQ(GetPendingBirthCount(), 2u);
  LampsResident();
  world.TimedUnitStep();
  EXPECT_NE(FindInstanceByIntroID(7001), nullptr) << "the streaming-only frame's step, with the same timer";
  // Clears away 7001 and 7002, while the lamp's record stays resident for the next birth.
  RemoveAllInstances();
  // Part 1 is yard, so 7003 becomes due, and one run both queues it and gives birth to it.
  GetUnitActivationManager().SetPartActive(quay, 1, true, false);
  EXPECT_FALSE(world.RunUnitLoaderTimer(0)) << "a pass that got through wants no more time";
  EXPECT_NE(FindInstanceByIntroID(7003), nullptr) << "an activated part's intro";
  EXPECT_EQ(GetPendingBirthCount(), 0u);
}

}  // namespace
}  // namespace zyn
