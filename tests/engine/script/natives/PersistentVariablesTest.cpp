// Persistent variables: the three tables, their growth, saves and loads, snapshots, and the
// sticky script values that name them and let their owner watch them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/containers/HashPrimes.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/variables/PersistentVariableRef.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;
using Key = PersistentVariableKey;

// Exercises the store of persistent variables directly and through PersistentVariableRef, the
// sticky value that registers a key in one of the three tables. The first tests cover defaults,
// growth, saving, loading and snapshots; the later ones assemble a script type with a sticky int
// member and follow a Set from the store to the watching owner's handler and back through a
// native. The fake owner service and snapshot list stand in for the game's, and decide how an
// owner is identified and how many records fit. Teardown destroys the store, so entries do not
// carry over from one test to the next.
constexpr PersistentTable kBool = PersistentTable::kBool;
constexpr PersistentTable kInt = PersistentTable::kInt;
constexpr PersistentTable kFloat = PersistentTable::kFloat;

// Owners that are instances' script objects by a table of intro ids.
class IntroOwners final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  // Matches by address and writes the id only when it finds the owner. An owner not in the list is
  // keyed by its type instead.
  bool InstanceIntroId(const ScriptObject& object, int32_t* id) override {
    for (const auto& [owner, intro] : intros)
      if (owner == &object) {
        *id = intro;
        return true;
      }
    return false;
  }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return designated; }
  std::vector<std::pair<const ScriptObject*, int32_t>> intros;
  uint16_t designated = 0;
};

// The save system's pending list, as a fixed number of records.
class SnapshotList final : public PersistentSnapshotList {
 public:
  // Filled with 0xEE so that bytes the list has not handed out differ from the zeros of a fresh
  // record. The buffer is not resized later, so record pointers stay valid.
  explicit SnapshotList(uint32_t capacity) : records(capacity * 24, 0xEE), capacity_(capacity) {}
  uint8_t* AllocRecord() override {
    // Null tells the capture that there is no room, and the snapshot is then dropped.
    if (used == capacity_) return nullptr;
    uint8_t* record = records.data() + 24 * used++;
    memset(record, 0, 24);
    return record;
  }
  std::vector<uint8_t> records;
  uint32_t used = 0;

 private:
  uint32_t capacity_;
};

class PersistentVariablesTest : public ::test::ScriptTypeTest {
 protected:
  PersistentVariablesTest() { RegisterNativeScriptTypes(); }
  // Threads are detached and the store is destroyed before the collection, and the types are
  // unregistered last, after the objects made from them could be collected.
  ~PersistentVariablesTest() override {
    RealScriptManager().DetachAllThreads();
    DestroyPersistentVariableStore();  // releases the names its entries hold
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  PersistentVariableStore& store = GetPersistentVariableStore();
};

TEST_F(PersistentVariablesTest, AFreshGlobalReadsItsDefaultAndStaysInItsTable) {
  PersistentVariableRef sticky;
  sticky.Construct(Id("fresh_flag"), PersistentVariableRef::kModeGlobal);
  // Reading is enough to have the entry in the bool table, as the count of 1 below shows.
  EXPECT_EQ(sticky.Get(kBool), 0u);
  const Key global = Key::Global(Id("fresh_flag"));
  EXPECT_TRUE(store.Contains(kBool, sticky.registeredKey));
  EXPECT_EQ(store.Count(kBool), 1u);
  EXPECT_FALSE(store.Contains(kInt, sticky.registeredKey)) << "each sticky type has its own table";
  EXPECT_EQ(store.Get(kInt, global, 7), 7u) << "a missing key is added with the default given";
  EXPECT_EQ(store.GetInt(global), 7);
  sticky.Destroy();
}

TEST_F(PersistentVariablesTest, TablesGrowToTheTabledPrimeOfTheirCount) {
  // Seventeen entries fill seventeen buckets without growth. The eighteenth makes the count exceed
  // the buckets, and the table moves to the prime that HashPrimeAtLeast gives for 18.
  for (int32_t owner = 0; owner < 17; ++owner) store.Set(kBool, Key::Numbered(Key::kIntro, Id("grow"), owner), 1);
  EXPECT_EQ(store.BucketCount(kBool), 17u);
  store.Set(kBool, Key::Numbered(Key::kIntro, Id("grow"), 17), 1);
  EXPECT_EQ(store.Count(kBool), 18u);
  EXPECT_EQ(store.BucketCount(kBool), HashPrimeAtLeast(18));
  // Reads all the keys again after the growth, since an entry not moved to its new bucket would no
  // longer be found.
  for (int32_t owner = 0; owner < 18; ++owner)
    EXPECT_TRUE(store.GetBool(Key::Numbered(Key::kIntro, Id("grow"), owner))) << owner;
  store.Reset();
  EXPECT_EQ(store.Count(kBool), 0u);
}

TEST_F(PersistentVariablesTest, SavedSectionsKeepKeysAndValuesButNoWatchers) {
  const Key negative = Key::Numbered(Key::kUnit, Id("saved_int"), -5);
  const Key global = Key::Global(Id("saved_flag"));
  store.Set(kInt, negative, static_cast<uint32_t>(-12));
  store.Set(kBool, global, 1);
  float half = 0.5f;
  uint32_t halfWord;
  // The store holds 32-bit words, so a float is kept as its bits: 0.5f is 0x3F000000.
  memcpy(&halfWord, &half, sizeof halfWord);
  store.Set(kFloat, Key::Global(Id("saved_float")), halfWord);

  std::vector<uint8_t> sections[3];
  for (PersistentTable table : {kBool, kInt, kFloat}) {
    // The table numbers start at 1 and the array at 0, so the int table's bytes land in
    // sections[1].
    std::vector<uint8_t>& section = sections[static_cast<uint32_t>(table) - 1];
    section.assign(store.SaveBytes(table), 0);
    store.Save(table, section.data(), static_cast<uint32_t>(section.size()));
  }
  // A header of 12 bytes, then one record of 24 for the single int variable.
  ASSERT_EQ(sections[1].size(), 12u + 24u);
  PersistentSaveRecord record;
  memcpy(&record, sections[1].data() + 12, sizeof record);
  // The owner number is saved as two 32-bit halves. For -5 the high half is all ones, which reads
  // as -1.
  EXPECT_EQ(record.ownerLow, -5);
  EXPECT_EQ(record.ownerHigh, -1) << "owner numbers are sign-extended";
  EXPECT_EQ(record.kind, Key::kUnit);
  EXPECT_EQ(static_cast<int32_t>(record.value), -12);
  EXPECT_EQ(PersistentSaveSection(kBool), 8u);
  EXPECT_EQ(PersistentTableOfSection(10), kFloat);

  // Empties the tables first, so the values read below can only come from the saved bytes.
  store.Reset();
  for (PersistentTable table : {kBool, kInt, kFloat}) {
    const std::vector<uint8_t>& section = sections[static_cast<uint32_t>(table) - 1];
    EXPECT_TRUE(store.Load(table, section.data(), static_cast<uint32_t>(section.size())));
  }
  EXPECT_EQ(store.GetInt(negative), -12);
  EXPECT_TRUE(store.GetBool(global));
  EXPECT_EQ(store.GetFloat(Key::Global(Id("saved_float"))), 0.5f);
  EXPECT_EQ(store.Watcher(kInt, negative), nullptr);
}

TEST_F(PersistentVariablesTest, BrokenSectionsLoadWhatTheyCanAndNoMore) {
  store.Set(kInt, Key::Global(Id("kept_before_load")), 3);
  std::vector<uint8_t> section(12 + 2 * 24, 0);
  const uint32_t two = 2;
  // The entry count sits at byte 8 of the 12-byte header, and the records follow from byte 12.
  memcpy(section.data() + 8, &two, 4);
  PersistentSaveRecord good = {};
  good.name = Id("loaded_name");
  good.kind = Key::kGlobal;
  good.value = 9;
  PersistentSaveRecord unnamed = good;
  unnamed.name = 0xFFF0;  // beyond the symbol table
  memcpy(section.data() + 12, &good, 24);
  // The second record starts at 12 + 24 = 36.
  memcpy(section.data() + 36, &unnamed, 24);
  EXPECT_TRUE(store.Load(kInt, section.data(), static_cast<uint32_t>(section.size())));
  EXPECT_EQ(store.Count(kInt), 1u) << "the loaded section replaced the table; the unnamed entry is dropped";
  EXPECT_EQ(store.GetInt(Key::Global(good.name)), 9);

  // Three records would need 12 + 3 * 24 = 84 bytes, but the section has 60, so it is refused
  // whole. Eleven bytes do not even hold the header.
  const uint32_t tooMany = 3;
  memcpy(section.data() + 8, &tooMany, 4);
  EXPECT_FALSE(store.Load(kInt, section.data(), static_cast<uint32_t>(section.size())));
  EXPECT_FALSE(store.Load(kInt, section.data(), 11));
  // A refused section also empties the table: the entry loaded above is gone.
  EXPECT_EQ(store.Count(kInt), 0u);
}

TEST_F(PersistentVariablesTest, SnapshotsRecordTheValueAndReplayIt) {
  SnapshotList list(1);
  ScopedService<PersistentSnapshotList> use(PersistentSnapshotListSlot(), list);
  PersistentVariableRef counter;
  counter.ConstructDefault();
  // The variable starts at 41 under owner number -3, a negative one so that the sign extension is
  // checked in the snapshot too.
  counter.Bind(kInt, Id("snapshot_count"), Key::kNumber, -3, 41);
  counter.CaptureSnapshot(kInt);
  counter.CaptureSnapshot(kInt);  // the list is full: dropped
  ASSERT_EQ(list.used, 1u);
  PersistentSnapshotRecord record;
  memcpy(&record, list.records.data(), sizeof record);
  // The record's type counts from 0, so int is 1 here, one less than its table number.
  EXPECT_EQ(record.type, 1u);
  EXPECT_EQ(record.value, 41u);
  EXPECT_EQ(record.kind, Key::kNumber);
  EXPECT_EQ(record.ownerHigh, -1);
  EXPECT_EQ(record.unused[0] | record.unused[4], 0) << "unwritten bytes are zero";
  // Changes the variable after the capture, so reading 41 again proves that the replay wrote it.
  counter.Set(kInt, 2);
  PersistentVariableRef::ApplySnapshot(list.records.data());
  EXPECT_EQ(counter.Get(kInt), 41u);
  counter.Destroy();
}

// A game base whose sticky int member "counter" (of the owner's identity) counts the change
// events its owner hears; its native 0 sets the variable again from inside the handler.
std::string WatchingSource(uint16_t counterName) {
  // The offsets are a contract with the C++ helpers: the sticky member at 4, heard at 52 and last
  // at 56 are read from there by Counter and Heard. The attach line names the same offset 4. The
  // variable's name goes in as its symbol number, so it equals Id("counter") in the tests.
  std::string text = R"(
type stickyint 7831
  package game "code/game/script/game/game"
  nativevalue
end
type gamebase 7832
  package game "code/game/script/game/game"
  membersize 60
  member native@7831:stickyint counter 4 = record()" + std::to_string(counterName) + R"(, 0)
  member int heard 52
  member int last 56
  attach 7831 4
  handler OnBool
  handler OnInt
  handler OnFloat
  method N0 native locals 8
    arg int value 4
  endmethod
)";
  // Adds N1 to N47, so that with N0 there are 48 methods ahead of the handlers.
  for (int k = 1; k < 48; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  // OnInt raises heard by one, stores the value in last, and then calls N0 on its own object with
  // that value. The count is written before the call, so it stands whatever the native does. The
  // bool and float handlers are empty.
  text += R"(  method OnBool handler 0
  endmethod
  method OnInt handler 1 locals 56
    arg native@7831:stickyint which 4
    arg int value 52
    member.addr 52
    member.w 52
    int 1
    iadd
    store.w
    member.addr 56
    local.w 52
    store.w
    local.w 52
    self
    callobj 1 N0
    ret
  endmethod
  method OnFloat handler 2
  endmethod
end
)";
  return text;
}

// Kept outside the fixture because a native is a plain function pointer without captures. A test
// that raises an event sets the key first, to the watched variable or to an unrelated one.
Key gSetAgainKey;
uint32_t gSetAgainCalls = 0;
void SetAgain(void*, uint32_t count, const uint32_t* arguments, void*) {
  ++gSetAgainCalls;
  GetPersistentVariableStore().Set(kInt, gSetAgainKey, count > 0 ? arguments[0] : 0);
}

class StickyOwnerTest : public PersistentVariablesTest {
 protected:
  StickyOwnerTest() : types_(Assemble(WatchingSource(Id("counter")))) {
    base_ = types_.Find(7832);
    // Bound before an owner exists, so the first event already finds the native.
    if (base_ != nullptr) base_->NativeType()->BindNative(0, &SetAgain);
    gSetAgainCalls = 0;
  }
  // An owner; an instance's script object of that intro id unless it is 0.
  ScriptObject* NewOwner(int32_t introId) {
    EXPECT_NE(base_, nullptr);
    if (base_ == nullptr) return nullptr;
    held_.emplace_back(base_->CreateObject());
    auto* object = static_cast<ScriptObject*>(held_.back().Get());
    // The id must be listed before Init: the object's sticky member is attached there, and its key
    // is made from what the owner service answers.
    if (introId != 0) owners.intros.emplace_back(object, introId);
    object->Init();
    return object;
  }
  static PersistentVariableRef& Counter(ScriptObject* object) {
    return *reinterpret_cast<PersistentVariableRef*>(object->Members() + 4);
  }
  static int32_t Heard(ScriptObject* object) {
    int32_t heard;
    memcpy(&heard, object->Members() + 52, sizeof heard);
    return heard;
  }

  IntroOwners owners;
  ScopedService<ScriptOwnerKinds> useOwners{ScriptOwnerKindsSlot(), owners};
  LoadedScriptTypes types_;
  ScriptType* base_ = nullptr;
  // Declared after types_, so the references are dropped before the types go. The base fixture's
  // destructor collects the objects after that.
  std::vector<GCObjectRef> held_;
};

TEST_F(StickyOwnerTest, AnOwnerHearsEachSetOnceEvenWhenItsHandlerSetsAgain) {
  ScriptObject* owner = NewOwner(300);
  ASSERT_NE(owner, nullptr);
  PersistentVariableRef& counter = Counter(owner);
  const Key expected = Key::Numbered(Key::kIntro, Id("counter"), 300);
  EXPECT_EQ(counter.registeredKey, expected) << "an instance owner keys the variable by its intro id";
  EXPECT_EQ(store.Watcher(kInt, expected), owner);
  gSetAgainKey = expected;
  // The handler calls native 0, which sets the same key to 5 while the event is still running. The
  // watcher is out of the store for that time, so the inner Set changes the value but reaches no
  // handler.
  counter.Set(kInt, 5);
  EXPECT_EQ(Heard(owner), 1);
  EXPECT_EQ(gSetAgainCalls, 1u) << "the handler's own Set raised no second event";
  EXPECT_EQ(store.Watcher(kInt, expected), owner) << "the watcher is back after its event";
  // Set through the store this time, not through the sticky value; the owner hears it just the
  // same.
  store.Set(kInt, expected, 6);
  EXPECT_EQ(Heard(owner), 2);
  // Another reference to the same variable (an instance reference's kind 0 key) is the same.
  PersistentVariableRef viaReference;
  viaReference.ConstructDefault();
  viaReference.key = expected;
  // The key was filled in by hand, so the name's reference is added by hand too, to balance the
  // one that Destroy releases.
  GetSymbolManager().AddRef(expected.name);
  EXPECT_TRUE(viaReference.SameVariable(counter));
  EXPECT_EQ(viaReference.Get(kInt), 6u);
  viaReference.Destroy();
}

TEST_F(StickyOwnerTest, TheLastOwnerAttachedWatchesAndEitherValueGoingEndsTheWatch) {
  ScriptObject* first = NewOwner(301);
  ScriptObject* second = NewOwner(301);
  ASSERT_NE(second, nullptr);
  const Key key = Counter(first).registeredKey;
  EXPECT_TRUE(Counter(first).SameVariable(Counter(second)));
  EXPECT_EQ(store.Watcher(kInt, key), second);
  // Points the native at another variable, so its own Set cannot touch the watched one.
  gSetAgainKey = Key::Global(Id("unrelated"));
  store.Set(kInt, key, 1);
  EXPECT_EQ(Heard(first), 0);
  EXPECT_EQ(Heard(second), 1);
  // Releases the members of the first owner, which was not the watcher. The two sticky values
  // share one key, so this still ends the second owner's watch, and the next Set is heard by
  // neither.
  first->Reset();
  first->ReleaseMembers();
  EXPECT_EQ(store.Watcher(kInt, key), nullptr) << "destroying either watching value ends the watch";
  store.Set(kInt, key, 2);
  EXPECT_EQ(Heard(second), 1);
}

TEST_F(StickyOwnerTest, NativeBindingTakesTheWatchAway) {
  ScriptObject* owner = NewOwner(302);
  ASSERT_NE(owner, nullptr);
  PersistentVariableRef native;
  native.ConstructDefault();
  native.Bind(kInt, Id("counter"), Key::kIntro, 302, 0);  // kind 0 is not global: a numbered key
  EXPECT_EQ(native.registeredKey.kind, Key::kNumber);
  PersistentVariableRef same;
  same.ConstructDefault();
  same.Bind(kInt, Id("counter"), Key::kGlobal, 0, 0);
  // Three variables now share the name "counter" under different kinds: a number, a global and an
  // intro id. The kind is part of the key, so binding the other two leaves this one alone.
  EXPECT_EQ(store.Watcher(kInt, Counter(owner).registeredKey), owner) << "other keys keep their watcher";
  // Binding the owner's own key from native code.
  gSetAgainKey = Key::Global(Id("unrelated"));
  PersistentVariableRef rebinding;
  rebinding.ConstructDefault();
  rebinding.key = Counter(owner).registeredKey;
  GetSymbolManager().AddRef(rebinding.key.name);
  rebinding.Register(kInt, 0);
  // A null watcher ends the watch on the owner's key. The owner and its sticky value still exist,
  // but the Set below finds nobody to tell.
  store.SetWatcher(kInt, rebinding.registeredKey, nullptr);
  store.Set(kInt, rebinding.registeredKey, 4);
  EXPECT_EQ(Heard(owner), 0) << "no watcher, no event";
  native.Destroy();
  same.Destroy();
  rebinding.Destroy();
}

TEST_F(StickyOwnerTest, OtherOwnersAreNamedByTheirTypesSymbolsNeverByAddresses) {
  const uint16_t typeName = base_ != nullptr ? base_->NameSymbol() : 0;
  const uint16_t package = base_ != nullptr ? base_->PackageSymbol() : 0;
  ScriptObject* plain = NewOwner(0);
  ASSERT_NE(plain, nullptr);
  // With no intro id the key is built from the type's name and package symbols and owner number 0.
  // These are the same in every run, which an object's address would not be.
  EXPECT_EQ(Counter(plain).registeredKey, (Key{typeName, package, Id("counter"), Key::kScriptType, 0}));
  // Set between the two owners, because the kind is chosen when an owner is initialised: the first
  // was keyed as kScriptType, the next gets kOwnerFields.
  owners.designated = package;
  ScriptObject* designated = NewOwner(0);
  EXPECT_EQ(Counter(designated).registeredKey, (Key{typeName, package, Id("counter"), Key::kOwnerFields, 0}))
      << "the designated package's objects keep kind 3 with the same stable words";
  EXPECT_EQ(store.Watcher(kInt, Counter(designated).registeredKey), designated);
}

TEST_F(StickyOwnerTest, AWatcherGoneDuringItsOwnEventIsNotPutBack) {
  ScriptObject* owner = NewOwner(303);
  ASSERT_NE(owner, nullptr);
  const Key key = Counter(owner).registeredKey;
  // Native 0 runs inside the handler: here it drops the owner's value and collects it.
  gSetAgainKey = Key::Global(Id("unrelated"));
  // Replaces the fixture's SetAgain for this test. The lambda has no captures, so it converts to
  // the plain function pointer a native needs, and self is the owner that called it from its
  // handler.
  base_->NativeType()->BindNative(0, [](void* self, uint32_t, const uint32_t*, void*) {
    auto* object = static_cast<ScriptObject*>(self);
    Counter(object).Destroy();
  });
  // The order is event, handler, native, Destroy, and then the return to the store, which must
  // notice that the watch has ended and not put the owner back.
  store.Set(kInt, key, 8);
  EXPECT_EQ(Heard(owner), 1);
  EXPECT_EQ(store.Watcher(kInt, key), nullptr);
}

}  // namespace
}  // namespace zyn::test
