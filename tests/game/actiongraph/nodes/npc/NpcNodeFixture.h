#pragma once
// What the NPC node tests share: a node harness over a small world of NPCs made from the
// sentry definition, one of them the graph's owner, and a network role the test can change.
//
//   NpcNodeTest: h.Build(249, Record().U32(4, 0).U8(8, 0), 3, 1);
//   Write(0, AGValue::Signal()); Drain();
//   EXPECT_FALSE(owner->awareness.aimEvadeEnabled);

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/QuietServices.h"

namespace nodetest {

class NpcNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  static constexpr uint32_t kOwnerId = 7101;
  static constexpr uint32_t kOtherId = 7102;
  static constexpr uint32_t kCrateId = 7103;  ///< an instance that is no NPC

  NpcNodeTest() {
    owner = world.Spawn(kOwnerId, {0, 0, 0, 0});
    other = world.Spawn(kOtherId, {500, 0, 0, 0});
    world.AddInstance(kCrateId, {0, 300, 0, 0});
    ownerId = kOwnerId;
    // Their objects let listeners of any instance hear their events.
    heardData.flags = zyn::ObjectData::kAnyInstanceListeners;
    owner->instance->objectData = &heardData;
    other->instance->objectData = &heardData;
  }

  void Signal(uint32_t input) { Write(input, zyn::AGValue::Signal()); }
  /// Writes the signals, then lets the node run once on all of them.
  void Signals(const std::vector<uint32_t>& inputs) {
    for (uint32_t input : inputs) Signal(input);
    Drain();
  }

  test::NpcWorld world;
  zyn::ObjectData heardData;
  test::RoleNetManager station;
  test::ScopedNetManager useStation{station};
  NpcComponent* owner = nullptr;
  NpcComponent* other = nullptr;
};

}  // namespace nodetest
