#pragma once
// A small world of NPCs for the component's tests: an empty instance array, the NPC array
// and the battle conductor emptied, a clock the test sets, the event system with a recorder
// of NpcStatusEvent, and a packed NPC definition every NPC is made from.
//
//   NpcWorld world;
//   NpcComponent* guard = world.Spawn(10, {0, 0, 0, 0});
//   world.clock.now += 600;
//   UpdateAllNpcs(1.0f / 30.0f);
//   EXPECT_EQ(world.status.Kinds(guard), (std::vector<int32_t>{0}));

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/senses/SenseSweeps.h"
#include "tests/game/npc/NpcDataFixture.h"
#include "tests/support/EventSystemUp.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace test {

/// Records the NpcStatusEvents sent about the instances it watches: {kind, NPC, second}.
class NpcStatusRecorder {
 public:
  void Watch(const zyn::Instance& instance) { listeners_.push_back(std::make_unique<Listener>(*this, instance)); }
  /// The kinds sent about an NPC, in order.
  std::vector<int32_t> Kinds(const NpcComponent* npc) const {
    std::vector<int32_t> kinds;
    for (const zyn::NpcStatusPayload& status : seen)
      if (npc != nullptr && status.npc == npc->instance->handle) kinds.push_back(status.code);
    return kinds;
  }
  std::vector<zyn::NpcStatusPayload> seen;

 private:
  class Listener final : public zyn::EventListener {
   public:
    Listener(NpcStatusRecorder& owner, const zyn::Instance& instance)
        : EventListener(zyn::kNpcStatusEvent, &instance, nullptr, 0, 0, kRegistered | kImmediate), owner_(owner) {}
    void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
      if (const void* payload = msg->GetPayload())
        owner_.seen.push_back(*static_cast<const zyn::NpcStatusPayload*>(payload));
    }

   private:
    NpcStatusRecorder& owner_;
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
};

constexpr const char* kSentryLines =
    "npc alliance 2\n"
    "npc spawn-group 4\n"
    "npc high-alert-seconds 8\n"
    "npc target-memory 6\n"
    "npc visible-seconds 2\n"
    "npc hidden-seconds 3\n"
    "npc damage-decay -0.5\n"
    "npc low-health-a 20\n"
    "npc low-health-b 40\n"
    "npc default-weapon 7\n"
    "npc random-pause-min 2\n"
    "npc random-pause-max 1\n"
    "npc aim-evade-check-1-min 2\n"
    "npc aim-evade-check-1-max 4\n"
    "npc data-interval 5\n"
    "npc guard-min 100\n"
    "npc guard-max 900\n"
    "npc guard-offset 150\n"
    "npc walk-speed 160\n"
    "npc walk-speed-easy -20\n"
    "npc walk-speed-hard 20\n"
    "npc run-speed 420\n"
    "npc intensity-factor 1.5\n"
    "npc minimum-speed 30\n"
    "npc vertical-limit 600\n"
    "npc horizontal-limit 900\n"
    "npc focus-flags 1\n"
    "npc fall-min-height 300\n"
    "npc fall-damage-percent 2.5\n"
    "npc sense-cone-calm 71\n"
    "npc sense-cone-alert 72\n"
    "npc-variant 1 0 1 2 3 4 5 6 7 8 9 10 11 12 301\n"
    "npc-variant 2 0 1 2 3 4 5 6 7 8 9 10 11 12 302\n"
    "npc-variant 4 0 1 2 3 4 5 6 7 8 9 10 11 12 303\n";

class NpcWorld {
 public:
  explicit NpcWorld(const std::string& lines = kSentryLines) : data(lines) {
    NpcComponentArray().Construct("NpcComponentArray");
    BattleConductor::Get().Reset();
    SenSys::ResetSensables();
  }
  ~NpcWorld() {
    NpcComponentArray().RemoveAll();
    BattleConductor::Get().Reset();
    SenSys::ResetSensables();
  }

  /// A live instance at `position`, without an NPC component.
  zyn::Instance& AddInstance(uint32_t uniqueId, const zyn::Vector3& position) {
    zyn::Instance& instance = instances.Add(uniqueId);
    instance.position = position;
    return instance;
  }
  /// An NPC made from the world's definition (null when refused).
  NpcComponent* Spawn(uint32_t uniqueId, const zyn::Vector3& position, const NpcPlacementOverride* placement = nullptr) {
    zyn::Instance& instance = AddInstance(uniqueId, position);
    status.Watch(instance);
    return CreateNpcComponentWith(instance.handle.slotIndex, instance.handle.uniqueId, &data.Data(), placement);
  }
  /// The alliance the world's NPCs are hostile to (the definition's own is 2).
  static constexpr int32_t kHostileAlliance = 5;
  /// An NPC of the world's definition in the hostile alliance; its instance.
  zyn::Instance& SpawnHostile(uint32_t uniqueId, const zyn::Vector3& position) {
    NpcComponent* npc = Spawn(uniqueId, position);
    EXPECT_NE(npc, nullptr);
    npc->alliance = kHostileAlliance;
    return *npc->instance;
  }

  EventSystemUp eventsUp;  // first: the recorder registers with the manager
  SettableShell clock{10000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  NpcStatusRecorder status;
  InstanceWorld instances;
  PackedNpcData data;
};

}  // namespace test
