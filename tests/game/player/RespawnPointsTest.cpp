// Respawn points (their placement from the node, their activity and the registry's ids) and
// the survival-instinct listener.
#include "game/player/respawn/RespawnPoints.h"

#include <gtest/gtest.h>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/senses/InstinctListener.h"
#include "tests/support/InstanceFixtures.h"

namespace respawn_points_test {

TEST(RespawnPointTest, ThePlacementTakesTheNodesSourceOrItsPositionAndRotation) {
  ::test::InstanceWorld world;
  zyn::Instance& post = world.Add(3);
  zyn::RespawnNodeSettings node;
  node.unitId = 9;
  node.position = {1, 2, 3, 0};
  node.rotation = {0, 0, 1.5f, zyn::kEulerOrderDefault};
  node.value = 4.0f;
  // The point takes the node's id, position, rotation and value, but starts inactive and with
  // network id -1.
  const zyn::RespawnPoint placed(&post, node, 7);
  EXPECT_EQ(placed.instance, zyn::HandleOf(&post));
  EXPECT_EQ(placed.placement.unitId, 9);
  EXPECT_EQ(placed.placement.networkId, -1);
  EXPECT_EQ(placed.placement.position.y, 2.0f);
  EXPECT_EQ(placed.placement.rotation.z, 1.5f);
  EXPECT_EQ(placed.placement.value, 4.0f);
  EXPECT_EQ(placed.id, 7u);
  EXPECT_EQ(placed.active, 0);
  // Only the address of this variable matters: a non-null source is kept as a pointer, and the
  // node's own position is then left out of the placement, so y stays 0 instead of 2.
  const int source = 0;
  node.positionSource = &source;
  const zyn::RespawnPoint sourced(nullptr, node, 8);
  EXPECT_FALSE(sourced.instance.IsSet());
  EXPECT_EQ(sourced.placement.positionSource, &source);
  EXPECT_EQ(sourced.placement.position.y, 0.0f) << "a source takes the place of the node's position";
}

TEST(RespawnPointTest, AnActivePointHoldsItsLiveInstanceAndIsMarkedChanged) {
  ::test::InstanceWorld world;
  zyn::Instance& post = world.Add(3);
  zyn::RespawnPoint point(&post, {}, 1);
  point.SetActive(1);
  EXPECT_EQ(point.live, zyn::HandleOf(&post));
  EXPECT_EQ(point.changed, 1);
  // Deactivating drops the live handle again, so a set handle goes with an active point.
  point.SetActive(0);
  EXPECT_FALSE(point.live.IsSet());
  EXPECT_EQ(point.active, 0);
  zyn::RespawnPoint gone(nullptr, {}, 2);
  // The change is marked even though there is no instance to hold, so changed says nothing about
  // whether live is set.
  gone.SetActive(1);
  EXPECT_FALSE(gone.live.IsSet()) << "no instance: no live handle";
  EXPECT_EQ(gone.changed, 1);
}

TEST(RespawnRegistryTest, IdsArePendingOrRegisteredAndIdZeroNeverIs) {
  zyn::RespawnRegistry registry;
  zyn::RespawnPoint zero(nullptr, {}, 0);
  zyn::RespawnPoint five(nullptr, {}, 5);
  registry.Register(zero);
  registry.AddPending(0);
  EXPECT_FALSE(registry.IsRegistered(0)) << "id 0 is never registered, even when an entry has it";
  // Id 3 is only ever pending and id 5 only registered, yet IsRegistered accepts both.
  registry.AddPending(3);
  registry.Register(five);
  EXPECT_TRUE(registry.IsRegistered(3));
  EXPECT_TRUE(registry.IsRegistered(5));
  EXPECT_FALSE(registry.IsRegistered(4));
  registry.Remove(five);
  EXPECT_FALSE(registry.IsRegistered(5));
  // Clear has to empty the pending ids too, as 3 was never registered by a point.
  registry.Clear();
  EXPECT_FALSE(registry.IsRegistered(3));
}

TEST(InstinctListenerTest, TheDeletionOfAnInstinctObjectMarksItDied) {
  // The event system comes first, because the listener has to be reachable by events from its
  // construction on.
  zyn::InitEventSystem();
  zyn::InstinctListener watch(nullptr);
  EXPECT_EQ(watch.died, 0);
  // An event of another name must leave the flag alone. The flag is read right after each send, so
  // the test depends on delivery before the send returns.
  zyn::GetEventManager()->SendWithoutPayloadByName("SomethingElseDeleted", nullptr, 0);
  EXPECT_EQ(watch.died, 0);
  zyn::GetEventManager()->SendWithoutPayloadByName(zyn::InstinctListener::kDeletedEvent, nullptr, 0);
  EXPECT_EQ(watch.died, 1);
}

}  // namespace respawn_points_test
