// An NPC's targets across a session, its target announcements, assault turns and their
// cooldown, incapacitation, and the notifications of hitting a player and of its removal.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/senses/NpcPerceptionSteps.h"
#include "game/player/melee/seize/MeleeSeizeService.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Added to the sentry definition to permit incapacitation. On normal difficulty the 4 seconds
// stand as written. The normal and combat speeds differ in both places, so a test can tell which
// pair was restored.
constexpr const char* kIncapacitatedLines =
    "npc incapacitation-flags 1\n"
    "npc incapacitation-seconds 4\n"
    "npc incapacitation-easy-seconds -1\n"
    "npc incapacitation-hard-seconds 2\n"
    "npc-tuning normal speeds 150 400\n"
    "npc-tuning normal turn-rate 270\n"
    "npc-tuning combat speeds 180 450\n";

/// The NPC notifications sent to one instance: {kind, second handle}.
class NotificationLog final : public zyn::EventListener {
 public:
  explicit NotificationLog(const zyn::Instance& npc)
      : EventListener(kNpcNotificationEventId, &npc, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    NpcNotification note;
    // The payload is untyped bytes, so it is copied into a local of the right type. Each message
    // with this event id must therefore carry at least a whole NpcNotification.
    std::memcpy(&note, msg->GetPayload(), sizeof note);
    kinds.push_back(note.kind);
    seconds.push_back(note.second);
  }
  std::vector<int32_t> kinds;
  std::vector<zyn::InstanceHandle> seconds;
};

/// The seizes NPCs hand over: the record, the attacker and where it stood.
class RecordingSeize final : public zyn::MeleeSeizeService {
 public:
  // Keeps the record and the attacker as plain pointers, which must outlive the checks made on
  // them, but copies the position. `applied` tells only of the latest call.
  void Run(zyn::Instance&, const void* record, zyn::Instance* attacker, const zyn::Vector3& position,
           bool apply) override {
    records.push_back(record);
    attackers.push_back(attacker);
    positions.push_back(position);
    applied = apply;
  }
  std::vector<const void*> records;
  std::vector<zyn::Instance*> attackers;
  std::vector<zyn::Vector3> positions;
  bool applied = false;
};

class NpcCombatNoticesTest : public ::testing::Test {
 protected:
  // The ASSERT macros need a function that returns void, so a failed spawn is reported with EXPECT
  // here.
  NpcComponent& Guard() {
    NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    return *npc;
  }
  test::NpcWorld world{std::string(test::kSentryLines) + kIncapacitatedLines};
  test::StepLog log;
  // The fakes write to the log and the scoped services refer to the fakes, so the declaration
  // order is part of the setup. Destruction runs backwards and ends each service's scope before
  // its fake is gone.
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  test::RecordingPerception perception{log};
  zyn::ScopedService<NpcPerceptionSteps> usePerception{NpcPerceptionStepsSlot(), perception};
};

TEST_F(NpcCombatNoticesTest, AClientKeepsItsTargetsUnlessForcedAndAForcedOneIsNotReplicated) {
  NpcComponent& guard = Guard();
  zyn::Instance& enemy = world.SpawnHostile(20, {500, 0, 0, 0});
  struct Case {
    NpcNetRole role;
    bool force;
    bool stored;
    bool shared;
  };
  const Case cases[] = {
      {NpcNetRole::kClient, false, false, false},
      {NpcNetRole::kClient, true, true, false},
      {NpcNetRole::kHost, false, true, true},
      {NpcNetRole::kOffline, true, true, true},
  };
  for (const Case& c : cases) {
    // The force flag adds 0 or 1 to an even number, so each pair of role and force has its own
    // trace value.
    SCOPED_TRACE(static_cast<int>(c.role) * 2 + (c.force ? 1 : 0));
    // The targets are cleared as host because a client ignores an unforced change, and the enemy
    // stored by the previous case would stay. Clearing as host is itself shared, so the network's
    // lists are emptied afterwards, before the role under test is set.
    network.role = NpcNetRole::kHost;
    guard.SetTarget(nullptr);
    guard.SetAttackTarget(nullptr);
    network.sharedTargets.clear();
    network.sharedAttackTargets.clear();

    network.role = c.role;
    guard.SetTarget(&enemy, c.force);
    guard.SetAttackTarget(&enemy, c.force);
    EXPECT_EQ(guard.GetTarget(), c.stored ? &enemy : nullptr);
    EXPECT_EQ(guard.GetAttackTarget(), c.stored ? &enemy : nullptr);
    EXPECT_EQ(network.sharedTargets.size(), c.shared ? 1u : 0u);
    EXPECT_EQ(network.sharedAttackTargets.size(), c.shared ? 1u : 0u);
  }
}

TEST_F(NpcCombatNoticesTest, ATargetChangeIsAnnouncedAndNotifiedOnlyAsItsFlagsAsk) {
  NpcComponent& guard = Guard();
  zyn::Instance& enemy = world.SpawnHostile(20, {500, 0, 0, 0});
  test::MessageCounter announced("NpcOnNewTarget", *guard.instance);
  NotificationLog notes(*guard.instance);
  // Written straight to the field and not through SetTarget, so nothing is sent yet and the
  // explicit calls below are the only source of announcements.
  guard.target = enemy.handle;

  guard.OnTargetChanged();
  EXPECT_EQ(announced.count, 0);
  EXPECT_TRUE(notes.kinds.empty());

  guard.combatFlags.announceTarget = true;
  guard.combatFlags.notifyTarget = true;
  // The lookup needs both the slot and the unique id to match. A failed lookup sends nothing,
  // which is why the count is still 1 after the valid call that follows.
  EXPECT_FALSE(NotifyNpcTargetChanged(enemy.handle.slotIndex, enemy.handle.uniqueId + 1)) << "no such NPC";
  EXPECT_TRUE(NotifyNpcTargetChanged(guard.instance->handle.slotIndex, guard.instance->handle.uniqueId));
  EXPECT_EQ(announced.count, 1);
  EXPECT_EQ(announced.words[0], enemy.handle.slotIndex) << "the target's handle";
  ASSERT_EQ(notes.kinds, (std::vector<int32_t>{kNpcNoteTargetChanged}));
  EXPECT_EQ(notes.seconds.back(), enemy.handle);

  guard.target = {0, 0};
  // A marker that a payload would overwrite. The count rises to 2 while the marker stays, so the
  // announcement came without data. The notification differs: it is still sent in full, with an
  // unset second handle.
  announced.words[0] = 0xDEAD;
  guard.OnTargetChanged();
  EXPECT_EQ(announced.count, 2);
  EXPECT_EQ(announced.words[0], 0xDEADu) << "no target is announced with no payload";
  EXPECT_FALSE(notes.seconds.back().IsSet());
}

TEST_F(NpcCombatNoticesTest, AssaultTurnsWhenForcedOrAdmittedAndItsEndDropsTheSlotAndArmsTheCooldown) {
  NpcComponent& guard = Guard();
  test::MessageCounter becoming("evActionBecomingAssault", *guard.instance);

  // Without settings the conductor has one assault slot.
  BattleConductor& conductor = BattleConductor::Get();
  zyn::Instance& other = world.AddInstance(90, {0, 0, 0, 0});
  // Another instance takes the only slot, so the guard is refused until that one is removed. A
  // later call while already assaulting succeeds without taking a second slot or sending the event
  // again.
  ASSERT_TRUE(conductor.TryAddAssaulter(&other));
  EXPECT_FALSE(guard.BeginAssault());
  EXPECT_FALSE(guard.assaultMode);

  conductor.RemoveAssaulter(&other);
  EXPECT_TRUE(guard.BeginAssault());
  EXPECT_TRUE(guard.BeginAssault()) << "already assaulting";
  EXPECT_EQ(becoming.count, 1) << "one turn, one event";
  EXPECT_EQ(conductor.AssaulterCount(), 1u);

  guard.EndAssault(0.0f);
  EXPECT_FALSE(guard.assaultMode);
  EXPECT_EQ(conductor.AssaulterCount(), 0u) << "its slot is free";
  EXPECT_EQ(guard.assaultAllowedFrom, 0u) << "no seconds, no cooldown";
  guard.EndAssault(3.0f);
  EXPECT_EQ(guard.assaultAllowedFrom, world.clock.now + 3000u) << "the cooldown holds even when not assaulting";

  // With the start request set, the assault begins although the slot is taken and the cooldown
  // from the step before is still running. EndAssault then changes nothing at all: the cooldown
  // stays at 3000 ms and does not become 5000.
  guard.assaultRequest = NpcComponent::kAssaultStart;
  ASSERT_TRUE(conductor.TryAddAssaulter(&other));
  EXPECT_TRUE(guard.BeginAssault()) << "a forced assault needs no slot";
  guard.EndAssault(5.0f);
  EXPECT_TRUE(guard.assaultMode) << "a forced assault does not end";
  EXPECT_EQ(guard.assaultAllowedFrom, world.clock.now + 3000u);

  // Since a forced assault refuses to end, the request has to go back to kAssaultAsDecided first.
  // The cooldown is then assigned and not merely extended: now + 2500 replaces the later now +
  // 3000.
  guard.ShutDown(true);
  EXPECT_FALSE(guard.assaultMode) << "shutting down drops the forced request first";
  EXPECT_EQ(guard.assaultRequest, NpcComponent::kAssaultAsDecided);
  EXPECT_EQ(guard.assaultAllowedFrom, world.clock.now + 2500u);
}

TEST_F(NpcCombatNoticesTest, IncapacitationStillsTheMoverForItsTimeByDifficultyAndItsEndRestoresIt) {
  NpcComponent& guard = Guard();
  NotificationLog notes(*guard.instance);
  guard.locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  guard.locomotion.settings->speeds[0] = 150.0f;

  guard.EndIncapacitation();
  EXPECT_TRUE(notes.kinds.empty()) << "not incapacitated: nothing to end";

  guard.SetIncapacitated();
  EXPECT_TRUE(guard.combatFlags.incapacitated);
  EXPECT_EQ(guard.combatFlags.incapacitatedUntil, world.clock.now + 4000u) << "normal difficulty adds nothing";
  EXPECT_EQ(guard.locomotion.settings->speeds[0], 0.0f);

  // Combat begins while the NPC is down. The speeds come back as 180 and 450 from the combat
  // tuning, not as the 150 set above, so the restoration reads the definition for the current mode
  // and not a saved copy.
  guard.locomotion.combat = true;
  guard.EndIncapacitation();
  EXPECT_FALSE(guard.combatFlags.incapacitated);
  EXPECT_EQ(guard.locomotion.settings->speeds[0], 180.0f) << "the combat values while in combat";
  EXPECT_EQ(guard.locomotion.settings->speeds[1], 450.0f);
  EXPECT_EQ(notes.kinds, (std::vector<int32_t>{kNpcNoteIncapacitated, kNpcNoteRecovered}));
}

TEST_F(NpcCombatNoticesTest, ADefinitionThatForbidsIncapacitationIgnoresIt) {
  // A separate world built without the incapacitation lines of the fixture. The call is then
  // ignored completely, with neither the flag nor a notification.
  test::NpcWorld plain;
  NpcComponent* guard = plain.Spawn(30, {0, 0, 0, 0});
  ASSERT_NE(guard, nullptr);
  NotificationLog notes(*guard->instance);
  guard->SetIncapacitated();
  EXPECT_FALSE(guard->combatFlags.incapacitated);
  EXPECT_TRUE(notes.kinds.empty());
}

TEST_F(NpcCombatNoticesTest, HittingAPlayerNamesTheirRelationAndRemovalIsNotifiedFirst) {
  NpcComponent& guard = Guard();
  zyn::Instance& hostile = world.SpawnHostile(20, {0, 0, 0, 0});
  NpcComponent* friendly = world.Spawn(21, {0, 0, 0, 0});
  ASSERT_NE(friendly, nullptr);
  zyn::Instance& neutral = world.AddInstance(22, {0, 0, 0, 0});
  struct Case {
    const zyn::Instance* player;
    const char* event;
  };
  const Case cases[] = {
      {&hostile, "combat_notify_npc_hit_opposing_player"},
      {friendly->instance, "combat_notify_npc_hit_friendly_player"},
      {&neutral, "combat_notify_npc_hit_neutral_player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Created anew for each case, so each counter hears one event name and starts from zero. An
    // NPC spawned from the same definition counts as friendly, and a bare instance as neutral.
    test::MessageCounter heard(c.event, *guard.instance);
    guard.NotifyHitPlayer(*c.player);
    EXPECT_EQ(heard.count, 1);
  }

  NotificationLog notes(*guard.instance);
  // Remove notifies and queues the instance but does not destroy it at once, so the guard and its
  // instance can still be read on the next lines.
  guard.Remove();
  EXPECT_EQ(notes.kinds, (std::vector<int32_t>{kNpcNoteRemoved}));
  EXPECT_TRUE(QueuedForRemoval(*guard.instance));
}

TEST_F(NpcCombatNoticesTest, ASeizeGoesToTheMeleeSeizeWithTheAttackTargetAndWhereItStands) {
  NpcComponent& guard = Guard();
  zyn::Instance& victim = world.SpawnHostile(20, {250, 40, 0, 0});
  RecordingSeize seize;
  zyn::ScopedService<zyn::MeleeSeizeService> useSeize(zyn::MeleeSeizeServiceSlot(), seize);
  // The NPC keeps only a pointer to this array, so it must live until ApplySeize has run. Its
  // first word, 0x5EA5, is what ends up in storedRecordId; the second is not used for that.
  const uint32_t record[2] = {0x5EA5, 7};

  // With no target, no record and no pending flag the service is still called once, with a null
  // attacker. An implementation of it has to accept that.
  guard.ApplySeize();
  ASSERT_EQ(seize.attackers.size(), 1u);
  EXPECT_EQ(seize.attackers[0], nullptr);
  EXPECT_EQ(seize.positions[0].x, 0.0f) << "no attack target: the zero position";
  EXPECT_EQ(guard.storedRecordId, 0u) << "no record: no word";

  guard.SetAttackTarget(&victim);
  guard.combatFlags.seizeRecord = record;
  guard.combatFlags.seizePending = true;
  guard.ApplySeize();
  EXPECT_TRUE(seize.applied);
  EXPECT_EQ(seize.records.back(), record);
  EXPECT_EQ(seize.attackers.back(), &victim);
  EXPECT_EQ(seize.positions.back().x, 250.0f);
  EXPECT_EQ(seize.positions.back().y, 40.0f);
  EXPECT_FALSE(guard.combatFlags.seizePending);
  EXPECT_EQ(guard.storedRecordId, 0x5EA5u) << "the record's first word is kept";
}

}  // namespace
