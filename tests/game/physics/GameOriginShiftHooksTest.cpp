// The world's origin shift through the game's hooks: a requested shift moves the multibody
// client's bodies and their collision entries with the units.
#include "game/physics/GameOriginShiftHooks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/units/UnitOriginShift.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace game_origin_shift_hooks_test {

// Moves the world's origin to a loaded unit and checks that a physics body follows. The fixture
// fills the first stream unit with laid-out data and an origin at (40, 8, 2), then puts the client
// and the hooks in their slots. The test asks for the shift by unit id and has it processed, after
// which positions must be smaller by that origin. Stream units and the shift request outlive a
// test, so the destructor resets both.
constexpr int32_t kUnitId = 10;

// One loaded unit whose origin record sits at (40, 8, 2); one link gives it a spare vector.
packer::UnitSource ShiftedUnit() {
  packer::UnitSource unit;
  unit.unitId = kUnitId;
  unit.links = {{"neighbour", 11, 1, 2, -1}};
  unit.cellCount = 1;
  return unit;
}

class GameOriginShiftHooksTest : public testing::Test {
 protected:
  GameOriginShiftHooksTest() {
    StreamUnit& unit = GetStreamUnits()[0];
    std::strcpy(unit.name, "shifted");
    // The unit points into placed_ without a copy. The destructor's body runs before members are
    // destroyed, so the units are reset while this memory is still there.
    unit.unitData = placed_.As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(placed_.size());
    unit.unitId = kUnitId;
    unit.state = StreamUnit::kLoaded;
    UnitHeader& header = *unit.unitData->header;
    header.links.Get()[0].boxMax = {40.0f, 8.0f, 2.0f, 1.0f};
    // The origin is a pointer into the link just written, so that link's boxMax must stay
    // unchanged until the shift is done.
    header.origin = &header.links.Get()[0].boxMax;
    set_.Box({.mass = 2, .dimensions = {2, 2, 2, 0}});
  }
  ~GameOriginShiftHooksTest() override {
    ResetStreamUnits();
    ResetOriginShift();
  }

  ::test::PlacedLayout placed_{packer::LayOutUnitData(ShiftedUnit())};
  ::test::MultibodyScene scene_;
  ::test::CollisionSetBuilder set_;
  ScopedService<MultibodySystem> useClient_{MultibodyClientSlot(), scene_.client};
  GameOriginShiftHooks hooks_;
  ScopedService<OriginShiftHooks> useHooks_{OriginShiftHooksSlot(), hooks_};
};

TEST_F(GameOriginShiftHooksTest, ARequestedShiftMovesTheBodiesAndTheirCollisionEntries) {
  Instance& crate = scene_.AddInstance(set_.Build());
  ASSERT_TRUE(scene_.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
  PhysicsBody* body = scene_.World().ActiveBodies();
  ASSERT_NE(body, nullptr);
  // A copy, because the shift changes the body's position in place.
  const Vector3 before = body->position;
  RequestOriginShift(kUnitId);
  ProcessOriginShiftRequest();
  EXPECT_FLOAT_EQ(body->position.x, before.x - 40.0f);
  EXPECT_FLOAT_EQ(body->position.y, before.y - 8.0f);
  EXPECT_FLOAT_EQ(body->position.z, before.z - 2.0f);
  ASSERT_NE(body->shapes->collisionEntry, nullptr);
  EXPECT_FLOAT_EQ(body->shapes->collisionEntry->position.x, before.x - 40.0f);
}

}  // namespace game_origin_shift_hooks_test
}  // namespace zyn
