// The flammable component: its fire state and messages, igniting parts from the profile,
// the burn stages with their effects and drawable values, burning out, and the array's walk.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/FlammableHost.h"
#include "tests/engine/instance/components/FakeFlammableState.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"

namespace zyn {
namespace {

using packer::FlammableDataContents;
using packer::FlammableProfileContents;

// Three different ids, so the recorded list tells which stage started an effect.
constexpr uint32_t kIgnition = 0x100, kStage2 = 0x200, kStage3 = 0x300;

// Records what the component asks of the subsystems around it.
class RecordingFlammableHost final : public FlammableHost {
 public:
  RecordingFlammableHost() : use_(FlammableHostSlot(), *this) {}
  uint32_t ModelPartCount(Instance& /*owner*/) override { return modelParts; }
  // The count is filled even when the answer is false, so a component that ignored the answer
  // would show 2 parts instead of the model's number.
  bool FirePartCount(Instance& /*owner*/, uint32_t& count) override {
    count = fireParts;
    return hasFireTable;
  }
  void BurnCloth(Instance& /*owner*/, uint32_t argument) override {
    log.push_back("cloth " + std::to_string(argument));
  }
  void StartEffect(Instance& /*owner*/, uint32_t effectId, uint32_t spawnValue) override {
    effects.emplace_back(effectId, spawnValue);
  }
  // Each call replaces the values of the one before, so a test sees the state after the latest
  // burn step. Only the w lane is kept, one value for each part.
  void SetDrawableParams(Instance& /*owner*/, uint32_t first, const Vector3* vectors, uint32_t count,
                         uint32_t mask) override {
    lastValues.clear();
    for (uint32_t i = 0; i < count; ++i) lastValues.push_back(vectors[i].w);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(mask, FlammableHost::kLaneW);
  }
  void SendEvent(Instance& /*owner*/, EventId id, uintptr_t argument) override {
    events.emplace_back(id, argument);
  }

  uint32_t modelParts = 3;
  uint32_t fireParts = 2;
  bool hasFireTable = false;
  std::vector<std::string> log;
  std::vector<std::pair<uint32_t, uint32_t>> effects;
  std::vector<float> lastValues;
  std::vector<std::pair<EventId, uintptr_t>> events;

 private:
  ScopedService<FlammableHost> use_;
};

// Every fire state made while it lives is a fake the test can reach.
class FakeStates {
 public:
  FakeStates() { SetFlammableStateCreator(Create); }
  ~FakeStates() {
    SetFlammableStateCreator(nullptr);
    last = nullptr;
  }
  // The caller owns the new state and the static pointer merely looks at it: it follows the newest
  // state and is usable only while the component that holds this state keeps it.
  static std::unique_ptr<FlammableState> Create(Instance& owner) {
    auto state = std::make_unique<::test::FakeFlammableState>(0, owner.handle.slotIndex);
    last = state.get();
    return state;
  }
  static inline ::test::FakeFlammableState* last = nullptr;
};

class FlammableTest : public ::testing::Test {
 protected:
  // The global generator is copied here and put back by the destructor, so numbers drawn in one
  // test do not shift those of the next.
  FlammableTest() : savedRandom_(GlobalRandom()) {}
  ~FlammableTest() override { GlobalRandom() = savedRandom_; }

  // The packer writes the bytes and the runtime type reads them in place, so these tests also
  // cover the agreement of the two layouts. The image must outlive each component started on it,
  // since components keep pointers into it; the fixture therefore holds all images until the test
  // ends.
  const FlammableData* Place(const FlammableDataContents& contents) {
    packer::ByteLayout layout;
    packer::AppendFlammableData(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<FlammableData>(0);
  }
  static FlammableDataContents OneProfile(FlammableProfileContents profile) {
    FlammableDataContents contents;
    // Index 0 picks the single profile; left alone, the index is -1 and no profile is used.
    contents.profileIndex = 0;
    contents.profiles.push_back(std::move(profile));
    return contents;
  }
  static FlammableProfileContents Profile(float shortest, float longest) {
    FlammableProfileContents profile;
    profile.shortestBurn = shortest;
    profile.longestBurn = longest;
    // A straight line from 0 to 1 makes the curve's value equal to the burnt fraction, so expected
    // stages can be worked out from the time alone.
    profile.curve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    return profile;
  }

  ::test::InstanceWorld world;
  RecordingFlammableHost host;
  FakeStates states;

 private:
  Random savedRandom_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
};

TEST_F(FlammableTest, StartMakesAndConfiguresTheFireStateEvenWithoutAProfile) {
  Instance& log = world.Add(10);
  FlammableDataContents contents;  // profile index -1
  const FlammableData* data = Place(contents);
  FlammableComponent fire;
  fire.Start(&log, data);
  ASSERT_NE(fire.fireState, nullptr);
  // The fire state gets the data itself, not the profile, so it is configured even when the index
  // of -1 selects no profile.
  EXPECT_EQ(FakeStates::last->configured, data);
  EXPECT_EQ(fire.profile, nullptr);
  EXPECT_NE(fire.listener, nullptr);
  EXPECT_EQ(fire.updateFlag, 1);
  fire.IgniteParts(false, 0);
  EXPECT_EQ(fire.partCount, 0) << "no profile, no parts";
  EXPECT_FALSE(fire.IsBurning());
  // Burning is read from the fire state's word and not from the parts: there are still no parts
  // here, yet word 3 counts as burning.
  FakeStates::last->stateWord = 3;
  EXPECT_TRUE(fire.IsBurning());
}

TEST_F(FlammableTest, IgnitionIsRefusedWhenTheDataOrProfileForbidsIt) {
  Instance& log = world.Add(11);
  struct Case {
    const char* what;
    bool allowed;
    bool needsFlag;
    bool profileFlag;
    uint32_t modelParts;
    int32_t parts;
  };
  // The second flag asks for the profile's byte to be checked as well. The first row shows that a
  // byte of 0 does no harm when nobody asks, and the third that it refuses the ignition when
  // somebody does.
  const Case cases[] = {
      {"allowed", true, false, false, 3, 3},
      {"data forbids", false, false, false, 3, 0},
      {"asked for the profile byte, which is 0", true, true, false, 3, 0},
      {"asked for the profile byte, which is set", true, true, true, 3, 3},
      {"no parts in the model", true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    FlammableDataContents contents = OneProfile(Profile(2, 4));
    contents.ignitionAllowed = c.allowed;
    contents.profiles[0].neededForAskingIgnition = c.profileFlag;
    host.modelParts = c.modelParts;
    // A new component for each row, so parts lit by an earlier row cannot be counted again.
    FlammableComponent fire;
    fire.Start(&log, Place(contents));
    fire.IgniteParts(c.needsFlag, 0);
    EXPECT_EQ(fire.partCount, c.parts) << c.what;
  }
}

TEST_F(FlammableTest, PartsComeFromTheFireTableTheModelOrTheModelWithItsCloth) {
  Instance& log = world.Add(12);
  host.modelParts = 5;
  host.fireParts = 2;
  struct Case {
    uint32_t source;
    bool fireTable;
    int32_t parts;
    bool cloth;
  };
  // Source 1 takes the 2 parts of the fire table and falls back to the model's 5 when there is no
  // table. Source 2 takes the model's 5 and burns the cloth as well. Source 0 takes the model's 5
  // although a table exists.
  for (const Case& c : {Case{1, true, 2, false}, Case{1, false, 5, false}, Case{2, true, 5, true},
                        Case{0, true, 5, false}}) {
    FlammableProfileContents profile = Profile(2, 4);
    profile.partSource = c.source;
    host.hasFireTable = c.fireTable;
    host.log.clear();
    FlammableComponent fire;
    fire.Start(&log, Place(OneProfile(profile)));
    // The 7 has to arrive unchanged as the argument of the cloth call.
    fire.IgniteParts(false, 7);
    EXPECT_EQ(fire.partCount, c.parts) << c.source;
    EXPECT_EQ(host.log, c.cloth ? std::vector<std::string>{"cloth 7"} : std::vector<std::string>{}) << c.source;
    for (int32_t i = 0; i < fire.partCount; ++i) {
      // Each part draws its own time between the profile's shortest and longest burn, both ends
      // allowed, and starts in stage 1 with all of it left.
      EXPECT_GE(fire.parts[i].totalTime, 2.0f);
      EXPECT_LE(fire.parts[i].totalTime, 4.0f);
      EXPECT_EQ(fire.parts[i].remainingTime, fire.parts[i].totalTime);
      EXPECT_EQ(fire.parts[i].stage, 1);
    }
  }
}

TEST_F(FlammableTest, EqualBurnTimesReachTheLastStageAtFractionOneWhateverTheCurve) {
  Instance& log = world.Add(13);
  host.modelParts = 2;
  FlammableProfileContents profile = Profile(1.0f, 1.0f);
  // Held at 0, the curve alone would never move a part on, so the burnt fraction must be what ends
  // it.
  profile.curve = {{0.0f, 0.0f}, {1.0f, 0.0f}};  // never rises
  FlammableComponent fire;
  fire.Start(&log, Place(OneProfile(profile)));
  fire.IgniteParts(false, 0);
  // Three steps reach 0.75 of the 1 second burn. Quarters are exact in binary, so the fourth step
  // arrives at 1 without a rounding error.
  for (int step = 0; step < 3; ++step) {
    fire.Burn(0.25f);
    EXPECT_EQ(fire.parts[0].stage, 1) << step;
  }
  // The part passes through stage 4 and is set to stage 0, the mark of a stopped part, within the
  // same step. The array of parts stays until the next step, which finds nothing running, frees it
  // and sends the event once.
  fire.Burn(0.25f);
  EXPECT_EQ(fire.parts[0].stage, 0) << "stage 4 stops the part";
  EXPECT_EQ(fire.parts[1].stage, 0);
  EXPECT_TRUE(host.events.empty());
  fire.Burn(0.25f);
  EXPECT_EQ(fire.partCount, 0) << "the step after the last part stopped frees the parts";
  EXPECT_EQ(fire.parts, nullptr);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].first, MakeEventId("ObjTrans_49"));
}

TEST_F(FlammableTest, StagesFollowTheCurveValueAndStartTheirEffects) {
  Instance& log = world.Add(14);
  host.modelParts = 2;
  FlammableProfileContents profile = Profile(10.0f, 10.0f);
  profile.ignitionEffect = kIgnition;
  profile.stage2Effect = kStage2;
  profile.stage3Effect = kStage3;
  // Parts start with their effects on, and the inverting override turns them off for part 1. Part
  // 0 has no override and keeps them.
  profile.overrides = {{.partIndex = 1, .startAtStageZero = false, .invertEffects = true}};
  FlammableComponent fire;
  fire.Start(&log, Place(OneProfile(profile)));
  fire.IgniteParts(false, 0);
  EXPECT_EQ(host.effects, (std::vector<std::pair<uint32_t, uint32_t>>{{kIgnition, 0}})) << "part 1's effects inverted";
  // The order index is the position in the override list, here 0 for part 1, and not the number of
  // the part.
  EXPECT_EQ(fire.parts[1].orderIndex, 0);
  EXPECT_EQ(fire.parts[0].orderIndex, BurnPart::kNoEntry) << "no override names part 0";
  // Emptied so that the last check sees only the effects of stages 2 and 3.
  host.effects.clear();
  struct Step {
    float dt;
    int32_t stage;
    float value;
  };
  // With a burn of 10 seconds and a straight curve, the sums 2, 4, 7 and 9 seconds give 0.2, 0.4,
  // 0.7 and 0.9. Stage 2 thus begins above 0.2 and by 0.4, stage 3 above 0.4 and by 0.7, and 0.9
  // is still stage 3.
  for (const Step& s : {Step{2.0f, 1, 0.2f}, Step{2.0f, 2, 0.4f}, Step{3.0f, 3, 0.7f}, Step{2.0f, 3, 0.9f}}) {
    fire.Burn(s.dt);
    EXPECT_EQ(fire.parts[0].stage, s.stage) << s.value;
    ASSERT_EQ(host.lastValues.size(), 2u);
    EXPECT_NEAR(host.lastValues[0], s.value, 1e-5f);
  }
  // Stage 3 is seen in two steps but starts its effect only on entry.
  EXPECT_EQ(host.effects, (std::vector<std::pair<uint32_t, uint32_t>>{{kStage2, 0}, {kStage3, 0}}))
      << "each stage once, and only for parts with effects";
}

TEST_F(FlammableTest, PartsStartedAtStageZeroNeverBurnAndAllOfThemBurnOutAtOnce) {
  Instance& log = world.Add(15);
  host.modelParts = 2;
  FlammableProfileContents profile = Profile(5.0f, 5.0f);
  // The model has two parts, so the override for part 9 must be skipped rather than written past
  // the end of the array.
  profile.overrides = {{.partIndex = 0, .startAtStageZero = true, .invertEffects = false},
                       {.partIndex = 1, .startAtStageZero = true, .invertEffects = false},
                       {.partIndex = 9, .startAtStageZero = true, .invertEffects = false}};  // no such part
  FlammableComponent fire;
  fire.Start(&log, Place(OneProfile(profile)));
  fire.IgniteParts(false, 0);
  ASSERT_EQ(fire.partCount, 2);
  // Stage 0 counts as stopped, so the first step already finds no running part, frees the array
  // and sends the burnt-out event.
  fire.Burn(0.1f);
  EXPECT_EQ(fire.partCount, 0);
  EXPECT_EQ(host.events.size(), 1u);
  fire.IgniteParts(false, 0);
  EXPECT_EQ(fire.partCount, 2) << "burnt out, it may ignite again";
}

TEST_F(FlammableTest, MessagesMakeObstaclesOnceAndPassSpreadOn) {
  Instance& log = world.Add(16);
  FlammableComponent fire;
  fire.Start(&log, Place(OneProfile(Profile(1, 1))));
  ::test::FakeFlammableState& state = *FakeStates::last;
  // An argument of 0 destroys and any other creates. The first 0 finds no obstacles and the 5
  // finds them present, so the log holds one creation and one destruction. The unknown message id
  // leaves no trace.
  fire.HandleMessage(kPlannerObstacleMessage, 0);
  fire.HandleMessage(kPlannerObstacleMessage, 1);
  fire.HandleMessage(kPlannerObstacleMessage, 5);
  fire.HandleMessage(kPlannerObstacleMessage, 0);
  fire.HandleMessage(0x1234, 1);
  EXPECT_EQ(state.calls, (std::vector<std::string>{"configure", "create obstacles", "destroy obstacles"}));
  // The owner receives the spread message under the same id and with its argument untouched.
  fire.HandleMessage(kFlammableSpreadMessage, 77);
  EXPECT_EQ(host.events, (std::vector<std::pair<EventId, uintptr_t>>{{kFlammableSpreadMessage, 77}}));
  // Release resets the fire state and must not free it, since the log is read through the
  // reference right afterwards.
  fire.Release();
  EXPECT_EQ(state.calls.back(), "reset");
  EXPECT_EQ(fire.listener, nullptr);
  EXPECT_EQ(fire.data, nullptr);
}

TEST_F(FlammableTest, TheArrayEnablesOnceWalksWithTheFrameStepAndAnswersQueries) {
  // The array is shared by the whole program, so the test builds it first and tears it down at the
  // end.
  ConstructFlammableComponentArray();
  const FlammableData* data = Place(OneProfile(Profile(3.0f, 3.0f)));
  Instance& log = world.Add(17);
  EnableFlammability(log, data);
  FlammableComponent* fire = FindFlammableComponent(&log);
  ASSERT_NE(fire, nullptr);
  // Enabling an owner that already has a component must not use a second place.
  EnableFlammability(log, data);
  EXPECT_EQ(FlammableComponentArray().Count(), 1u);
  Instance& stone = world.Add(18);
  // Without data no component is made, which also gives the query below an owner that answers 0.
  EnableFlammability(stone, nullptr);
  EXPECT_EQ(FindFlammableComponent(&stone), nullptr);
  fire->IgniteParts(false, 0);
  ::test::FakeFlammableState* state = FakeStates::last;
  // The flag is handed on to the fire state, which then steps without an update, but it does not
  // stop the parts from burning.
  fire->updateFlag = 0;
  // The step counts thirtieths of a second: 3 / 30 = 0.1, which leaves 2.9 of the 3 seconds.
  UpdateAllFlammableComponents(3.0f, 0);  // 0.1 s
  EXPECT_FLOAT_EQ(fire->parts[0].remainingTime, 2.9f);
  EXPECT_EQ(state->calls.back(), "step without update");
  EXPECT_EQ(FlammableQuery(log.handle.slotIndex, log.handle.uniqueId, 5), 1005u);
  EXPECT_EQ(FlammableQuery(stone.handle.slotIndex, stone.handle.uniqueId, 5), 0u);
  DisableFlammability(log);
  EXPECT_EQ(FindFlammableComponent(&log), nullptr);
  TearDownFlammableComponentArray();
}

TEST_F(FlammableTest, TheArrayHoldsThreeHundred) {
  ConstructFlammableComponentArray();
  const FlammableData* data = Place(OneProfile(Profile(3.0f, 3.0f)));
  // Every creation up to the capacity must succeed; the one after the loop returns null and
  // disturbs nothing.
  for (uint32_t i = 0; i < kFlammableComponentCapacity; ++i) {
    ASSERT_NE(CreateFlammableComponent(world.Add(100 + i), data), nullptr) << i;
  }
  EXPECT_EQ(CreateFlammableComponent(world.Add(999), data), nullptr);
  TearDownFlammableComponentArray();
  EXPECT_EQ(FlammableComponentArray().Count(), 0u);
}

TEST_F(FlammableTest, LoadedDataIsCheckedAgainstItsSection) {
  FlammableProfileContents profile = Profile(1, 2);
  profile.overrides = {{.partIndex = 0, .startAtStageZero = false, .invertEffects = false}};
  packer::ByteLayout layout;
  packer::AppendFlammableData(layout, OneProfile(profile));
  ::test::PlacedLayout placed(layout);
  // Kept writable so that single fields can be spoilt in place and then restored.
  auto* data = placed.As<FlammableData>(0);
  EXPECT_TRUE(FlammableDataFits(data, placed.data(), placed.size()));
  EXPECT_FALSE(FlammableDataFits(data, placed.data(), placed.size() - 4)) << "curve points cut";
  // The row is checked against the section's size, while -1 names no row and is accepted.
  data->profileIndex = 1000;
  EXPECT_FALSE(FlammableDataFits(data, placed.data(), placed.size())) << "profile row past the section";
  data->profileIndex = -1;
  EXPECT_TRUE(FlammableDataFits(data, placed.data(), placed.size()));
  // A section shorter than the fixed part is refused even though the bytes behind it are intact.
  EXPECT_FALSE(FlammableDataFits(data, placed.data(), sizeof(FlammableData) - 1));
}

TEST_F(FlammableTest, TheFiresFlamePointsAndEffectSegmentAreCheckedAgainstTheSection) {
  FlammableDataContents contents;
  contents.fire.effectSegment = "flame";
  contents.fire.flamePoints = {{-1, 0, 2.0f}, {3, 9, 1.0f}};
  packer::ByteLayout layout;
  packer::AppendFlammableData(layout, contents);
  ::test::PlacedLayout placed(layout);
  auto* data = placed.As<FlammableData>(0);
  ASSERT_TRUE(FlammableDataFits(data, placed.data(), placed.size()));
  EXPECT_EQ(data->flamePoints.Get()[1].marker, 3);
  EXPECT_STREQ(data->effectSegment.Get(), "flame");
  data->flamePointCount = 1000;
  EXPECT_FALSE(FlammableDataFits(data, placed.data(), placed.size())) << "flame points past the section";
  // Restored first, so the refusal below can only come from the name.
  data->flamePointCount = 2;
  char* name = const_cast<char*>(data->effectSegment.Get());
  // The room runs from the name to the end of the section. Filling all of it leaves no zero byte,
  // so the check has to stop looking at the section's end and refuse.
  const size_t room = placed.size() - static_cast<size_t>(reinterpret_cast<uint8_t*>(name) - placed.data());
  std::memset(name, 'x', room);
  EXPECT_FALSE(FlammableDataFits(data, placed.data(), placed.size())) << "a segment name without its terminator";
}

}  // namespace
}  // namespace zyn
