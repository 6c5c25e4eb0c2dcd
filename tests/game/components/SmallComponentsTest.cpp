// The small per-instance components: consumable amounts over time with their rates and edges,
// the survival-instinct ping with its range, wave and fades (discovery announced once), the
// see-through outline's toggles, the asymmetric highlight and the ping tool online, the
// consumable's requests and reports in a session, the network-sync walk, and which of them
// exist offline and online.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/neighbours/VisionNeighbour.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace interact_test {

namespace small_components_test {

/// Passes handed out from 1; the strengths set and the discoveries made are kept.
class FakeVision final : public zyn::VisionNeighbour {
 public:
  // Passes start at 1, so none can be mistaken for the -1 a component holds when it has no pass.
  int32_t nextPass = 1;
  int32_t removed = 0;
  std::vector<float> lastStrength = std::vector<float>(4, 0.0f);
  bool instinctOn = true;
  uint32_t discoveries = 0;
  int32_t AddPass(Instance&, const zyn::VisionPassRequest&) override { return nextPass++; }
  void RemovePass(Instance&, int32_t) override { ++removed; }
  void SetPassStrength(Instance&, int32_t, const float s[4]) override { lastStrength.assign(s, s + 4); }
  int32_t NormalPassKind() override { return 1; }
  int32_t EnhancedPassKind() override { return 2; }
  float Intensity() override { return 0.5f; }
  bool GroupViewOn() override { return false; }
  bool InstinctModeOn(const Instance&) override { return instinctOn; }
  // Multiplies the block's baseRange, which puts the edge of the range at 500 * 2 = 1000.
  float InstinctRangeFactor(const Instance&) override { return 2.0f; }
  // Agrees every time and counts the calls, so a count that stays at 1 shows that the component
  // itself remembers the discovery.
  bool TryDiscover(Instance&, Instance&) override {
    ++discoveries;
    return true;
  }
  std::vector<const Instance*> highlighted;
  std::vector<int32_t> pings;  ///< the argument of each ping tool's ping
  void JoinHighlightList(Instance& owner) override { highlighted.push_back(&owner); }
  void InstinctPinged(Instance&, Instance&, uint32_t, int32_t argument) override { pings.push_back(argument); }
};

zyn::SurvivalInstinctBlock InstinctBlock() {
  // Zeroed first, so flags not named below are off; the trait fields then get kNoTrait explicitly,
  // which keeps traits out of these tests.
  zyn::SurvivalInstinctBlock block{};
  block.enabled = 1;
  block.baseRange = 500.0f;  // 1000 with the player's factor of 2
  block.fadeIn = 0.5f;
  block.fadeOut = 0.5f;
  block.discoverable = 1;
  block.visibleTrait = zyn::SurvivalInstinctBlock::kNoTrait;
  block.holdTraits[0] = block.holdTraits[1] = zyn::SurvivalInstinctBlock::kNoTrait;
  block.strongerTrait = zyn::SurvivalInstinctBlock::kNoTrait;
  return block;
}

}  // namespace small_components_test

class SmallComponents : public InteractWorld {
 protected:
  // vision is declared before useVision_, so the fake exists when it is installed and outlives
  // that member.
  SmallComponents() : useVision_(zyn::VisionNeighbourSlot(), vision) {
    zyn::ConsumableComponentArray().Construct("ConsumableComponentArray");
  }
  ~SmallComponents() override { zyn::ConsumableComponentArray().Reset(); }
  // Uses thing 1 each time, so a test that wants a second consumable creates it on another id.
  zyn::ConsumableComponent& Consumable(const zyn::ConsumableRecord& record) {
    zyn::ConsumableComponent* consumable = zyn::CreateConsumableComponent(Thing(1, 0.0f, 0.0f), &record);
    EXPECT_NE(consumable, nullptr);
    return *consumable;
  }
  /// Steps the instinct through its vision and component updates for `seconds`.
  static void Run(zyn::SurvivalInstinctComponent& instinct, float seconds) {
    constexpr float kStep = 0.05f;
    // Stops at the first step that reaches `seconds`, so a run can last up to about one step
    // longer. Checks near a time limit need to keep that distance from it.
    for (float t = 0.0f; t < seconds; t += kStep) {
      instinct.UpdateVisionPing(kStep);
      instinct.Update(kStep);
    }
  }

  small_components_test::FakeVision vision;
  zyn::ScopedService<zyn::VisionNeighbour> useVision_;
};

TEST_F(SmallComponents, ConsumableAmountsFollowTheirRatesAndClamp) {
  // In order: starting amount, maximum, decay rate and gain rate. The amount changes by gain minus
  // decay.
  const zyn::ConsumableRecord filling{10.0f, 50.0f, 1.0f, 3.0f};  // +2 per second
  // Set before creation because this becomes the base time from which the amount is computed.
  shell.now = 1000;
  zyn::ConsumableComponent& water = Consumable(filling);
  EXPECT_FLOAT_EQ(water.GetAmount(), 10.0f);
  EXPECT_FLOAT_EQ(water.GetPercent(), 20.0f);
  // Five seconds after the base time: 10 + 5 * 2 = 20. No Update is needed, as GetAmount works
  // from the clock.
  water.now = 6000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 20.0f);
  water.now = 100000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 50.0f) << "stops at the maximum";
  water.now = 500;
  EXPECT_FLOAT_EQ(water.GetAmount(), 0.0f) << "before the base time";
  // The clock returns to where the amount was 20 before the rate changes. The change makes 20 at
  // 6000 the new starting point, so at 16000 ten seconds of draining leave 10.
  water.now = 6000;
  water.SetGainRate(0.0f);  // now draining at 1 per second from 20
  EXPECT_FLOAT_EQ(water.GetAmount(), 20.0f) << "a rate change does not jump";
  water.now = 16000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 10.0f);
  water.now = 60000;
  EXPECT_FLOAT_EQ(water.GetAmount(), 0.0f) << "stops at 0";
  // 0 + 70 is held at the maximum of 50.
  water.AddAmount(70.0f);
  EXPECT_FLOAT_EQ(water.GetAmount(), 50.0f);
  // With a maximum of 0, the percentage must be 0 and not a division by zero.
  const zyn::ConsumableRecord broken{5.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(zyn::CreateConsumableComponent(Thing(2, 0.0f, 0.0f), &broken)->GetPercent(), 0.0f);
}

TEST_F(SmallComponents, ConsumableTellsItsOwnerOfEdgesAndStarts) {
  // Holds 2 and loses 1 per second, so it has long run out at 5000.
  const zyn::ConsumableRecord draining{2.0f, 10.0f, 1.0f, 0.0f};
  zyn::ConsumableComponent& torch = Consumable(draining);
  // The listeners are set up before the first Update, since the events are sent from there.
  HeardEvents empty("evConsumableComponentIsEmpty", *torch.owner);
  HeardEvents drain("evConsumableComponentDrainStarted", *torch.owner);
  HeardEvents stopped("evConsumableComponentFillDrainStopped", *torch.owner);
  torch.lastRate = 0.0f;  // as if it had just been at rest
  torch.now = 1000;
  torch.Update();
  EXPECT_EQ(drain.profiles.size(), 1u);
  torch.now = 5000;
  torch.Update();
  EXPECT_EQ(empty.profiles.size(), 1u);
  torch.Update();
  EXPECT_EQ(empty.profiles.size(), 1u) << "told once when it changes";
  // With no gain and now no decay the rate goes from -1 to 0, which the next Update reports as
  // stopped.
  torch.SetDecayRate(0.0f);
  torch.Update();
  EXPECT_EQ(stopped.profiles.size(), 1u);
}

TEST_F(SmallComponents, InstinctPingRangeWaveFadesAndDiscoveryOnce) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  Instance& hero = Player(1, 0.0f, 0.0f);
  // The player stands at the origin and the range is 1000, so this one is just inside and the
  // next, half a unit further, is outside.
  zyn::SurvivalInstinctComponent& far = *zyn::CreateSurvivalInstinctComponent(Thing(2, 1000.0f, 0.0f), &block);
  zyn::SurvivalInstinctComponent& beyond = *zyn::CreateSurvivalInstinctComponent(Thing(3, 1000.5f, 0.0f), &block);
  EXPECT_TRUE(far.Ping(hero)) << "exactly at the instinct range";
  EXPECT_FALSE(beyond.Ping(hero));
  EXPECT_EQ(beyond.passHandle, -1);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kWaitingForWave);
  EXPECT_FALSE(far.Ping(hero)) << "a pass is active";
  Run(far, 0.45f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kWaitingForWave) << "the wave takes half a second";
  // Together with the run before, this passes the half second the wave needs; the earlier check
  // came just short of it.
  Run(far, 0.1f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kPingArrived);
  // Far longer than the fades, to show that time alone does not end the highlight.
  Run(far, 5.0f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kPingRising) << "held until the hold flag is set";
  far.holdFlag = 1;
  Run(far, 5.0f);
  EXPECT_EQ(far.state, zyn::SurvivalInstinctComponent::kIdle) << "faded out";
  EXPECT_EQ(far.passHandle, -1);
  EXPECT_EQ(vision.discoveries, 1u) << "discovered once";
  EXPECT_TRUE(far.Ping(hero));
  // A full second lets the second wave arrive, so a repeated announcement would have shown by now.
  Run(far, 1.0f);
  EXPECT_EQ(vision.discoveries, 1u) << "not announced again";
}

TEST_F(SmallComponents, InstinctFadeOutTwiceDoesNotRestartAndPingsDuringFadeIn) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::SurvivalInstinctComponent& crate = *zyn::CreateSurvivalInstinctComponent(Thing(2, 10.0f, 0.0f), &block);
  crate.FadeOut();
  EXPECT_EQ(crate.state, zyn::SurvivalInstinctComponent::kIdle) << "nothing to fade";
  // States are set by hand here, to reach them without running a whole ping.
  crate.state = zyn::SurvivalInstinctComponent::kFadeIn;
  EXPECT_FALSE(crate.Ping(hero)) << "ignored while fading in";
  crate.state = zyn::SurvivalInstinctComponent::kHold;
  crate.FadeOut();
  EXPECT_EQ(crate.state, zyn::SurvivalInstinctComponent::kPingFading);
  // Half of the block's fadeOut of 0.5, so the value is in mid-fade and starting over from the
  // beginning would change it.
  crate.highlight.Advance(0.25f);
  const float halfway = crate.highlight.GetValue();
  crate.FadeOut();
  EXPECT_FLOAT_EQ(crate.highlight.GetValue(), halfway) << "the second fade-out does not restart it";
}

TEST_F(SmallComponents, SeeThroughTogglesWithHalfSecondFades) {
  zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  block.secondFlag = 0;
  Instance& flagpole = Thing(1, 0.0f, 0.0f);
  EXPECT_EQ(zyn::CreateSeeThroughComponent(flagpole, &block), nullptr) << "offline: none";
  network.inSession = true;
  zyn::SeeThroughComponent& outline = *zyn::CreateSeeThroughComponent(flagpole, &block);
  EXPECT_EQ(zyn::CreateSurvivalInstinctComponent(Thing(2, 0.0f, 0.0f), &block), nullptr) << "online: no plain instinct";
  // One request is one toggle: from kOff it starts the fade in, from kShown the fade out, and it
  // has to be set again for the next.
  outline.request = 1;
  outline.Update(0.0f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kFadingIn);
  outline.Update(0.3f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kFadingIn);
  // 0.3 + 0.25 passes the half second. The zero-length Update after it lets the state move on to
  // kShown without adding time.
  outline.Update(0.25f);
  outline.Update(0.0f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kShown);
  outline.request = 1;
  outline.Update(0.0f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kFadingOut);
  outline.Update(0.55f);
  EXPECT_EQ(outline.state, zyn::SeeThroughComponent::kOff);
  // The pass is removed once, at the end of the fade out.
  EXPECT_EQ(vision.removed, 1);
}

TEST_F(SmallComponents, CreationRulesOfflineAndOnline) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  Instance& hero = Player(1, 0.0f, 0.0f);
  // The same player and tool data succeed below, so the session is what makes the difference.
  EXPECT_EQ(zyn::CreatePingToolComponent(hero, 5), nullptr) << "offline: no ping tool";
  EXPECT_EQ(zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(2, 0.0f, 0.0f), &block), nullptr);
  EXPECT_EQ(zyn::CreateSurvivalInstinctComponent(Thing(3, 0.0f, 0.0f), nullptr), nullptr) << "no block";
  network.inSession = true;
  EXPECT_EQ(zyn::CreatePingToolComponent(Thing(4, 0.0f, 0.0f), 5), nullptr) << "not a player";
  EXPECT_EQ(zyn::CreatePingToolComponent(hero, 0), nullptr) << "no tool data";
  EXPECT_NE(zyn::CreatePingToolComponent(hero, 5), nullptr);
  EXPECT_NE(zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(5, 0.0f, 0.0f), &block), nullptr);
}

TEST_F(SmallComponents, ConsumableChangesApplyOfflineAndAreRequestedInASession) {
  using Request = zyn::ConsumableRequest;
  // Both rates are 0, so the amounts depend on the changes alone and not on the clock.
  const zyn::ConsumableRecord tank{10.0f, 50.0f, 0.0f, 0.0f};
  zyn::ConsumableComponent& fuel = Consumable(tank);
  // The rows build on each other: 10 + 5 = 15, 15 - 3 = 12, then 70 is held at 50, and a gain rate
  // of 0 leaves it there. Reordering them changes the expected amounts.
  const struct {
    Request request;
    float value;
    float amount;  ///< offline, after the change
  } changes[] = {{Request::kAddAmount, 5.0f, 15.0f}, {Request::kSubtractAmount, 3.0f, 12.0f},
                 {Request::kSetAmount, 70.0f, 50.0f}, {Request::kSetGainRate, 0.0f, 50.0f}};
  for (const auto& change : changes) {
    fuel.Change(change.request, change.value);
    EXPECT_FLOAT_EQ(fuel.GetAmount(), change.amount) << static_cast<int>(change.request);
  }
  EXPECT_TRUE(netComponents.requests.empty()) << "offline nothing is asked";

  network.inSession = true;
  fuel.Change(Request::kAddAmount, 5.0f);
  fuel.Change(Request::kSetDecayRate, 2.0f);
  fuel.Change(Request::kSetDecayRate, 0.0f);  // the present rate: nothing to ask
  EXPECT_FLOAT_EQ(fuel.GetAmount(), 50.0f) << "a request changes nothing before the master applies it";
  // Three changes but two requests, since setting the rate it already has is dropped.
  ASSERT_EQ(netComponents.requests.size(), 2u);
  EXPECT_EQ(netComponents.requests[0].first, Request::kAddAmount);
  EXPECT_EQ(netComponents.requests[1].first, Request::kSetDecayRate);
  EXPECT_FLOAT_EQ(netComponents.requests[1].second, 2.0f);
}

TEST_F(SmallComponents, ConsumableReportsItsFillRateWhenFillingStops) {
  const zyn::ConsumableRecord well{0.0f, 100.0f, 0.0f, 0.0f};
  zyn::ConsumableComponent& bucket = Consumable(well);
  for (int round = 0; round < 2; ++round) {
    bucket.Change(zyn::ConsumableRequest::kSetGainRate, 4.0f);
    // Needed between the two changes: the component has to see itself filling before it can notice
    // that filling stopped.
    bucket.Update();
    bucket.Change(zyn::ConsumableRequest::kSetGainRate, 0.0f);
    bucket.Update();
  }
  bucket.Change(zyn::ConsumableRequest::kSetDecayRate, 1.0f);  // draining stops unreported
  bucket.Update();
  bucket.Change(zyn::ConsumableRequest::kSetDecayRate, 0.0f);
  bucket.Update();
  // One report per round and none for the draining; the first carries the rate of 4 that had been
  // in force, not the new rate of 0.
  ASSERT_EQ(netComponents.reports.size(), 2u);
  EXPECT_FLOAT_EQ(netComponents.reports[0].first, 4.0f);
  EXPECT_TRUE(netComponents.reports[0].second) << "the first report";
  EXPECT_FALSE(netComponents.reports[1].second);

  network.inSession = true;
  network.host = true;
  // The owner's handle ends up in the name the fake records, as "consumable:9".
  bucket.owner->netHandle = 0x9;
  bucket.CreateNetObject();
  EXPECT_EQ(netComponents.created, std::vector<std::string>{"consumable:9"});
  EXPECT_EQ(bucket.netHandle, 0x100u);
  // The reports made before the net object existed are not lost: it is created with the reported
  // mark already set, and with the component's own base time.
  EXPECT_EQ(netComponents.consumable.reported, 1u);
  EXPECT_EQ(netComponents.consumable.baseTime, bucket.baseTime);
}

TEST_F(SmallComponents, NetSyncWalkKeepsReplicatedInstancesInStepOnlyInASession) {
  // The fixture constructs only the consumable array, so this test constructs and resets the sync
  // array itself.
  zyn::NetSyncComponentArray().Construct("NetSyncComponentArray");
  Instance& boat = Thing(1, 0.0f, 0.0f);
  ASSERT_NE(zyn::CreateNetSyncComponent(boat, 3), nullptr);
  zyn::RunComponentPass(&zyn::NetSyncComponentArray(), zyn::ComponentPass::kUpdate, 0.5f);
  EXPECT_TRUE(netComponents.synced.empty()) << "offline";
  network.inSession = true;
  // The same pass as before, now in a session: the instance is synced once and the pass's time
  // step is handed on unchanged.
  zyn::RunComponentPass(&zyn::NetSyncComponentArray(), zyn::ComponentPass::kUpdate, 0.5f);
  ASSERT_EQ(netComponents.synced.size(), 1u);
  EXPECT_EQ(netComponents.synced[0].first, &boat);
  EXPECT_FLOAT_EQ(netComponents.synced[0].second, 0.5f);
  zyn::NetSyncComponentArray().Reset();
}

TEST_F(SmallComponents, AsymmetricHighlightStartsOnlyWhenEnabledAndIdleWithTheKindsWeights) {
  zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  network.inSession = true;
  // Kind 0 puts its weight in the third strength and kind 1 in the fourth. An unknown kind such as
  // 7 still starts a highlight, with all strengths 0.
  const struct {
    int32_t kind;
    std::vector<float> strength;
  } kinds[] = {{0, {0.0f, 0.0f, 1.0f, 0.0f}}, {1, {0.0f, 0.0f, 0.0f, 1.0f}}, {7, {0.0f, 0.0f, 0.0f, 0.0f}}};
  uint32_t id = 10;
  for (const auto& kind : kinds) {
    zyn::AsymmetricSurvivalInstinctComponent& target =
        *zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(id++, 0.0f, 0.0f), &block);
    EXPECT_TRUE(target.StartHighlight(kind.kind));
    EXPECT_EQ(vision.lastStrength, kind.strength) << kind.kind;
    // The highlight begins at the arrived state, with no wave to wait for.
    EXPECT_EQ(target.state, zyn::SurvivalInstinctComponent::kPingArrived);
    EXPECT_FALSE(target.StartHighlight(kind.kind)) << "already active";
  }
  // One entry per target: the refused second starts did not join the list again.
  EXPECT_EQ(vision.highlighted.size(), 3u);
  block.enabled = 0;
  // A disabled block still yields a component; it is the start that is refused.
  EXPECT_FALSE(zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(id, 0.0f, 0.0f), &block)->StartHighlight(0));
}

TEST_F(SmallComponents, PingToolRestartsItsStopwatchAndHighlightsAnIdleTargetOnce) {
  const zyn::SurvivalInstinctBlock block = small_components_test::InstinctBlock();
  network.inSession = true;
  Instance& hunter = Player(1, 0.0f, 0.0f);
  zyn::PingToolComponent& tool = *zyn::CreatePingToolComponent(hunter, 5);
  zyn::AsymmetricSurvivalInstinctComponent& prey =
      *zyn::CreateAsymmetricSurvivalInstinctComponent(Thing(2, 100.0f, 0.0f), &block);
  shell.now = 4000;
  EXPECT_TRUE(tool.Ping(*prey.owner, 3));
  EXPECT_EQ(tool.pingStartMs, 4000u);
  EXPECT_EQ(prey.pinged, 1u);
  EXPECT_TRUE(prey.IsActive());
  shell.now = 6000;
  // Cleared by hand, so that it staying 0 proves the second ping did not start the highlight
  // again.
  prey.pinged = 0;
  // Still true while the target is already highlighted: the ping counts, restarts the stopwatch
  // and passes on its argument, and only the highlight is left as it is.
  EXPECT_TRUE(tool.Ping(*prey.owner, 4));
  EXPECT_EQ(tool.pingStartMs, 6000u) << "the stopwatch restarts";
  EXPECT_EQ(prey.pinged, 0u) << "an active highlight is not started again";
  EXPECT_EQ(vision.highlighted.size(), 1u);
  EXPECT_EQ(vision.pings, (std::vector<int32_t>{3, 4}));
  EXPECT_FALSE(tool.Ping(Thing(3, 0.0f, 0.0f), 5)) << "no asymmetric component";
}

}  // namespace interact_test
