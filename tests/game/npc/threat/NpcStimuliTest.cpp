// Stimuli through the battle conductor: who cares about which kind, what it remembers, the
// reaction delay, the kinds that only stamp times, the alarm and the event to individuals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/physics/effects/BattleStimulus.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Stands in for the planner and keeps only the reaction delays, in the order they were raised. The
// NPC pointers are borrowed from the world.
class DelayRecorder final : public NpcPlanning {
 public:
  void RequestReplan(NpcComponent&, bool, const char*) override {}
  void RaiseReactionDelay(NpcComponent& npc, float seconds) override { delays.push_back({&npc, seconds}); }
  void ClearReactionDelay(NpcComponent&) override {}
  struct Raised {
    NpcComponent* npc;
    float seconds;
  };
  std::vector<Raised> delays;
};

// Far larger than any distance used here, so a stimulus that goes unheard was refused for another
// reason than its radius.
constexpr float kEverywhere = 100000.0f;

class NpcStimuliTest : public ::testing::Test {
 protected:
  NpcComponent& Guard(uint32_t id, const zyn::Vector3& at) {
    NpcComponent* npc = world.Spawn(id, at);
    EXPECT_NE(npc, nullptr);
    return *npc;
  }
  zyn::Instance& Hostile(uint32_t id, const zyn::Vector3& at) { return world.SpawnHostile(id, at); }
  // `subject` is whom the stimulus is about, as opposed to who caused it: the killer in a friend's
  // death, the intruder in an alarm. It stays null for plain shots and noises.
  static zyn::BattleStimulus Stimulus(int32_t kind, zyn::Instance* source, zyn::Instance* subject = nullptr) {
    zyn::BattleStimulus s;
    s.Init(kind, source, kEverywhere);
    s.other = subject;
    return s;
  }
  // Both the instance and the kind must match, so a null result can also mean that the NPC
  // remembered the source under another kind.
  static const SenSys::SenseMemoryEntry* Heard(NpcComponent& npc, const zyn::Instance* about, int32_t kind) {
    return npc.senses.FindEntry(about, SenSys::kSenseHeard, kind);
  }

  test::NpcWorld world;
  DelayRecorder planning;
  zyn::ScopedService<NpcPlanning> usePlanning{NpcPlanningSlot(), planning};
};

// One listener and four sources. The friend's shot and the guard's own leave no entry and no time
// stamp; the hostile's and the neutral's are remembered.
TEST_F(NpcStimuliTest, AShotIsHeardFromAHostileOrNeutralSourceButNotFromAFriend) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  NpcComponent& friendly = Guard(11, {100, 0, 0, 0});
  zyn::Instance& hostile = Hostile(12, {300, 0, 0, 0});
  zyn::Instance& neutral = world.AddInstance(13, {400, 0, 0, 0});
  BattleConductor& conductor = BattleConductor::Get();

  conductor.BroadcastStimulus(Stimulus(1, friendly.instance));
  EXPECT_EQ(Heard(guard, friendly.instance, 1), nullptr);
  conductor.BroadcastStimulus(Stimulus(1, guard.instance));
  EXPECT_EQ(Heard(guard, guard.instance, 1), nullptr) << "its own shot";
  EXPECT_EQ(guard.stimulusMarks.gunshotHeardTime, 0u);

  // Moves the clock so that the stamp checked below belongs to this shot.
  world.clock.now += 100;
  conductor.BroadcastStimulus(Stimulus(1, &hostile));
  const SenSys::SenseMemoryEntry* shot = Heard(guard, &hostile, 1);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->expiryTime - shot->lastTime, 5000u) << "heard for 5 s";
  EXPECT_EQ(guard.stimulusMarks.gunshotHeardTime, world.clock.now);
  EXPECT_TRUE(guard.highAlert);
  conductor.BroadcastStimulus(Stimulus(1, &neutral));
  EXPECT_NE(Heard(guard, &neutral, 1), nullptr);
}

// What is remembered is the killer and not the victim, although the victim is the source. An NPC
// that already sees the killer learns nothing new and gets no heard entry.
TEST_F(NpcStimuliTest, AFriendsDeathIsHeardAsItsUnseenKillerAndNothingWhenTheKillerIsSeen) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  NpcComponent& victim = Guard(11, {200, 0, 0, 0});
  zyn::Instance& killer = Hostile(12, {300, 0, 0, 0});
  BattleConductor& conductor = BattleConductor::Get();

  // Puts the killer into the guard's memory as seen, for five seconds, before the death is
  // broadcast.
  guard.RememberInstance(&killer, 5.0f);
  conductor.BroadcastStimulus(Stimulus(5, victim.instance, &killer));
  EXPECT_EQ(Heard(guard, &killer, 5), nullptr) << "already seen";

  guard.senses.ExpireEntries();
  // A newcomer with no memory of the killer receives the same stimulus, so the seen entry is what
  // made the difference above.
  NpcComponent& other = Guard(14, {0, 50, 0, 0});
  conductor.BroadcastStimulus(Stimulus(5, victim.instance, &killer));
  EXPECT_NE(Heard(other, &killer, 5), nullptr);
  EXPECT_EQ(other.stimulusMarks.friendKilledTime, world.clock.now);
}

// The order of spawning matters. The alerted NPC is reached first and turns the noise, kind 10,
// into kind 14; the later one is not on high alert, yet it hears 14 too.
TEST_F(NpcStimuliTest, ANoiseNearAnNpcOnHighAlertIsAnAlertForItAndThoseAfterIt) {
  NpcComponent& alerted = Guard(10, {0, 0, 0, 0});
  NpcComponent& later = Guard(11, {1000, 0, 0, 0});
  zyn::Instance& prowler = Hostile(12, {100, 0, 0, 0});
  alerted.highAlert = true;
  // Held in a local variable so that its kind can be read after the broadcast, which must leave it
  // at 10.
  zyn::BattleStimulus noise = Stimulus(10, &prowler);
  BattleConductor::Get().BroadcastStimulus(noise);
  EXPECT_NE(Heard(alerted, &prowler, 14), nullptr);
  EXPECT_NE(Heard(later, &prowler, 14), nullptr) << "the shared record changed its kind";
  EXPECT_EQ(noise.kind, 10) << "the caller's record is its own";
}

// The two delays differ by distance and by rank. At 100 units the near guard waits 0.01 + 0.5 =
// 0.51 s. The far one, at 1000 units, waits 0.1 + 0.5 s and a further 0.25 s for the friend that
// is nearer, 0.85 s in all.
TEST_F(NpcStimuliTest, AFriendNearerTheSoundDelaysTheReaction) {
  NpcComponent& near = Guard(10, {100, 0, 0, 0});
  NpcComponent& far = Guard(11, {1000, 0, 0, 0});
  zyn::Instance& shooter = Hostile(12, {0, 0, 0, 0});
  BattleConductor::Get().BroadcastStimulus(Stimulus(1, &shooter));
  ASSERT_EQ(planning.delays.size(), 2u);
  // Neither reacts to shots by its list, and no navigation answers, so both are slow to reach it.
  EXPECT_EQ(planning.delays[0].npc, &near);
  EXPECT_NEAR(planning.delays[0].seconds, 100.0f * 0.0001f + 0.5f, 1e-5f);
  EXPECT_EQ(planning.delays[1].npc, &far);
  EXPECT_NEAR(planning.delays[1].seconds, 1000.0f * 0.0001f + 0.25f + 0.5f, 1e-5f);
  const SenSys::SenseMemoryEntry* heard = Heard(far, &shooter, 1);
  ASSERT_NE(heard, nullptr);
  // The entry is dated ahead of the clock, by 849 ms for the delay of 0.85 s.
  EXPECT_EQ(heard->firstTime, world.clock.now + 850u - 1u) << "the memory begins once the delay is over";
}

// These kinds leave their trace in stimulusMarks. A signal records its time and sender, and a
// later one from a hostile must not replace the friend.
TEST_F(NpcStimuliTest, SignalsAndNoticedExplosivesOnlyStampTimes) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  NpcComponent& friendly = Guard(11, {100, 0, 0, 0});
  zyn::Instance& bomber = Hostile(12, {200, 0, 0, 0});
  BattleConductor& conductor = BattleConductor::Get();
  conductor.BroadcastStimulus(Stimulus(11, friendly.instance));
  EXPECT_EQ(guard.stimulusMarks.friendSignalTime, world.clock.now);
  EXPECT_EQ(guard.stimulusMarks.friendSignaller, friendly.instance->handle);
  conductor.BroadcastStimulus(Stimulus(11, &bomber));
  EXPECT_EQ(guard.stimulusMarks.friendSignaller, friendly.instance->handle) << "a hostile gives no signal";

  conductor.BroadcastStimulus(Stimulus(13, &bomber));
  // Stored as an end time, 5000 ms ahead, together with the source it concerns.
  EXPECT_EQ(guard.stimulusMarks.explosiveReactionBlockedUntil, world.clock.now + 5000u);
  EXPECT_EQ(guard.stimulusMarks.explosiveSource, bomber.handle);
  EXPECT_EQ(guard.senses.FindEntry(&bomber, SenSys::kSenseHeard, 0), nullptr) << "no memory entry";
}

// The friend raises the alarm but the intruder is what the guard remembers. Two periods are
// involved: the conductor's alarm ends after 5000 ms, while the heard entry lasts 7500 ms.
TEST_F(NpcStimuliTest, AnAlarmFromAFriendHoldsForFiveSecondsAndIsHeardAsItsSubject) {
  NpcComponent& guard = Guard(10, {0, 0, 0, 0});
  NpcComponent& caller = Guard(11, {100, 0, 0, 0});
  zyn::Instance& intruder = Hostile(12, {500, 0, 0, 0});
  BattleConductor& conductor = BattleConductor::Get();
  conductor.BroadcastStimulus(Stimulus(2, caller.instance, &intruder));
  EXPECT_EQ(conductor.alarmUntil, world.clock.now + 5000u);
  EXPECT_EQ(world.status.Kinds(&caller), (std::vector<int32_t>{4})) << "the stimulus status, about the caller";
  const SenSys::SenseMemoryEntry* alarm = Heard(guard, &intruder, 2);
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->expiryTime - alarm->lastTime, 7500u);
}

// The dead NPC lies 10 units from the point, well inside the radius of 500, so its silence is due
// to its death. The far one, at 1000, is left out by distance alone.
TEST_F(NpcStimuliTest, AnEventReachesTheLiveIndividualsWithinTheRadius) {
  NpcComponent& near = Guard(10, {0, 0, 0, 0});
  NpcComponent& far = Guard(11, {1000, 0, 0, 0});
  NpcComponent& dead = Guard(12, {10, 0, 0, 0});
  dead.dead = true;
  // Bound to one instance, so each counter shows whether that individual was reached. Immediate
  // handling lets the counts be read right after the send.
  struct Heard final : zyn::EventListener {
    Heard(const zyn::Instance& at, int& count)
        : EventListener("evSquadAlarm", &at, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          count_(count) {}
    void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count_; }
    int& count_;
  };
  int nearCount = 0, farCount = 0, deadCount = 0;
  const Heard a(*near.instance, nearCount), b(*far.instance, farCount), c(*dead.instance, deadCount);
  const zyn::Vector3 point = {0, 0, 0, 0};
  BattleConductor::Get().SendEventToIndividuals("evSquadAlarm", &point, 500.0f);
  EXPECT_EQ(nearCount, 1);
  EXPECT_EQ(farCount, 0);
  EXPECT_EQ(deadCount, 0);
  // A null point switches the distance test off: the radius is 0, yet the far NPC is reached now.
  BattleConductor::Get().SendEventToIndividuals("evSquadAlarm", nullptr, 0.0f);
  EXPECT_EQ(farCount, 1);
}

}  // namespace
