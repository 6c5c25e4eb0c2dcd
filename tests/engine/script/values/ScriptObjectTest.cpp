// Script objects made from their types: members built from their initial values (texts,
// arrays, maps, structs, objects, native values), member values by name, the native
// values' descriptor calls, what the collector traces, and the containers' built-in methods.
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::GCObjectRef;
using zyn::GetScriptRegistry;
using zyn::LoadWord;
using zyn::ScriptDynArrayImpl;
using zyn::ScriptMapImpl;
using zyn::ScriptObject;
using zyn::ScriptTaggedValue;

// Builds script objects from small type listings and checks their member blocks byte by byte. Each
// test assembles a listing, loads it, creates an object from the resulting type and reads at the
// offsets the listing gives; PointerAt turns the 32-bit word stored there into a pointer. An
// object that must survive a collection is held by a GCObjectRef. Native types are registered
// before the listing that names them is loaded, because loading binds them.
template <class T>
T* PointerAt(const uint8_t* place) {
  return zyn::Ptr32<T>::FromWord(LoadWord(place)).Get();
}
// Copied with memcpy because reading the bytes through a cast float pointer would break the
// language's aliasing rules.
float FloatAt(const uint8_t* place) {
  float value;
  memcpy(&value, place, sizeof value);
  return value;
}

// The number after a member's name is its byte offset, so a change here must be carried into the
// reads below. Offsets start at 4, as byte 0 holds the state. Members lie in place: triple takes
// 20 to 31, best takes 40 to 51 and plain takes 52 to 63. The entries of names and scores are
// listed out of order on purpose.
constexpr const char* kInitialValues = R"(
type stiother 7101
  package stPackI "test/init"
  member int mark 4 = 77
end
type stinit 7102
  package stPackI "test/init"
  struct pair size 12
    field string name 0 = "none"
    field int score 4 = 5
    field object target 8
  endstruct
  member int count 4 = 12
  member float ratio 8 = 2.5
  member bool on 12 = true
  member string title 16 = "hello"
  member int[3] triple 20 = {0: 4, 2: 6}
  member array<string> names 32 = {1: "b", 0: "a"}
  member map<int> scores 36 = {"zed": 26, "ada": 1}
  member struct:pair best 40 = {score: 9}
  member struct:pair plain 52
  member object@7101:stiother other 64 = new@7101
  member structref:pair holder 68
end
)";

TEST_F(ScriptTypeTest, ObjectsTakeTheirMembersInitialValues) {
  LoadedScriptTypes types(Assemble(kInitialValues));
  ScriptObject* object = GetScriptRegistry().CreateObject(Id("stPackI"), Id("stinit"));
  ASSERT_NE(object, nullptr);
  // Held from here on, because the test runs a full collection and then reads the members again.
  GCObjectRef held(object);
  object->Init();
  const uint8_t* m = object->Members();
  EXPECT_EQ(m[0], 0) << "state 0";
  EXPECT_EQ(LoadWord(m + 4), 12u);
  EXPECT_EQ(FloatAt(m + 8), 2.5f);
  EXPECT_EQ(m[12], 1);
  EXPECT_STREQ(PointerAt<const char>(m + 16), "hello");
  // members[3] is title, the fourth member listed. It needs a text of its own, since setting or
  // releasing the member must not touch the record.
  EXPECT_NE(LoadWord(m + 16), types.Find(7102)->View().members[3].initialValue) << "a heap copy of the record's text";
  // The listing {0: 4, 2: 6} fills bytes 20 and 28 and leaves index 1, at 24, to the default.
  EXPECT_EQ(LoadWord(m + 20), 4u);
  EXPECT_EQ(LoadWord(m + 24), 0u) << "elements not listed are default-constructed";
  EXPECT_EQ(LoadWord(m + 28), 6u);

  const auto* names = PointerAt<ScriptDynArrayImpl>(m + 32);
  // The highest listed index decides the size: 1 gives two elements, even though it is listed
  // first.
  ASSERT_EQ(names->Count(), 2u) << "sized to hold the listed indices";
  EXPECT_STREQ(PointerAt<const char>(names->At(0)), "a");
  EXPECT_STREQ(PointerAt<const char>(names->At(1)), "b");

  const auto* scores = PointerAt<ScriptMapImpl>(m + 36);
  ASSERT_EQ(scores->Count(), 2u);
  // Keys come back in byte order, so "ada" is first although "zed" was listed first.
  EXPECT_STREQ(scores->KeyAt(0), "ada");
  EXPECT_EQ(LoadWord(scores->Find("zed")), 26u);

  EXPECT_STREQ(PointerAt<const char>(m + 40), "none") << "members not listed take their own initial values";
  // best starts at 40 and score is 4 bytes into the struct, so 9 replaces the default 5 at 44,
  // while name at 40 keeps "none".
  EXPECT_EQ(LoadWord(m + 44), 9u);
  EXPECT_EQ(LoadWord(m + 56), 5u) << "a struct without a record still takes its members' values";

  auto* other = PointerAt<ScriptObject>(m + 64);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Type(), types.Find(7101));
  // The nested object was built from its own type's record: mark sits at 4 and starts as 77.
  EXPECT_EQ(LoadWord(other->Members() + 4), 77u);
  EXPECT_NE(PointerAt<void>(m + 68), nullptr) << "a new empty holder";

  gc.FullCollect();
  // The only path to this object is the member at 64, so it survives just because the collector
  // follows members of a held object.
  EXPECT_EQ(PointerAt<ScriptObject>(m + 64)->Members()[0], 0) << "the member object is traced, not collected";
  EXPECT_EQ(names->Count(), 2u);
}

// A plain object's member block lies in the object's own heap block; releasing the
// members keeps that room, and a later InitMembers builds every member afresh in it.
TEST_F(ScriptTypeTest, AnObjectsMembersShareItsHeapBlockAndAreBuiltAfreshWhenReinitialised) {
  LoadedScriptTypes types(Assemble(kInitialValues));
  ScriptObject* object = types.Find(7102)->CreateObject();
  ASSERT_NE(object, nullptr);
  GCObjectRef held(object);
  uint8_t* m = object->Members();
  const auto* block = reinterpret_cast<const uint8_t*>(object);
  const uint32_t memberSize = types.Find(7102)->View().memberSize;
  EXPECT_GE(m, block + sizeof(ScriptObject));
  // Measured against the heap's own block size, since the members lie beyond the C++ part of the
  // object and sizeof does not cover them.
  EXPECT_LE(m + memberSize, block + zyn::GameHeap().GetBlockSize(object)) << "inside the object's block";

  // Spoils a member and the unused bytes 13 to 15, so the values seen after InitMembers cannot be
  // leftovers.
  zyn::StoreWord(m + 4, 99);
  memset(m + 13, 0xFF, 3);  // the bytes between the bool and the text belong to no member
  object->ReleaseMembers();
  // Between release and InitMembers there is no member block to read; m is kept only as an address
  // to compare with the new one.
  EXPECT_EQ(object->Members(), nullptr);
  object->InitMembers();
  ASSERT_EQ(object->Members(), m) << "the same room again";
  EXPECT_EQ(LoadWord(m + 4), 12u);
  EXPECT_STREQ(PointerAt<const char>(m + 16), "hello");
  // The OR of the three bytes is 0 only if each of them is 0.
  EXPECT_EQ(m[13] | m[14] | m[15], 0) << "zero-filled again";
  EXPECT_NE(PointerAt<ScriptObject>(m + 64), nullptr);
}

TEST_F(ScriptTypeTest, MemberValuesAreReadAndWrittenByNameInAnyCase) {
  LoadedScriptTypes types(Assemble(kInitialValues));
  ScriptObject* object = types.Find(7102)->CreateObject();
  GCObjectRef held(object);
  const uint8_t* m = object->Members();

  struct Read {
    const char* name;
    uint32_t tag;
    uintptr_t word;
  };
  // Arrays are answered by address and not by value. For triple that is the first element, at m +
  // 20; for names it is the member's own slot at m + 32, which in turn holds the reference to the
  // array.
  const Read reads[] = {
      {"COUNT", ScriptTaggedValue::kInt, 12},
      {"on", ScriptTaggedValue::kBool, 1},
      {"Other", ScriptTaggedValue::kObject, LoadWord(m + 64)},
      {"triple", ScriptTaggedValue::kAddress, reinterpret_cast<uintptr_t>(m + 20)},
      {"names", ScriptTaggedValue::kAddress, reinterpret_cast<uintptr_t>(m + 32)},
      {"missing", ScriptTaggedValue::kMissing, 0},
  };
  for (const Read& read : reads) {
    const ScriptTaggedValue value = object->GetMemberValue(read.name);
    EXPECT_EQ(value.tag, read.tag) << read.name;
    EXPECT_EQ(value.word, read.word) << read.name;
  }
  ScriptTaggedValue title = object->GetMemberValue("title");
  EXPECT_EQ(title.tag, ScriptTaggedValue::kString);
  EXPECT_STREQ(title.text, "hello");
  EXPECT_NE(title.text, PointerAt<const char>(m + 16)) << "a copy for the reader";
  // The reader owns the copied text and has to free it, unlike the addresses above, which point
  // into the object.
  zyn::ScriptFree(title.text);

  EXPECT_TRUE(object->SetMemberValue("count", {ScriptTaggedValue::kInt, nullptr, 40}));
  EXPECT_EQ(LoadWord(m + 4), 40u);
  // SetMemberValue takes over the text it is given, so it must be a heap text from
  // CopyScriptString. The caller does not free it, even when the call returns false.
  EXPECT_TRUE(object->SetMemberValue("title", {ScriptTaggedValue::kString, zyn::CopyScriptString("bye"), 0}));
  EXPECT_STREQ(PointerAt<const char>(m + 16), "bye");
  EXPECT_FALSE(object->SetMemberValue("names", {ScriptTaggedValue::kString, zyn::CopyScriptString("x"), 0}))
      << "arrays are not set (the text is freed all the same)";
  EXPECT_FALSE(object->SetMemberValue("missing", {ScriptTaggedValue::kInt, nullptr, 1}));
}

TEST_F(ScriptTypeTest, NativeValueMembersAreBuiltAttachedAndDestroyedByTheirDescriptor) {
  ScopedNative vector(new RecordingNative("test/values", "stvvector", true, 8, &log));
  // Each native value takes 8 bytes: here fills 4 to 11 and the two elements of pair fill 12 to
  // 27, which gives the member size of 28.
  const std::string source = R"(
type stvvector 7111
  package stPackV "test/values"
  nativevalue
end
type stvuser 7112
  package stPackV "test/values"
  membersize 28
  member native@7111:stvvector here 4 = record(42, 0)
  member native@7111:stvvector[2] pair 12
  attach 7111 4
end
)";
  LoadedScriptTypes types(Assemble(source));
  ScriptObject* object = types.Find(7112)->CreateObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(LoadWord(object->Members() + 4), 42u) << "built from its initial-value record";
  object->Init();
  // One construct for here and one for each element of pair. All three values are built before the
  // first attach, and the bind comes once, from loading the type.
  EXPECT_EQ(log, (std::vector<std::string>{"bind stvvector", "construct", "construct", "construct", "attach", "attach",
                                           "attach"}));
  // Cleared so that the next comparison sees only what ReleaseMembers does.
  log.clear();
  object->ReleaseMembers();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy", "destroy", "destroy"}));
  EXPECT_EQ(object->Members(), nullptr);
}

TEST_F(ScriptTypeTest, ATypeWhoseNativeValuesOutgrowTheirBlockIsRefusedAtLinking) {
  // A value of 64 bytes at offset 4 would end at byte 68, far past the member size of 8 in the
  // listing.
  ScopedNative wide(new RecordingNative("test/wide", "stwwide", true, 64, &log));
  const std::string source = R"(
type stwwide 7121
  package stPackW "test/wide"
  nativevalue
end
type stwuser 7122
  package stPackW "test/wide"
  membersize 8
  member native@7121:stwwide here 4
end
)";
  LoadedScriptTypes types(Assemble(source));
  // The refusal stays with the user: the value's own type links as usual.
  EXPECT_TRUE(types.Find(7121)->IsLinked());
  EXPECT_EQ(types.Find(7122), nullptr);
  // Find gives null for a refused type, but Any still returns it, which lets the test see that it
  // is present and not linked.
  EXPECT_FALSE(types.Any(7122)->IsLinked());
  EXPECT_EQ(GetScriptRegistry().FindType(Id("stPackW"), Id("stwuser")), nullptr);
}

TEST_F(ScriptTypeTest, MembersCreatingObjectsOfTheirOwnClassStop) {
  LoadedScriptTypes types(Assemble("type stself 7131\n  package stPackS \"s\"\n  member object@7131 next 4 = new@7131\nend\n"));
  ScriptObject* first = types.Find(7131)->CreateObject();
  GCObjectRef held(first);
  uint32_t depth = 0;
  // Follows next, at offset 4, from object to object until an empty member ends the chain. The
  // bounds below are loose, so the limit on nesting can change without breaking the test.
  for (ScriptObject* at = first; at != nullptr; at = PointerAt<ScriptObject>(at->Members() + 4)) ++depth;
  EXPECT_GT(depth, 2u);
  EXPECT_LT(depth, 64u) << "the chain ends with an empty member";
}

TEST_F(ScriptTypeTest, AnUnreachableObjectIsCollectedAndLetsItsTypeGo) {
  // Held by pointer so that the loaded types can be dropped in the middle of the test.
  std::unique_ptr<LoadedScriptTypes> types =
      std::make_unique<LoadedScriptTypes>(Assemble("type stgone 7141\n  package stPackG \"g\"\n  member array<int> list 4\nend\n"));
  zyn::ScriptType* type = types->Find(7141);
  // Left without a GCObjectRef on purpose: the collection below must be free to take it.
  ScriptObject* object = type->CreateObject();
  EXPECT_EQ(type->FirstInstance(), object);
  types.reset();
  EXPECT_TRUE(zyn::ScriptType::IsLive(type)) << "the object holds its type";
  gc.FullCollect();
  // The type may no longer exist, so its pointer is passed as an address and not followed here.
  EXPECT_FALSE(zyn::ScriptType::IsLive(type));
}

// The thunks are plain functions and carry no test state, so they count in globals, which the test
// resets for each form.
uint32_t g_plainEntryCalls = 0;
uint32_t g_latentEntryCalls = 0;
void CountPlainEntryCall(void*, uint32_t, const uint32_t*, void*) { ++g_plainEntryCalls; }
zyn::ScriptSequence* CountLatentEntryCall(void*, uint32_t, const uint32_t*) {
  ++g_latentEntryCalls;
  // A null sequence leaves nothing to wait for, so the test expects no context to remain after
  // Init.
  return nullptr;
}

// Binds the type's one native method (its state entry) in the latent or the plain form.
class EntryNative final : public zyn::NativeScriptType {
 public:
  explicit EntryNative(bool latent) : NativeScriptType("test/entry", "stentry", false, false, 0, 0), latent_(latent) {}
  // The type of the function pointer selects the form that is bound; index 0 is Touch, the only
  // method in the listing.
  bool Bind(zyn::ScriptType* type) override {
    NativeScriptType::Bind(type);
    return latent_ ? BindNative(0, &CountLatentEntryCall) : BindNative(0, &CountPlainEntryCall);
  }

 private:
  bool latent_;
};

// A state's native entry is called in the latent form: a plain thunk there returns no
// sequence, so it is not called at all.
TEST_F(ScriptTypeTest, AStateEntryIsCalledOnlyWhenBoundAsALatentNative) {
  for (const bool latent : {true, false}) {
    // Created inside the loop so that the first registration ends before the second takes the same
    // name. The types are declared after it and therefore go first.
    ScopedNative registered(new EntryNative(latent));
    LoadedScriptTypes types(Assemble(R"(
type stentry 7151
  package stPackE "test/entry"
  state idle entry Touch
  method Touch native
  endmethod
end
)"));
    zyn::ScriptType* type = types.Find(7151);
    ASSERT_NE(type, nullptr);
    // Without this check the plain case would also pass if nothing had been bound, since it
    // expects no calls.
    ASSERT_NE(type->View().methods[0].thunk, 0u) << "bound";
    g_plainEntryCalls = 0;
    g_latentEntryCalls = 0;
    ScriptObject* object = type->CreateObject();
    GCObjectRef held(object);
    object->Init();
    EXPECT_EQ(g_latentEntryCalls, latent ? 1u : 0u) << latent;
    EXPECT_EQ(g_plainEntryCalls, 0u) << latent;
    EXPECT_EQ(object->ContextCount(), 0u) << latent;
  }
}

TEST_F(ScriptTypeTest, BuiltInContainerMethodsWorkThroughTheirThunks) {
  const zyn::TypeDescriptor text{static_cast<uint32_t>(zyn::ValueKind::kString), 0, 0, nullptr};
  ScriptDynArrayImpl* array = ScriptDynArrayImpl::Create(&text);
  GCObjectRef heldArray(array);
  const zyn::NativeBuiltIn& builtIn = zyn::NativeBuiltIn::Get();
  // Goes the way a method word does: kind and index make the word, Resolve finds the record and
  // its thunk is called. Kind 7 goes with ArrayMethod and 8 with MapMethod. One argument is passed
  // each time, a 0 where the method has no use for it.
  const auto call = [&](uint32_t kind, uint32_t index, void* self, uint32_t argument, void* result) {
    const zyn::MethodRecord* method = builtIn.Resolve(zyn::BuiltInMethodWord(kind, index));
    method->Thunk()(self, 1, &argument, result);
  };
  char* word = zyn::CopyScriptString("word");
  call(7, static_cast<uint32_t>(zyn::ArrayMethod::kPush), array, zyn::Ptr32<char>(word).Word(), nullptr);
  ASSERT_EQ(array->Count(), 1u);
  EXPECT_STREQ(PointerAt<const char>(array->At(0)), "word");
  EXPECT_NE(PointerAt<const char>(array->At(0)), word) << "the array holds its own copy";
  // The thunk does not take over its argument, so the caller still frees the text.
  zyn::ScriptFree(word);
  // Starts at -1 so that a thunk that writes no result is noticed. In the null call further down,
  // the leftover 1 does the same job.
  int32_t size = -1;
  call(7, static_cast<uint32_t>(zyn::ArrayMethod::kSize), array, 0, &size);
  EXPECT_EQ(size, 1);
  call(7, static_cast<uint32_t>(zyn::ArrayMethod::kSize), nullptr, 0, &size);
  EXPECT_EQ(size, 0) << "a null array has no elements";
  call(7, static_cast<uint32_t>(zyn::ArrayMethod::kPop), array, 0, nullptr);
  EXPECT_EQ(array->Count(), 0u);

  const zyn::TypeDescriptor number{static_cast<uint32_t>(zyn::ValueKind::kInt), 0, 0, nullptr};
  ScriptMapImpl* map = ScriptMapImpl::Create(&number);
  GCObjectRef heldMap(map);
  map->Insert("key", 5);
  EXPECT_EQ(LoadWord(map->Find("key")), 5u) << "built from its initial-value word";
  // A bool result is written as one byte. The second kFind must set it back to 0, so a miss has to
  // be written too.
  uint8_t found = 0;
  char* key = zyn::CopyScriptString("key");
  // The same text serves three calls, so it is freed only after the last one.
  const uint32_t keyWord = zyn::Ptr32<char>(key).Word();
  call(8, static_cast<uint32_t>(zyn::MapMethod::kFind), map, keyWord, &found);
  EXPECT_EQ(found, 1);
  call(8, static_cast<uint32_t>(zyn::MapMethod::kErase), map, keyWord, nullptr);
  call(8, static_cast<uint32_t>(zyn::MapMethod::kFind), map, keyWord, &found);
  EXPECT_EQ(found, 0);
  zyn::ScriptFree(key);
}

}  // namespace
}  // namespace test
