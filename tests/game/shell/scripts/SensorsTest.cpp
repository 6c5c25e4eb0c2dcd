// Script sensors: player and NPC sensors with their managers' polls (alternate frames for
// players, one-shot sensors, enter and leave rules, attach reports, sensors made and
// destroyed during a poll) and the sight sensor's poll with its sight line.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/npc/senses/NpcSensorTargets.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/scripts/sensors/CharacterSensors.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/GameScriptOwnerKinds.h"
#include "game/shell/scripts/sensors/InstanceSensors.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// The game base's sensor events (47 range, 91 player, 92 sight, 93 NPC) count into its members:
// events at 4, entries at 8 (its objects are the sensors' owners); and an instance class
// for the sight sensor's targets.
std::string SensorTypes() {
  // The handler rows are OnPlayer 0, OnSight 1, OnNpc 2 and OnRange 3, and the numbers passed to
  // event below must agree with them.
  std::string text = R"(
type corebase 7981
  package core "code/game/script/core/core"
end
type gamebase 7982
  package game "code/game/script/game/game"
  base 7981
  membersize 12
  member int events 4
  member int entries 8
  handler OnPlayer
  handler OnSight
  handler OnNpc
  handler OnRange
)";
  // Each call adds 1 to member 4 and the entered flag to member 8. One enter followed by one leave
  // therefore gives 2 events and 1 entry, and the difference between the two members is the number
  // of leaves.
  const auto event = [](const std::string& name, int row) {
    return "  method " + name + " handler " + std::to_string(row) + R"( locals 16
    arg int sensor 4
    arg int target 8
    arg bool entered 12
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    member.addr 8
    member.w 8
    local.b 12
    iadd
    store.w
    ret
  endmethod
)";
  };
  // Empty methods M0 to M90 pad the class so that OnRange lands at position 47 and the next three
  // events at 91, 92 and 93. Adding or removing one would move the events away from the positions
  // named above.
  for (int k = 0; k < 91; ++k) text += k == 47 ? event("OnRange", 3) : "  method M" + std::to_string(k) + "\n  endmethod\n";
  text += event("OnPlayer", 0) + event("OnSight", 1) + event("OnNpc", 2);
  text += R"(end
type instance 7984
  package game "code/game/script/game/game"
  base 7982
  membersize 12
end
)";
  return text;
}

// An anchor at a fixed point that can run something whenever it is asked its position.
class ProbeAnchor final : public zyn::IAnchor {
 public:
  explicit ProbeAnchor(zyn::Vector3 at) : at_(at) {}
  // The clone gets the point but not onAsked, so only the original anchor runs the hook.
  IAnchor* Clone() const override { return new ProbeAnchor(at_); }
  void GetPosition(zyn::Vector3* out) override {
    // The hook runs before the position is written, and at_ is read after it. The anchor therefore
    // has to stay alive through its own hook, even when the hook destroys the sensor value that
    // uses it.
    if (onAsked) onAsked();
    *out = at_;
  }
  void GetRotation(zyn::Euler* out) override { *out = {}; }
  uint32_t GetStreamUnitID() override { return 0; }
  void AttachKeepingPosition(zyn::Instance*) override {}
  void Attach(zyn::Instance*) override {}
  std::function<void()> onAsked;

 private:
  zyn::Vector3 at_;
};

// Answers straight from the public vector, so a test can change the list between polls or during
// one. The index is not checked and must be below Count().
class ListedNpcs final : public zyn::NpcSensorTargets {
 public:
  uint32_t Count() override { return static_cast<uint32_t>(npcs.size()); }
  zyn::Instance* InstanceAt(uint32_t index) override { return npcs[index]; }
  std::vector<zyn::Instance*> npcs;
};

// The defaults describe an enabled, repeating sensor of range 10 that reports both entering and
// leaving; a test changes just the fields it is about.
struct Settings {
  uint32_t suspend = 0;
  uint8_t enter = 1, leave = 1, oneShot = 0, enabled = 1;
  float range = 10.0f;
};

class SensorsTest : public ScriptTypeTest {
 protected:
  SensorsTest() {
    // Natives and native types are set up before the script text is assembled, and the destructor
    // takes them down in the reverse order once the types are gone.
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    zyn::ScriptComponentArray();
    types_.emplace(Assemble(SensorTypes()));
    zyn::GetPlayerList().Clear();
  }
  ~SensorsTest() override {
    // The list mixes character and instance sensors, so each value is destroyed through the
    // descriptor that built it.
    for (auto& [value, descriptor] : values_) {
      descriptor->Destroy(value);
      zyn::ScriptFree(value);
    }
    for (uint32_t slot : components_) zyn::RemoveScriptComponent(slot);
    zyn::RealScriptManager().Update(0.0f);  // the sight threads of freed sensors end
    zyn::GetPlayerList().Clear();
    // The references to script objects are dropped before the types those objects were created
    // from.
    owners_.clear();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
  }

  // The object is kept in owners_ so that it stays referenced until teardown, while the test works
  // with the bare pointer.
  zyn::ScriptObject* Watcher() {
    zyn::ScriptType* type = types_->Find(7982);
    EXPECT_NE(type, nullptr);
    owners_.emplace_back(type->CreateObject());
    return static_cast<zyn::ScriptObject*>(owners_.back().Get());
  }
  // Offset 4 reads the number of events and offset 8 the number of entries, as laid out in
  // SensorTypes.
  static int32_t Member(zyn::ScriptObject* owner, uint32_t offset) {
    int32_t word = 0;
    memcpy(&word, owner->Members() + offset, sizeof word);
    return word;
  }
  // Packs the settings into the record Construct reads: suspend at 0, the four flags at 4 to 7,
  // range at 8, and zeros in the rest. With a null owner the value is left unattached, which lets
  // a test set an anchor first and attach later.
  uint8_t* Sensor(zyn::TableNativeType& descriptor, const Settings& s, zyn::ScriptObject* owner) {
    uint8_t record[16] = {};
    memcpy(record, &s.suspend, 4);
    record[4] = s.enter;
    record[5] = s.leave;
    record[6] = s.oneShot;
    record[7] = s.enabled;
    memcpy(record + 8, &s.range, 4);
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(8));
    descriptor.Construct(value, record);
    values_.push_back({value, &descriptor});
    if (owner != nullptr) descriptor.Attach(value, owner, nullptr);
    return value;
  }
  // Removes the value from values_ as well, so the destructor does not destroy it a second time.
  // The loop has to end right after erase, which invalidates the iterator. A value not in the list
  // is ignored.
  void DestroySensor(uint8_t* value) {
    for (auto it = values_.begin(); it != values_.end(); ++it)
      if (it->first == value) {
        it->second->Destroy(value);
        zyn::ScriptFree(value);
        values_.erase(it);
        return;
      }
  }
  zyn::Instance& Player(uint32_t id, zyn::Vector3 at) {
    zyn::Instance& player = world_.Add(id);
    player.position = at;
    zyn::GetPlayerList().Append(new zyn::Player(&player));
    return player;
  }
  // A live instance with an instance script object of its own.
  zyn::Instance& Scripted(uint32_t id, zyn::Vector3 at) {
    zyn::Instance& instance = world_.Add(id);
    instance.position = at;
    zyn::ScriptComponent* component = zyn::AddScriptComponent(instance.handle.slotIndex, instance.handle.uniqueId);
    component->object.Assign(types_->Find(7984)->CreateObject());
    // The object is bound to its instance only if it really is an NsInstance; the cast gives null
    // for anything else.
    if (auto* bound = dynamic_cast<zyn::NsInstance*>(component->Object())) bound->BindInstance(&instance);
    components_.push_back(instance.handle.slotIndex);
    return instance;
  }

  // Declared first, so the owner kinds are in place before the members below are built and stay
  // until those are gone.
  zyn::ScopedService<zyn::ScriptOwnerKinds> kinds_{zyn::ScriptOwnerKindsSlot(), zyn::GameOwnerKinds()};
  InstanceWorld world_;
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> owners_;
  std::vector<std::pair<uint8_t*, zyn::TableNativeType*>> values_;
  std::vector<uint32_t> components_;
  // Members are initialised before the constructor body, so these row lookups run before
  // RegisterNativeScriptTypes is called.
  zyn::CharacterSensorNativeType players_{NativeRowOf("NtPlayerSensor")};
  zyn::CharacterSensorNativeType npcs_{NativeRowOf("NtNPCSensor")};
  zyn::InstanceSensorNativeType sights_{NativeRowOf("NtSightSensor")};
  zyn::InstanceSensorNativeType ranges_{NativeRowOf("NtRangeSensor")};
};

// Polls the player sensors until the record has been polled once (every second frame).
void PollUntil(const std::function<bool()>& polled) {
  // The condition is tested before each frame, so polling stops at the first one that reached the
  // record and the test sees the state after a single poll. Two frames are enough because
  // neighbours take turns.
  for (int frame = 0; frame < 2 && !polled(); ++frame) zyn::PollPlayerSensors();
}

// The players stand 1 and 2 away, well within range 10. Reporting the first must not keep the
// second from being reported, although the sensor ends up disabled.
TEST_F(SensorsTest, AOneShotSensorReportsTwoPlayersInOnePoll) {
  zyn::ScriptObject* owner = Watcher();
  Player(6001, {1, 0, 0, 0});
  Player(6002, {0, 2, 0, 0});
  Settings oneShot;
  oneShot.oneShot = 1;
  zyn::CharacterSensorInst* sensor = zyn::CharacterSensorOf(Sensor(players_, oneShot, owner));
  EXPECT_EQ(Member(owner, 4), 0) << "no anchor at attach: nothing to report";
  sensor->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  PollUntil([&] { return !sensor->inside.empty(); });
  EXPECT_EQ(Member(owner, 4), 2) << "both players in the one poll";
  EXPECT_EQ(Member(owner, 8), 2);
  EXPECT_EQ(sensor->enabled, 0);
  // Two polls cover both alternate frames, so the record would have had its turn if it were still
  // enabled.
  zyn::PollPlayerSensors();
  zyn::PollPlayerSensors();
  EXPECT_EQ(Member(owner, 4), 2) << "disabled since";
}

TEST_F(SensorsTest, PlayerSensorsArePolledOnAlternateFrames) {
  Player(6003, {0, 0, 0, 0});
  zyn::CharacterSensorInst* first = zyn::CharacterSensorOf(Sensor(players_, {}, nullptr));
  zyn::CharacterSensorInst* second = zyn::CharacterSensorOf(Sensor(players_, {}, nullptr));
  first->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  second->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  zyn::PollPlayerSensors();
  // Exactly one of the two lists is filled. Which one is left open, so the test does not depend on
  // which frame the alternation starts with.
  EXPECT_NE(first->inside.empty(), second->inside.empty()) << "one of the neighbours per frame";
  zyn::PollPlayerSensors();
  EXPECT_FALSE(first->inside.empty());
  EXPECT_FALSE(second->inside.empty());
}

TEST_F(SensorsTest, AttachingReportsPlayersAlreadyInside) {
  zyn::ScriptObject* owner = Watcher();
  Player(6004, {3, 0, 0, 0});
  Player(6005, {30, 0, 0, 0});
  // Made without an owner so that the anchor is in place before Attach; the report then comes from
  // Attach itself, with no poll in between.
  uint8_t* value = Sensor(players_, {}, nullptr);
  zyn::CharacterSensorOf(value)->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  players_.Attach(value, owner, nullptr);
  EXPECT_EQ(Member(owner, 4), 1);
  // Player 6005 at distance 30 is outside range 10, so only the id of the one at distance 3 is
  // recorded.
  EXPECT_EQ(zyn::CharacterSensorOf(value)->inside, (std::vector<uint32_t>{6004}));
}

TEST_F(SensorsTest, NpcSensorsFollowTheirEnterAndLeaveRules) {
  ListedNpcs npcs;
  // The list replaces the NPC source just for this scope. It is declared after npcs, so it is
  // withdrawn before the vector goes away.
  zyn::ScopedService<zyn::NpcSensorTargets> use(zyn::NpcSensorTargetsSlot(), npcs);
  zyn::ScriptObject* owner = Watcher();
  zyn::Instance& npc = world_.Add(6006);
  npcs.npcs = {&npc};
  Settings quietLeave;
  // Turning off leave silences the event only; the poll still has to take the NPC out of the
  // inside list, or its return could not be reported.
  quietLeave.leave = 0;
  zyn::CharacterSensorInst* sensor = zyn::CharacterSensorOf(Sensor(npcs_, quietLeave, owner));
  sensor->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  zyn::PollNpcSensors();
  EXPECT_EQ(Member(owner, 4), 1);
  npc.position = {20, 0, 0, 0};
  zyn::PollNpcSensors();
  EXPECT_EQ(Member(owner, 4), 1) << "left silently";
  EXPECT_TRUE(sensor->inside.empty());
  // At distance 10 the square is 100, equal to the squared range, so the comparison includes the
  // boundary.
  npc.position = {0, 10, 0, 0};
  zyn::PollNpcSensors();
  EXPECT_EQ(Member(owner, 4), 2) << "on the sphere counts as inside, and is reported again";
  // Suspending makes the NPC count as outside although it has not moved, so the next poll removes
  // it.
  sensor->suspend = 1;
  zyn::PollNpcSensors();
  EXPECT_TRUE(sensor->inside.empty()) << "a suspended sensor's test never passes";
}

TEST_F(SensorsTest, AfterAnEventThePollGoesOnWithTheTargetsAsTheyAreNow) {
  ListedNpcs npcs;
  zyn::ScopedService<zyn::NpcSensorTargets> use(zyn::NpcSensorTargetsSlot(), npcs);
  zyn::ScriptObject* owner = Watcher();
  zyn::Instance& first = world_.Add(6010);
  zyn::Instance& second = world_.Add(6011);
  zyn::Instance& third = world_.Add(6012);
  first.position = {1, 0, 0, 0};
  second.position = {2, 0, 0, 0};
  third.position = {50, 0, 0, 0};
  // With range 10 the poll starts with 6010 and 6011 inside and 6012, at 50, outside.
  npcs.npcs = {&first, &second, &third};
  zyn::CharacterSensorInst* sensor = zyn::CharacterSensorOf(Sensor(npcs_, {}, owner));
  auto* probe = new ProbeAnchor({0, 0, 0, 0});
  uint32_t asked = 0;
  // First asked once the poll has taken its targets: the second goes and the third comes,
  // which the poll sees when the first entry's event makes it take them again.
  probe->onAsked = [&] {
    // Only the first call moves anything; later calls just count. The moves leave 6011 at 40,
    // outside, and 6012 at 3, inside.
    if (++asked != 1) return;
    second.position = {40, 0, 0, 0};
    third.position = {3, 0, 0, 0};
  };
  sensor->SetAnchor(probe);
  zyn::PollNpcSensors();
  EXPECT_EQ(asked, 3u) << "once at the start, once after each event";
  // 6010 and 6012 are reported. 6011 never is: the targets were taken again before its turn, and
  // by then it was out of range.
  EXPECT_EQ(Member(owner, 4), 2);
  // The later entry stands in front: 6010 came in first, and 6012 after the targets were taken
  // again.
  EXPECT_EQ(sensor->inside, (std::vector<uint32_t>{6012, 6010}));
}

TEST_F(SensorsTest, SensorsMadeAndDestroyedDuringAPollAreSafe) {
  ListedNpcs npcs;
  zyn::ScopedService<zyn::NpcSensorTargets> use(zyn::NpcSensorTargetsSlot(), npcs);
  zyn::Instance& npc = world_.Add(6007);
  npcs.npcs = {&npc};
  uint8_t* first = Sensor(npcs_, {}, nullptr);
  uint8_t* second = Sensor(npcs_, {}, nullptr);
  uint8_t* made = nullptr;
  auto* probe = new ProbeAnchor({0, 0, 0, 0});
  probe->onAsked = [&] {
    // Runs the changes once only; a second run would destroy and create sensors again.
    if (made != nullptr) return;
    // Both go while the poll is still asking the first one's anchor for its position, so the poll
    // has to cope with its current record and its next one losing their values at once.
    DestroySensor(second);  // the next record goes before its turn
    DestroySensor(first);   // and the one being polled loses its last value
    made = Sensor(npcs_, {}, nullptr);
    zyn::CharacterSensorOf(made)->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  };
  zyn::CharacterSensorOf(first)->SetAnchor(probe);
  zyn::CharacterSensorOf(second)->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  // Counted with both sensors in place. Two go and one is made during the poll, which leaves one
  // fewer.
  const uint32_t before = zyn::NpcSensorManager().Count();
  zyn::PollNpcSensors();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(zyn::CharacterSensorOf(made)->inside.empty()) << "made during the poll: polled next time";
  EXPECT_EQ(zyn::NpcSensorManager().Count(), before - 1);
  zyn::PollNpcSensors();
  EXPECT_FALSE(zyn::CharacterSensorOf(made)->inside.empty());
}

TEST_F(SensorsTest, NativesOfTheCharacterSensors) {
  uint8_t* value = Sensor(players_, {}, nullptr);
  uint8_t* other = Sensor(players_, {}, nullptr);
  auto call = [](const zyn::BuiltNative& native, uint8_t* self, std::vector<uint32_t> arguments) {
    // The result starts as 0xDEAD, so a native that writes nothing can be told from one that
    // answers 0.
    uint32_t result = 0xDEAD;
    native.thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  };
  const auto natives = zyn::CharacterSensorNatives();
  // The range is kept squared: setting 3 stores 9, and native 5 gives back the root, 3.
  call(natives[4], value, {FloatWord(3.0f)});
  EXPECT_EQ(zyn::CharacterSensorOf(value)->rangeSquared, 9.0f);
  EXPECT_EQ(WordFloat(call(natives[5], value, {})), 3.0f);
  // Filled by hand, since no poll runs here, to show that passing 0 to native 0 also empties the
  // list. Native 1 then answers 0 in its low byte.
  zyn::CharacterSensorOf(value)->inside = {1, 2};
  call(natives[0], value, {0});
  EXPECT_TRUE(zyn::CharacterSensorOf(value)->inside.empty());
  EXPECT_EQ(call(natives[1], value, {}) & 0xFF, 0u);
  EXPECT_EQ(call(natives[3], value, {zyn::Ptr32<uint8_t>(other).Word()}) & 0xFF, 0u);
  // Without its argument native 3 leaves the result untouched.
  EXPECT_EQ(call(natives[3], value, {}), 0xDEADu);
  // An anchor value owns a heap anchor: the sensor keeps a clone of it.
  auto* anchorValue = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
  auto* anchor = new ProbeAnchor({1, 2, 3, 0});
  *anchorValue = zyn::Ptr32<zyn::IAnchor>(anchor).Word();
  call(natives[2], value, {zyn::Ptr32<uint32_t>(anchorValue).Word()});
  ASSERT_NE(zyn::CharacterSensorOf(value)->Anchor(), nullptr);
  // The sensor's anchor is another object, so the one made here is still the test's to delete.
  EXPECT_NE(zyn::CharacterSensorOf(value)->Anchor(), anchor);
  delete anchor;
  zyn::ScriptFree(anchorValue);
}

TEST_F(SensorsTest, TheSightSensorReportsScriptedInstancesInRange) {
  zyn::ScriptObject* owner = Watcher();
  zyn::Instance& near = Scripted(6010, {2, 0, 0, 0});
  Scripted(6011, {50, 0, 0, 0});
  world_.Add(6012).position = {1, 0, 0, 0};  // no script object: never seen
  Settings settings;
  settings.oneShot = 0;
  uint8_t* value = Sensor(sights_, settings, owner);
  zyn::InstanceSensorOf(value)->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  // Sight sensors are polled by the script manager's update, not by a poll function of their own
  // as the player and NPC sensors are.
  zyn::RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Member(owner, 4), 1);
  EXPECT_EQ(Member(owner, 8), 1);
  near.position = {40, 0, 0, 0};
  zyn::RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Member(owner, 4), 2) << "and it left";
  // The leave event adds 0 to the entries, so events rise to 2 while entries stay at 1.
  EXPECT_EQ(Member(owner, 8), 1);
}

TEST_F(SensorsTest, ARangeSensorOfRangeZeroSeesOnlyWhatIsAtItsAnchor) {
  zyn::ScriptObject* owner = Watcher();
  Scripted(6020, {0, 0, 0, 0});
  Scripted(6021, {0.001f, 0, 0, 0});
  Settings zero;
  zero.range = 0.0f;
  uint8_t* value = Sensor(ranges_, zero, owner);
  zyn::InstanceSensorOf(value)->SetAnchor(new ProbeAnchor({0, 0, 0, 0}));
  zyn::RealScriptManager().Update(1.0f / 30);
  // Distance 0 passes the test against range 0, while 0.001 does not.
  EXPECT_EQ(Member(owner, 4), 1) << "the instance at the anchor only";
  const auto natives = zyn::RangeSensorNatives();
  uint32_t result = 0;
  const uint32_t two = FloatWord(2.0f);
  // Native 6 sets the range and native 7 reads it back. The next update reports only 6021, because
  // 6020 is already inside.
  natives[6].thunk(value, 1, &two, nullptr);
  natives[7].thunk(value, 0, nullptr, &result);
  EXPECT_EQ(WordFloat(result), 2.0f);
  zyn::RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Member(owner, 4), 2) << "the wider range takes the other in";
}

// With enter and leave both 0 the sensor has nothing to report, and native 2 leaves it holding no
// anchor. The anchor passed in remains the test's own and is deleted at the end.
TEST_F(SensorsTest, ARangeSensorWithoutNotificationsKeepsItsAnchor) {
  Settings silent;
  silent.enter = 0;
  silent.leave = 0;
  uint8_t* value = Sensor(ranges_, silent, nullptr);
  auto* anchorValue = static_cast<uint32_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
  auto* anchor = new ProbeAnchor({0, 0, 0, 0});
  *anchorValue = zyn::Ptr32<zyn::IAnchor>(anchor).Word();
  const uint32_t argument = zyn::Ptr32<uint32_t>(anchorValue).Word();
  zyn::RangeSensorNatives()[2].thunk(value, 1, &argument, nullptr);
  EXPECT_EQ(zyn::InstanceSensorOf(value)->Anchor(), nullptr) << "so it never polls";
  delete anchor;
  zyn::ScriptFree(anchorValue);
}

}  // namespace
}  // namespace test
