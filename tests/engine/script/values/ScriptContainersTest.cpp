// Script containers and the value rules under them: growth, element lifetimes (texts,
// holders, nested containers), removal, assignment between typed and untyped containers,
// the key order of maps, and what the collector traces through them.
#include "engine/script/values/ScriptContainers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/values/ScriptDtpStructRef.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

// Drives script arrays and maps through type descriptors written by hand, so no script type has to
// be loaded. Word packs the kind into the low bits and the count from bit 8 up, so a count of 3
// adds 0x300. Values go in and out as raw bytes, and the descriptor decides what a copy means:
// texts are duplicated, holders are shared, and objects are kept by tracing. A container that must
// survive a FullCollect inside a test needs a GCObjectRef; the others are left for the fixture's
// last collection, which checks that nothing stays behind.
constexpr uint32_t Word(ValueKind kind, uint32_t count = 0) { return static_cast<uint32_t>(kind) | count << 8; }

// Descriptors sit in static data, which 32-bit words can address.
const TypeDescriptor kInt{Word(ValueKind::kInt), 0, 0, nullptr};
const TypeDescriptor kFloat{Word(ValueKind::kFloat), 0, 0, nullptr};
const TypeDescriptor kString{Word(ValueKind::kString), 0, 0, nullptr};
const TypeDescriptor kBool{Word(ValueKind::kBool), 0, 0, nullptr};
// The 7 names the object type: SameType must tell this descriptor from one that differs only in
// having 8 there.
const TypeDescriptor kObject{Word(ValueKind::kObjectReference), 7, 0, nullptr};
const TypeDescriptor kHolder{Word(ValueKind::kStructReference), 9, 0, nullptr};
// The payload pointer is not const, hence the cast. Nothing may write through it, because the
// descriptors are const objects.
const TypeDescriptor kIntArray{Word(ValueKind::kDynamicArray), 0, 0, const_cast<TypeDescriptor*>(&kInt)};
const TypeDescriptor kObjectArray{Word(ValueKind::kDynamicArray), 0, 0, const_cast<TypeDescriptor*>(&kObject)};
const TypeDescriptor kStringArray{Word(ValueKind::kDynamicArray), 0, 0, const_cast<TypeDescriptor*>(&kString)};
const TypeDescriptor kThreeStrings{Word(ValueKind::kFixedArray, 3), 0, 0, const_cast<TypeDescriptor*>(&kString)};

// struct { string name; object target; int score; } with its member array counted in place.
struct {
  // g_pairType is given only the address of members, so the count is placed ahead of them.
  uint32_t count = 3;
  // Each member takes one 32-bit word, which gives the offsets 0, 4 and 8 and the struct size of
  // 12 below.
  MemberDescriptor members[3] = {{kString, 0, 0, 0}, {kObject, 4, 0, 0}, {kInt, 8, 0, 0}};
} g_pairMembers;
// The flags must agree with the members: target is a reference the collector has to follow, and
// name is a text that has to be freed.
StructTypeRecord g_pairType{0, StructTypeRecord::kHoldsReferences | StructTypeRecord::kNeedsDestruction, 0, 12, 0,
                            {g_pairMembers.members}};
const TypeDescriptor kPair{Word(ValueKind::kStruct), 11, 0, &g_pairType};

const uint8_t* Bytes(const void* value) { return static_cast<const uint8_t*>(value); }
int32_t IntAt(const uint8_t* place) { return static_cast<int32_t>(LoadWord(place)); }
// A word of 0 comes back as a null pointer, which is how a default-constructed text reads in these
// tests.
const char* TextAt(const uint8_t* place) { return Ptr32<const char>::FromWord(LoadWord(place)).Get(); }

// Reports its own life through a flag that the test owns. The destructor writes to the flag, so a
// test has to collect the object before the flag goes out of scope.
class Target final : public GCObject {
 public:
  explicit Target(bool* alive) : alive_(alive) { *alive_ = true; }
  ~Target() override { *alive_ = false; }

 private:
  bool* alive_;
};

class ScriptContainersTest : public testing::Test {
 protected:
  // Collecting first keeps garbage from earlier tests out of the baseline; if it were counted, its
  // later removal could hide a leak of the same size.
  ScriptContainersTest() { gc.FullCollect(); baseline = gc.GetLiveCount(); }
  // Runs after the test body, when the local GCObjectRefs are gone, so containers made there have
  // no root left.
  ~ScriptContainersTest() override {
    gc.FullCollect();
    EXPECT_EQ(gc.GetLiveCount(), baseline) << "every container made here was collected";
  }
  IncrementalCollector& gc = RealGarbageCollector();
  int32_t baseline = 0;
};

TEST_F(ScriptContainersTest, ArraysDoubleUpTo128ThenGrowBy128) {
  ScriptDynArrayImpl* array = ScriptDynArrayImpl::Create(&kInt);
  std::vector<uint32_t> capacities;
  for (int32_t i = 0; i < 512; ++i) {
    array->PushBack(Bytes(&i));
    // Notes a capacity only when it changes, so the list is the history of growth: 128 still
    // doubles to 256, and from there each step adds 128, giving 384 and 512.
    if (capacities.empty() || capacities.back() != array->Capacity()) capacities.push_back(array->Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 384, 512}));
  EXPECT_EQ(IntAt(array->At(300)), 300);

  array->Resize(0);
  EXPECT_EQ(array->Count(), 0u);
  EXPECT_EQ(array->Capacity(), 512u) << "Resize(0) keeps the storage";
  // The kept storage last held 2 at index 2, so reading 0 there proves that the element was
  // constructed anew and not just uncovered.
  array->Resize(3);
  EXPECT_EQ(IntAt(array->At(2)), 0) << "new elements are default-constructed";
  array->Clear();
  EXPECT_EQ(array->Capacity(), 0u) << "Clear frees it";
}

// A few words of elements live inside the array, so such an array is one heap block;
// elements keep their values (texts their own copies) as the storage grows in place and
// then moves out, also when the pushed value is one of the array's own elements.
TEST_F(ScriptContainersTest, SmallArraysHoldTheirElementsInsideThemselvesUntilTheyOutgrowIt) {
  ScriptDynArrayImpl* ints = ScriptDynArrayImpl::Create(&kInt);
  // Taken after Create, so the block of the array itself is already counted and only separate
  // element storage can raise the number.
  const int32_t blocksBefore = GameHeap().GetLiveBlocks();
  for (int32_t i = 0; i < 2; ++i) ints->PushBack(Bytes(&i));
  EXPECT_EQ(GameHeap().GetLiveBlocks(), blocksBefore) << "two ints take no storage block";
  for (int32_t i = 2; i < 5; ++i) ints->PushBack(Bytes(&i));
  EXPECT_EQ(GameHeap().GetLiveBlocks(), blocksBefore + 1) << "five ints have moved to a block";
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(IntAt(ints->At(static_cast<uint32_t>(i))), i);
  // The argument points into the very storage that growth replaces, so PushBack has to read it
  // before the old storage goes.
  for (uint32_t i = 5; i < 9; ++i) ints->PushBack(ints->At(1));  // the ninth moves the storage
  ASSERT_EQ(ints->Count(), 9u);
  for (uint32_t i = 5; i < 9; ++i) EXPECT_EQ(IntAt(ints->At(i)), 1) << i;
  ScriptDynArrayImpl* copy = ScriptDynArrayImpl::Copy(*ints);
  // The array is cut to two elements while its storage still has room for more; the next Copy must
  // go by the count and not by the capacity.
  copy->Resize(2);
  ScriptDynArrayImpl* small = ScriptDynArrayImpl::Copy(*copy);
  EXPECT_EQ(IntAt(small->At(1)), 1);
  ints->Clear();
  const int32_t seven = 7;
  ints->PushBack(Bytes(&seven));
  EXPECT_EQ(IntAt(ints->At(0)), 7) << "a cleared array takes its inside room again";

  ScriptDynArrayImpl* flags = ScriptDynArrayImpl::Create(&kBool);
  const uint8_t flagValues[] = {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};  // past 16 bytes
  for (uint8_t flag : flagValues) flags->PushBack(&flag);
  ASSERT_EQ(flags->Count(), std::size(flagValues));
  EXPECT_EQ(memcmp(flags->At(0), flagValues, sizeof flagValues), 0) << "bools are one byte each";

  ScriptDynArrayImpl* names = ScriptDynArrayImpl::Create(&kString);
  const uint32_t first = Ptr32<const char>("first").Word();
  names->PushBack(Bytes(&first));
  // Every text is checked again after each push, so a growth step that loses or frees an earlier
  // element fails in the round where it happens.
  for (uint32_t i = 1; i < 6; ++i) {
    names->PushBack(names->At(0));
    ASSERT_EQ(names->Count(), i + 1);
    for (uint32_t j = 0; j <= i; ++j) EXPECT_STREQ(TextAt(names->At(j)), "first") << i << " " << j;
    // Two elements sharing one text would free it twice when the array is destroyed.
    EXPECT_NE(TextAt(names->At(i)), TextAt(names->At(0)));
  }
}

TEST_F(ScriptContainersTest, ElementsAreCopiedSetRemovedAndPopped) {
  ScriptDynArrayImpl* names = ScriptDynArrayImpl::Create(&kString);
  static char text[] = "alpha";  // static data: a 32-bit word can address it
  const uint32_t word = Ptr32<char>(text).Word();
  names->PushBack(Bytes(&word));
  EXPECT_STREQ(TextAt(names->At(0)), "alpha");
  EXPECT_NE(TextAt(names->At(0)), text) << "the array holds its own copy";

  const uint32_t beta = Ptr32<const char>("beta").Word();
  // Setting past the end extends the array: with one element present, index 3 makes the count 4
  // and leaves null texts at 1 and 2.
  names->SetAt(3, Bytes(&beta));
  ASSERT_EQ(names->Count(), 4u);
  EXPECT_EQ(TextAt(names->At(1)), nullptr);
  EXPECT_STREQ(TextAt(names->At(3)), "beta");

  names->RemoveAt(0);
  // After the first removal three elements remain, so -1 and 3 are both out of range and change
  // nothing. "beta" has moved from index 3 to 2.
  names->RemoveAt(-1);
  names->RemoveAt(3);
  ASSERT_EQ(names->Count(), 3u);
  EXPECT_STREQ(TextAt(names->At(2)), "beta");
  names->Pop();
  names->Pop();
  names->Pop();
  names->Pop();  // empty: nothing
  EXPECT_EQ(names->Count(), 0u);
}

TEST_F(ScriptContainersTest, AssignmentFollowsTheElementTypes) {
  ScriptDynArrayImpl* ints = ScriptDynArrayImpl::Create(&kInt);
  for (int32_t i : {4, 5, 6}) ints->PushBack(Bytes(&i));
  ScriptDynArrayImpl* strings = ScriptDynArrayImpl::Create(&kString);
  const uint32_t keep = Ptr32<const char>("keep").Word();
  strings->PushBack(Bytes(&keep));

  strings->Assign(*ints);
  ASSERT_EQ(strings->Count(), 1u) << "another element type changes nothing";
  EXPECT_STREQ(TextAt(strings->At(0)), "keep");

  // A null element type makes the array untyped until something is assigned to it.
  ScriptDynArrayImpl* untyped = ScriptDynArrayImpl::Create(nullptr);
  untyped->Assign(*ints);
  EXPECT_EQ(untyped->ElementType().Kind(), ValueKind::kInt) << "an untyped array takes the type";
  ASSERT_EQ(untyped->Count(), 3u);
  // Assignment reserves exactly the count of the source; growing by pushes would have given 4.
  EXPECT_EQ(untyped->Capacity(), 3u);

  ScriptDynArrayImpl* same = ScriptDynArrayImpl::Create(&kInt);
  int32_t old = 9;
  same->PushBack(Bytes(&old));
  same->Assign(*ints);
  EXPECT_EQ(same->Count(), 3u) << "an equal type is cleared, then copied";
  EXPECT_EQ(IntAt(same->At(0)), 4);
  // Since assignment clears the target before it copies, assigning an array to itself must be
  // caught, or the elements would be lost.
  same->Assign(*same);
  EXPECT_EQ(same->Count(), 3u);
}

TEST_F(ScriptContainersTest, MapsKeepTheirKeysInByteOrder) {
  ScriptMapImpl* map = ScriptMapImpl::Create(&kInt);
  const char* keys[] = {"delta", "Alpha", "alpha", "charlie", "bravo"};
  // Each value is the key's place in the insertion order, so the checks below can tell which entry
  // they reached: "delta" holds 0 and "Alpha" holds 1.
  for (int32_t i = 0; i < 5; ++i) StoreWord(map->FindOrAdd(keys[i]), static_cast<uint32_t>(i));
  ASSERT_EQ(map->Count(), 5u);
  // Capitals sort before small letters in byte order, so "Alpha" comes ahead of "alpha".
  const char* order[] = {"Alpha", "alpha", "bravo", "charlie", "delta"};
  for (int32_t p = 0; p < 5; ++p) EXPECT_STREQ(map->KeyAt(p), order[p]) << p;
  EXPECT_EQ(IntAt(map->At(0)), 1) << "keys differing in case are different keys";
  EXPECT_EQ(IntAt(map->At(5 - 1)), 0);
  EXPECT_EQ(IntAt(map->At(0)), 1) << "going back to position 0 works";
  EXPECT_EQ(map->At(-1), nullptr);
  EXPECT_EQ(map->At(5), nullptr);

  EXPECT_EQ(map->FindOrAdd("bravo"), map->Find("bravo"));
  EXPECT_EQ(map->Find("echo"), nullptr);
  // Erasing an absent key is allowed and leaves the count alone.
  map->Erase("echo");
  EXPECT_EQ(map->Count(), 5u);
  map->Erase("bravo");
  EXPECT_EQ(map->Count(), 4u);
  // Positions close up after an erase: "charlie" moves from 3 to 2.
  EXPECT_STREQ(map->KeyAt(2), "charlie");

  ScriptMapImpl* texts = ScriptMapImpl::Create(&kString);
  texts->Assign(*map);
  EXPECT_EQ(texts->Count(), 0u) << "another value type changes nothing";
  ScriptMapImpl* copy = ScriptMapImpl::Create(nullptr);
  copy->Assign(*map);
  ASSERT_EQ(copy->Count(), 4u);
  EXPECT_EQ(IntAt(copy->Find("delta")), 0);
  // Clearing the source shows that the assigned map owns its entries.
  map->Clear();
  EXPECT_EQ(map->Count(), 0u);
  EXPECT_EQ(copy->Count(), 4u);
}

TEST_F(ScriptContainersTest, StructFixedArrayAndHolderElementsOwnTheirParts) {
  bool targetAlive = false;
  auto* target = new Target(&targetAlive);
  ScriptDynArrayImpl* pairs = ScriptDynArrayImpl::Create(&kPair);
  EXPECT_EQ(pairs->ElementSize(), 12u);
  // Laid out by hand to match g_pairMembers: name at 0, target at 4, score at 8. The literal is
  // never freed, because the array copies the text on each push.
  uint8_t pair[12] = {};
  StoreWord(pair, Ptr32<const char>("name").Word());
  StoreWord(pair + 4, Ptr32<GCObject>(target).Word());
  StoreWord(pair + 8, 42);
  pairs->PushBack(pair);
  pairs->PushBack(pair);
  EXPECT_STREQ(TextAt(pairs->At(1)), "name");
  EXPECT_NE(TextAt(pairs->At(0)), TextAt(pairs->At(1)));
  EXPECT_EQ(IntAt(pairs->At(1) + 8), 42);

  ScriptDynArrayImpl* triples = ScriptDynArrayImpl::Create(&kThreeStrings);
  EXPECT_EQ(triples->ElementSize(), 12u);
  triples->Resize(2);
  // The second triple's third text, at byte 8 of the element; a fixed array keeps its elements in
  // place.
  EXPECT_EQ(TextAt(triples->At(1) + 8), nullptr);
  uint8_t triple[12] = {};
  // The words around it stay 0, so the first and third texts are null and must copy as null.
  StoreWord(triple + 4, Ptr32<const char>("middle").Word());
  triples->SetAt(0, triple);
  EXPECT_STREQ(TextAt(triples->At(0) + 4), "middle");

  ScriptDynArrayImpl* holders = ScriptDynArrayImpl::Create(&kHolder);
  holders->Resize(1);
  holders->PushBack(holders->At(0));
  EXPECT_EQ(LoadWord(holders->At(0)), LoadWord(holders->At(1))) << "copies share the holder";
  // One reference for each element; a count above 2 would mean that moving the elements kept an
  // extra one.
  EXPECT_EQ(Ptr32<ScriptDtpStructRef>::FromWord(LoadWord(holders->At(0)))->GetRefCount(), 2);

  // Traced through the struct: the target lives while the array is held.
  GCObjectRef hold(pairs);
  gc.FullCollect();
  EXPECT_TRUE(targetAlive);
  // The array itself stays held, so the target can only go because its element was destroyed.
  pairs->Clear();
  gc.FullCollect();
  EXPECT_FALSE(targetAlive);
}

TEST_F(ScriptContainersTest, TheCollectorTracesNestedContainers) {
  bool alive[2] = {};
  ScriptMapImpl* map = ScriptMapImpl::Create(&kObjectArray);
  uint8_t* slot = map->FindOrAdd("crew");
  ASSERT_NE(LoadWord(slot), 0u) << "a map value of array kind starts as an empty array";
  auto* crew = Ptr32<ScriptDynArrayImpl>::FromWord(LoadWord(slot)).Get();
  for (bool& flag : alive) {
    const uint32_t word = Ptr32<GCObject>(new Target(&flag)).Word();
    crew->PushBack(Bytes(&word));
  }
  // Nothing roots the map before this line, so no collection may run earlier. The targets are
  // reachable only through crew, and crew only through the map.
  GCObjectRef hold(map);
  gc.FullCollect();
  EXPECT_TRUE(alive[0] && alive[1]);

  // Cuts the one path to the nested array while the map lives on, so both targets become
  // unreachable together.
  map->Erase("crew");
  gc.FullCollect();
  EXPECT_FALSE(alive[0] || alive[1]);
}

// Arrays of the same kind also compare their element types, so an array of ints differs from one
// of strings, and fixed arrays of three and two strings differ by count alone.
TEST(ScriptValueTest, TypesCompareByKindCountAndName) {
  const TypeDescriptor otherObject{Word(ValueKind::kObjectReference), 8, 0, nullptr};
  const TypeDescriptor twoStrings{Word(ValueKind::kFixedArray, 2), 0, 0, const_cast<TypeDescriptor*>(&kString)};
  struct Case {
    const TypeDescriptor* a;
    const TypeDescriptor* b;
    bool same;
  };
  const Case cases[] = {
      {&kInt, &kInt, true},        {&kInt, &kFloat, false},           {&kObject, &otherObject, false},
      {&kIntArray, &kIntArray, true}, {&kIntArray, &kStringArray, false}, {&kThreeStrings, &twoStrings, false},
      {&kPair, &kPair, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SameType(*c.a, *c.b), c.same) << c.a->typeWord << " " << c.b->typeWord;

  struct Size {
    const TypeDescriptor* type;
    uint32_t bytes;
  };
  const TypeDescriptor boolType{Word(ValueKind::kBool), 0, 0, nullptr};
  // A fixed array is stored in place, so three texts take 3 x 4 = 12 bytes, whereas a dynamic
  // array is a single 4-byte reference whatever it holds.
  const Size sizes[] = {{&kInt, 4}, {&boolType, 1}, {&kThreeStrings, 12}, {&kPair, 12}, {&kIntArray, 4}};
  for (const Size& s : sizes) EXPECT_EQ(ValueSize(*s.type), s.bytes) << s.type->typeWord;
}

}  // namespace
}  // namespace zyn
