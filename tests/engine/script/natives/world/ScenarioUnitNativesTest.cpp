// Scenario natives raise their events as the state allows; unit fog switches off for a range
// that is not one and leaves the view alone.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/world/ScenarioUnitHost.h"
#include "engine/script/natives/world/ScenarioUnitNatives.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "tests/engine/script/FakeWorldHandles.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

class OneScenario final : public ScenarioUnitHost {
 public:
  // Each object gets the same record, so a test can check the scenario's state through it without
  // a lookup.
  ScriptScenarioRecord* ScenarioOf(ScriptObject&) override { return &record; }
  void LoadScenarioUnits(ScriptScenarioRecord&) override { ++loads; }
  void ReleaseScenarioHolds(ScriptScenarioRecord&) override { ++holdsReleased; }
  void ReleaseScenarioUnits(ScriptScenarioRecord&, bool) override { ++releases; }
  ScriptObject* ScenarioManagerObject() override { return nullptr; }
  void SetUnitHold(int32_t, bool) override {}
  void RunUnitBirthPass(int32_t) override {}
  void SetViewFog(const uint8_t* colour, float, float) override {
    ++fogs;
    // The colour is copied as three bytes because the pointer belongs to the caller and the test
    // looks at it after the call.
    memcpy(lastColour, colour, 3);
  }
  ScriptScenarioRecord record;
  int loads = 0, holdsReleased = 0, releases = 0, fogs = 0;
  uint8_t lastColour[3] = {};
};

class UnitFive final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  bool InstanceIntroId(const ScriptObject&, int32_t*) override { return false; }
  // Calls every object unit 5's, so any script object can stand for the unit whose fog is
  // switched.
  bool UnitId(const ScriptObject&, int32_t* id) override {
    *id = 5;
    return true;
  }
  uint16_t DesignatedPackage() override { return 0; }
};

// A scenario whose five events (positions 12-16) add 1, 10, 100, 1000 and 10000 to "heard".
std::string ScenarioSource() {
  std::string text = R"(
type scenario 7871
  package game "code/game/script/game/game"
  membersize 8
  member int heard 4
  handler OnStarted
  handler OnStopped
  handler OnAborted
  handler OnCompleted
  handler OnFailed
)";
  // Twelve empty methods take positions 0 to 11, so the first event lands on 12, where the natives
  // look for it.
  for (int k = 0; k < 12; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  const char* names[] = {"OnStarted", "OnStopped", "OnAborted", "OnCompleted", "OnFailed"};
  int amount = 1;
  // Each event owns one decimal digit of the sum: 11111 means that each of the five ran once. The
  // loop index is also the handler row and so has to follow the order of the handler lines.
  for (int k = 0; k < 5; ++k, amount *= 10) text += ::test::CountingHandler(names[k], k, amount);
  return text + "end\n";
}

class ScenarioUnitNativesTest : public ::test::ScriptTypeTest {
 protected:
  ScenarioUnitNativesTest() : types_((RegisterNativeScriptTypes(), Assemble(ScenarioSource()))) {}
  ~ScenarioUnitNativesTest() override {
    // The reference is dropped and the script threads detached before the collection, so neither
    // keeps the scenario alive. The unit table is shared between tests and has to be reset, or
    // unit 5 would stay loaded in the next one.
    held_ = GCObjectRef();
    ResetStreamUnits();
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  ScriptObject* Scenario() {
    // There is one reference only, so a second call would let go of the object made by the first.
    held_ = GCObjectRef(types_.Find(7871)->CreateObject());
    auto* object = static_cast<ScriptObject*>(held_.Get());
    object->Init();
    return object;
  }
  static int32_t Heard(ScriptObject* object) {
    int32_t heard;
    memcpy(&heard, object->Members() + 4, sizeof heard);
    return heard;
  }
  // Passes no place for a result, so it suits just the natives called for their effect; reading
  // the flag needs a direct call.
  static void Call(uint32_t position, void* self, uint32_t argument = 0) {
    ::test::NativeAt(ScenarioNatives(), position)(self, 1, &argument, nullptr);
  }

  OneScenario host;
  ScopedService<ScenarioUnitHost> useHost{ScenarioUnitHostSlot(), host};
  UnitFive kinds;
  ScopedService<ScriptOwnerKinds> useKinds{ScriptOwnerKindsSlot(), kinds};
  LoadedScriptTypes types_;
  GCObjectRef held_;
};

TEST_F(ScenarioUnitNativesTest, EventsFollowTheScenarioState) {
  ASSERT_NE(types_.Find(7871), nullptr);
  ScriptObject* scenario = Scenario();
  // Native 2 stops, and the record is not active yet. Native 3 aborts without that condition,
  // which is why the sum jumps to 100 before anything was started.
  Call(2, scenario);
  EXPECT_EQ(Heard(scenario), 0) << "stopping an inactive scenario raises nothing";
  Call(3, scenario);
  EXPECT_EQ(Heard(scenario), 100) << "abort is raised even when not active";
  // Starting adds 1 to the 100 from the abort. The units are loaded first because nothing had
  // prepared the scenario.
  Call(1, scenario);
  EXPECT_EQ(Heard(scenario), 101);
  EXPECT_EQ(host.loads, 1) << "start prepares first";
  EXPECT_EQ(host.holdsReleased, 1);
  Call(1, scenario);
  EXPECT_EQ(Heard(scenario), 101) << "starting an active scenario raises nothing";
  // The scenario is active now, so the same stop call that did nothing before adds 10: 101 + 10 =
  // 111. It also clears both state fields.
  Call(2, scenario);
  EXPECT_EQ(Heard(scenario), 111);
  EXPECT_EQ(host.record.active, 0);
  EXPECT_EQ(host.record.prepared, 0);
  // Completing and failing add 1000 and 10000 although the scenario was stopped just above, so
  // these two don't depend on it being active either.
  Call(4, scenario);
  Call(5, scenario);
  EXPECT_EQ(Heard(scenario), 11111);
  // Starts as 9, neither 0 nor 1, so the check fails if the native writes nothing. Native 10,
  // called with argument 0, then turns the value read from 1 to 0.
  uint8_t flag = 9;
  ::test::NativeAt(ScenarioNatives(), 8)(scenario, 0, nullptr, &flag);
  EXPECT_EQ(flag, 1);
  Call(10, scenario);
  ::test::NativeAt(ScenarioNatives(), 8)(scenario, 0, nullptr, &flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(ScenarioUnitNativesTest, FogWithoutARangeSwitchesTheUnitsFogOff) {
  StreamUnit& unit = GetStreamUnits()[0];
  unit.unitId = 5;
  // The fog native finds the unit by id among the stream units, so this slot is given the id that
  // UnitFive reports and is marked as loaded.
  unit.state = StreamUnit::kLoaded;
  // Set in advance, so that switching off shows as a change from 1 to 0.
  unit.fogOverride = 1;
  ScriptObject* holder = Scenario();  // any object: the kinds say it is unit 5's
  auto fog = [holder](float r, float start, float end) {
    uint32_t words[5];
    const float values[5] = {r, 20.0f, 30.0f, start, end};
    // The natives take 32-bit words, so the floats are passed by their bits; a cast would turn
    // 260.7 into the integer 260 before the native saw it.
    memcpy(words, values, sizeof words);
    ::test::NativeAt(UnitNatives(), 1)(holder, 5, words, nullptr);
  };
  // Start and end are both 50, so there is no distance over which fog could grow. The override is
  // cleared, and the view isn't called.
  fog(260.7f, 50.0f, 50.0f);
  EXPECT_EQ(unit.fogOverride, 0);
  EXPECT_EQ(host.fogs, 0) << "the view's fog stays";
  // 10 to 90 is a range, so the override returns and the view is told once. For the red byte,
  // 260.7 becomes 260, and 260 - 256 = 4.
  fog(260.7f, 10.0f, 90.0f);
  EXPECT_EQ(unit.fogOverride, 1);
  ASSERT_EQ(host.fogs, 1);
  EXPECT_EQ(host.lastColour[0], 4) << "260 truncated, its low byte kept";
  EXPECT_EQ(unit.fogFar, 90.0f);
}

std::vector<std::pair<uint32_t, uintptr_t>> g_unitMessages;
void RecordUnitMessage(Instance*, uint32_t id, const void* data) {
  // The message's argument travels in the pointer itself, so it is recorded as a number and not
  // followed.
  g_unitMessages.push_back({id, reinterpret_cast<uintptr_t>(data)});
}

TEST(UnitMarkupNativesTest, SwitchesDisableTheFirstEnableTheSecondAndTellTheirInstances) {
  ::test::InstanceWorld world;
  FakeHandles handles;
  ScopedService<ScriptWorldHandles> useHandles(ScriptWorldHandlesSlot(), handles);
  Instance& gate = world.Add(70, &RecordUnitMessage);
  handles.markupInstance = &gate;
  auto* initial = static_cast<uint32_t*>(ScriptAlloc(2 * sizeof(uint32_t)));
  initial[0] = 1;  // global
  initial[1] = 9;  // the fake's markup
  auto* value = static_cast<uint32_t*>(ScriptAlloc(sizeof(MarkupHandleValue)));
  // The value is laid out by hand: the address of its initial words, then 0. It skips Construct,
  // so at the end the two blocks are freed without a Destroy.
  value[0] = Ptr32<uint32_t>(initial).Word();
  value[1] = 0;
  const uint32_t markup = Ptr32<uint32_t>(value).Word();
  const auto run = [](uint32_t position, std::vector<uint32_t> words) {
    g_unitMessages.clear();
    ::test::NativeAt(UnitNatives(), position)(nullptr, static_cast<uint32_t>(words.size()), words.data(), nullptr);
    return g_unitMessages;
  };
  using Messages = std::vector<std::pair<uint32_t, uintptr_t>>;
  // In the messages, data 1 goes with the disabling of the first markup and 0 with the enabling of
  // the second. Both words name the same markup, so the final enabled state proves the order.
  EXPECT_EQ(run(10, {markup, markup, 0}), (Messages{{1052788249, 1}, {1052788249, 0}})) << "no stream record: no arrival";
  EXPECT_TRUE(handles.markupEnabled) << "the second enabled after the first was disabled";
  CreateStreamComponent(gate);
  // With a stream component on the instance, the same call sends one more message, between the
  // disable and the enable.
  EXPECT_EQ(run(10, {markup, markup, 1}), (Messages{{1052788249, 1}, {496553642, 0}, {1052788249, 0}}));
  EXPECT_TRUE(run(10, {markup, markup, 2}).empty()) << "kinds other than 0 and 1 do nothing";
  EXPECT_TRUE(run(10, {markup, 0, 0}).empty()) << "both must resolve";
  // Native 11 takes one markup and a kind. Kind 0 sends its own message here, while 5 sends
  // nothing.
  EXPECT_EQ(run(11, {markup, 0}), (Messages{{496553635, 0}}));
  EXPECT_TRUE(run(11, {markup, 5}).empty());
  ScriptFree(value);
  ScriptFree(initial);
}

}  // namespace
}  // namespace zyn::test
