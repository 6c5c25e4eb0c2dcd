// The rules' instance, marker and overridable-value nodes against a fake match: a rules
// manager that logs each search it is asked and answers from what the case sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "game/net/rules/GameRulesManager.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace match_rules_lookup_nodes {

using zyn::AGValue;

// Runs the three node types that ask the match rules for something, with a fake rules manager in
// the service slot and a fixed focus unit. Two of them search for an instance or a marker by unit
// and key, and the third reads a value from a numbered list if the current rules permit it. The
// tests compare the logged search and the words sent on the outputs. The fake's answers must be
// set before the node is triggered.
constexpr uint64_t kKey = 0x1122334455667788ull;
constexpr uint32_t kFlag = 104;
constexpr int32_t kFocusUnit = 42;

class FakeRules final : public ::test::QuietGameRulesManager {
 public:
  // Logs before it decides, so a search that is made to fail still leaves a trace.
  zyn::Instance* FindRulesInstance(int32_t unitId, uint64_t key, bool failEvery) override {
    Log("instance", unitId, key, failEvery);
    return failEvery ? nullptr : instance;
  }
  uint32_t FindRulesMarker(int32_t unitId, uint64_t key, bool failEvery) override {
    Log("marker", unitId, key, failEvery);
    return failEvery ? 0 : marker;
  }
  // Hands out a pointer into types, valid until the vector is next changed. An empty list gives
  // null and a count of 0.
  uint32_t GetCurrentRuleTypes(const uint16_t** out) override {
    *out = types.empty() ? nullptr : types.data();
    return static_cast<uint32_t>(types.size());
  }
  // Index 3 is one past the last of the three overrides and yields 0, the value the out of range
  // row expects.
  int32_t GetOverrideValue(uint32_t index) override { return index < overrides.size() ? overrides[index] : 0; }

  // The key is logged as 1 or 0 for whether it equals kKey, so "instance 42 1 0" reads as unit 42,
  // right key, no forced failure.
  void Log(const char* what, int32_t unitId, uint64_t key, bool failEvery) {
    searches.push_back(std::string(what) + " " + std::to_string(unitId) + " " + std::to_string(key == kKey) + " " +
                       std::to_string(failEvery));
  }
  zyn::Instance* instance = nullptr;
  uint32_t marker = 0;
  std::vector<uint16_t> types;
  std::vector<int32_t> overrides = {11, -22, 33};
  std::vector<std::string> searches;
};

class MatchRulesLookupNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The focus points are global state shared by all tests, so the destructor puts the unit back to
  // -1.
  MatchRulesLookupNodesTest() { zyn::GetStreamingFocusPoints().currentUnitId = kFocusUnit; }
  ~MatchRulesLookupNodesTest() override { zyn::GetStreamingFocusPoints().currentUnitId = -1; }

  /// The words sent on an output, in order.
  std::vector<uint32_t> Words(uint32_t output) const {
    std::vector<uint32_t> words;
    for (const AGValue& value : On(output)) words.push_back(value.words[0]);
    return words;
  }
  // The 64-bit key takes bytes 0 to 7 and the fail flag follows in byte 8.
  static Record Lookup(bool failEvery = false) { return Record().Put<uint64_t>(0, kKey).U8(8, failEvery ? 1 : 0); }

  ::test::InstanceWorld world;
  FakeRules rules;
  // Declared after rules, so it is destroyed first and the service never outlives the fake it
  // refers to.
  zyn::ScopedService<zyn::GameRulesManager> useRules_{zyn::GameRulesManagerSlot(), rules};
};

TEST_F(MatchRulesLookupNodesTest, TheRulesInstanceIsSearchedInTheFocusUnitOrTheUnitGiven) {
  zyn::Instance& flag = world.Add(kFlag);
  rules.instance = &flag;
  Build(59, Lookup(), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  // Input 1 has received nothing, so the unit comes from the focus point, 42.
  EXPECT_EQ(rules.searches, std::vector<std::string>{"instance 42 1 0"});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(Words(1), std::vector<uint32_t>{kFlag});
  Clear();
  rules.instance = nullptr;
  // Writing a unit to input 1 runs the search by itself, with no signal on input 0, and 7 takes
  // the place of 42.
  Write(1, AGValue::Int(7));
  Drain();
  // Clear() empties the recorded outputs but not the fake's log, which now holds two searches, so
  // only the last is checked.
  EXPECT_EQ(rules.searches.back(), "instance 7 1 0");
  // A failed search still sends a word, the id 0, and output 0 fires as it does on success.
  EXPECT_EQ(Words(1), std::vector<uint32_t>{0});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
}

TEST_F(MatchRulesLookupNodesTest, TheFailFlagMakesEverySearchFail) {
  // Both answers are set to something findable, so the 0 on output 1 can come only from the flag.
  rules.instance = &world.Add(kFlag);
  rules.marker = 9;
  for (int16_t type : {59, 60}) {
    SCOPED_TRACE(type);
    Rebuild(type, Lookup(true), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Words(1), std::vector<uint32_t>{0});
  }
}

TEST_F(MatchRulesLookupNodesTest, TheRulesMarkerIdIsSent) {
  rules.marker = 9;
  Build(60, Lookup(), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(rules.searches, std::vector<std::string>{"marker 42 1 0"});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(Words(1), std::vector<uint32_t>{9});
}

TEST_F(MatchRulesLookupNodesTest, AnOverridableValueIsReadWhenTheModesRulesHoldTheRuleOnce) {
  struct Case {
    const char* what;
    std::vector<uint16_t> types;
    uint32_t index;
    std::vector<uint32_t> expected;
  };
  // The record asks for rule 5. With no rules listed the value is read anyway; otherwise 5 must
  // occur exactly once. So {3, 5, 8} with index 2 sends 33, while {5, 3, 5} and {3, 8} send
  // nothing. Words are unsigned, hence the cast of -22.
  const Case cases[] = {
      {"no rules listed", {}, 1, {static_cast<uint32_t>(-22)}},
      {"the rule held once", {3, 5, 8}, 2, {33}},
      {"the rule held twice", {5, 3, 5}, 2, {}},
      {"the rule not held", {3, 8}, 2, {}},
      {"an index out of range", {5}, 3, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rules are replaced before the node is signalled, because the fake reports whatever the
    // list holds at that moment.
    rules.types = c.types;
    Rebuild(560, Record().U16(0, 5).U32(4, c.index), 1, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Words(0), c.expected);
  }
}

}  // namespace match_rules_lookup_nodes
}  // namespace nodetest
