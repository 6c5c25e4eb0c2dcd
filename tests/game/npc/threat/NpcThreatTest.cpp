// The threat record: its configuration checks, the calmest state at birth, stimuli weighed
// by distance and flags, the nearest-sources table, and the states stepping with the threat.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/script/values/ScriptConstants.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/threat/RecentThreats.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace {

// Carefree up to 10, alert up to 50 (the top), both remembering for 2 s.
const std::string kThreatLines = std::string(test::kSentryLines) +
                                 "npc-threat-state carefree\n"
                                 "npc-threat up-threshold 10\n"
                                 "npc-threat down-threshold 5\n"
                                 "npc-threat memory 2\n"
                                 "npc-threat clamps 0 10 0 10\n"
                                 "npc-threat stimulus-factors 2 3 0.5\n"
                                 "npc-threat proximity-rate 30\n"
                                 "npc-threat distances 100 500\n"
                                 "npc-threat receding-factor 0.5\n"
                                 "npc-threat wound-threat 3\n"
                                 "npc-threat wound-factor 2\n"
                                 "npc-threat-state alert\n"
                                 "npc-threat up-threshold 50\n"
                                 "npc-threat down-threshold 8\n"
                                 "npc-threat max-time 4\n"
                                 "npc-threat wound-threat 4\n"
                                 "npc-threat memory 2\n"
                                 "npc-threat clamps 0 10 0 10\n";

// Keeps the reasons as copies, so they can be compared after the call that gave them has returned.
class ReplanRecorder final : public NpcPlanning {
 public:
  void RequestReplan(NpcComponent&, bool, const char* reason) override { reasons.emplace_back(reason); }
  void RaiseReactionDelay(NpcComponent&, float) override {}
  void ClearReactionDelay(NpcComponent&) override {}
  std::vector<std::string> reasons;
};

// Starts from an all-zero stimulus: no source, no radii and no flags. Each test then sets just the
// fields whose effect it wants to see.
ThreatStimulus Plain(float amount) {
  ThreatStimulus s = {};
  s.amount = amount;
  return s;
}

class NpcThreatTest : public ::testing::Test {
 protected:
  // The current profile is shared state, and threat depends on difficulty, so it is pinned here.
  // No NPC exists yet at this point, since tests spawn theirs through Born.
  NpcThreatTest() { zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(1); }
  // Spawns a new NPC with id 10 on every call, so a test calls it, or Threat, once and keeps the
  // reference.
  NpcComponent& Born() {
    NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    return *npc;
  }
  NpcThreat& Threat() { return Born().threat; }
  // Gives write access to the packed states, which are otherwise const. The NPCs read these
  // records in place, so an edit made after birth takes effect on their next update.
  static ThreatStateDef& StateAt(const test::PackedNpcData& data, int32_t i) {
    return const_cast<ThreatStateDef&>(data.Data().threatConfig.states.Get()[i]);
  }

  test::NpcWorld world{kThreatLines};
  ReplanRecorder replans;
  zyn::ScopedService<NpcPlanning> usePlanning{NpcPlanningSlot(), replans};
};

// First confirms that the data as written is well linked and accepted, so that each refusal
// afterwards can be traced to the single reference that was changed.
TEST_F(NpcThreatTest, TheWriterChainsTheStatesAndTheCheckRefusesReferencesOutsideTheArray) {
  const NpcThreatConfig& config = world.data.Data().threatConfig;
  ASSERT_EQ(config.stateCount, 2);
  const ThreatStateDef* states = config.states.Get();
  EXPECT_EQ(states[0].calmer.Get(), nullptr);
  EXPECT_EQ(states[0].moreAlert.Get(), &states[1]);
  EXPECT_EQ(states[1].calmer.Get(), &states[0]);
  EXPECT_EQ(states[1].moodKey, zyn::kThreatMoodKeys[zyn::kThreatMoodAlert]);
  const char* why = nullptr;
  EXPECT_TRUE(CheckNpcData(&world.data.Data(), world.data.Section(), world.data.Size(), &why)) << why;

  struct Case {
    const char* what;
    const ThreatStateDef* reference;
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(states);
  // Written as pointers relative to the good array: two records on is the first position past a
  // count of 2, four bytes in is no record boundary, and one record back lies before the start.
  const Case cases[] = {
      {"past the last state", states + 2},
      {"between two states", reinterpret_cast<const ThreatStateDef*>(bytes + 4)},
      {"before the array", states - 1},
  };
  for (const Case& c : cases) {
    // Packs new data for each case, so one broken reference can't hide behind another.
    const test::PackedNpcData broken(kThreatLines);
    const ThreatStateDef* brokenStates = broken.Data().threatConfig.states.Get();
    // The cases point into the good data, but the broken copy lives at another address. Taking the
    // byte offset and adding it to the copy's own array gives the same misplacement there.
    const auto shift = reinterpret_cast<const uint8_t*>(c.reference) - bytes;
    StateAt(broken, 1).moreAlert = reinterpret_cast<const ThreatStateDef*>(reinterpret_cast<const uint8_t*>(brokenStates) + shift);
    EXPECT_FALSE(CheckNpcData(&broken.Data(), broken.Section(), broken.Size(), &why)) << c.what;
  }
}

// Being enabled depends on finding a state with none calmer than it. The first NPC finds one, and
// is carefree; the next two set-ups offer none.
TEST_F(NpcThreatTest, BirthTakesTheCalmestStateAndAConfigurationWithoutOneStaysDisabled) {
  NpcComponent& npc = Born();
  EXPECT_TRUE(npc.threat.IsEnabled());
  EXPECT_TRUE(npc.threat.IsCarefree());

  // Each state calmer than the other: no calmest state, so no threat at all.
  StateAt(world.data, 0).calmer = &StateAt(world.data, 1);
  // Spawned after the edit, since the starting state is chosen at birth. Spawning itself still
  // succeeds; just the threat stays off.
  NpcComponent* circular = world.Spawn(11, {0, 0, 0, 0});
  ASSERT_NE(circular, nullptr);
  EXPECT_FALSE(circular->threat.IsEnabled());
  // An amount of 100 is far above both thresholds, so a threat that was running would show it.
  circular->threat.OnThreatenNpc(Plain(100.0f), nullptr);
  circular->threat.Update(1.0f / 30.0f);
  EXPECT_EQ(circular->threat.transient, 0.0f);

  // An empty configuration has no states at all, and ends up disabled in the same way.
  NpcThreat none;
  const NpcThreatConfig empty = {};
  none.Setup(npc, empty);
  EXPECT_FALSE(none.IsEnabled());
}

TEST_F(NpcThreatTest, StimuliAreWeighedByTheirFlagsAndDistance) {
  NpcComponent& npc = Born();
  NpcThreat& threat = npc.threat;
  // Fixed at 5000 units, so each case below varies only the radii and flags against that distance.
  zyn::Instance& far = world.AddInstance(20, {5000, 0, 0, 0});

  struct Case {
    const char* what;
    float outer, inner;
    uint8_t radiusLimit, falloff, floor;
    float expected;
  };
  // With falloff the factor is (outer - distance) / (outer - inner). An outer radius of 10000
  // gives 5000 / 10000 = 0.5, so 6 becomes 3. With 2500 it is -2500 / 2500 = -1, which would take
  // 6 away but for the floor.
  const Case cases[] = {
      {"no distance flags: full amount at any distance", 1000, 0, 0, 0, 0, 6.0f},
      {"beyond the radius limit: ignored", 1000, 0, 1, 0, 0, 0.0f},
      {"within a wider radius: full", 6000, 0, 1, 0, 0, 6.0f},
      {"linear falloff half-way", 10000, 0, 0, 1, 0, 3.0f},
      {"a band of no width is a step: nothing beyond it", 1000, 1000, 0, 1, 0, 0.0f},
      {"a band of no width is a step: full within it", 6000, 6000, 0, 1, 0, 6.0f},
      {"beyond the outer radius the factor is negative; the floor keeps it at 0", 2500, 0, 0, 1, 1, 0.0f},
  };
  for (const Case& c : cases) {
    // Both parts are cleared so that no case inherits threat from the one before.
    threat.transient = threat.level = 0.0f;
    ThreatStimulus s = Plain(6.0f);
    s.source = &far;
    s.outerRadius = c.outer;
    s.innerRadius = c.inner;
    s.radiusLimit = c.radiusLimit;
    s.distanceFalloff = c.falloff;
    s.subtractFloor = c.floor;
    threat.ApplyDifficulty();
    threat.OnThreatenNpc(s, &far);
    EXPECT_FLOAT_EQ(threat.transient, c.expected) << c.what;
  }

  // Without the floor a negative amount lowers the threat, never below 0.
  threat.transient = 1.0f;
  // The same stimulus as the last case but without the floor: 1 - 6 would be -5, and the threat
  // stops at 0.
  ThreatStimulus beyond = Plain(6.0f);
  beyond.source = &far;
  beyond.outerRadius = 2500.0f;
  beyond.distanceFalloff = 1;
  threat.OnThreatenNpc(beyond, &far);
  EXPECT_EQ(threat.transient, 0.0f);

  // The factors of the flags set: the largest; F1 and F2 give 3 x.
  threat.transient = 0.0f;
  ThreatStimulus flagged = Plain(2.0f);
  // The factor list in the data begins 2, 3. With both flags set the larger applies alone, so 2 x
  // 3 = 6; multiplying the factors together would give 12.
  flagged.factorFlags[0] = flagged.factorFlags[1] = 1;
  // Sends the amount to `level` instead of `transient`, which is why the check below reads the
  // other field.
  flagged.toLevel = 1;
  threat.OnThreatenNpc(flagged, nullptr);
  EXPECT_FLOAT_EQ(threat.level, 6.0f);
}

// There are two ways for a stimulus to be the NPC's own: it names the NPC as its source, or it
// names no source and arrives on the NPC's instance. Both are tried.
TEST_F(NpcThreatTest, TheNpcsOwnStimuliAndUnpickyOnesForAPickyStateAreIgnored) {
  NpcComponent& npc = Born();
  NpcThreat& threat = npc.threat;
  ThreatStimulus own = Plain(5.0f);
  own.source = npc.instance;
  threat.OnThreatenNpc(own, npc.instance);
  threat.OnThreatenNpc(Plain(5.0f), npc.instance);
  EXPECT_EQ(threat.transient, 0.0f);

  // Changes the state the NPC is in at this moment. From here on a stimulus needs its own picky
  // flag to count, and the accepted one arrives with its full amount.
  const_cast<ThreatStateDef*>(threat.State())->pickyOnly = 1;
  threat.OnThreatenNpc(Plain(5.0f), nullptr);
  EXPECT_EQ(threat.transient, 0.0f);
  ThreatStimulus picky = Plain(5.0f);
  picky.picky = 1;
  threat.OnThreatenNpc(picky, nullptr);
  EXPECT_FLOAT_EQ(threat.transient, 5.0f);
}

// The event is sent on the shooter and still reaches the NPC, so the listener isn't tied to its
// own instance. Exact sums reveal double delivery: the second send must give 8, not 12.
TEST_F(NpcThreatTest, AStimulusSentAnywhereReachesTheListenerOnce) {
  NpcComponent& npc = Born();
  zyn::Instance& shooter = world.AddInstance(20, {300, 0, 0, 0});
  ThreatStimulus s = Plain(4.0f);
  s.source = &shooter;
  // The payload is a pointer to a local variable, passed with its size. The result is checked on
  // the next line, so the event must be handled during the send.
  zyn::GetEventManager()->SendByName(kThreatenNpcEvent, &shooter, sizeof s, &s, 0);
  EXPECT_FLOAT_EQ(npc.threat.transient, 4.0f);
  EXPECT_EQ(npc.threat.Source(), &shooter);
  // A stimulus of another source sent on the NPC's own instance counts once too.
  zyn::GetEventManager()->SendByName(kThreatenNpcEvent, npc.instance, sizeof s, &s, 0);
  EXPECT_FLOAT_EQ(npc.threat.transient, 8.0f);
  zyn::GetEventManager()->SendWithoutPayloadByName(kThreatenNpcEvent, &shooter, 0);
  EXPECT_FLOAT_EQ(npc.threat.transient, 8.0f) << "no payload, no stimulus";
}

// The table holds four sources. They go in at 100, 200, 300 and 400, so the one in slot 3 is the
// farthest and the first to be replaced.
TEST_F(NpcThreatTest, TheNearestSourcesTableRefusesAFifthFartherSourceAndTakesANearerOne) {
  NpcThreat& threat = Threat();
  std::vector<zyn::Instance*> sources;
  for (uint32_t i = 0; i < 6; ++i) sources.push_back(&world.AddInstance(20 + i, {0, 0, 0, 0}));
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(threat.RecordSource(*sources[i], 100.0f * static_cast<float>(i + 1)));
  // A known source that reports a nearer distance is accepted and lowers the closest distance to
  // 50, though its row keeps what it had.
  EXPECT_TRUE(threat.RecordSource(*sources[1], 50.0f)) << "known: the table is unchanged";
  EXPECT_FLOAT_EQ(threat.closestSourceDistance, 50.0f);
  // 500 is farther than all four recorded distances, so the source is refused, and the caller
  // learns this from the false.
  EXPECT_FALSE(threat.RecordSource(*sources[4], 500.0f));
  EXPECT_TRUE(threat.RecordSource(*sources[5], 150.0f));
  EXPECT_EQ(threat.sourceHandles[3], sources[5]->handle) << "the farthest gave way";
  EXPECT_FLOAT_EQ(threat.sourceDistances[3], 150.0f);
}

// Amount and position are handled separately: the 2 is added in full, 3 + 2 = 5, while the
// remembered position moves only if the new one is close to it.
TEST_F(NpcThreatTest, AWeakStimulusFromElsewhereAddsThreatButKeepsTheFreshPosition) {
  NpcThreat& threat = Threat();
  threat.AddThreatAt(3.0f, {1000, 0, 0, 0}, false, false, true);
  // Set by hand because no Update runs here. It makes the earlier threat, at 3, the stronger one
  // when the next amount of 2 arrives.
  threat.smoothedA = 3.0f;
  threat.AddThreatAt(2.0f, {0, 1000, 0, 0}, false, false, false);
  EXPECT_FLOAT_EQ(threat.transient, 5.0f);
  EXPECT_FLOAT_EQ(threat.lastThreatPosition.x, 1000.0f);
  // Just 50 units from the remembered position, whereas the one before was more than 1400 away.
  threat.AddThreatAt(2.0f, {1000, 50, 0, 0}, false, false, false);
  EXPECT_FLOAT_EQ(threat.lastThreatPosition.y, 50.0f) << "near the old position: adopted";
}

// Converting a float to an integer type that can't hold it is undefined in C++, so an enormous
// memory time must be dealt with before the conversion. The expected outcome is a source that is
// kept.
TEST_F(NpcThreatTest, AMemoryBeyondTheClocksRangeNeverForgetsAndStaysDefined) {
  NpcThreat& threat = Threat();
  zyn::Instance& dread = world.AddInstance(20, {0, 300, 0, 0});
  threat.AddThreatFrom(1.0f, dread, false, false, true);
  StateAt(world.data, 0).memory = 1.75e22f;  // no whole number of milliseconds holds it
  // Sixty seconds is thirty times the usual memory of 2 s, long enough for an ordinary source to
  // be forgotten.
  world.clock.now += 60000;
  threat.Update(1.0f / 30.0f);
  EXPECT_EQ(threat.Source(), &dread);
  StateAt(world.data, 0).memory = 2.0f;
}

// Climbing needs the threat to pass the up threshold: 20 is above the carefree 10. The change of
// state asks for exactly one replan, with the reason that the recorder checks.
TEST_F(NpcThreatTest, RisingThreatClimbsAStateAndTheTopHoldsItsThreshold) {
  NpcThreat& threat = Threat();
  constexpr float kFrame = 1.0f / 30.0f;
  threat.Update(kFrame);
  EXPECT_TRUE(threat.IsCarefree()) << "no threat yet";
  threat.AddThreatAt(20.0f, {100, 0, 0, 0}, false, false, true);
  threat.Update(kFrame);
  EXPECT_EQ(threat.State()->moodKey, zyn::kThreatMoodKeys[zyn::kThreatMoodAlert]);
  EXPECT_EQ(replans.reasons, (std::vector<std::string>{"Threat State Changed"}));

  // The alert state has none above it, so its threshold of 50 acts as a ceiling: the 100 added
  // here is cut down to it.
  threat.AddThreatAt(100.0f, {100, 0, 0, 0}, false, false, true);
  threat.Update(kFrame);
  EXPECT_FLOAT_EQ(threat.level + threat.transient, 50.0f) << "held at the top state's threshold";
}

// The change is forced by time, not by falling threat. The total of 20 is pulled to 7, one below
// the alert state's down threshold of 8. Left at 20 it would still exceed the carefree threshold
// of 10, and the NPC would be due to climb again.
TEST_F(NpcThreatTest, AForcedChangeDownPullsTheThreatToOneBelowTheThreshold) {
  NpcThreat& threat = Threat();
  constexpr float kFrame = 1.0f / 30.0f;
  threat.AddThreatAt(20.0f, {100, 0, 0, 0}, false, false, true);
  threat.Update(kFrame);
  ASSERT_FALSE(threat.IsCarefree());
  world.clock.now += 4000;  // the alert state's maximum time; the threat is quiet
  threat.Update(kFrame);
  EXPECT_TRUE(threat.IsCarefree());
  EXPECT_FLOAT_EQ(threat.level + threat.transient, 7.0f);
}

// A change with a delay is first held as pending, and its conditions must go on holding until it
// happens.
TEST_F(NpcThreatTest, APendingChangeIsCancelledWhenTheUpConditionsFail) {
  NpcThreat& threat = Threat();
  // A delay of up to ten seconds, drawn at random, so the change normally stays pending over the
  // next two frames. A draw of 0 would let it through at once, which is why the test can skip
  // itself.
  const_cast<ThreatStateDef*>(threat.State())->upDelay = 10.0f;
  constexpr float kFrame = 1.0f / 30.0f;
  threat.AddThreatAt(20.0f, {100, 0, 0, 0}, false, false, true);
  threat.Update(kFrame);
  threat.Update(kFrame);
  if (threat.pendingState == nullptr) GTEST_SKIP() << "the random delay drew 0";
  threat.transient = 0.0f;
  // The total of 6 lies between the carefree thresholds of 5 and 10, so there is cause neither to
  // climb nor to calm down.
  threat.level = 6.0f;  // below up, above down: neither condition holds
  threat.Update(kFrame);
  EXPECT_EQ(threat.pendingState, nullptr);
  // Cancelling also stamps the present time, besides clearing the state.
  EXPECT_EQ(threat.pendingTime, world.clock.now);
  EXPECT_TRUE(threat.IsCarefree());
}

// The rate of 30 per second is scaled by place in the band from 100 to 500. At 300 that is (500 -
// 300) / 400 = 0.5, so 15 per second.
TEST_F(NpcThreatTest, RecordedSourcesNearbyAddProximityThreatLessWhileTheyMoveAway) {
  NpcComponent& npc = Born();
  NpcThreat& threat = npc.threat;
  zyn::Instance& lurker = world.AddInstance(20, {0, 300, 0, 0});
  // Recorded with a distance of 0, which the first Update replaces with the true 300.
  ASSERT_TRUE(threat.RecordSource(lurker, 0.0f));
  constexpr float kFrame = 1.0f / 30.0f;
  threat.Update(kFrame);
  EXPECT_NEAR(threat.transient, 15.0f * kFrame, 1e-5f) << "half-way through the band: half the rate";
  EXPECT_FLOAT_EQ(threat.closestSourceDistance, 300.0f);
  // At 400 the band gives 0.25, so 7.5 per second; having moved away since the last frame, the
  // source counts for half of that.
  lurker.position.y = 400.0f;
  // The gain of one frame is compared, because the threat already added stays in place.
  const float before = threat.transient;
  threat.Update(kFrame);
  EXPECT_NEAR(threat.transient - before, 7.5f * kFrame * 0.5f, 1e-5f) << "receding: the factor applies";
  lurker.position.y = 600.0f;
  const float beyond = threat.transient;
  threat.Update(kFrame);
  EXPECT_FLOAT_EQ(threat.transient, beyond) << "beyond the far distance";
}

// The wound's threat is a contribution that can be withdrawn: healing takes back exactly what was
// added, a second wound adds it again, and a change of state replaces it.
TEST_F(NpcThreatTest, AWoundAddsItsThreatOnceAndHealingTakesItAwayAndDeathDisables) {
  // The health array is shared between tests, so this one sets it up itself and empties it at the
  // end.
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout healthLayout;
  packer::AppendHealthData(healthLayout, {});
  const test::PlacedLayout healthData(healthLayout);
  NpcComponent& npc = Born();
  zyn::HealthComponent* health = zyn::CreateHealthComponent(*npc.instance, healthData.As<zyn::HealthData>(0));
  ASSERT_NE(health, nullptr);
  // A maximum above 1 ensures that one point less is a wound and not death.
  ASSERT_GT(health->maximumHealth, 1);
  NpcThreat& threat = npc.threat;
  constexpr float kFrame = 1.0f / 30.0f;

  health->currentHealth = health->maximumHealth - 1;
  // Two frames with the same wound: the level must be 3 after both, not 6.
  threat.Update(kFrame);
  threat.Update(kFrame);
  EXPECT_FLOAT_EQ(threat.level, 3.0f) << "once";
  EXPECT_FLOAT_EQ(threat.woundFactor, 2.0f);
  health->currentHealth = health->maximumHealth;
  threat.Update(kFrame);
  EXPECT_FLOAT_EQ(threat.level, 0.0f);
  EXPECT_FLOAT_EQ(threat.woundFactor, 1.0f);
  health->currentHealth = health->maximumHealth - 1;
  threat.Update(kFrame);
  EXPECT_FLOAT_EQ(threat.level, 3.0f) << "wounded again";

  // Climbing while wounded brings the alert state's larger wound threat.
  threat.AddThreatAt(20.0f, {100, 0, 0, 0}, false, false, true);
  // In the alert state the wound is worth 4 in place of the carefree 3. The result is 4 and not 7,
  // so the old share was withdrawn first.
  threat.Update(kFrame);
  ASSERT_FALSE(threat.IsCarefree());
  EXPECT_FLOAT_EQ(threat.level, 4.0f);

  // Zero health switches the threat off altogether and clears both of its parts.
  health->currentHealth = 0;
  threat.Update(kFrame);
  EXPECT_FALSE(threat.IsEnabled());
  EXPECT_EQ(threat.level + threat.transient, 0.0f);
  zyn::HealthComponentArray().RemoveAll();
}

// Both answers follow the state the NPC is in, so the test edits that state in place instead of
// driving the threat up to another one.
TEST_F(NpcThreatTest, AStateWithoutSensesStopsTheNpcsThinkingAndAPanickedOneNamesItsSource) {
  NpcComponent& npc = Born();
  EXPECT_FALSE(npc.threat.SensesActive()) << "the carefree state of these lines has no senses";
  const_cast<ThreatStateDef*>(npc.threat.State())->sensesActive = 1;
  EXPECT_TRUE(npc.threat.SensesActive());

  zyn::Instance& dread = world.AddInstance(20, {0, 300, 0, 0});
  // The list is a singleton that earlier tests may have filled, so it is reset before its count is
  // compared with 1.
  RecentThreats::Get().Reset();
  npc.threat.AddThreatFrom(1.0f, dread, false, false, true);
  EXPECT_EQ(RecentThreats::Get().used, 1u) << "the blamed source is a recent threat";
  EXPECT_EQ(RecentThreats::Get().entries[0].handle, dread.handle);
  // Emptied again before PanicSource is asked, which shows that its answer comes from the NPC's
  // own record of the source.
  RecentThreats::Get().Reset();
  zyn::Vector3 at = {};
  EXPECT_EQ(npc.threat.PanicSource(&at), nullptr) << "carefree: no panic";
  // Changing the mood key alone turns a null answer into the source, and the position is then
  // written to `at` as well.
  const_cast<ThreatStateDef*>(npc.threat.State())->moodKey = zyn::kThreatMoodKeys[zyn::kThreatMoodPanicked];
  EXPECT_EQ(npc.threat.PanicSource(&at), &dread);
  EXPECT_FLOAT_EQ(at.y, 300.0f);
}

}  // namespace
