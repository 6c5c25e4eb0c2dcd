// Interaction nodes: a profile switched through the object's script (both inputs at once do
// nothing), forced interactions handed to the script and reported at the next update, and the
// events of one profile on one object turned into the user's id and a signal, at once outside
// the graphs' update; profile properties and NPC switches on an object's interact component;
// and the player's advertisement requests of graphs put first and taken away one at a time.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/script/values/ScriptValue.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"
#include "tests/game/actiongraph/nodes/instance/ObjectScriptTypes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace scripted {
namespace interaction_nodes {

using nodetest::Record;
using zyn::AGValue;

constexpr uint32_t kLeverId = 4030;
constexpr uint32_t kHeroId = 4031;
// This and the next two number methods of the lever's script. Calls turns such a number into the
// place of that method's counter.
constexpr uint32_t kProfileEnable = 2;
constexpr uint32_t kForceStart = 3;
constexpr uint32_t kForceEnd = 4;

// The base of the other fixtures in this file. The hero exists from the constructor on, but the
// lever does not: a test that needs it calls Lever() first.
class InteractionNodesTest : public ScriptedGraphTest {
 protected:
  InteractionNodesTest() : ScriptedGraphTest(objectscript::LeverTypes()) {
    // The player flag makes the hero count as a player. The forced interaction test clears it
    // again to see an ending refused.
    hero_ = &world.Add(kHeroId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
  }
  // Adds the instance to the world as well as giving it a script, so a test calls it once and
  // keeps the pointer if it wants to count calls.
  zyn::ScriptObject* Lever() { return Scripted(world.Add(kLeverId), objectscript::kLeverType); }
  // Reads the method's counter straight from the script object's members. The counter belongs to
  // the object, not to the node, so it runs on across Rebuild and a later check must include
  // earlier calls.
  static int32_t Calls(const zyn::ScriptObject* object, uint32_t method) {
    return static_cast<int32_t>(zyn::LoadWord(object->Members() + objectscript::CountOffset(method)));
  }
  /// Raises an event of the lever with the hero and a profile name.
  void Raise(const char* event, const char* profile) {
    // Sent as raw bytes together with its size, so the order of the two pointers is part of what
    // the receiving nodes rely on.
    struct {
      zyn::Instance* user;
      const char* profile;
    } payload{hero_, profile};
    // The lever is looked up by id, so Lever() must have run before. A Drain is all the tests need
    // afterwards to see the outputs; they run no event update.
    zyn::GetEventManager()->BroadcastByName(event, zyn::FindInstanceByIntroID(kLeverId), sizeof payload, &payload, 0);
  }

  zyn::Instance* hero_;
};

TEST_F(InteractionNodesTest, AProfileIsSwitchedByExactlyOneOfItsInputs) {
  zyn::ScriptObject* lever = Lever();
  ASSERT_NE(lever, nullptr);
  // Record setters take a byte offset first: the profile name lies at 0 and the object id at 4.
  // The last two arguments of Build are the numbers of inputs and outputs.
  ASSERT_NE(Build(456, Record().Text(0, "open").U32(4, kLeverId), 4, 2), nullptr);
  // Both signals are written before the one Drain, so the node meets them together. A Drain
  // between them would make two separate switches.
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "both at once";
  EXPECT_EQ(Calls(lever, kProfileEnable), 0);
  // Input 1 alone gets through: the script method runs once and the output with the same index, 1,
  // fires.
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Calls(lever, kProfileEnable), 1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  // An advertise profile of an object without a script changes nothing but reports.
  world.Add(kLeverId + 10);
  // Rebuild also drops the outputs recorded so far. The {1} from above is gone, and the check
  // below sees just the {0} of this node.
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
  // Both node types share one record layout: profile at 0, object at 4, character at 8. They
  // differ in the script method they reach.
  for (const Case& c : {Case{454, kForceStart}, Case{455, kForceEnd}}) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, Record().Text(0, "open").U32(4, kLeverId).U32(8, kHeroId), 4, 1);
    Write(0, AGValue::Signal());
    Drain();
    // The script is called within the Drain, while the output waits for the next Frame. Checking
    // before and after the Frame tells the two steps apart.
    EXPECT_EQ(Calls(lever, c.method), 1);
    EXPECT_TRUE(sent.empty());
    Frame();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
    Frame();
    // Outputs does not empty the record, so a second report would show here as {0, 0}.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "once";
  }
  // Ending needs a player.
  hero_->flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
  // Same record as in the loop, so the cleared flag is the one difference that can explain the
  // missing output.
  Rebuild(455, Record().Text(0, "open").U32(4, kLeverId).U32(8, kHeroId), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  Frame();
  EXPECT_TRUE(sent.empty());
  // The 1 is left from the loop above; a call for the non-player would have made it 2.
  EXPECT_EQ(Calls(lever, kForceEnd), 1);
}

// A session online: a forced beginning tells the player which node waits for the
// confirmation, and only the confirmation fires the output.
class OnlineSession final : public ::test::QuietNetManager {
 protected:
  // The one answer changed from the quiet manager: with an active layer the node takes its online
  // path.
  bool IsComLayerActive() const override { return true; }
};

TEST_F(InteractionNodesTest, OnlineAForcedBeginningWaitsForTheSessionAndNamesItsNodeToThePlayer) {
  ASSERT_NE(Lever(), nullptr);
  // The player list is shared by the whole test program, so players of an earlier test must go
  // before this one is made.
  zyn::GetPlayerList().Clear();
  zyn::Player* player = zyn::GetPlayerList().CreatePlayer(*hero_);
  ASSERT_NE(player, nullptr);
  OnlineSession session;
  // Declared after the session it refers to, so it is destroyed first and never outlasts it.
  const ::test::ScopedNetManager online{session};
  // Set before Build, because the request checked below must carry the handle of the object that
  // owns the graph.
  ownerId = kLeverId;
  ASSERT_NE(Build(454, Record().Text(0, "open").U32(4, kLeverId).U32(8, kHeroId), 4, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  // A reference into the player, so it shows the state after the Drain. The request is there
  // before any frame has run.
  const zyn::GraphInteractionRequest& request = player->interaction.graphRequest;
  EXPECT_EQ(request.owner, zyn::FindInstanceByIntroID(kLeverId)->handle);
  EXPECT_EQ(request.nodeKey, Node().GetPersistentKey());
  // Offline a single frame is enough to fire the output, so two silent frames show that the node
  // really waits.
  Frames(2);
  EXPECT_TRUE(sent.empty()) << "waits for the session";
  // Stands in for the session's confirmation by activating the node directly with the sync reason.
  Node().Activate(zyn::kActivateNetSync, 0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // An ending keeps no request.
  player->interaction.graphRequest = {};
  // The request was emptied just before, so a key other than 0 could only come from this ending
  // node.
  Rebuild(455, Record().Text(0, "open").U32(4, kLeverId).U32(8, kHeroId), 4, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(player->interaction.graphRequest.nodeKey, 0u);
  // The list outlives the fixture but the hero does not, so the player made from the hero is
  // removed here.
  zyn::GetPlayerList().Clear();
}

TEST_F(InteractionNodesTest, EventsOfTheNodesProfileFireTheUserThenTheirSignal) {
  ASSERT_NE(Lever(), nullptr);
  struct Case {
    int16_t type;
    uint32_t outputs;
    const char* event;
    std::vector<uint32_t> fired;
  };
  // In each row the first fired output is the node's last one and carries the user's id; the
  // signal follows. For 458 with its 5 outputs, OnInteractEnd gives output 4 with 4031 and then
  // output 1, so whoever acts on the signal already has the id.
  const Case cases[] = {
      {458, 5, "OnInteractEnd", {4, 1}},
      {458, 5, "OnInteractPromptShow", {4, 2}},
      {459, 3, "OnInteractVolumeExit", {2, 1}},
      {429, 4, "OnAdvertiseDenyQuery", {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    Rebuild(c.type, Record().Text(0, "open").U32(4, kLeverId), 2, c.outputs);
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
  // The layout of node 445: object id at 0, the disable byte at 4, the entry at 8 and the
  // character type at 12. The lever has a script but no interact component, and the node still
  // reports.
  ASSERT_NE(Build(445, Record().U32(0, kLeverId).U8(4, 1).I32(8, 0).I32(12, 3), 2, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // No instance has the id 9999. That is a different case from an object lacking interactions, and
  // it stays silent.
  Rebuild(445, Record().U32(0, 9999).U8(4, 1).I32(8, 0).I32(12, 3), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no object";
}

/// A door without a script whose interact component has the profiles "open" and "shut" and
/// two interactions: id 1 for character type 3, id 2 for every type.
class InteractComponentNodesTest : public InteractionNodesTest {
 protected:
  static constexpr uint32_t kDoorId = kLeverId + 40;
  static constexpr int32_t kGuardType = 3;

  // The component array and the manager must be set up before CreateInteractComponent, which comes
  // last. The destructor takes both down again.
  InteractComponentNodesTest() {
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    zyn::InteractComponentManager::Init();
    packer::InteractBlockContents contents;
    // The order here fixes the entry indexes the tests use: "open" becomes entries[0] and "shut"
    // entries[1].
    for (const char* name : {"open", "shut"}) {
      packer::InteractProfileContents profile;
      profile.name = name;
      contents.profiles.push_back(profile);
    }
    // Node 445 names an interaction by its position in this list, not by its id. Position 0 (id 1)
    // is bit 0x1 of the disabled mask and position 1 (id 2) is bit 0x2. An empty type list admits
    // every character type.
    contents.interactions = {{.id = 1, .startsDisabled = false, .characterTypes = {kGuardType}},
                             {.id = 2, .startsDisabled = false, .characterTypes = {}}};
    packer::ByteLayout layout;
    // Returns the block's offset within the layout. It becomes an address only after the layout
    // has been placed in memory on the next line.
    const uint32_t at = packer::AppendInteractBlock(layout, contents);
    block_ = std::make_unique<::test::PlacedLayout>(layout);
    door = zyn::CreateInteractComponent(world.Add(kDoorId), block_->As<const zyn::InteractBlock>(at));
  }
  // Runs before the members are destroyed, so the manager and the components are gone while the
  // block they were made from still exists.
  ~InteractComponentNodesTest() override {
    zyn::InteractComponentManager::Reset();
    zyn::InteractComponentArray().Reset();
  }
  void Fire(uint32_t input, const AGValue& value) {
    Write(input, value);
    Drain();
  }

  zyn::InteractComponent* door = nullptr;

 private:
  // Kept for the fixture's whole life because the door's component is created from this memory.
  std::unique_ptr<::test::PlacedLayout> block_;
};

TEST_F(InteractComponentNodesTest, PropertiesGoToTheNamedProfilesOrderingByte) {
  ASSERT_NE(door, nullptr);
  ASSERT_EQ(door->entries.Count(), 2u);
  // The layout of node 457: the property value at 0, the profile name at 4 and the object id at 8.
  ASSERT_NE(Build(457, Record().I32(0, 0).Text(4, "shut").U32(8, kDoorId), 3, 1), nullptr);
  // A negative number shows that the byte is signed: -4 must come back as -4, not as 252.
  Fire(0, AGValue::Int(-4));
  EXPECT_EQ(door->entries[1]->kind, -4);
  EXPECT_EQ(door->entries[0]->kind, 0) << "the other profile keeps its byte";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Only the properties input acts; a profile the object lacks changes nothing but reports.
  Clear();
  // Replaces the record's "shut" by a name the door lacks, without acting. The 9 written next
  // therefore finds no profile: the node reports, and "shut" keeps its -4.
  Fire(1, AGValue::String("none"));
  EXPECT_TRUE(sent.empty());
  Fire(0, AGValue::Int(9));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(door->entries[1]->kind, -4);
  // An object that is gone: nothing fires.
  Rebuild(457, Record().I32(0, 0).Text(4, "shut").U32(8, 9999), 3, 1);
  Fire(0, AGValue::Int(1));
  EXPECT_TRUE(sent.empty());
}

TEST_F(InteractComponentNodesTest, NpcsAreSwitchedForAnEntryOrTheWholeComponentOnceATypeMayUseIt) {
  ASSERT_NE(door, nullptr);
  struct Case {
    int32_t entry;
    int32_t type;
    uint8_t disable;
    bool fires;
    uint8_t componentFlag;
    uint32_t disabledMask;
  };
  // The rows build on each other, because Rebuild replaces the node but not the door. From flag 1
  // and mask 0, row one clears the flag, row two sets bit 0x2, row three restores the flag and
  // leaves the bit, and row four clears the bit. The component flag and the entry bits never
  // change each other, so the row order must stay.
  const Case cases[] = {
      {-1, kGuardType, 1, true, 0, 0},  // the whole component
      {1, kGuardType, 1, true, 0, 0x2},  // entry 1 only
      {-1, kGuardType, 0, true, 1, 0x2},
      {1, kGuardType, 0, true, 1, 0},
      {0, 7, 1, true, 1, 0x1},   // type 7 may use interaction 2 (every type)
      {-1, kGuardType, 1, true, 0, 0x1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << "/" << c.type << "/" << int(c.disable));
    Rebuild(445, Record().U32(0, kDoorId).U8(4, c.disable).I32(8, c.entry).I32(12, c.type), 2, 1);
    Fire(0, AGValue::Signal());
    EXPECT_EQ(Outputs(), c.fires ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(door->npcInteractionEnabled, c.componentFlag);
    EXPECT_EQ(door->disabledMask, c.disabledMask);
  }
}

TEST_F(InteractComponentNodesTest, AnObjectWithoutAnInteractionForTheTypeIsLeftAlone) {
  ASSERT_NE(door, nullptr);
  // Interaction 2 takes every type; without it no type is found.
  door->interactionCount = 1;
  Rebuild(445, Record().U32(0, kDoorId).U8(4, 1).I32(8, -1).I32(12, 7), 2, 1);
  Fire(0, AGValue::Signal());
  EXPECT_TRUE(sent.empty());
  // The flag starts at 1, and disabling the whole component would have made it 0.
  EXPECT_EQ(door->npcInteractionEnabled, 1);
}

class AdvertiseRequestNodesTest : public InteractionNodesTest {
 protected:
  static constexpr uint32_t kWellId = kLeverId + 20;
  // Marks list entries put there by a graph. The object's own advertisement in the first test has
  // kind 1, which lets Kinds() tell them apart.
  static constexpr int32_t kGraphKind = 2;

  AdvertiseRequestNodesTest() {
    zyn::GetPlayerList().Clear();
    player = zyn::GetPlayerList().CreatePlayer(*hero_);
    zyn::InteractComponentManager::Init();
    well = &world.Add(kWellId);
    rest.name = "rest";
    // The table is given the address of the profile, not just its name. The first test finds this
    // same address in the player's entry.
    zyn::InteractComponentManager::AdvertiseTable()->Add(*well, &rest);
  }
  ~AdvertiseRequestNodesTest() override {
    zyn::InteractComponentManager::Reset();
    zyn::GetPlayerList().Clear();
  }
  void Fire() {
    Write(0, AGValue::Signal());
    Drain();
  }
  /// The kinds of her entry list, front first.
  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> kinds;
    for (const zyn::InteractionEntry& entry : player->interaction.entries) kinds.push_back(entry.kind);
    return kinds;
  }

  // Static, so the address handed to the advertise table stays valid however the fixture's members
  // are destroyed.
  static inline zyn::AdvertiseProfile rest{};
  zyn::Player* player = nullptr;
  zyn::Instance* well = nullptr;
};

TEST_F(AdvertiseRequestNodesTest, ARequestHeadsThePlayersListAndIsTakenAwayOnceForEachStop) {
  ASSERT_NE(player, nullptr);
  // The fields are the handle, the value and the kind, so this is an entry of kind 1 with the
  // value 7.
  const zyn::InteractionEntry advertised{well->handle, 7, 1};
  player->interaction.entries.PushBack(advertised);
  ASSERT_NE(Build(431, Record().Text(0, "rest").U32(4, kWellId).U32(8, kHeroId), 4, 1), nullptr);
  Fire();
  // A repeated request is not merged with the first. Two graph entries now stand ahead of the
  // advertised one, and two stops are needed to remove them.
  Fire();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
  ASSERT_EQ(Kinds(), (std::vector<int32_t>{kGraphKind, kGraphKind, 1}));
  const zyn::InteractionEntry& first = player->interaction.entries[0];
  EXPECT_EQ(first.handle, well->handle);
  EXPECT_EQ(first.value, reinterpret_cast<uintptr_t>(&rest));

  Rebuild(432, Record().Text(0, "rest").U32(4, kWellId).U32(8, kHeroId), 4, 1);
  Fire();
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{kGraphKind, 1}));
  Fire();
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{1})) << "the object's own advertisement stays";
  Clear();
  // The third stop finds no graph entry. The well's own entry has the same handle but another
  // value and kind, so it is not taken instead.
  Fire();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "nothing to take away still reports";
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{1}));
}

TEST_F(AdvertiseRequestNodesTest, OnlyAPlayerTakesRequestsAndAStopMatchesTheProfile) {
  // Here the lever serves as the character without the player flag in the first row.
  ASSERT_NE(Lever(), nullptr);
  struct Case {
    const char* what;
    int16_t type;
    const char* profile;
    uint32_t object;
    uint32_t character;
    std::vector<int32_t> kinds;
    std::vector<uint32_t> outputs;
  };
  // The last three rows share one list: "drink" is added although the well does not advertise it,
  // a stop for "rest" leaves it there, and a stop for "drink" removes it. Both stops report.
  const Case cases[] = {
      {"a character that is no player", 431, "rest", kWellId, kLeverId, {}, {}},
      {"an object that is not there", 431, "rest", 9999, kHeroId, {}, {}},
      {"a profile the object does not advertise", 431, "drink", kWellId, kHeroId, {kGraphKind}, {0}},
      {"a stop for another profile", 432, "rest", kWellId, kHeroId, {kGraphKind}, {0}},
      {"a stop for that profile", 432, "drink", kWellId, kHeroId, {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild(c.type, Record().Text(0, c.profile).U32(4, c.object).U32(8, c.character), 4, 1);
    Fire();
    EXPECT_EQ(Kinds(), c.kinds);
    EXPECT_EQ(Outputs(), c.outputs);
  }
}

}  // namespace interaction_nodes
}  // namespace scripted
