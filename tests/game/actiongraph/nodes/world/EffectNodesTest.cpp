// The effect migration and modifier nodes over a recording effects system: the source's
// matching effects moved to the target's attachment point from the first one not yet there,
// none moved when all are there or when the node is not armed; a modifier block registered
// with the bound instance's component (refused when the group has one), moved with the
// instance, pushed while enabled, and in an object definition's slot instead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/fx/EffectComponents.h"
#include "engine/instance/Instance.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

// The recording system's running effect: its component, where it is attached, its group and id.
struct zyn::RunningEffect {
  uint32_t component;
  uint32_t attachedTo;
  int32_t index;
  uint16_t group;
  int32_t id;
};

namespace nodetest {
namespace effect_nodes {

using zyn::AGValue;

constexpr uint32_t kSource = 700;
constexpr uint32_t kTarget = 701;
constexpr uint16_t kGroup = 3;
constexpr int32_t kEffect = 9;
constexpr uint16_t kSlotObject = 40;

class RecordingEffects final : public zyn::EffectComponents {
 public:
  // Matches come out in the order of running, at most the given number, as pointers into that
  // vector. It must not grow or shrink while a caller still holds them.
  uint32_t Collect(zyn::Instance& instance, uint16_t group, int32_t id, zyn::RunningEffect** out, uint32_t most) override {
    uint32_t n = 0;
    for (zyn::RunningEffect& e : running) {
      if (n < most && e.component == instance.uniqueId && e.group == group && e.id == id) out[n++] = &e;
    }
    return n;
  }
  bool IsAttachedAt(const zyn::RunningEffect& e, const zyn::Instance& target, int32_t index) override {
    return e.attachedTo == target.uniqueId && e.index == index;
  }
  // The component stays as it was, so a moved effect is still collected from its source
  // afterwards. A second migration therefore finds the same effects and has to compare their
  // attachments.
  void MoveTo(zyn::RunningEffect& e, zyn::Instance& target, float value, int32_t index) override {
    e.attachedTo = target.uniqueId;
    e.index = index;
    calls.push_back("move " + std::to_string(value));
  }
  // The call is logged before the answer is known, so a refused block leaves an "add" entry too.
  // With taken at 0 neither instance of these tests is refused.
  bool AddModifier(zyn::Instance& instance, uint16_t group, const zyn::EffectModifierBlock*) override {
    calls.push_back("add " + std::to_string(instance.uniqueId) + " " + std::to_string(group));
    return instance.uniqueId != taken;
  }
  void RemoveModifier(zyn::Instance& instance, const zyn::EffectModifierBlock*) override {
    calls.push_back("remove " + std::to_string(instance.uniqueId));
  }
  // A null block empties the slot, and the log tells the two uses apart. Objects other than 40 are
  // refused.
  bool SetObjectModifier(uint16_t object, uint16_t, const zyn::EffectModifierBlock* block) override {
    calls.push_back("slot " + std::to_string(object) + (block != nullptr ? " set" : " cleared"));
    return object == kSlotObject;
  }
  void PushModifier(zyn::Instance& instance, uint16_t group, const zyn::EffectModifierBlock& block) override {
    // std::to_string writes a float with six decimals, so 0.25 is logged as 0.250000. The expected
    // strings go through the same call.
    calls.push_back("push " + std::to_string(instance.uniqueId) + " " + std::to_string(group) + " " +
                    std::to_string(block.values[0]));
  }
  void PushObjectModifier(uint16_t object, uint16_t) override { calls.push_back("push object " + std::to_string(object)); }

  std::vector<zyn::RunningEffect> running;
  std::vector<std::string> calls;
  uint32_t taken = 0;  // the instance whose component already holds a block for the group
};

class EffectNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The source alone gets object data. The target's lack of it is what one of the unarmed cases
  // relies on.
  EffectNodesTest() { world.Add(kSource).objectData = &sourceObject; }
  // Destroying a graph can call the effects system, as the "remove" and "cleared" entries show.
  // The members below are destroyed before the harness base, so the graph has to go here, while
  // the recorder and its service slot still exist.
  ~EffectNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  // Target, attachment 2, value 0.5, the effect id; the source and its own object data.
  static Record Migration(uint32_t source, uint16_t objectId = 0) {
    return Record().U32(0, kTarget).I32(4, 2).F32(8, 0.5f).I32(12, kEffect).U32(16, source).U16(20, objectId).U16(22, kGroup);
  }
  // Inputs 0, 1 and 8 later overwrite the instance, the value at offset 4 and the enabled byte at
  // 48. The slot object is filled in for both modes, but the calls name it just when objectMode is
  // set.
  static Record Modifier(uint32_t instance, bool enabled, uint8_t objectMode = 0) {
    return Record().U32(0, instance).F32(4, 0.25f).U8(48, enabled ? 1 : 0).U16(52, kSlotObject).U16(54, kGroup).U8(56, objectMode).Size(60);
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  std::vector<uint32_t> AttachedTo() const {
    std::vector<uint32_t> ids;
    for (const zyn::RunningEffect& e : effects.running) ids.push_back(e.attachedTo);
    return ids;
  }

  RecordingEffects effects;
  // Built after the recorder it refers to and therefore torn down before it.
  zyn::ScopedService<zyn::EffectComponents> useEffects{zyn::EffectComponentsSlot(), effects};
  // Declared ahead of the world, so it outlives the instance that keeps a pointer to it.
  zyn::ObjectData sourceObject;
  ::test::InstanceWorld world;
  zyn::Instance& target = world.Add(kTarget);
};

TEST_F(EffectNodesTest, TheMatchingEffectsMoveFromTheFirstThatIsNotOnTheTargetYet) {
  // By position: 0 is still on the source, 1 already on the target at index 2, 2 on the source, 3
  // has another id and 4 another group. The first three match and 0 is not there yet, so three
  // moves are logged. Skipping the attached one would log two.
  effects.running = {{kSource, kSource, 0, kGroup, kEffect},
                     {kSource, kTarget, 2, kGroup, kEffect},
                     {kSource, kSource, 0, kGroup, kEffect},
                     {kSource, kSource, 0, kGroup, kEffect + 1},
                     {kSource, kSource, 0, kGroup + 1, kEffect}};
  ASSERT_NE(Build(54, Migration(kSource), 5, 1), nullptr);
  Act(4);
  EXPECT_EQ(AttachedTo(), (std::vector<uint32_t>{kTarget, kTarget, kTarget, kSource, kSource}))
      << "the effect already there is moved again with the ones after it; other ids and groups stay";
  EXPECT_EQ(effects.calls.size(), 3u);
  EXPECT_EQ(effects.calls[0], "move " + std::to_string(0.5f));
  effects.calls.clear();
  Act(4);
  EXPECT_TRUE(effects.calls.empty()) << "every matching effect is on the target at that index";
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(EffectNodesTest, ANodeThatIsNotArmedMovesNothing) {
  effects.running = {{kSource, kSource, 0, kGroup, kEffect}};
  struct Case {
    uint32_t source;
    uint16_t objectId;
  };
  // No such source; its own object data missing (the target has none); a named object not loaded.
  for (const Case& c : {Case{799, 0}, Case{kTarget, 0}, Case{kSource, 999}}) {
    SCOPED_TRACE(c.source);
    // Each case gets a new graph, since the source and the object id are taken from its record.
    Rebuild(54, Migration(c.source, c.objectId), 5, 1);
    Act(4);
    EXPECT_TRUE(effects.calls.empty());
  }
}

TEST_F(EffectNodesTest, TheModifierFollowsItsInstanceAndIsPushedWhileEnabled) {
  ASSERT_NE(Build(53, Modifier(kSource, true), 9, 1), nullptr);
  // No signal was written: building the graph is enough to register the block and then push it.
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"add 700 3", "push 700 3 " + std::to_string(0.25f)}))
      << "registered and pushed at start";
  effects.calls.clear();
  Write(1, AGValue::Float(0.75f));
  Drain();
  // A new value is pushed through the registration already held, with no second "add".
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"push 700 3 " + std::to_string(0.75f)}));
  effects.calls.clear();
  Write(0, AGValue::Unsigned(kTarget));
  Drain();
  // The old instance gives up the block before the new one takes it, and the push comes last. The
  // value written earlier, 0.75, moves along instead of falling back to the record's 0.25.
  EXPECT_EQ(effects.calls,
            (std::vector<std::string>{"remove 700", "add 701 3", "push 701 3 " + std::to_string(0.75f)}));
  effects.calls.clear();
  Write(8, AGValue::Bool(false));
  Drain();
  // Disabling stops the pushes but does not unregister the block, which is why destroying the
  // graph below still logs a removal from 701.
  EXPECT_TRUE(effects.calls.empty()) << "not while disabled";
  runtime.DestroyGraph(graph);
  // Cleared so that the fixture's destructor does not destroy the same graph again.
  graph = nullptr;
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"remove 701"}));
}

TEST_F(EffectNodesTest, AGroupThatHoldsABlockRefusesItAndNothingIsPushed) {
  // Has to be set before the build, because registration happens during it.
  effects.taken = kSource;
  ASSERT_NE(Build(53, Modifier(kSource, true), 9, 1), nullptr);
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"add 700 3"}));
}

TEST_F(EffectNodesTest, InObjectModeTheBlockSitsInTheObjectsSlot) {
  ASSERT_NE(Build(53, Modifier(kSource, true, 1), 9, 1), nullptr);
  // The record still names instance 700, yet neither an "add" nor a push for it appears.
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"slot 40 set", "push object 40"}));
  effects.calls.clear();
  Write(0, AGValue::Unsigned(kTarget));
  Drain();
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"push object 40"})) << "no instance in object mode";
  runtime.DestroyGraph(graph);
  graph = nullptr;
  // The log was not cleared after the previous step, so its first entry is the push from there.
  // Destroying the graph adds just the clearing of the slot.
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"push object 40", "slot 40 cleared"}));
}

}  // namespace effect_nodes
}  // namespace nodetest
