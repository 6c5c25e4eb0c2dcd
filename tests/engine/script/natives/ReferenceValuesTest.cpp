// Instance and unit references: equality, the instance birth rules, the persistent
// variables they reach, their copies, and the unit manager telling owners of unit changes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ReferenceWorld.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;
using NetRole = ScriptReferenceWorld::NetworkRole;

// One instance (intro 40) in unit 7 and the save state, scripted per case; unit 7 loaded.
class FakeReferenceWorld final : public ScriptReferenceWorld {
 public:
  // Intro 40 is live only while a case sets `live`. Other ids are not live whatever the flag says.
  bool IsInstanceLive(int32_t id) override { return id == 40 && live; }
  ScriptObject* InstanceScriptObject(int32_t) override { return nullptr; }
  int32_t FindIntroUnit(int32_t id) override { return id == 40 ? introUnit : 0; }
  // `*unit` is written only when the call succeeds, so a caller must not read it after false.
  bool InstanceCurrentUnit(int32_t id, int32_t* unit) override {
    if (id != 40 || !live) return false;
    *unit = 7;
    return true;
  }
  bool IsIntroPendingInSave(int32_t) override { return pending; }
  bool IntroSaveBit(int32_t) override { return saveBit; }
  int32_t ResidentObjectState(int32_t) override { return resident; }
  bool IsClientBirthBlocked(int32_t) override { return clientBlocked; }
  NetRole Role() override { return role; }
  // A birth is recorded, not carried out, so intro 40 stays not live afterwards and a test can
  // count the requests and see the option passed with each.
  void BirthIntro(int32_t id, bool hostOptions) override { births.push_back({id, hostOptions}); }
  bool IsUnitLoaded(int32_t unit) override { return unit == 7; }
  const char* UnitName(int32_t unit) override { return unit == 7 ? "harbour" : nullptr; }
  // Loaded and fully read are separate answers: with `reading` set, unit 7 is still loaded but not
  // yet fully read.
  bool IsUnitFullyRead(int32_t unit) override { return unit == 7 && !reading; }
  void RequestUnit(int32_t) override {}
  void UnloadUnit(int32_t) override {}
  void MakeCurrentUnit(int32_t) override {}
  ScriptObject* UnitScriptObject(int32_t) override { return nullptr; }

  // The defaults describe a state in which a birth goes ahead: intro 40 is not live, is not
  // pending, belongs to loaded unit 7 and has its object in state 2, offline. A case then spoils
  // one condition at a time.
  bool live = false;
  bool pending = false;
  bool saveBit = false;
  bool clientBlocked = false;
  bool reading = false;
  int32_t introUnit = 7;
  int32_t resident = 2;
  ScriptReferenceWorld::NetworkRole role = NetRole::kOffline;
  std::vector<std::pair<int32_t, bool>> births;
};

// Accepts every script object as a game object but gives none an instance or unit id, so a
// reference cannot pick up an id from its owner here.
class GameObjects final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  bool InstanceIntroId(const ScriptObject&, int32_t*) override { return false; }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return 0; }
};

class ReferenceValuesTest : public ::test::ScriptTypeTest {
 protected:
  ReferenceValuesTest() {
    RegisterNativeScriptTypes();
    instanceType_ = RCObjectRef<NativeScriptType>(NewTableNativeType(::test::NativeRowOf("NtInstanceRef")));
    unitType_ = RCObjectRef<NativeScriptType>(NewTableNativeType(::test::NativeRowOf("NtUnitRef")));
  }
  // Unit references hold a name of their own and may be listed with the unit manager, so each is
  // destroyed before its block is freed and before the manager is reset. Scratch blocks, instance
  // references among them, are only freed. The collection runs while the native types are still
  // registered.
  ~ReferenceValuesTest() override {
    for (uint8_t* value : units_) {
      unitType_->Destroy(value);
      ScriptFree(value);
    }
    for (uint8_t* value : scratch_) ScriptFree(value);
    GetScriptUnitManager().Reset();
    DestroyPersistentVariableStore();
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  // Returns a zeroed block that the fixture frees without calling any Destroy, so it suits only
  // values that need no clean-up. It comes from the script heap because its address must fit the
  // 32-bit word that natives take.
  uint8_t* Scratch(uint32_t bytes) {
    auto* block = static_cast<uint8_t*>(ScriptAlloc(bytes));
    memset(block, 0, bytes);
    scratch_.push_back(block);
    return block;
  }
  uint8_t* InstanceRef(int32_t introId) {
    uint8_t* value = Scratch(sizeof(InstanceRefValue));
    instanceType_->Construct(value, &introId);
    return value;
  }
  // Kept apart from the scratch blocks because teardown must call Destroy on these values. The
  // block is not zeroed first, so Construct has to set every field that is read later.
  uint8_t* UnitRef(int32_t unitId) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(sizeof(UnitRefValue)));
    unitType_->Construct(value, &unitId);
    units_.push_back(value);
    return value;
  }
  // Natives take each argument as one 32-bit word. For a reference or symbol that word is the
  // address of the value, and 0 stands for null.
  uint32_t Word(const void* place) { return Ptr32<const void>(place).Word(); }
  // A symbol value naming `name`, as the persistent natives take it.
  uint32_t SymbolValue(const std::string& name) {
    // The id takes the first two bytes of the four; the other two stay zero from Scratch.
    uint8_t* symbol = Scratch(4);
    const uint16_t id = Id(name);
    memcpy(symbol, &id, sizeof id);
    return Word(symbol);
  }

  FakeReferenceWorld world;
  // Declared after `world` because it refers to it. Members are destroyed in reverse order, so
  // this guard goes before the object it points at; the same holds for `kinds` and `useKinds`.
  ScopedService<ScriptReferenceWorld> useWorld{ScriptReferenceWorldSlot(), world};
  GameObjects kinds;
  ScopedService<ScriptOwnerKinds> useKinds{ScriptOwnerKindsSlot(), kinds};
  RCObjectRef<NativeScriptType> instanceType_;
  RCObjectRef<NativeScriptType> unitType_;
  std::vector<uint8_t*> scratch_;
  std::vector<uint8_t*> units_;
};

TEST_F(ReferenceValuesTest, ReferencesAreEqualOnlyWithTheSameNonZeroId) {
  struct Case {
    int32_t a, b;
    uint8_t expected;
  };
  // The first row is the special one: two references with id 0 name nothing and so are not equal,
  // although their ids match.
  const Case cases[] = {{0, 0, 0}, {40, 40, 1}, {40, 41, 0}};
  for (const Case& test : cases) {
    // 9 is neither true nor false, so a native that writes no result fails the comparison in every
    // row.
    uint8_t same = 9;
    const uint32_t other = Word(InstanceRef(test.b));
    ::test::NativeAt(InstanceRefNatives(), 0)(InstanceRef(test.a), 1, &other, &same);
    EXPECT_EQ(same, test.expected) << test.a << " vs " << test.b;
    same = 9;
    const uint32_t otherUnit = Word(UnitRef(test.b));
    ::test::NativeAt(UnitRefNatives(), 0)(UnitRef(test.a), 1, &otherUnit, &same);
    EXPECT_EQ(same, test.expected) << "units " << test.a << " vs " << test.b;
  }
  uint8_t untouched = 9;
  const uint32_t none = 0;
  ::test::NativeAt(InstanceRefNatives(), 0)(InstanceRef(40), 1, &none, &untouched);
  EXPECT_EQ(untouched, 9) << "a null argument leaves the result";
  // Position 6 is a latent native: calling it returns a sequence object instead of filling a
  // result. The reference holds that sequence while its concrete type is checked with the cast
  // below.
  GCObjectRef wait(FindBuiltLatentNative(NativeTypeRows()[::test::NativeRowOf("NtInstanceRef")], 6)(InstanceRef(40), 0,
                                                                                                    nullptr));
  EXPECT_NE(dynamic_cast<ScriptInstanceRefIsUnBindableSequence*>(static_cast<ScriptSequence*>(wait.Get())), nullptr)
      << "native 6 waits on the reference";
}

TEST_F(ReferenceValuesTest, MakingSureAnInstanceExistsBirthsItOnlyWhenItMay) {
  struct Case {
    const char* what;
    bool live, pending, saveBit;
    int32_t introUnit, resident;
    NetRole role;
    bool clientBlocked;
    int32_t births;
    bool hostOptions;
  };
  // Apart from the blocked client, each row changes one input of the first row, which births. Unit
  // 8 fails because the fake world has only unit 7 loaded, and resident states -1 and 1 both stop
  // the birth where 2 allows it. The save bit alone does not stop it. Only the host passes true
  // for the host options.
  const Case cases[] = {
      {"offline, unknown", false, false, false, 7, 2, NetRole::kOffline, false, 1, false},
      {"alive", true, false, false, 7, 2, NetRole::kOffline, false, 0, false},
      {"pending in the save", false, true, false, 7, 2, NetRole::kOffline, false, 0, false},
      {"save bit without a live instance", false, false, true, 7, 2, NetRole::kOffline, false, 1, false},
      {"unit not loaded", false, false, false, 8, 2, NetRole::kOffline, false, 0, false},
      {"no unit", false, false, false, 0, 2, NetRole::kOffline, false, 0, false},
      {"object not resident", false, false, false, 7, -1, NetRole::kOffline, false, 0, false},
      {"resident record in state 1", false, false, false, 7, 1, NetRole::kOffline, false, 0, false},
      {"client", false, false, false, 7, 2, NetRole::kClient, false, 1, false},
      {"client, blocked", false, false, false, 7, 2, NetRole::kClient, true, 0, false},
      {"host", false, false, false, 7, 2, NetRole::kHost, false, 1, true},
      {"other role", false, false, false, 7, 2, NetRole::kOther, false, 0, false},
  };
  for (const Case& test : cases) {
    world.live = test.live;
    world.pending = test.pending;
    world.saveBit = test.saveBit;
    world.introUnit = test.introUnit;
    world.resident = test.resident;
    world.role = test.role;
    world.clientBlocked = test.clientBlocked;
    // One fake world serves all rows, so births left from the row before would be counted again.
    world.births.clear();
    ::test::NativeAt(InstanceRefNatives(), 3)(InstanceRef(40), 0, nullptr, nullptr);
    // This check is fatal so that `births[0]` below is read only when exactly one entry exists.
    ASSERT_EQ(static_cast<int32_t>(world.births.size()), test.births) << test.what;
    if (test.births == 1) {
      EXPECT_EQ(world.births[0].second, test.hostOptions) << test.what;
    }
  }
  uint8_t bit = 9;
  // The fake world answers true for every id, so a result of 0 means the native turned 65504 down
  // by itself and did not pass on the world's answer.
  world.saveBit = true;
  ::test::NativeAt(InstanceRefNatives(), 5)(InstanceRef(65504), 0, nullptr, &bit);
  EXPECT_EQ(bit, 0) << "ids past the bitset have no bit";
}

TEST_F(ReferenceValuesTest, PersistentNativesReadAndCreateTheVariablesOfTheirId) {
  uint8_t* instance = InstanceRef(40);
  const uint32_t name = SymbolValue("visited");
  // Starting at -1 shows that the 0 below was written by the native and is not a leftover.
  int32_t read = -1;
  ::test::NativeAt(InstanceRefNatives(), 12)(instance, 1, &name, &read);
  EXPECT_EQ(read, 0);
  // The key joins the kind, the symbol id and the number of the reference, here the intro table's
  // "visited" for 40. The test builds it by hand to look at the store without going through a
  // native.
  const PersistentVariableKey key = PersistentVariableKey::Numbered(PersistentVariableKey::kIntro, Id("visited"), 40);
  EXPECT_TRUE(GetPersistentVariableStore().Contains(PersistentTable::kInt, key)) << "a read creates the variable";
  // The first word is the address of the symbol value, while the second is the integer 5 itself.
  const uint32_t set[2] = {name, 5};
  ::test::NativeAt(InstanceRefNatives(), 9)(instance, 2, set, nullptr);
  EXPECT_EQ(GetPersistentVariableStore().GetInt(key), 5);
  // The value 6 differs from the stored 5, so a write made in spite of the null name would show.
  const uint32_t nothing[2] = {0, 6};
  ::test::NativeAt(InstanceRefNatives(), 9)(instance, 2, nothing, nullptr);
  EXPECT_EQ(GetPersistentVariableStore().GetInt(key), 5) << "a null name does nothing";

  uint8_t* unit = UnitRef(7);
  const uint32_t flag[2] = {name, 1};
  ::test::NativeAt(UnitRefNatives(), 9)(unit, 2, flag, nullptr);
  float amount = 2.5f;
  uint32_t amountWord;
  // The float travels as its bit pattern. Assigning it to the word would convert 2.5 to the
  // integer 2.
  memcpy(&amountWord, &amount, 4);
  const uint32_t real[2] = {name, amountWord};
  ::test::NativeAt(UnitRefNatives(), 10)(unit, 2, real, nullptr);
  // Pairs positions 11 with 14, 12 with 15 and 13 with 16. Both results start at zero, so an
  // answer narrower than four bytes leaves equal upper bytes and the whole words can be compared.
  for (uint32_t position = 11; position <= 13; ++position) {
    uint32_t first = 0, second = 0;
    ::test::NativeAt(UnitRefNatives(), position)(unit, 1, &name, &first);
    ::test::NativeAt(UnitRefNatives(), position + 3)(unit, 1, &name, &second);
    EXPECT_EQ(first, second) << "native " << position + 3 << " answers as " << position;
  }
  // The flag written through the unit reference is stored under the unit kind and number 7, apart
  // from the intro variable of the same name used above.
  EXPECT_TRUE(GetPersistentVariableStore().GetBool(
      PersistentVariableKey::Numbered(PersistentVariableKey::kUnit, Id("visited"), 7)));
}

TEST_F(ReferenceValuesTest, UnitReferencesCopyTheirNameAndOwnerAnew) {
  uint8_t* loaded = UnitRef(7);
  auto& source = *reinterpret_cast<UnitRefValue*>(loaded);
  // Fatal, because the next line follows the word as a pointer.
  ASSERT_NE(source.name, 0u);
  EXPECT_STREQ(Ptr32<char>::FromWord(source.name).Get(), "harbour");
  EXPECT_EQ(reinterpret_cast<UnitRefValue*>(UnitRef(8))->name, 0u) << "no name for a unit not loaded";
  // Starts from unit 0, for which the world has no name, so the name found after the assignment
  // must come from `loaded`.
  uint8_t* copy = UnitRef(0);
  unitType_->Assign(copy, loaded);
  auto& target = *reinterpret_cast<UnitRefValue*>(copy);
  // The two words are addresses. The fixture destroys both references separately, so they must not
  // share one name block.
  EXPECT_NE(target.name, source.name);
  EXPECT_STREQ(Ptr32<char>::FromWord(target.name).Get(), "harbour");
  // An assignment replaces the target's contents, so source and target being the same value is the
  // case in which the id could be lost. `target` still views the same block, since Assign works in
  // place.
  unitType_->Assign(copy, copy);
  EXPECT_EQ(target.unitId, 7);
  uint8_t read = 9;
  // Unit 7 remains loaded with this flag set, so the 0 below depends on the reading state alone.
  world.reading = true;
  ::test::NativeAt(UnitRefNatives(), 2)(loaded, 0, nullptr, &read);
  EXPECT_EQ(read, 0) << "not read while its files are still being read";
}

// A game base whose unit reference member lists it with the unit manager; its current-unit
// event (position 54) counts into "heard".
std::string UnitOwnerSource() {
  // The reference sits at byte 4 of the members, and the attach line names the same offset so that
  // it is tied to its owner. The counter at byte 16 fills the last four of the 20 bytes. Moving
  // either member means changing the offsets in the script code and in the test's reader.
  std::string text = R"(
type unitref 7841
  package game "code/game/script/game/game"
  nativevalue
end
type gamebase 7842
  package game "code/game/script/game/game"
  membersize 20
  member native@7841:unitref place 4
  member int heard 16
  attach 7841 4
  handler OnCurrent
)";
  // Empty methods N0 to N53 take positions 0 to 53, which puts OnCurrent at position 54, where the
  // event is looked up.
  for (int k = 0; k < 54; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  // The body pushes the address of byte 16, loads the counter from there, adds 1 and stores it
  // back through that address. The unit argument is declared but not read, so the count goes up
  // whichever unit is named.
  text += R"(  method OnCurrent handler 0 locals 16
    arg native@7841:unitref which 4
    member.addr 16
    member.w 16
    int 1
    iadd
    store.w
    ret
  endmethod
end
)";
  return text;
}

TEST_F(ReferenceValuesTest, OwnersHearOfTheCurrentUnitFromTheUnitManager) {
  LoadedScriptTypes types(Assemble(UnitOwnerSource()));
  ScriptType* base = types.Find(7842);
  ASSERT_NE(base, nullptr);
  // Reads the counter at the offset given in the script source, copying bytes so that no alignment
  // or type is assumed.
  auto heard = [](ScriptObject* object) {
    int32_t count;
    memcpy(&count, object->Members() + 16, sizeof count);
    return count;
  };
  GCObjectRef first(base->CreateObject());
  auto* quiet = static_cast<ScriptObject*>(first.Get());
  quiet->Init();
  EXPECT_EQ(heard(quiet), 0) << "attached while no unit is current: no event";
  EXPECT_EQ(GetScriptUnitManager().Count(), 1u);
  // The manager passes the event to the attached reference, whose owner's counter goes from 0 to
  // 1.
  GetScriptUnitManager().OnUnitBecameCurrent(7);
  EXPECT_EQ(heard(quiet), 1);
  // Created after unit 7 became current. Its reference gets the event while Init attaches it, so
  // no further call to the manager is needed for the count to reach 1.
  GCObjectRef second(base->CreateObject());
  auto* late = static_cast<ScriptObject*>(second.Get());
  late->Init();
  EXPECT_EQ(heard(late), 1) << "attached while a unit is current";
  // Releasing the members destroys the unit reference inside them although `first` still holds the
  // object, and the manager's count falls from 2 to 1. The counter of `quiet` is not read after
  // this point.
  quiet->Reset();
  quiet->ReleaseMembers();
  EXPECT_EQ(GetScriptUnitManager().Count(), 1u) << "a destroyed reference leaves the list";
  // Unit 8 is not loaded in the fake world, yet the event still arrives: `late` goes from 1 to 2.
  GetScriptUnitManager().OnUnitBecameCurrent(8);
  EXPECT_EQ(heard(late), 2);
}

}  // namespace
}  // namespace zyn::test
