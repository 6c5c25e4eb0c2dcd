// The instance base's natives and the engine's calls into instance script objects: the
// method cache (native and script-defined methods, method 65 at release), references and
// ids, enable events, the up-axis test, damage parts with checked indices, instance
// variables, spawning with a checked entry, action-graph outputs and deferred resets.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/damage/DamageDefinition.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/world/markup/Markup.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/SpawnComponent.h"
#include "engine/instance/components/SpawnEntries.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/execution/ScriptRunNesting.h"
#include "engine/physics/ragdolls/InstanceRagdolls.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/InstanceInteractions.h"
#include "game/components/interact/ForcedInteractionRequest.h"
#include "game/net/instances/DuplicatedObjects.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/InstanceNatives.h"
#include "game/shell/scripts/InstanceResets.h"
#include "game/ui/InstanceDrawMasks.h"
#include "tests/engine/instance/components/FakeFlammableState.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

using zyn::BuiltNative;
using zyn::NativeThunk;

// The tests below address a native by this position number, the same number its method has in the
// script class.
NativeThunk InstanceNative(uint32_t position) { return ::test::NativeAt(zyn::InstanceNatives(), position); }

// `count` native method stubs N0, N1 ...
std::string NativeStubs(int count) {
  // The stubs come out in number order, so a count of 2 gives N0 and then N1, and a method written
  // after them gets the number count.
  std::string text;
  for (int k = 0; k < count; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  return text;
}

// The instance base with its natives 0 to 64 and the release event (65), whose handler
// counts into a member; a derived class answers the release event with its own method.
std::string InstanceTypes() {
  // The 65 stubs fill methods 0 to 64, so OnRelease lands on 65 only because it follows them;
  // another count would move it. The crate declares no member of its own and keeps size 8, so its
  // handler writes the base's word at offset 4. The base adds 1 there while the crate stores 100,
  // which lets a test tell from one word which handler ran.
  return R"(
type corebase 7951
  package core "code/game/script/core/core"
end
type gamebase 7952
  package game "code/game/script/game/game"
  base 7951
end
type instance 7953
  package game "code/game/script/game/game"
  base 7952
  membersize 8
  member int released 4
  handler OnRelease
)" + NativeStubs(65) + R"(  method OnRelease handler 0
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
end
type crate 7954
  package game "code/game/script/game/game"
  base 7953
  membersize 8
  handler OnCrateRelease
  method OnCrateRelease handler 0
    member.addr 4
    int 100
    store.w
    ret
  endmethod
end
)";
}

// Each test gets freshly linked script classes. Objects made by Bound stay referenced in held_ and
// heap blocks made by Value and Text stay listed in blocks_ until the destructor, so a test may
// pass their addresses around without freeing anything itself.
class InstanceNativesTest : public ScriptTypeTest {
 protected:
  InstanceNativesTest() {
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    zyn::InitEventSystem();
    // These arrays are reached through global accessors and outlive a single test, so they are
    // constructed here and once more in the destructor. Other component arrays are left to the
    // tests that use them.
    zyn::DamageComponentArray().Construct("DamageComponentArray");
    zyn::SpawnComponentArray().Construct("SpawnComponentArray");
    // An optional is used because a plain member would be built before this constructor's body,
    // and so before the native types exist.
    types_.emplace(Assemble(InstanceTypes()));  // linked once the natives are registered
  }
  // The order matters: references go first, then the linked types, then the raw blocks. The full
  // collection runs once held_ no longer keeps the objects alive, and before the native types are
  // unregistered.
  ~InstanceNativesTest() override {
    held_.clear();
    types_.reset();
    for (void* block : blocks_) zyn::ScriptFree(block);
    zyn::DamageComponentArray().Construct("DamageComponentArray");
    zyn::SpawnComponentArray().Construct("SpawnComponentArray");
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
  }

  // A script object of the class, initialised and bound to the instance.
  zyn::NsInstance* Bound(uint32_t typeId, zyn::Instance* instance) {
    // The checked cast yields null for a script class that is not built on the native instance
    // base, which the next line reports.
    auto* object = dynamic_cast<zyn::NsInstance*>(static_cast<zyn::ScriptObject*>(types_->Find(typeId)->CreateObject()));
    EXPECT_NE(object, nullptr);
    // The reference is taken before the members are initialised, so the object is already held
    // when anything further is done with it.
    held_.emplace_back(object);
    object->InitMembers();
    // A null instance is allowed here; tests use it to get an object that is bound to nothing.
    object->BindInstance(instance);
    return object;
  }
  // Native arguments are 32-bit words, so a structure is passed as the word of its address. The
  // words are copied to the script heap because a vector's own storage need not have an address
  // that fits. The destructor frees the block.
  uint32_t Value(std::vector<uint32_t> words) {
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(words.size() * sizeof(uint32_t) + 16));
    memcpy(block, words.data(), words.size() * sizeof(uint32_t));
    blocks_.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  // Script text is passed the same way as a value: copied with its terminating zero to the script
  // heap and named by its 32-bit address.
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(zyn::ScriptAlloc(strlen(text) + 1));
    strcpy(copy, text);
    blocks_.push_back(copy);
    return zyn::Ptr32<char>(copy).Word();
  }
  // The first two result words start as 0xDEAD so that a native that writes nothing can be told
  // from one that writes 0. A native that answers with a single byte leaves the rest of the
  // preset, so a true answer may read 0xDE01; callers mask such results with 0xFF.
  std::vector<uint32_t> Call(uint32_t position, void* self, std::vector<uint32_t> arguments) {
    std::vector<uint32_t> result = {0xDEAD, 0xDEAD, 0, 0};
    InstanceNative(position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result.data());
    return result;
  }
  // The offset is in bytes from the start of the member block, as in the class text, where
  // released lies at 4. Copying the bytes avoids reading them through a pointer of another type.
  static int32_t Member(zyn::ScriptObject* object, uint32_t offset) {
    int32_t value = 0;
    memcpy(&value, object->Members() + offset, sizeof value);
    return value;
  }

  // Declared first among these members and therefore destroyed last, so the instances are still
  // there while the destructor lets go of the script objects bound to them.
  InstanceWorld world_;
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
  // These are plain pointers that free nothing by themselves; the destructor walks the list.
  std::vector<void*> blocks_;
};

// Counting per position catches both errors at once: a missing native shows as 0 and a doubled one
// as 2.
TEST(InstanceNativeListTest, EveryNativePositionIsBuiltOnce) {
  std::vector<int> built(130, 0);
  for (const BuiltNative& native : zyn::InstanceNatives()) {
    // This has to stop the test, because a position of 130 or more would index past the end of the
    // vector on the next line.
    ASSERT_LT(native.position, built.size());
    ++built[native.position];
  }
  for (uint32_t position = 0; position < built.size(); ++position) {
    // The gaps are 65 to 101 and 117 to 120, where a native entry is an error too. Position 65 is
    // the release event, which the script class answers with a method of its own.
    const bool native = position <= 64 || (position >= 102 && position <= 116) || position >= 121;
    const int expected = native ? 1 : 0;
    EXPECT_EQ(built[position], expected) << position;
  }
}

// The same entry point is used for both classes, so the difference in the outcome comes from the
// object's class alone.
TEST_F(InstanceNativesTest, EngineCallsReachNativesByRecordAndEventsByTheStatesHandler) {
  zyn::Instance& door = world_.Add(4001);
  zyn::NsInstance* plain = Bound(7953, &door);
  zyn::NsInstance* crate = Bound(7954, &door);
  // Both words start as 9 so that the zero expected in the second one must have been written.
  uint32_t reference[2] = {9, 9};
  zyn::InstanceReferenceOf(plain, reference);
  EXPECT_EQ(reference[0], 4001u);
  EXPECT_EQ(reference[1], 0u);

  zyn::CallInstanceMethod(plain, zyn::kInstanceReleaseEvent, 0, nullptr);
  // The second call shows that the handler runs once for each call and that the member keeps its
  // value in between: 0, 1, 2.
  zyn::CallInstanceMethod(plain, zyn::kInstanceReleaseEvent, 0, nullptr);
  EXPECT_EQ(Member(plain, 4), 2) << "method 65 runs the base's handler";
  // Exactly 100 means that the base's handler did not run as well; had it run afterwards, the
  // member would hold 101.
  zyn::CallInstanceMethod(crate, zyn::kInstanceReleaseEvent, 0, nullptr);
  EXPECT_EQ(Member(crate, 4), 100) << "a subclass's handler runs instead";
  EXPECT_FALSE(zyn::HasInstanceMethod(70)) << "the record stops at 65";
}

// Natives 12 and 64 differ only when no instance is bound: 64 then writes two zero words, while 12
// writes nothing and the preset 0xDEAD remains.
TEST_F(InstanceNativesTest, ReferencesAndIdsOfTheBoundInstance) {
  zyn::Instance& door = world_.Add(4002);
  zyn::NsInstance* bound = Bound(7953, &door);
  zyn::NsInstance* unbound = Bound(7953, nullptr);
  // All four result words are compared, so the two natives must also leave the same words
  // untouched.
  EXPECT_EQ(Call(12, bound, {}), Call(64, bound, {})) << "12 and 64 agree on a bound instance";
  EXPECT_EQ(Call(12, bound, {})[0], 4002u);
  const std::vector<uint32_t> none = Call(64, unbound, {});
  EXPECT_EQ(none[0], 0u);
  EXPECT_EQ(none[1], 0u);
  EXPECT_EQ(Call(12, unbound, {})[0], 0xDEADu) << "12 leaves its result without an instance";
  EXPECT_EQ(Call(13, bound, {})[0], 4002u);
}

// The message handler is a plain function with no place for a test object, so the ids are gathered
// in a global. Tests that read it clear it first, since it keeps what an earlier test left.
std::vector<uint32_t> g_messages;
void RecordMessage(zyn::Instance*, uint32_t id, const void*) { g_messages.push_back(id); }

// Comparing the whole list, not just looking for an id, proves that 1 and 0 each send a single
// event and that the two are not mixed up.
TEST_F(InstanceNativesTest, EnablingSendsOneOfItsTwoEvents) {
  g_messages.clear();
  zyn::NsInstance* door = Bound(7953, &world_.Add(4003, &RecordMessage));
  Call(15, door, {1});
  Call(15, door, {0});
  EXPECT_EQ(g_messages, (std::vector<uint32_t>{0x0EA4807Au, 0x1243E3A8u}));
}

// The instance counts as upright when the up axis' z is greater than the cosine of the angle. For
// 30 degrees the cosine is about 0.866, so 0.9 passes and 0.8 fails; for 90 degrees it is about 0,
// so the sign decides.
TEST_F(InstanceNativesTest, UprightComparesTheUpAxisWithTheCosine) {
  zyn::Instance& pole = world_.Add(4004);
  zyn::NsInstance* object = Bound(7953, &pole);
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(pole);
  ASSERT_NE(transform, nullptr);
  // The component has no root matrix to write to until its matrices are allocated.
  transform->AllocateMatrices(1, false);
  ASSERT_NE(transform->RootMatrix(), nullptr);
  struct Case {
    float upZ, degrees;
    bool upright;
  };
  // The last case pins the comparison as strict: the cosine of 0 degrees is 1, and an up axis of
  // exactly 1 is not greater.
  const Case cases[] = {{0.01f, 90, true}, {-0.01f, 90, false}, {0.9f, 30, true}, {0.8f, 30, false}, {1, 0, false}};
  for (const Case& c : cases) {
    transform->RootMatrix()->m[2][2] = c.upZ;
    EXPECT_EQ(Call(107, object, {FloatWord(c.degrees)})[0] & 0xFF, c.upright ? 1u : 0u) << c.upZ << " " << c.degrees;
  }
  // The fixture does not reset the transform table, so the test takes its own component out again.
  zyn::TransformComponentTable().Remove(transform);
}

// A damage definition with three parts; loaded data lies below 2 GiB: static storage.
zyn::DamageDefinition& ThreeParts() {
  // Built on first use and shared by the tests after that, so a test must not change it. A row
  // count of 3 makes 0, 1 and 2 the valid parts.
  static zyn::DamageDefinition definition = [] {
    zyn::DamageDefinition d{};
    d.rowCount = 3;
    return d;
  }();
  return definition;
}

// A part value is two words, the part and the section; -1 as the section means the instance's own
// damage component. Native 50 sets flag 0x01 and 49 clears it, 51 and 52 both set 0x02, and 53
// stores a number that 54 reads back.
TEST_F(InstanceNativesTest, DamagePartsAreCheckedAgainstTheComponentsParts) {
  zyn::Instance& wall = world_.Add(4005);
  zyn::NsInstance* object = Bound(7953, &wall);
  zyn::DamageComponent* damage = zyn::CreateDamageComponent(wall, &ThreeParts());
  ASSERT_NE(damage, nullptr);
  const uint32_t part1 = Value({1, static_cast<uint32_t>(-1)});
  Call(50, object, {part1});
  EXPECT_EQ(damage->rowFlags[1], 0x01);
  Call(49, object, {part1});
  EXPECT_EQ(damage->rowFlags[1], 0x00);
  for (uint32_t marking : {51u, 52u}) {
    // Cleared on each round, otherwise the flag set by 51 would hide a 52 that does nothing.
    damage->rowFlags[1] = 0;
    Call(marking, object, {part1});
    EXPECT_EQ(damage->rowFlags[1], 0x02) << "51 and 52 alike";
  }
  Call(53, object, {part1, 77});
  EXPECT_EQ(Call(54, object, {part1})[0], 77u);
  // 3 is the first part past the end, and -2 arrives as a negative index that a check of the upper
  // bound alone would let through. Storing 5 first shows that the 0 read back is not a stored
  // number.
  for (uint32_t outside : {3u, static_cast<uint32_t>(-2), 1000000u}) {
    const uint32_t part = Value({outside, static_cast<uint32_t>(-1)});
    Call(50, object, {part});
    Call(53, object, {part, 5});
    EXPECT_EQ(Call(54, object, {part})[0], 0u) << "part " << outside << " lies outside";
  }
  // A null part value differs from a part out of range: the latter is answered with 0, the former
  // leaves the result unwritten.
  EXPECT_EQ(Call(54, object, {0})[0], 0xDEADu) << "no value, no answer";
}

// With a section in the second word, the part is looked up in that section's damage component and
// not in the composite's.
TEST_F(InstanceNativesTest, ASectionOutsideTheCompositeSelectsNoTarget) {
  zyn::Instance& body = world_.Add(4006);
  zyn::Instance& wing = world_.Add(4007);
  zyn::NsInstance* object = Bound(7953, &body);
  auto* composite = new zyn::UberObjectComposite(body, true);
  composite->sections = {zyn::HandleOf(&wing)};
  zyn::DamageComponent* wingDamage = zyn::CreateDamageComponent(wing, &ThreeParts());
  Call(50, object, {Value({2, 0})});
  EXPECT_EQ(wingDamage->rowFlags[2], 0x01) << "section 0 is the wing";
  // The list has one section, so 1 is the first index past it and 5 lies further out. Part 0 is
  // used because part 2 already carries the flag from the call above.
  Call(50, object, {Value({0, 1})});
  Call(50, object, {Value({0, 5})});
  EXPECT_EQ(wingDamage->rowFlags[0], 0x00);
  // Emptied before the fixture takes the instances down, so the composite no longer names the wing
  // by then.
  composite->sections.clear();
}

// One variable table for every owner.
class OneTableOwners final : public zyn::VariableOwners {
 public:
  void OwnerWordsOf(const zyn::Instance& instance, uint32_t words[2]) const override {
    words[0] = instance.handle.slotIndex;
    words[1] = instance.handle.uniqueId;
  }
  // Whatever owner is asked for, the same table comes back; the words of the last lookup are kept
  // so that a test can check who was asked. The members are mutable because the interface's
  // methods are const.
  zyn::VariableTable* FindTable(const uint32_t words[2], bool) const override {
    owner[0] = words[0];
    owner[1] = words[1];
    return &table;
  }
  mutable zyn::VariableTable table;
  mutable uint32_t owner[2] = {0, 0};
};

// Natives 55, 56 and 58 store an integer, a float and a vector; 59, 60 and 62 read them back. A
// float travels as its bit pattern, so it is compared as a word.
TEST_F(InstanceNativesTest, InstanceVariablesBelongToTheInstance) {
  OneTableOwners owners;
  zyn::ScopedService<zyn::VariableOwners> use(zyn::VariableOwnersSlot(), owners);
  zyn::Instance& door = world_.Add(4008);
  zyn::NsInstance* object = Bound(7953, &door);
  Call(55, object, {Text("opened"), 3});
  EXPECT_EQ(Call(59, object, {Text("opened")})[0], 3u);
  EXPECT_EQ(owners.owner[0], door.handle.slotIndex);
  EXPECT_EQ(owners.owner[1], door.handle.uniqueId);
  Call(56, object, {Text("angle"), FloatWord(1.5f)});
  EXPECT_EQ(Call(60, object, {Text("angle")})[0], FloatWord(1.5f));
  // The read that follows gives 0 and not the preset 0xDEAD, so a variable that was never stored
  // still gets an answer.
  Call(58, object, {Text("spot"), 0});
  EXPECT_EQ(Call(62, object, {Text("spot")})[0], 0u) << "a null vector stores nothing";
}

class RecordingSpawns final : public zyn::SpawnEntries {
 public:
  // Two entries make 0 and 1 the valid ones.
  uint32_t EntryCount(const zyn::Instance&, bool) override { return 2; }
  void SpawnEntry(zyn::Instance&, uint32_t entry, bool shared) override { spawned.push_back({entry, shared}); }
  zyn::Instance* SpawnFromEntry(zyn::Instance&, uint32_t, const zyn::Vector3&) override { return nullptr; }
  std::vector<std::pair<uint32_t, bool>> spawned;
};

// An entry is passed on only if it lies in the list and the object is of a kind that may spawn.
TEST_F(InstanceNativesTest, SpawningChecksTheEntryAgainstTheList) {
  RecordingSpawns spawns;
  zyn::ScopedService<zyn::SpawnEntries> use(zyn::SpawnEntriesSlot(), spawns);
  zyn::Instance& nest = world_.Add(4009);
  zyn::GetObjectComponent(&nest)->familyId = 3;
  // Static, because the component stays in its array until the fixture's destructor, when the
  // locals of the test body are already gone.
  static const uint32_t record = 1;
  zyn::CreateSpawnComponent(nest, &record);
  zyn::NsInstance* object = Bound(7953, &nest);
  // A valid entry comes first and last, so the two refused ones, 2 and -1, are shown not to
  // disturb a later call.
  for (uint32_t entry : {1u, 2u, static_cast<uint32_t>(-1), 0u}) Call(22, object, {entry});
  EXPECT_EQ(spawns.spawned, (std::vector<std::pair<uint32_t, bool>>{{1, false}, {0, false}}));
  zyn::GetObjectComponent(&nest)->familyId = 2;
  // Entry 0 was accepted a moment ago, so the changed kind is the only reason left for a refusal.
  Call(22, object, {0});
  EXPECT_EQ(spawns.spawned.size(), 2u) << "a section kind outside a composite spawns nothing";
}

// Records what an instance's script asks of the graph nodes bound to it.
class RecordingNodes final : public zyn::ActionGraphManager {
 public:
  void Update() override {}
  void ProcessUnitRequests(bool) override {}
  void QueueUnitLoad(uint16_t) override {}
  void QueueUnitUnload(uint16_t) override {}
  void DestroyAllGraphs() override {}
  zyn::ActionGraphInstance* CreateUnitGraph(const zyn::GraphDataRef&, int32_t) override { return nullptr; }
  zyn::ActionGraphInstance* CreateGraph(const zyn::GraphDataRef&, uint32_t, int32_t, uint32_t) override {
    return nullptr;
  }
  void RunGraphOnce(const zyn::GraphDataRef&, int32_t, uint32_t) override {}
  void OnInstanceBorn(uint32_t, zyn::Instance&) override {}
  void OnInstanceRemoved(uint32_t, zyn::Instance&) override {}
  void DestroyGraph(zyn::ActionGraphInstance*) override {}
  void DestroyGraphsOfInstance(zyn::Instance&) override {}
  void ShiftOrigin(const float*) override {}
  zyn::ActionGraphTotals Totals() const override { return {}; }
  // Each output becomes one line of instance id, port, kind number and, where there is one, the
  // text, as in "4010 say 8 hi". The instance is used without a check, so a native must stop by
  // itself when none is bound.
  void SendInstanceOutput(const zyn::Instance* instance, const char* port, const zyn::AGValue& value) override {
    fired.push_back(std::to_string(instance->uniqueId) + " " + port + " " + std::to_string(value.kind) +
                    (value.string != nullptr ? std::string(" ") + value.string->Text() : ""));
  }
  // Repeated requests are all kept, so a test can see whether the native passes on each call.
  void HoldInstanceOutputs(const zyn::Instance* instance) override { deferred.push_back(instance->uniqueId); }
  std::vector<std::string> fired;
  std::vector<uint32_t> deferred;
};

// The kind number shows which type a native gives its value: 27 sends kind 1, 29 kind 3, 31 kind
// 5, 32 to 34 kind 6 and 35 kind 8. Nine output calls leave seven lines, because the null
// reference and the null vector fire nothing.
TEST_F(InstanceNativesTest, OutputsFireOnTheInstancesNodesWithTheirKinds) {
  RecordingNodes nodes;
  zyn::ScopedService<zyn::ActionGraphManager> use(zyn::ActionGraphManagerSlot(), nodes);
  zyn::NsInstance* object = Bound(7953, &world_.Add(4010));
  const uint32_t vector = Value({FloatWord(1), FloatWord(2), FloatWord(3), 0});
  Call(27, object, {Text("go")});
  Call(29, object, {Text("n"), 5});
  Call(31, object, {Text("ref"), Value({4010, 0})});
  Call(31, object, {Text("ref"), 0});
  for (uint32_t native : {32u, 33u, 34u}) Call(native, object, {Text("at"), vector});
  Call(32, object, {Text("at"), 0});
  Call(35, object, {Text("say"), Text("hi")});
  Call(36, object, {});
  // The second request is forwarded as well, which is why the id is expected twice.
  Call(36, object, {});
  EXPECT_EQ(nodes.fired, (std::vector<std::string>{"4010 go 1", "4010 n 3", "4010 ref 5", "4010 at 6", "4010 at 6",
                                                   "4010 at 6", "4010 say 8 hi"}));
  EXPECT_EQ(nodes.deferred, (std::vector<uint32_t>{4010, 4010}));
  Call(27, Bound(7953, nullptr), {Text("go")});
  EXPECT_EQ(nodes.fired.size(), 7u) << "nothing without an instance";
}

TEST_F(InstanceNativesTest, AResetAskedByARunningScriptWaitsAndOneWithoutIntroStops) {
  zyn::Instance& door = world_.Add(4011);
  zyn::NsInstance* object = Bound(7953, &door);
  {
    // While this object lives a script counts as running, so the reset is put off. The inner block
    // ends that state before the pending resets are run.
    zyn::ScopedScriptRun running;
    Call(8, object, {});
  }
  EXPECT_EQ(zyn::FindInstanceByIntroID(4011), &door) << "nothing happens inside the step";
  zyn::RunPendingInstanceResets();
  EXPECT_EQ(zyn::FindInstanceByIntroID(4011), &door) << "without an intro the instance stays";
  // Finding the instance is not enough, as it could still be waiting for its removal; the count
  // rules that out.
  EXPECT_EQ(zyn::GetPendingRemovalCount(), 0u);
}

// Native 9 with 0 hides and with 1 shows. An instance that has a message handler is sent an event
// and its flags are left alone; one without gets the suspended flag set or cleared directly.
TEST_F(InstanceNativesTest, ShowingAndHidingFollowTheObjectsOwnHandlerOrItsFlags) {
  g_messages.clear();
  zyn::NsInstance* handles = Bound(7953, &world_.Add(4020, &RecordMessage));
  Call(9, handles, {0});
  EXPECT_EQ(g_messages, (std::vector<uint32_t>{0x3EC04619u})) << "an object with a handler decides itself";
  EXPECT_EQ(zyn::GetObjectComponent(handles->GetInstance())->stateFlags & zyn::ObjectComponent::kSuspended, 0u);

  zyn::Instance& crate = world_.Add(4021);
  zyn::NsInstance* plain = Bound(7953, &crate);
  Call(9, plain, {0});
  EXPECT_NE(zyn::GetObjectComponent(&crate)->stateFlags & zyn::ObjectComponent::kSuspended, 0u) << "hidden: suspended";
  Call(9, plain, {1});
  EXPECT_EQ(zyn::GetObjectComponent(&crate)->stateFlags & zyn::ObjectComponent::kSuspended, 0u);

  zyn::Instance& body = world_.Add(4022);
  zyn::Instance& wing = world_.Add(4023);
  auto* composite = new zyn::UberObjectComposite(body, true);
  composite->sections = {zyn::HandleOf(&wing)};
  // Here ones lead to hiding, whereas native 9 hides on 0. For a composite the flag goes to the
  // sections and the body keeps its own state.
  Call(11, Bound(7953, &body), {1, 1, 1});
  EXPECT_NE(zyn::GetObjectComponent(&wing)->stateFlags & zyn::ObjectComponent::kSuspended, 0u) << "each section";
  EXPECT_EQ(zyn::GetObjectComponent(&body)->stateFlags & zyn::ObjectComponent::kSuspended, 0u) << "not the composite";
  composite->sections.clear();
}

class UnsettledObjects final : public zyn::DuplicatedObjects {
 public:
  // One handle at a time counts as settled. It starts as 0, so handle 9 is unsettled until the
  // test names it.
  bool IsSettledMaster(uint32_t netHandle) override { return netHandle == settled; }
  uint32_t settled = 0;
};

// Native 102 answers yes for an instance without a network handle and otherwise asks the service,
// which is why the same handle 9 gives first 0 and then 1.
TEST_F(InstanceNativesTest, ScriptsChangeOnlyWhatIsSettledHere) {
  UnsettledObjects objects;
  zyn::ScopedService<zyn::DuplicatedObjects> use(zyn::DuplicatedObjectsSlot(), objects);
  zyn::Instance& crate = world_.Add(4030);
  zyn::NsInstance* object = Bound(7953, &crate);
  EXPECT_EQ(Call(102, object, {})[0] & 0xFF, 1u) << "no network object";
  crate.netHandle = 9;
  EXPECT_EQ(Call(102, object, {})[0] & 0xFF, 0u) << "another machine's, or pending";
  objects.settled = 9;
  EXPECT_EQ(Call(102, object, {})[0] & 0xFF, 1u);
  EXPECT_EQ(Call(114, object, {})[0] & 0xFF, 0u) << "no flammable component";
  // The handle was made up for the test, so it is taken back before the instance is torn down.
  crate.netHandle = 0;
}

TEST_F(InstanceNativesTest, MarkupsOfTheInstanceAreSwitchedTogether) {
  zyn::Instance& gate = world_.Add(4040);
  zyn::NsInstance* object = Bound(7953, &gate);
  Call(17, object, {0});  // no markup component: nothing
  // The fixture does not cover this array, so the test constructs it before use and once more at
  // the end.
  zyn::MarkupComponentArray().Construct("MarkupComponentArray");
  zyn::MarkupComponent* markups = zyn::CreateMarkupComponent(gate, 2);
  ASSERT_NE(markups, nullptr);
  zyn::Markup first, second;
  // The null entry in the middle must be skipped without ending the loop; the second markup going
  // inactive proves that it was reached.
  markups->entries = {&first, nullptr, &second};
  Call(17, object, {0});
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  Call(17, object, {1});
  EXPECT_TRUE(first.IsActive());
  // The entries point to locals of this test, so they are dropped before those go out of scope.
  markups->entries.clear();
  zyn::MarkupComponentArray().Construct("MarkupComponentArray");
}

// The request of the last forced interaction the character was sent.
zyn::Instance* g_forcedObject = nullptr;
// Held as a copy, so the test does not depend on the request's text after the message has been
// handled.
std::string g_forcedProfile;
// The data is read as a forced interaction request whatever the id is, so this handler suits only
// instances that are sent nothing else. A null profile is kept as "(null)" to tell it from an
// empty text.
void RecordForcedInteraction(zyn::Instance* instance, uint32_t id, const void* data) {
  RecordMessage(instance, id, data);
  const auto* request = static_cast<const zyn::ForcedInteractionRequest*>(data);
  g_forcedObject = request->instance;
  g_forcedProfile = request->profile != nullptr ? request->profile : "(null)";
}

// Native 125 starts and 126 ends an interaction. The reference names the character that gets the
// message, while the bound instance travels inside the request as the object.
TEST_F(InstanceNativesTest, ForcedInteractionsNeedACharacterAndNameTheObjectAndItsProfile) {
  g_messages.clear();
  world_.Add(4012, &RecordForcedInteraction);
  zyn::Instance& lever = world_.Add(4013);
  zyn::NsInstance* object = Bound(7953, &lever);
  // Neither the empty reference nor 4099, an id no instance here has, finds a character, so
  // nothing is sent.
  Call(125, object, {Value({0, 0}), Text("pull")});
  Call(126, object, {Value({4099, 0}), Text("pull")});
  EXPECT_TRUE(g_messages.empty());
  Call(125, object, {Value({4012, 0}), Text("pull")});
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0], zyn::MakeEventId("ForceInteractStart"));
  EXPECT_EQ(g_forcedObject, &lever);
  EXPECT_EQ(g_forcedProfile, "pull");
  // The word 1 is not the address of any script text; the request is still sent, with an empty
  // profile and not a null one.
  Call(126, object, {Value({4012, 0}), 1});
  ASSERT_EQ(g_messages.size(), 2u);
  EXPECT_EQ(g_messages[1], zyn::MakeEventId("ForceInteractEnd"));
  EXPECT_EQ(g_forcedProfile, "") << "a word that is no script text names no profile";
}


// Records what the natives ask of the ragdoll, draw-mask and interaction services.
class RecordingInstanceServices final : public zyn::InstanceRagdolls,
                                        public zyn::InstanceDrawMasks,
                                        public zyn::InstanceInteractions {
 public:
  bool HasPresets(const zyn::Instance&) override { return hasPresets; }
  // The attempt is recorded before the result is returned, so it shows up even if activation is
  // set to fail.
  bool Activate(zyn::Instance&, int32_t preset) override {
    calls.push_back("activate " + std::to_string(preset));
    return activates;
  }
  void Deactivate(zyn::Instance&) override { calls.push_back("deactivate"); }
  void SetBit(zyn::Instance&, uint32_t bit, bool clear) override {
    calls.push_back("mask " + std::to_string(bit) + (clear ? " clear" : " set"));
  }
  bool EnableInteractProfile(zyn::Instance& instance, const char* profile, bool enable) override {
    calls.push_back("interact " + std::to_string(instance.uniqueId) + " " + profile + (enable ? " on" : " off"));
    return true;
  }
  void EnableAdvertiseProfile(zyn::Instance& instance, const char* profile, bool enable) override {
    calls.push_back("advertise " + std::to_string(instance.uniqueId) + " " + profile + (enable ? " on" : " off"));
  }
  void DenyInteract(zyn::Instance& character, zyn::Instance& object, int32_t profile) override {
    calls.push_back("deny interact " + std::to_string(character.uniqueId) + " " + std::to_string(object.uniqueId) +
                    " " + std::to_string(profile));
  }
  void DenyAdvertise(zyn::Instance& character, zyn::Instance& object, int32_t profile) override {
    calls.push_back("deny advertise " + std::to_string(character.uniqueId) + " " +
                    std::to_string(object.uniqueId) + " " + std::to_string(profile));
  }

  // While this is false, the ragdoll native is expected not to reach Activate at all.
  bool hasPresets = true;
  bool activates = true;
  // One list for all three services, so the order of calls across them can be compared as well.
  std::vector<std::string> calls;
};

// The casts check which kind of anchor each native makes: 3 one for the whole instance, 4 one for
// a bone, 5 and 6 one for a model marker.
TEST_F(InstanceNativesTest, AnchorsAreMadeOnTheInstanceByItsIntroId) {
  zyn::NsInstance* object = Bound(7953, &world_.Add(4050));
  zyn::NsInstance* unbound = Bound(7953, nullptr);
  // Four zero words are a value without an anchor. The same storage serves all the calls, so each
  // native replaces the anchor before it and a native that does nothing leaves the former one
  // visible.
  uint32_t anchor[4] = {};
  const auto made = [&](uint32_t position, void* self, std::vector<uint32_t> arguments) {
    // Call is not used here because it hands each native a fresh result, and then an untouched
    // result could not be seen.
    InstanceNative(position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), anchor);
    return zyn::AnchorOfValue(reinterpret_cast<uint8_t*>(anchor));
  };
  auto* whole = dynamic_cast<zyn::BaseInstanceAnchor*>(made(3, object, {}));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->target.introId, 4050u);
  auto* bone = dynamic_cast<zyn::BaseInstanceBoneAnchor*>(made(4, object, {7}));
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(bone->bone, 7);
  auto* marker = dynamic_cast<zyn::ModelMarkerAnchor*>(made(5, object, {3}));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->segment, 3);
  marker = dynamic_cast<zyn::ModelMarkerAnchor*>(made(6, object, {Value({1, 2, 9})}));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->segment, 9) << "the marker value's third word";
  EXPECT_EQ(made(6, object, {0}), marker) << "no marker value: the result stays";
  EXPECT_EQ(made(3, unbound, {}), marker) << "no instance: the result stays";
  // Lets go of the last anchor before the local words that refer to it disappear.
  zyn::SetAnchorValue(reinterpret_cast<uint8_t*>(anchor), nullptr);
}

TEST_F(InstanceNativesTest, MovingToAnAnchorWithAnOffsetNeedsItsUnit) {
  zyn::Instance& crate = world_.Add(4051);
  zyn::NsInstance* object = Bound(7953, &crate);
  crate.position = {1.0f, 2.0f, 3.0f, 0.0f};
  const uint32_t anchor = Value({0});
  // No instance has the id 4099, so the anchor cannot be traced to a unit.
  zyn::SetAnchorValue(zyn::Ptr32<uint8_t>::FromWord(anchor).Get(), new zyn::BaseInstanceAnchor(4099));
  // 0x41200000 is 10.0 as a float, so an offset applied in spite of the missing unit would change
  // x from 1, for example to 11.
  Call(40, object, {anchor, Value({0x41200000, 0, 0, 0})});
  EXPECT_EQ(crate.position.x, 1.0f) << "an anchor without a unit moves nothing, offset or not";
  // The fixture frees this block as plain memory, so the anchor has to be released from it first.
  zyn::SetAnchorValue(zyn::Ptr32<uint8_t>::FromWord(anchor).Get(), nullptr);
}

TEST_F(InstanceNativesTest, TheUnitReferenceNamesTheStreamComponentsUnit) {
  zyn::Instance& crate = world_.Add(4052);
  zyn::NsInstance* object = Bound(7953, &crate);
  zyn::StreamComponent* stream = zyn::CreateStreamComponent(crate);
  ASSERT_NE(stream, nullptr);
  stream->currentUnitId = 12;
  zyn::UnitRefValue unit = {};
  // Called directly because the result is a unit reference and not plain words; with no arguments
  // the argument pointer may be null.
  InstanceNative(43)(object, 0, nullptr, &unit);
  EXPECT_EQ(unit.unitId, 12);
  zyn::ClearUnitRef(unit);
}

// Eleven calls leave seven records. The other four are the activation without presets, mask bits
// 64 and 0xFFFFFFFF, and the denial for a character that does not exist.
TEST_F(InstanceNativesTest, RagdollsDrawMasksAndProfilesGoToTheirServices) {
  RecordingInstanceServices services;
  // One recorder fills three slots, each through a different base class, and the slots are given
  // back when the test ends.
  zyn::ScopedService<zyn::InstanceRagdolls> ragdolls(zyn::InstanceRagdollsSlot(), services);
  zyn::ScopedService<zyn::InstanceDrawMasks> masks(zyn::InstanceDrawMasksSlot(), services);
  zyn::ScopedService<zyn::InstanceInteractions> interactions(zyn::InstanceInteractionsSlot(), services);
  world_.Add(4060);
  zyn::NsInstance* object = Bound(7953, &world_.Add(4061));
  Call(46, object, {2});
  services.hasPresets = false;
  Call(46, object, {3});
  // Deactivation goes through although there are no presets at this point; only activation depends
  // on them.
  Call(48, object, {});
  // Bit 63 is the last one accepted, and a second argument of 1 asks for the bit to be cleared.
  Call(105, object, {63, 1});
  Call(105, object, {64, 1});
  Call(105, object, {0xFFFFFFFF, 0});
  Call(124, object, {1, Text("open")});
  Call(128, object, {0, Text("shout")});
  Call(127, object, {Value({4060, 0}), 5});
  Call(129, object, {Value({4099, 0}), 5});
  Call(129, object, {Value({4060, 0}), 6});
  const std::vector<std::string> expected = {
      "activate 2", "deactivate", "mask 63 clear", "interact 4061 open on", "advertise 4061 shout off",
      "deny interact 4060 4061 5", "deny advertise 4060 4061 6"};
  EXPECT_EQ(services.calls, expected) << "no presets: no activation; bits past 63 and unknown characters: nothing";
}

TEST_F(InstanceNativesTest, TheFireStateTakesTheTimerAndTheBlockedBit) {
  zyn::ConstructFlammableComponentArray();
  zyn::Instance& log = world_.Add(4070);
  zyn::NsInstance* object = Bound(7953, &log);
  EXPECT_EQ(Call(116, object, {})[0] & 0xFF, 0u) << "no flammable component: not blocked";
  // With no component there is nothing to block, and the call must simply do nothing.
  Call(115, object, {1});
  zyn::FlammableComponent* fire = zyn::CreateFlammableComponent(log, nullptr);
  ASSERT_NE(fire, nullptr);
  auto state = std::make_unique<FakeFlammableState>();
  // The component takes over ownership on the next line, so this pointer is good only until native
  // 112 removes the component further down.
  FakeFlammableState* fake = state.get();
  fire->fireState = std::move(state);
  // 0x40000000 is 2.0 as a float, the value the timer is expected to take.
  Call(111, object, {0x40000000});
  EXPECT_EQ(fake->timer, 2.0f);
  Call(115, object, {1});
  EXPECT_TRUE(fake->fireBlocked);
  EXPECT_EQ(Call(116, object, {})[0] & 0xFF, 1u);
  Call(112, object, {0});
  EXPECT_EQ(zyn::FindFlammableComponent(&log), nullptr) << "false removes the component";
  zyn::TearDownFlammableComponentArray();
}

}  // namespace
}  // namespace test
