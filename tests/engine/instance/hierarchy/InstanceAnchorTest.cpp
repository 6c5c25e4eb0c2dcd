/*
 * Checks how an anchor made from an instance id answers while that instance lives, is removed or
 * is born again. At construction the anchor stores the id with a cached instance pointer and birth
 * serial. A query uses the cache while it is valid, otherwise looks the id up, and reports zeros
 * when neither finds an instance. The fixture places its instances under one shared id, so the
 * tests can make the cache and the lookup disagree.
 */
#include "engine/instance/hierarchy/InstanceAnchor.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

constexpr uint32_t kAnchoredId = 77;

class InstanceAnchorTest : public testing::Test {
 protected:
  // Uses the same id on each call, so a second call while the first instance lives makes a twin; x
  // tells the two apart.
  Instance& AddPlaced(float x) {
    Instance& instance = world_.Add(kAnchoredId);
    instance.position = {x, 2.0f, 3.0f, 1.0f};
    instance.rotation = {0.1f, 0.2f, 0.3f, kEulerOrderXYZr};
    CreateStreamComponent(instance)->currentUnitId = 9;
    return instance;
  }
  // Erasing the id also lets a waiting twin become the one that the lookup finds.
  static void Remove(Instance& instance) {
    EraseUniqueId(instance);
    FreeInstanceSlot(instance.handle.slotIndex);
  }
  static float PositionX(IAnchor& anchor) {
    Vector3 at;
    anchor.GetPosition(&at);
    return at.x;
  }

  ::test::InstanceWorld world_;
};

TEST_F(InstanceAnchorTest, ReportsTheInstanceAndZeroOnceItIsGone) {
  Instance& door = AddPlaced(1.0f);
  BaseInstanceAnchor anchor(kAnchoredId);
  Euler turned;
  anchor.GetRotation(&turned);
  EXPECT_EQ(PositionX(anchor), 1.0f);
  EXPECT_EQ(turned.z, 0.3f);
  EXPECT_EQ(anchor.GetStreamUnitID(), 9u);
  Remove(door);
  Vector3 at;
  anchor.GetPosition(&at);
  anchor.GetRotation(&turned);
  EXPECT_EQ(at.x, 0.0f);
  // A placed instance has w = 1, so the zero here shows that the whole vector is cleared and not
  // just its coordinates.
  EXPECT_EQ(at.w, 0.0f);
  EXPECT_EQ(turned.y, 0.0f);
  EXPECT_EQ(anchor.GetStreamUnitID(), 0u);
}

TEST_F(InstanceAnchorTest, FindsTheInstanceBornAgainFromThePlacement) {
  Instance& first = AddPlaced(1.0f);
  BaseInstanceAnchor anchor(kAnchoredId);
  const uint32_t firstSerial = anchor.target.birthSerial;
  AddPlaced(5.0f);  // filed as a twin until the first goes
  Remove(first);
  // The cache no longer holds for the freed slot, so the query falls back on the id and finds the
  // second instance at x = 5.
  EXPECT_EQ(PositionX(anchor), 5.0f);
  EXPECT_EQ(anchor.target.instance, &first);  // the lookup does not refresh the cache
  EXPECT_EQ(anchor.target.birthSerial, firstSerial);
}

TEST_F(InstanceAnchorTest, ValidCacheOutlivesTheIdLookupOfADyingInstance) {
  Instance& door = AddPlaced(4.0f);
  BaseInstanceAnchor anchor(kAnchoredId);
  door.flags |= Instance::kQueuedForRemoval;
  // Confirms that the lookup alone would fail, so the answers below can only come from the cached
  // pointer.
  ASSERT_EQ(FindInstanceByIntroID(kAnchoredId), nullptr);
  EXPECT_EQ(anchor.Resolve(), &door);
  EXPECT_EQ(PositionX(anchor), 4.0f);
}

TEST_F(InstanceAnchorTest, CloneCopiesTheCacheUnchanged) {
  AddPlaced(1.0f);
  BaseInstanceAnchor anchor(kAnchoredId);
  const std::unique_ptr<IAnchor> copy(anchor.Clone());
  const auto& cloned = static_cast<const BaseInstanceAnchor&>(*copy);
  EXPECT_EQ(cloned.target.introId, anchor.target.introId);
  EXPECT_EQ(cloned.target.instance, anchor.target.instance);
  EXPECT_EQ(cloned.target.birthSerial, anchor.target.birthSerial);
  // Id 78 belongs to no instance, so construction leaves the cache empty: a null pointer with
  // serial 0.
  BaseInstanceAnchor missing(kAnchoredId + 1);
  EXPECT_EQ(missing.target.instance, nullptr);
  EXPECT_EQ(missing.target.birthSerial, 0u);
}

}  // namespace
}  // namespace zyn
