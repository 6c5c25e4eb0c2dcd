// The unit a script object belongs to: the loaded unit whose own script object it is, else the
// unit its instance's stream component is in.
#include "game/ui/utilities/ScriptObjectUnits.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

constexpr int32_t kCampUnit = 12;
constexpr uint32_t kCampSlot = 3;

class ScriptObjectUnitsTest : public ::testing::Test {
 protected:
  ScriptObjectUnitsTest() {
    StreamUnit& slot = GetStreamUnits()[kCampSlot];
    slot.unitId = kCampUnit;
    slot.state = StreamUnit::kLoaded;
    slot.scriptObject = &unitScript_;
  }
  ~ScriptObjectUnitsTest() override {
    GetStreamUnits()[kCampSlot] = StreamUnit{};
  }
  ::test::InstanceWorld world_;  // the instance tables, empty
  int unitScript_ = 0;           // stands for the unit's script object: only its address is compared
};

TEST_F(ScriptObjectUnitsTest, AUnitsOwnScriptObjectBelongsToItWhileItIsLoaded) {
  EXPECT_EQ(StreamUnitOwnedBy(&unitScript_), &GetStreamUnits()[kCampSlot]);
  int other = 0;
  EXPECT_EQ(StreamUnitOwnedBy(&other), nullptr);
  EXPECT_EQ(StreamUnitOwnedBy(nullptr), nullptr);
  GetStreamUnits()[kCampSlot].state = StreamUnit::kLoading;
  EXPECT_EQ(StreamUnitOwnedBy(&unitScript_), nullptr) << "not loaded yet";
  EXPECT_EQ(GetScriptObjectStreamUnit(nullptr), nullptr);
}

TEST_F(ScriptObjectUnitsTest, AnInstanceIsInTheLoadedUnitOfItsStreamComponent) {
  Instance& lantern = world_.Add(51);
  EXPECT_EQ(StreamUnitOfInstance(lantern), nullptr) << "no stream component";
  StreamComponent* stream = CreateStreamComponent(lantern);
  ASSERT_NE(stream, nullptr);
  stream->currentUnitId = kCampUnit;
  EXPECT_EQ(StreamUnitOfInstance(lantern), &GetStreamUnits()[kCampSlot]);
  stream->currentUnitId = kCampUnit + 1;
  EXPECT_EQ(StreamUnitOfInstance(lantern), nullptr) << "a unit that is not loaded";
}

}  // namespace
}  // namespace zyn
