// What an NPC does when its senses report a hostile, and how its target changes: combat, the
// sighting events, the shout to friends, the engage rules and the held-back target events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// The distances frame the positions used below: hostiles at 500 and 600 lie within the engage
// distance of 1000, the one at 1500 beyond it, and a friend 300 away is well inside the stimulus
// radius of 2000.
constexpr const char* kFighterLines =
    "npc engage-flags 1\n"
    "npc engage-distance 1000\n"
    "npc sighting-stimulus-radius 2000\n";

/// The named events NPCs raised, in order (one listener a name: a listener hears one event).
class EventNames {
 public:
  // Each listener lives on the heap, so its address stays the same while the vector grows.
  explicit EventNames(const std::vector<const char*>& names) {
    for (const char* name : names) listeners_.push_back(std::make_unique<Listener>(*this, name));
  }
  // Declared before the listeners that write to it, so it exists before the first is registered
  // and outlives the last.
  std::vector<std::string> seen;

 private:
  // Keeps the name pointer without copying the text, which suits the string literals the fixture
  // passes.
  class Listener final : public zyn::EventListener {
   public:
    Listener(EventNames& owner, const char* name) : owner_(owner), name_(name) {
      // Set before Register, which is given no instance: the listener is meant to hear the event
      // whichever NPC raises it.
      global = 1;
      // kImmediate makes the handler run while the event is being raised. The tests rely on it:
      // they read `seen` straight after a call, and the order of names is the order of raising.
      Register(zyn::MakeEventId(name), 0, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate);
    }
    void HandleEvent(zyn::EventId id, zyn::Msg*) override {
      if (id == eventId) owner_.seen.emplace_back(name_);
    }

   private:
    EventNames& owner_;
    const char* name_;
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
};

class NpcSightingTest : public ::testing::Test {
 protected:
  // Uses EXPECT_NE because gtest's fatal ASSERT macros work only in functions that return void.
  NpcComponent& Guard(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* npc = world.Spawn(id, at);
    EXPECT_NE(npc, nullptr);
    return *npc;
  }
  zyn::Instance& Hostile(uint32_t id, const zyn::Vector3& at) { return world.SpawnHostile(id, at); }
  /// The guard's senses see `who` (first report, then again as a detection).
  static void See(NpcComponent& npc, zyn::Instance& who, bool firstPerception) {
    npc.OnSensed(&who, SenSys::kSenseSeen, false, firstPerception);
  }
  // Runs one frame. Most tests call it before setting a target, because until then the target
  // events are held back.
  static void Update(NpcComponent& npc) { npc.Update(1.0f / kNpcFramesPerSecond); }

  test::NpcWorld world{std::string(test::kSentryLines) + kFighterLines};
  // Listed after the world, so the listeners are removed while the world still stands.
  EventNames events{{"evNpcNewEnemySighted", "evNpcNewEnemyDetected", "NpcOnNewTarget", "NewEnemySighted"}};
};

// Follows one enemy through both stages. The first perception starts combat and raises the alert
// but leaves the target empty; the detection then takes the target.
TEST_F(NpcSightingTest, AFirstSightingAnnouncesAndADetectionTakesTheTargetAndGoesIntoCombat) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  zyn::Instance& enemy = Hostile(20, {500, 0, 0, 0});
  Update(guard);
  // The counts are global and carry over between tests, so the test compares with a starting value
  // and not with 1.
  const uint32_t combatStarts = GetNpcThreatCounts().combatStarts;

  See(guard, enemy, true);
  EXPECT_TRUE(guard.sighting.combatActive);
  EXPECT_TRUE(guard.highAlert);
  EXPECT_EQ(GetNpcThreatCounts().combatStarts, combatStarts + 1);
  EXPECT_EQ(guard.GetTarget(), nullptr) << "a first perception only announces";
  EXPECT_EQ(events.seen, (std::vector<std::string>{"evNpcNewEnemySighted"}));

  events.seen.clear();
  See(guard, enemy, false);
  EXPECT_EQ(guard.GetTarget(), &enemy);
  // The detection opens a reaction window of 2500 ms from the present clock, the same field that
  // GetEngageTarget depends on further down.
  EXPECT_EQ(guard.sighting.reactionWindowUntil, world.clock.now + 2500);
  EXPECT_EQ(guard.sighting.targetChangeTime, world.clock.now);
  // The order matters as well: the target is changed first, so a listener to the detection event
  // finds the new target in place.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"NpcOnNewTarget", "evNpcNewEnemyDetected"}))
      << "the second sighting is a detection, never a new sighting";
  EXPECT_EQ(GetNpcThreatCounts().combatStarts, combatStarts + 1) << "already in combat";

  // Three reports that must do nothing: one heard, one seen but flagged as informed, and one seen
  // of an instance that is not hostile. The list therefore keeps its two names.
  guard.OnSensed(&enemy, SenSys::kSenseHeard, false, false);
  guard.OnSensed(&enemy, SenSys::kSenseSeen, true, false);
  zyn::Instance& neutral = world.AddInstance(30, {10, 0, 0, 0});
  See(guard, neutral, false);
  EXPECT_EQ(events.seen.size(), 2u) << "heard, informed and not hostile: nothing";
}

// A hostile target already held is not given up for a second hostile. The sighting still has an
// effect, since it reaches the friend as a heard entry of kind 6 about the newcomer.
TEST_F(NpcSightingTest, AFightingNpcKeepsItsTargetButShoutsTheNewcomerToItsFriends) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  NpcComponent& friendly = Guard(11, {300, 0, 0, 0});
  zyn::Instance& first = Hostile(20, {500, 0, 0, 0});
  zyn::Instance& second = Hostile(21, {600, 0, 0, 0});
  Update(guard);
  guard.SetTarget(&first);
  const uint32_t heard = GetNpcThreatCounts().heardByKind[6];

  See(guard, second, false);
  EXPECT_EQ(guard.GetTarget(), &first) << "its target is hostile";
  // Looked up in the friend's memory and not the guard's: the friend had no sense report of its
  // own, so the entry can have come only from the shout.
  const SenSys::SenseMemoryEntry* shout = friendly.senses.FindEntry(&second, SenSys::kSenseHeard, 6);
  ASSERT_NE(shout, nullptr) << "the friend heard of the newcomer";
  EXPECT_EQ(GetNpcThreatCounts().heardByKind[6], heard + 1);
}

TEST_F(NpcSightingTest, DuringTheAlarmOrOutOfReachASightingTakesNoTarget) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  zyn::Instance& near = Hostile(20, {500, 0, 0, 0});
  zyn::Instance& far = Hostile(21, {1500, 0, 0, 0});
  Update(guard);

  // While the alarm runs the sighting is still announced, with two events, but NpcOnNewTarget is
  // missing from the list because no target was taken.
  BattleConductor::Get().alarmUntil = world.clock.now + 1000;
  See(guard, near, false);
  EXPECT_EQ(guard.GetTarget(), nullptr);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"NewEnemySighted", "evNpcNewEnemyDetected"}));
  EXPECT_EQ(guard.GetEngageTarget(&near, true), nullptr);

  // Steps 1 ms past the end of the alarm. The next refusal is then due to distance, 1500 against
  // 1000, and not to the alarm.
  world.clock.now += 1001;
  EXPECT_EQ(guard.GetEngageTarget(&far, true), nullptr) << "beyond the engage distance";
  EXPECT_EQ(guard.GetEngageTarget(&near, false), nullptr) << "outside a reaction window";
  // The same call with the same enemy now succeeds, which shows that the window alone made the
  // difference when the second argument is false.
  guard.sighting.reactionWindowUntil = world.clock.now + 10;
  EXPECT_EQ(guard.GetEngageTarget(&near, false), &near);
}

// Setting the target already held raises no event and reports no status, so callers may repeat it
// freely. Dropping it counts as a change and raises NpcOnNewTarget with no target.
TEST_F(NpcSightingTest, SettingTheSameTargetOnlyKeepsItsBookkeepingAndLosingItStampsTheTime) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  zyn::Instance& enemy = Hostile(20, {500, 0, 0, 0});
  Update(guard);
  guard.SetTarget(&enemy);
  EXPECT_TRUE(guard.noTargetMemory) << "held and reachable";
  // Taken after the first SetTarget, so any further status report would make the later comparison
  // fail.
  const std::vector<int32_t> kinds = world.status.Kinds(&guard);
  events.seen.clear();

  world.clock.now += 100;
  guard.SetTarget(&enemy);
  EXPECT_TRUE(events.seen.empty());
  EXPECT_EQ(world.status.Kinds(&guard), kinds);

  world.clock.now += 100;
  guard.SetTarget(nullptr);
  EXPECT_EQ(guard.GetTarget(), nullptr);
  EXPECT_FALSE(guard.noTargetMemory);
  EXPECT_EQ(guard.lastTargetTime, world.clock.now);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"NpcOnNewTarget"}));

  events.seen.clear();
  guard.SetTarget(nullptr);
  EXPECT_TRUE(events.seen.empty()) << "no target to none is no change";
}

// Events due before the first frame are kept as pending flags, not lost: the next Update raises
// the new target event and clears its flag.
TEST_F(NpcSightingTest, BeforeItsFirstUpdateAnNpcHoldsItsTargetEventsBack) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  zyn::Instance& enemy = Hostile(20, {500, 0, 0, 0});
  // A last frame time of 0 stands for an NPC that has not been updated yet.
  guard.lastFrameTime = 0.0f;
  guard.SetTarget(&enemy);
  EXPECT_TRUE(guard.sighting.newTargetEventPending);
  EXPECT_TRUE(guard.sighting.hostileTargetEventPending);
  EXPECT_TRUE(events.seen.empty());

  Update(guard);
  EXPECT_FALSE(guard.sighting.newTargetEventPending);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"NpcOnNewTarget"}));
  const std::vector<int32_t> kinds = world.status.Kinds(&guard);
  // The status change comes with the released event, and is the last one reported.
  EXPECT_EQ(kinds.back(), int32_t{kNpcTargetChanged});
}

// The same call is made in both roles. As a client the guard keeps no target and shares nothing,
// so the later call as host is a real change, from no target to the enemy.
TEST_F(NpcSightingTest, ASessionHostSharesTheNewTargetAndAClientLeavesItToReplication) {
  test::StepLog log;
  test::StationNetwork network(log);
  zyn::ScopedService<NpcNetwork> useNetwork(NpcNetworkSlot(), network);
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  zyn::Instance& enemy = Hostile(20, {500, 0, 0, 0});
  Update(guard);

  network.role = NpcNetRole::kClient;
  guard.SetTarget(&enemy);
  EXPECT_EQ(guard.GetTarget(), nullptr);
  EXPECT_TRUE(network.sharedTargets.empty());

  network.role = NpcNetRole::kHost;
  guard.SetTarget(&enemy);
  EXPECT_EQ(guard.GetTarget(), &enemy);
  EXPECT_EQ(network.sharedTargets, (std::vector<zyn::Instance*>{&enemy}));
}

}  // namespace
