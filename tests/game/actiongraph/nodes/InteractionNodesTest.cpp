// Interaction nodes: a profile switched through the object's script (both inputs at once do
// nothing), forced interactions handed to the script and reported at the next update, and the
// events of one profile on one object turned into the user's id and a signal, at once outside
// the graphs' update.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"
#include "tests/game/actiongraph/nodes/ObjectScriptTypes.h"

namespace scripted {
namespace interaction_nodes {

using nodetest::Record;
using zyn::AGValue;

// These tests drive interaction nodes from both ends, using a lever whose script counts its method
// calls and a hero flagged as a player. Requests enter through Write and Drain and show up in the
// lever's counters, while events enter through Raise and show up only as node outputs. Rebuild
// starts a case with a new node and an empty record of sends, but the lever's counters carry on
// through the whole test.
constexpr uint32_t kLeverId = 4030;
constexpr uint32_t kHeroId = 4031;
// Method numbers of the lever's script type, which Calls turns into the member holding that
// method's count.
constexpr uint32_t kProfileEnable = 2;
constexpr uint32_t kForceStart = 3;
constexpr uint32_t kForceEnd = 4;

class InteractionNodesTest : public ScriptedGraphTest {
 protected:
  // The lever's types are assembled together with the fixture's, so Lever() can find its type by
  // id.
  InteractionNodesTest() : ScriptedGraphTest(objectscript::LeverTypes()) {
    hero_ = &world.Add(kHeroId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
  }
  // Adds the lever to the world as well as giving it its script, so each test calls it once,
  // before building nodes or raising events.
  zyn::ScriptObject* Lever() { return Scripted(world.Add(kLeverId), objectscript::kLeverType); }
  // Hides the base class's Calls, which takes a row of kCountOffsets; this one takes a method
  // number. The two are not interchangeable.
  static int32_t Calls(const zyn::ScriptObject* object, uint32_t method) {
    return static_cast<int32_t>(zyn::LoadWord(object->Members() + objectscript::CountOffset(method)));
  }
  /// Raises an event of the lever with the hero and a profile name.
  void Raise(const char* event, const char* profile) {
    // The broadcast passes only a size and an address, so the compiler cannot check this layout:
    // user first, then profile name.
    struct {
      zyn::Instance* user;
      const char* profile;
    } payload{hero_, profile};
    zyn::GetEventManager()->BroadcastByName(event, zyn::FindInstanceByIntroID(kLeverId), sizeof payload, &payload, 0);
  }

  zyn::Instance* hero_;
};

TEST_F(InteractionNodesTest, AProfileIsSwitchedByExactlyOneOfItsInputs) {
  zyn::ScriptObject* lever = Lever();
  ASSERT_NE(lever, nullptr);
  ASSERT_NE(Build(456, Record().Text(0, "open").U32(4, kLeverId), 4, 2), nullptr);
  // Both writes come before one Drain(), so the node sees them in the same activation.
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "both at once";
  EXPECT_EQ(Calls(lever, kProfileEnable), 0);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Calls(lever, kProfileEnable), 1);
  // The output has the index of the input that was written: 1 here, 0 in the case below.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  // An advertise profile of an object without a script changes nothing but reports.
  world.Add(kLeverId + 10);
  Rebuild(430, Record().Text(0, "rest").U32(4, kLeverId + 10), 4, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(InteractionNodesTest, AForcedInteractionGoesToTheScriptAndReportsAtTheNextUpdate) {
  zyn::ScriptObject* lever = Lever();
  ASSERT_NE(lever, nullptr);
  struct Case {
    int16_t type;
    uint32_t method;
  };
  for (const Case& c : {Case{454, kForceStart}, Case{455, kForceEnd}}) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, Record().Text(0, "open").U32(4, kLeverId).U32(8, kHeroId), 4, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Calls(lever, c.method), 1);
    // The script has been called by now, but the report waits for Frame(); Drain() alone does not
    // bring it.
    EXPECT_TRUE(sent.empty());
    Frame();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
    Frame();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "once";
  }
  // Ending needs a player.
  hero_->flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
  Rebuild(455, Record().Text(0, "open").U32(4, kLeverId).U32(8, kHeroId), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  Frame();
  EXPECT_TRUE(sent.empty());
  // Still the 1 counted in the loop above, so without the player flag the script is not called and
  // nothing is reported.
  EXPECT_EQ(Calls(lever, kForceEnd), 1);
}

TEST_F(InteractionNodesTest, EventsOfTheNodesProfileFireTheUserThenTheirSignal) {
  ASSERT_NE(Lever(), nullptr);
  struct Case {
    int16_t type;
    uint32_t outputs;
    const char* event;
    std::vector<uint32_t> fired;
  };
  // The user's id leaves on the node's last output and goes first. With 5 outputs, OnInteractEnd
  // fires 4 with the hero's id, then 1 as its signal.
  const Case cases[] = {
      {458, 5, "OnInteractEnd", {4, 1}},
      {458, 5, "OnInteractPromptShow", {4, 2}},
      {459, 3, "OnInteractVolumeExit", {2, 1}},
      {429, 4, "OnAdvertiseDenyQuery", {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    Rebuild(c.type, Record().Text(0, "open").U32(4, kLeverId), 2, c.outputs);
    // Differs from the node's "open" only in its capital. Output names ignore case, but profile
    // names do not.
    Raise(c.event, "Open");
    Drain();
    EXPECT_TRUE(sent.empty()) << "names compare with their case";
    Raise(c.event, "open");
    Drain();
    EXPECT_EQ(Outputs(), c.fired);
    EXPECT_EQ(On(c.fired[0])[0].words[0], kHeroId);
  }
}

TEST_F(InteractionNodesTest, AnEntrySwitchesForNpcsAndAnObjectWithoutInteractionsReports) {
  ASSERT_NE(Lever(), nullptr);
  // This record starts with the object id at +0, where the other nodes here keep the profile text
  // and put the id at +4.
  ASSERT_NE(Build(445, Record().U32(0, kLeverId).U8(4, 1).I32(8, 0).I32(12, 3), 2, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  // Reported within the same Drain(), with no Frame() needed, unlike a forced interaction.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // No instance has id 9999, so the node stays silent instead of reporting.
  Rebuild(445, Record().U32(0, 9999).U8(4, 1).I32(8, 0).I32(12, 3), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no object";
}

}  // namespace interaction_nodes
}  // namespace scripted
