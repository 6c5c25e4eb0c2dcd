// Fire nodes: the burn requests reach the object's fire (only the first fired input acts),
// its transitions are heard on their outputs (the last with its yes-or-no byte), and the
// settings are read and written, with the no-fire output for an object that cannot burn.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/fx/spawn/InstanceEffects.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/components/fire/FireMessages.h"
#include "game/components/fire/GameFlammableState.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/components/fire/FireFixture.h"

namespace nodetest {
namespace fire_nodes {

using zyn::AGValue;

// Gives a log, and in some tests a torch, a real flammable component and drives it through nodes
// whose effect is read back from the fire's own record. Requests travel from the node as messages
// to the instance, whose handler passes them on to its fire. Transitions come the other way, as
// named events that the event system delivers before the graph is drained. A stone without a
// component covers the answer for objects that cannot burn.
constexpr uint32_t kLogId = 120;
constexpr uint32_t kStoneId = 121;
constexpr uint32_t kTorchId = 122;

// The object's family hands its messages to its fire, as the flammable families do.
void ToFire(zyn::Instance* instance, uint32_t id, const void* data) { zyn::FlammableMessage(*instance, id, data); }

class FireNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The parts installed so far are taken in the initializer list, before InstallFlammableStates
  // runs in the body, so that the destructor can put them back. The array has to be constructed
  // before the log's component is created in it.
  FireNodesTest() : previousParts_(zyn::FlammablePartsSlot().Get()) {
    zyn::InitEventSystem();
    zyn::ConstructFlammableComponentArray();
    zyn::InstallFlammableStates();
    log_ = &world.Add(kLogId, &ToFire);
    world.Add(kStoneId);
    packer::ByteLayout layout;
    packer::AppendFlammableData(layout, fire_test::Burnable(20.0f, 0.0f, 1.0f));
    data_ = std::make_unique<test::PlacedLayout>(layout);
    zyn::CreateFlammableComponent(*log_, data_->As<zyn::FlammableData>(0));
  }
  // The graph goes first, while the fires its node refers to still exist, then the components, and
  // last the global creator and parts are reset. The packed data are members and so outlive the
  // components created from them.
  ~FireNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::TearDownFlammableComponentArray();
    zyn::SetFlammableStateCreator(nullptr);
    zyn::FlammablePartsSlot().Install(previousParts_);
  }
  // Dereferences the lookup without a test, so the log must still have its flammable component.
  // The overload with an input number fires the node instead.
  zyn::GameFlammableState& Fire() const { return *zyn::FindGameFlammableState(log_); }
  /// A torch of three flame points with one burn profile, selected.
  zyn::Instance& Torch() {
    zyn::Instance& torch = world.Add(kTorchId, &ToFire);
    packer::FlammableDataContents contents = fire_test::Burnable(20.0f, 0.0f, 1.0f);
    // Burnable already brings one flame point, so two more make the three that the emitter test
    // asserts.
    contents.fire.flamePoints.push_back({0, 0, 1.0f});
    contents.fire.flamePoints.push_back({0, 0, 1.0f});
    // Selects row 0, the one profile pushed below, so the torch starts with a profile that can be
    // cleared.
    contents.profileIndex = 0;
    packer::FlammableProfileContents profile;
    profile.shortestBurn = 4.0f;
    profile.longestBurn = 6.0f;
    contents.profiles.push_back(profile);
    packer::ByteLayout layout;
    packer::AppendFlammableData(layout, contents);
    torchData_ = std::make_unique<test::PlacedLayout>(layout);
    zyn::CreateFlammableComponent(torch, torchData_->As<zyn::FlammableData>(0));
    return torch;
  }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }

  test::InstanceWorld world;
  fire_test::ScriptedFireWorld fireWorld;
  zyn::ScopedService<zyn::FireWorld> useWorld{zyn::FireWorldSlot(), fireWorld};

 private:
  zyn::FlammableParts& previousParts_;
  zyn::Instance* log_ = nullptr;
  std::unique_ptr<test::PlacedLayout> data_;
  std::unique_ptr<test::PlacedLayout> torchData_;
};

// Keeps the scales the fire emitters are given.
class ScaledEmitters final : public zyn::InstanceEffects {
 public:
  void SetIntensity(zyn::Instance&, float) override {}
  void ClearEffects(zyn::Instance&) override {}
  zyn::EffectSequence FindEffectSequence(uint32_t) override { return {}; }
  bool PlayEffectSequence(zyn::Instance&, const zyn::EffectSequence&, int32_t, int32_t, int32_t, int32_t,
                          const zyn::EffectOverrides*) override {
    return true;
  }
  int32_t EffectFrameStep() override { return 1; }
  void SetFireEmitterScale(zyn::Instance&, uint32_t emitter, float scale) override {
    scaled.push_back(emitter);
    // Grows in step with the list of emitters, but the test clears only that one between its
    // cases; this one keeps all scales since the start.
    scales.push_back(scale);
  }

  std::vector<uint32_t> scaled;
  std::vector<float> scales;
};

TEST_F(FireNodesTest, BurnRequestsLightAndPutOutTheFireFirstInputFirst) {
  ASSERT_NE(Build(115, Record().U32(0, kLogId).I32(8, -1).Size(37), 13, 8), nullptr);
  ASSERT_EQ(Fire().Record().fireState, 0);
  // Both signals are waiting when the graph is drained, so the node sees them in one activation;
  // acting on both would leave state 0 rather than 1.
  Write(2, AGValue::Signal());
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Fire().Record().fireState, 1) << "ignite and put out together only ignite";
  Fire(4);
  EXPECT_EQ(Fire().Record().fireState, 0);
  // Putting out for good is a request of -1 (a byte of 255 would be read as a start).
  Fire(2);
  // The state is set by hand so that the request meets a fire in state 3: input 3 then leads to 7,
  // whereas input 4 took state 1 back to 0.
  Fire().Record().fireState = 3;
  Fire(3);
  EXPECT_EQ(Fire().Record().fireState, 7);
}

TEST_F(FireNodesTest, TransitionsAreHeardOnTheirOutputs) {
  ASSERT_NE(Build(115, Record().U32(0, kLogId).Size(37), 13, 8), nullptr);
  zyn::EventManager& events = *zyn::GetEventManager();
  const uint8_t yes = 1;
  zyn::Instance* log = zyn::FindInstanceByIntroID(kLogId);
  for (int n : {48, 44, 51}) events.SendByName(("ObjTrans_" + std::to_string(n)).c_str(), log, 0, nullptr, 0);
  events.SendByName("ObjTrans_52", log, 1, &yes, 0);
  // Delivers the events to the node; only then does the drain carry what it heard to the outputs,
  // so the two calls cannot be swapped.
  zyn::UpdateEventSystem(0.0f, 0.0f);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 3, 6, 7}));
  ASSERT_EQ(On(7).size(), 1u);
  // A bool fills only the low byte of its word, so the rest is masked off before comparing.
  EXPECT_EQ(On(7)[0].words[0] & 0xFF, 1u);
}

TEST_F(FireNodesTest, SettingsAreReadAndWrittenAndAnObjectWithoutFireSaysSo) {
  ASSERT_NE(Build(117, Record().U32(0, kLogId).F32(4, 7.0f).F32(16, 3.0f).Size(36), 11, 2), nullptr);
  Write(2, AGValue::Float(7.0f));
  Write(5, AGValue::Float(3.0f));
  Drain();
  // Two settings written before one drain are both applied but reported once.
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_FLOAT_EQ(Fire().Record().fuel, 7.0f);
  EXPECT_FLOAT_EQ(Fire().Record().burnTime, 3.0f);

  Rebuild(116, Record().U32(0, kLogId), 2, 9);
  Fire(1);
  // The values are sent once, for the firing and not for the start, and output 8, the no-fire
  // answer, stays silent. Fuel 7 and burn time 3 are those written through the other node above.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 0u);
  EXPECT_FLOAT_EQ(On(2)[0].AsFloat(), 7.0f);
  EXPECT_FLOAT_EQ(On(6)[0].AsFloat(), 3.0f);

  // The no-fire output is the last one of either node: 8 of nine for type 116 and 1 of two for
  // type 117.
  struct Case {
    int16_t type;
    uint32_t inputs, outputs, noFire;
  };
  // The no-fire output answers every activation, the start's too.
  for (const Case& c : {Case{116, 2, 9, 8}, Case{117, 11, 2, 1}}) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, Record().U32(0, kStoneId).Size(36), c.inputs, c.outputs);
    Fire(1);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{c.noFire, c.noFire}));
  }
}

TEST_F(FireNodesTest, TheIntegerSettingIsWrittenAndTheEmittersScaledOneOrAllWithoutAReport) {
  zyn::Instance& torch = Torch();
  zyn::GameFlammableState* fire = zyn::FindGameFlammableState(&torch);
  ASSERT_NE(fire, nullptr);
  ASSERT_EQ(fire->FlamePointCount(), 3u);
  ScaledEmitters emitters;
  // Installed after the emitters are constructed, so it is removed before they are destroyed at
  // the end of the test.
  zyn::ScopedService<zyn::InstanceEffects> useEmitters(zyn::InstanceEffectsSlot(), emitters);
  ASSERT_NE(Build(117, Record().U32(0, kTorchId).Size(36), 11, 2), nullptr);
  Write(7, AGValue::Int(40));
  Drain();
  EXPECT_EQ(fire->AreaDamageRate(), 40);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});

  struct Case {
    float scale;
    int32_t emitter;
    // The emitters expected to be scaled, in order: -1 means all, which for three flame points is
    // 0, 1 and 2, and 3 is the first number past them.
    std::vector<uint32_t> scaled;
  };
  const std::vector<Case> cases = {
      {2.0f, -1, {0, 1, 2}},
      {2.0f, 1, {1}},
      {2.0f, 3, {}},   // beyond the fire's emitters
      {0.0f, -1, {}},  // a scale of 0 or less is not applied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " on " << c.emitter);
    Clear();
    emitters.scaled.clear();
    // Scale and emitter are written together, so the node handles them as a pair in one
    // activation.
    Write(8, AGValue::Float(c.scale));
    Write(9, AGValue::Int(c.emitter));
    Drain();
    EXPECT_EQ(emitters.scaled, c.scaled);
    EXPECT_TRUE(Outputs().empty());
  }
  // Looks at the very first scale received, from the case that scaled all emitters by 2.
  EXPECT_EQ(emitters.scales.front(), 2.0f);
}

TEST_F(FireNodesTest, TheBurnProfileIsClearedButNoUncheckedRowSelected) {
  zyn::Instance& torch = Torch();
  const zyn::FlammableComponent* component = zyn::FindFlammableComponent(&torch);
  ASSERT_NE(component->profile, nullptr);
  // The torch has a single profile row, so 5 names none; the start must leave the selected profile
  // in place.
  ASSERT_NE(Build(115, Record().U32(0, kTorchId).I32(8, 5).Size(37), 13, 8), nullptr);
  EXPECT_NE(component->profile, nullptr) << "a row number at the start";
  // Row 0 does exist, and still the test asks only that a profile remains; -1 below is the one
  // value that clears it.
  Write(7, AGValue::Int(0));
  Drain();
  EXPECT_NE(component->profile, nullptr);
  Write(7, AGValue::Int(-1));
  Drain();
  EXPECT_EQ(component->profile, nullptr);
}

}  // namespace fire_nodes
}  // namespace nodetest
