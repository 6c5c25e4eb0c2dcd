// The native type registry: every descriptor under its package and name with its size,
// alignment and attach flag; script types binding them; the unimplemented natives and the
// shared equality native.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/core/log/Log.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/TempFolder.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Checks the native type descriptors from registration to use. The fixture registers them before
// each test, then collects and unregisters afterwards, so a test finds them by package path and
// name and must not keep a plain pointer past its own end. Some tests compare the whole row table
// with the registry, and others run Construct, Assign and Destroy on raw storage. The rest call
// native thunks directly with self, an argument count, the argument words and a result slot, on
// two occasions after loading script types that bind to the descriptors. A value passed as an
// argument travels as a 32-bit address word, which is why such values are allocated with
// ScriptAlloc and not on the stack.
class NativeTypeRegistryTest : public ::test::ScriptTypeTest {
 protected:
  NativeTypeRegistryTest() { RegisterNativeScriptTypes(); }
  ~NativeTypeRegistryTest() override {
    gc.FullCollect();  // objects go before the descriptors their types are bound to
    UnregisterNativeScriptTypes();
  }

  static NativeScriptType* Find(const char* path, const char* name) {
    return GetScriptRegistry().FindNativeType(path, name);
  }
  // The thunk bound at a position of a linked type.
  static NativeThunk ThunkAt(ScriptType* type, uint32_t position) { return type->View().methods[position].Thunk(); }
};

TEST_F(NativeTypeRegistryTest, EveryRowIsRegisteredUnderItsPackageInNameOrder) {
  // Keyed by the text of the path, so rows count together even if their path pointers differ. A
  // new key starts at 0.
  std::map<std::string, int> perPackage;
  uint32_t natives = 0;
  uint32_t typesWithoutNatives = 0;
  const NativeTypeRow* previous = nullptr;
  for (const NativeTypeRow& row : NativeTypeRows()) {
    SCOPED_TRACE(row.className);
    const NativeScriptType* descriptor = Find(row.packagePath, row.typeName);
    // Fatal on purpose: the checks below dereference the descriptor.
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->TypeName(), row.typeName);
    EXPECT_EQ(descriptor->IsValueType(), row.valueType);
    EXPECT_EQ(descriptor->NeedsAttach(), row.attach);
    EXPECT_EQ(descriptor->ValueSize(), row.size);
    EXPECT_EQ(descriptor->ValueAlignment(), row.alignment);
    EXPECT_EQ(descriptor->GetRefCount(), 1u) << "the registry holds the only reference";
    // The name is the class name without its two-letter prefix, lower case.
    std::string lowered(row.className + 2);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (char& c : lowered) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // For example "NtAmmoType" loses "Nt" and becomes "ammotype", the name the registry is
    // searched with.
    EXPECT_EQ(lowered, row.typeName);
    EXPECT_EQ(row.className[1] == 't', row.valueType) << "value types are Nt, object bases Ns";
    // Only neighbouring rows of one package are compared, and the first row of a package has
    // nothing to compare with. The strict comparison also rejects two neighbours of the same name.
    if (previous != nullptr && strcmp(previous->packagePath, row.packagePath) == 0) {
      EXPECT_LT(strcmp(previous->typeName, row.typeName), 0) << "ascending by name within a package";
    }
    previous = &row;
    ++perPackage[row.packagePath];
    // NativePositions fills this buffer and returns how many entries it wrote, so a row may not
    // have more than kMaxNativesPerType natives.
    uint16_t positions[kMaxNativesPerType];
    EXPECT_EQ(NativePositions(row, positions), row.nativeCount);
    natives += row.nativeCount;
    typesWithoutNatives += row.nativeCount == 0 ? 1 : 0;
  }
  // The three packages together hold 165 rows. Adding or removing a row means changing its
  // package's count here, and the totals below if its natives change them.
  EXPECT_EQ(perPackage[kCoreScriptPackage], 7);
  EXPECT_EQ(perPackage[kGameScriptPackage], 154);
  EXPECT_EQ(perPackage[kUIScriptPackage], 4);
  EXPECT_EQ(natives, kNativeMethodCount);
  EXPECT_EQ(typesWithoutNatives, 19u);
}

TEST_F(NativeTypeRegistryTest, UnusualSizesAlignmentsAndAnsweredSizesAreKept) {
  struct Case {
    const char* path;
    const char* name;
    uint32_t size;
    uint32_t alignment;
    // What GetValueSize returns, which may be less than the stored size: "any" occupies 32 bytes
    // but answers 20.
    uint32_t answered;
  };
  const Case cases[] = {
      {kCoreScriptPackage, "symbol", 2, 1, 2},
      {kCoreScriptPackage, "position", 16, 16, 16},
      {kCoreScriptPackage, "vector", 16, 16, 16},
      {kGameScriptPackage, "camerashake", 16, 8, 16},
      {kGameScriptPackage, "airequesthandle", 56, 16, 56},
      {kGameScriptPackage, "airequesttarget", 32, 16, 32},
      {kGameScriptPackage, "netplayerinfo", 56, 56, 16},  // 56 is not a power of two: kept
      {kGameScriptPackage, "stickyint", 48, 4, 48},
      {kGameScriptPackage, "any", 32, 4, 20},
      {kGameScriptPackage, "globalsref", 4, 4, 1},
      {kGameScriptPackage, "scaleformdirectvalue", 32, 4, 12},
      {kUIScriptPackage, "uicolortimeline", 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NativeScriptType* descriptor = Find(c.path, c.name);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->ValueSize(), c.size);
    EXPECT_EQ(descriptor->ValueAlignment(), c.alignment);
    EXPECT_EQ(descriptor->GetValueSize(), c.answered);
  }
  // Counted over the whole table and not just the cases above, of which five answer less than they
  // store: netplayerinfo, any, globalsref, scaleformdirectvalue and uicolortimeline.
  int smaller = 0;
  for (const NativeTypeRow& row : NativeTypeRows()) smaller += row.answeredSize < row.size ? 1 : 0;
  EXPECT_EQ(smaller, 19);
  // An object base has no value storage of its own, so its registered size is 0.
  const NativeScriptType* gamebase = Find(kGameScriptPackage, "gamebase");
  EXPECT_FALSE(gamebase->IsValueType());
  EXPECT_EQ(gamebase->ValueSize(), 0u);
}

TEST_F(NativeTypeRegistryTest, ValuesAreZeroedAndCopiedWholeAtTheRegisteredSize) {
  NativeScriptType* info = Find(kGameScriptPackage, "netplayerinfo");
  uint8_t source[56];
  uint8_t target[56];
  // The source bytes run from 1 to 56, so none is 0 and a zeroed target cannot be mistaken for a
  // copied one. The 0xEE fill below occurs in neither, so an untouched byte would show too.
  for (uint32_t i = 0; i < sizeof source; ++i) source[i] = static_cast<uint8_t>(i + 1);
  memset(target, 0xEE, sizeof target);
  info->Construct(target, source);
  EXPECT_EQ(target[0], 0) << "an initial value is not read";
  EXPECT_EQ(target[55], 0);
  info->Assign(target, source);
  EXPECT_EQ(memcmp(target, source, sizeof source), 0) << "all 56 bytes, although 16 are answered";
  info->Destroy(target);
  // Byte 40 held 41 after the assignment and lies beyond the 16 answered bytes, so this shows that
  // Destroy clears by the registered size.
  EXPECT_EQ(target[40], 0);
}

TEST_F(NativeTypeRegistryTest, RegisteringAgainKeepsTheNewDescriptorAndReleasesTheOld) {
  // A counted reference, which makes two with the registry's own. It also keeps the old
  // descriptor's memory in use, so the new one cannot land on the same address and make the
  // pointer comparison below meaningless.
  RCObjectRef<NativeScriptType> old(Find(kCoreScriptPackage, "clock"));
  EXPECT_EQ(old->GetRefCount(), 2u);
  RegisterNativeScriptTypes();
  EXPECT_NE(Find(kCoreScriptPackage, "clock"), old.Get());
  EXPECT_EQ(old->GetRefCount(), 1u) << "only this test holds the replaced one";
}

TEST_F(NativeTypeRegistryTest, IdentifierValuesKeepTheirOwnDefaultsAndCopyRules) {
  struct Case {
    const char* name;
    uint32_t afterConstruct;  // from storage holding 0x55555555, no initial value
    uint32_t afterAssign;     // from 0x11111111 assigned 0x22222222
  };
  // Three behaviours show in these numbers. Construct may write all ones, write zero or leave the
  // 0x55555555 it found. Assign usually copies the word, but graphicsoverride keeps its
  // destination, and menuslot copies the low byte alone: 0x11111111 assigned 0x22222222 becomes
  // 0x11111122.
  const Case cases[] = {
      {"goapactioninfo", 0xFFFFFFFFu, 0x22222222u}, {"experienceaward", 0u, 0x22222222u},
      {"graphicsoverride", 0xFFFFFFFFu, 0x11111111u}, {"damagetype", 0x55555555u, 0x22222222u},
      {"menuslot", 0x55555555u, 0x11111122u},         {"unlockablegearimage", 0x55555555u, 0x22222222u},
      {"enumtypesample", 0u, 0x22222222u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeScriptType* descriptor = Find(kGameScriptPackage, c.name);
    ASSERT_NE(descriptor, nullptr);
    uint32_t value = 0x55555555u;
    descriptor->Construct(reinterpret_cast<uint8_t*>(&value), nullptr);
    EXPECT_EQ(value, c.afterConstruct);
    // The two patterns differ in every byte, so a partial copy can be told from a full one or from
    // none.
    uint32_t destination = 0x11111111u;
    const uint32_t source = 0x22222222u;
    descriptor->Assign(reinterpret_cast<uint8_t*>(&destination), reinterpret_cast<const uint8_t*>(&source));
    EXPECT_EQ(destination, c.afterAssign);
  }
  uint32_t image = 9;
  const uint32_t initial = 4;
  Find(kGameScriptPackage, "unlockableconceptimage")->Construct(reinterpret_cast<uint8_t*>(&image), &initial);
  EXPECT_EQ(image, 9u) << "unlockable images ignore their initial value";

  uint32_t sample = 0;
  const uint32_t set = 0xFFFFFF85u;  // no range check
  // Native 0 stores its argument and native 1 reads it back as a signed number. 0xFFFFFF85 is 0x7B
  // below 2^32, which reads as -123.
  EnumTypeSampleNatives()[0].thunk(&sample, 1, &set, nullptr);
  int32_t read = 0;
  EnumTypeSampleNatives()[1].thunk(&sample, 0, nullptr, &read);
  EXPECT_EQ(read, -123);
}

TEST_F(NativeTypeRegistryTest, SmallValuesBuildFromTheirInitialForms) {
  NativeScriptType* prim = Find(kGameScriptPackage, "damageprim");
  // Room for three values of two words each, starting at words 0, 2 and 4. The second word of each
  // is its index.
  auto* values = static_cast<uint32_t*>(ScriptAlloc(3 * 2 * sizeof(uint32_t)));
  // The first word of an initial form selects its layout. Forms 0 and 2 are followed by the kind
  // alone, here 6, while form 1 has the index before the kind, here 3 and then 6.
  const uint32_t formZero[] = {0, 6};
  const uint32_t formTwo[] = {2, 6};
  const uint32_t formOne[] = {1, 3, 6};
  prim->Construct(reinterpret_cast<uint8_t*>(values), formZero);
  prim->Construct(reinterpret_cast<uint8_t*>(values + 2), formTwo);
  prim->Construct(reinterpret_cast<uint8_t*>(values + 4), formOne);
  EXPECT_EQ(values[1], 0xFFFFFFFFu) << "forms 0 and 2 have no index";
  EXPECT_EQ(values[5], 3u);
  const NativeThunk equals = DamagePrimNatives()[0].thunk;
  // Starts at 7, which is neither answer, so a native that wrote nothing would be noticed.
  uint8_t result = 7;
  // The argument is the address of the second value as a script word, not the value itself.
  const uint32_t same = Ptr32<uint32_t>(values + 2).Word();
  equals(values, 1, &same, &result);
  EXPECT_EQ(result, 1) << "forms 0 and 2 with one kind are equal";
  const uint32_t indexed = Ptr32<uint32_t>(values + 4).Word();
  equals(values, 1, &indexed, &result);
  EXPECT_EQ(result, 0) << "the same kind with an index differs";
  ScriptFree(values);

  uint32_t modifier[3] = {};
  Find(kGameScriptPackage, "damagemodifier")->Construct(reinterpret_cast<uint8_t*>(modifier), nullptr);
  EXPECT_EQ(modifier[2], 0xFFFFFFFFu) << "a default modifier has no index";
  // Filled with 5 beforehand so that the all-ones words must come from Construct.
  uint32_t node[3] = {5, 5, 5};
  Find(kGameScriptPackage, "waypointnode")->Construct(reinterpret_cast<uint8_t*>(node), nullptr);
  EXPECT_EQ(node[0], 0xFFFFFFFFu);
  EXPECT_EQ(node[1], 0xFFFFFFFFu);
  // Starts at 1 so that the 0 has to be written by the native, which is called here without a
  // self.
  uint8_t playing = 1;
  VocalNatives()[1].thunk(nullptr, 0, nullptr, &playing);
  EXPECT_EQ(playing, 0) << "no voice plays";
}

// Script assembly whose package paths and type names match registered descriptors, so that loading
// it binds them. Methods are numbered from 0 in the order written: in gamevalue Read is 0, Label
// 1, Await 2 and Set 3. Tests index thunks by these numbers and the log lines print them, so
// reordering the methods breaks both.
constexpr const char* kBoundTypes = R"(
type gamevalue 7701
  package game "code/game/script/game/game"
  nativevalue
  method Read native
    result int
  endmethod
  method Label native
    result string
  endmethod
  method Await native kind 2
  endmethod
  method Set native locals 8
    arg int value 4
  endmethod
end
type difficulty 7702
  package game "code/game/script/game/game"
  nativevalue
  method Equals native locals 8
    arg native@7702:difficulty other 4
    result bool
  endmethod
end
type actor 7703
  package game "code/game/script/game/game"
  method Talk
  endmethod
end
)";

TEST_F(NativeTypeRegistryTest, UnimplementedNativesLogOnceAndLeaveTheirResultKindsDefault) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // The log file is created below XDG_STATE_HOME, so the variable has to be set before this call.
  // It is declared after the folder and is therefore restored before the folder is destroyed.
  ASSERT_TRUE(OpenLog());
  {
    // The inner block makes the types unload while the log is still open.
    LoadedScriptTypes types(Assemble(kBoundTypes));
    ScriptType* gamevalue = types.Find(7701);
    ASSERT_NE(gamevalue, nullptr);
    EXPECT_EQ(Find(kGameScriptPackage, "gamevalue")->BoundType(), gamevalue);
    ScriptType* actor = types.Find(7703);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(Find(kGameScriptPackage, "actor")->BoundType(), actor) << "a type without natives still binds";

    uint8_t value[4] = {};
    // Any number but 0 will do, so that the default result is seen to be written.
    int32_t number = 77;
    ThunkAt(gamevalue, 0)(value, 0, nullptr, &number);
    // The same call again, so that the log can be checked for a single line.
    ThunkAt(gamevalue, 0)(value, 0, nullptr, &number);
    EXPECT_EQ(number, 0);
    // A string result slot owns its text. The native frees what it finds there before writing its
    // own result, so the old text must come from the script heap and must not be freed again here.
    char* text = static_cast<char*>(ScriptAlloc(8));
    strcpy(text, "old");
    uint32_t textWord = Ptr32<char>(text).Word();
    ThunkAt(gamevalue, 1)(value, 0, nullptr, &textWord);
    EXPECT_EQ(textWord, 0u) << "the old text is released, the result is the empty text";
    // A method of kind 2 has another signature: it takes no result slot and returns what the
    // script should wait for. The record holds the thunk as an integer, hence the cast through
    // uintptr_t.
    auto latent = reinterpret_cast<LatentThunk>(static_cast<uintptr_t>(gamevalue->View().methods[2].thunk));
    EXPECT_EQ(latent(value, 0, nullptr), nullptr) << "nothing to wait for";
    const uint32_t argument = 5;
    // Set declares no result, so the result pointer is null and the default native must not write
    // through it.
    ThunkAt(gamevalue, 3)(value, 1, &argument, nullptr);
  }
  CloseLog();
  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/engine_script_tests.log");
  const std::string read = "[Script] unimplemented native gamevalue.0";
  ASSERT_NE(log.find(read), std::string::npos);
  // The second search starts one character after the first match, so finding nothing means there
  // is one line for the two calls.
  EXPECT_EQ(log.find(read, log.find(read) + 1), std::string::npos) << "logged once";
  EXPECT_NE(log.find("[Script] unimplemented native gamevalue.2"), std::string::npos);
  EXPECT_NE(log.find("[Script] unimplemented native gamevalue.3"), std::string::npos);
}

TEST_F(NativeTypeRegistryTest, TheSharedEqualityNativeComparesFirstWords) {
  LoadedScriptTypes types(Assemble(kBoundTypes));
  ScriptType* difficulty = types.Find(7702);
  ASSERT_NE(difficulty, nullptr);
  NativeThunk equals = ThunkAt(difficulty, 0);
  EXPECT_EQ(equals, &FirstWordEqualsNative);
  // Words 0 and 1 hold equal contents at different addresses, so an answer of 1 comes from the
  // words and not from comparing pointers.
  auto* values = static_cast<uint32_t*>(ScriptAlloc(3 * sizeof(uint32_t)));
  values[0] = 3;
  values[1] = 3;
  values[2] = 4;
  struct Case {
    uint32_t argument;
    uint8_t expected;
  };
  const Case cases[] = {
      {Ptr32<uint32_t>(values + 1).Word(), 1},
      {Ptr32<uint32_t>(values + 2).Word(), 0},
      {0, 7},  // no argument: the result stays as it was
  };
  for (const Case& c : cases) {
    uint8_t result = 7;
    // The count is 1 even in the last case: there the argument is present but is a null address,
    // and the native must leave the 7 alone.
    equals(values, 1, &c.argument, &result);
    EXPECT_EQ(result, c.expected) << c.argument;
  }
  ScriptFree(values);
}

TEST_F(NativeTypeRegistryTest, SymbolUnlockableAndRangeProfileValuesCompareTheirOwnWords) {
  // Searches the table by class name and returns a pointer into it, or null if no row matches.
  const auto rowOf = [](const char* className) -> const NativeTypeRow* {
    for (const NativeTypeRow& row : NativeTypeRows())
      if (strcmp(row.className, className) == 0) return &row;
    return nullptr;
  };
  const NativeTypeRow* symbol = rowOf("NtSymbol");
  const NativeTypeRow* unlockable = rowOf("NtUnlockable");
  const NativeTypeRow* profile = rowOf("NtUberObjectJointRangeProfile");
  ASSERT_TRUE(symbol != nullptr && unlockable != nullptr && profile != nullptr);
  // Words 0 to 2: a symbol's 16-bit id, then bytes that belong to whatever follows it.
  // Words 4 to 11: two range profiles, three data words and an owner type each, the owners
  // differing; the comparison leaves the owners out.
  auto* words = static_cast<uint32_t*>(ScriptAlloc(12 * sizeof(uint32_t)));
  // Words 0 and 1 share the low half 0x0005 but differ in the high half, so they are equal as
  // symbols and unequal as unlockables, which compare the full word. Words 4 and 8 are both 1, and
  // words 4 to 6 equal words 8 to 10, so only the owners 0x100 and 0x200 tell the profiles apart.
  const uint32_t kept[12] = {0xAAAA0005u, 0xBBBB0005u, 0xAAAA0006u, 0, 1, 2, 3, 0x100, 1, 2, 3, 0x200};
  memcpy(words, kept, sizeof kept);
  const auto word = [&](uint32_t at) { return Ptr32<uint32_t>(words + at).Word(); };
  struct Case {
    const char* name;
    const NativeTypeRow* row;
    uint32_t self;
    uint32_t argument;  // 0: none given
    uint8_t expected;
  };
  const Case cases[] = {
      {"symbols with one id", symbol, 0, word(1), 1},
      {"symbols with two ids", symbol, 0, word(2), 0},
      {"a symbol and no argument", symbol, 0, 0, 7},
      {"unlockables with one word", unlockable, 4, word(8), 1},
      {"unlockables with two words", unlockable, 0, word(1), 0},
      {"an unlockable and no argument", unlockable, 0, 0, 7},
      {"profiles of two owners", profile, 4, word(8), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NativeThunk equals = FindBuiltNative(*c.row, 0);
    ASSERT_NE(equals, nullptr);
    uint8_t result = 7;
    // A zero argument word is passed with a count of 0, so these cases cover a call with no
    // argument at all.
    equals(words + c.self, c.argument == 0 ? 0 : 1, &c.argument, &result);
    EXPECT_EQ(result, c.expected);
  }
  // Word 10 is the third data word of the second profile. It changes from 3 to 4 while the first
  // profile keeps 3, so the comparison must reach that far.
  words[10] = 4;
  const uint32_t other = word(8);
  uint8_t result = 7;
  FindBuiltNative(*profile, 0)(words + 4, 1, &other, &result);
  EXPECT_EQ(result, 0) << "profiles differing in their third data word";
  const NativeThunk nothing = FindBuiltNative(*unlockable, 1);
  ASSERT_NE(nothing, nullptr);
  nothing(words, 0, nullptr, &result);
  EXPECT_EQ(words[0], kept[0]) << "the unlockable's second native changes nothing";
  ScriptFree(words);
}

TEST_F(NativeTypeRegistryTest, ALocalStringIsASigned16BitIndexWithItsText) {
  NativeScriptType* descriptor = Find(kGameScriptPackage, "localstring");
  ASSERT_NE(descriptor, nullptr);
  // A block as large as the other value tests take: run alone, a first 12-byte block here is
  // one the script address check does not accept.
  auto* values = static_cast<uint32_t*>(ScriptAlloc(12 * sizeof(uint32_t)));
  // The low half is 0xFFFF, which is -1 as a signed 16-bit number. The 0xABCD above it must not
  // reach the index.
  const uint32_t none = 0xABCDFFFFu;  // only the low half is the index
  const uint32_t three = 3;
  descriptor->Construct(reinterpret_cast<uint8_t*>(values), &none);
  descriptor->Construct(reinterpret_cast<uint8_t*>(values + 1), &three);
  descriptor->Construct(reinterpret_cast<uint8_t*>(values + 2), &none);
  // The lambda has no declared return type, so both returns must deduce the same one. That is why
  // the null pointer is cast.
  const auto row = [] {
    for (const NativeTypeRow& r : NativeTypeRows())
      if (strcmp(r.className, "NtLocalString") == 0) return &r;
    return static_cast<const NativeTypeRow*>(nullptr);
  }();
  ASSERT_NE(row, nullptr);
  int32_t index = 0;
  // Position 1 returns the index, position 0 compares two values and position 2 returns the text.
  FindBuiltNative(*row, 1)(values, 0, nullptr, &index);
  EXPECT_EQ(index, -1) << "the index is signed";
  FindBuiltNative(*row, 1)(values + 1, 0, nullptr, &index);
  EXPECT_EQ(index, 3);
  uint8_t same = 7;
  // This is the third value, built from the same word as the first and so equal to it. The next
  // word points at the second value, with index 3, despite its name.
  const uint32_t other = Ptr32<uint32_t>(values + 2).Word();
  const uint32_t third = Ptr32<uint32_t>(values + 1).Word();
  FindBuiltNative(*row, 0)(values, 1, &other, &same);
  EXPECT_EQ(same, 1);
  FindBuiltNative(*row, 0)(values, 1, &third, &same);
  EXPECT_EQ(same, 0);
  uint32_t text = 0;
  FindBuiltNative(*row, 2)(values, 0, nullptr, &text);
  EXPECT_STREQ(reinterpret_cast<const char*>(ScriptAddress(text)), kInvalidStringIdText);
  // The returned text is an allocation that now belongs to the caller, so it is freed separately
  // from the values.
  ScriptFree(ScriptAddress(text));
  ScriptFree(values);
}


TEST_F(NativeTypeRegistryTest, OneWordEnumerationsAreTheirInitialWordsAndAmmunitionAndEventTypesAnswerForThem) {
  NativeScriptType* ammo = Find(kGameScriptPackage, "ammotype");
  NativeScriptType* event = Find(kGameScriptPackage, "eventtype");
  ASSERT_TRUE(ammo != nullptr && event != nullptr);
  const NativeTypeRow* ammoRow = nullptr;
  const NativeTypeRow* eventRow = nullptr;
  // One pass finds both rows. Each pointer stays null if its class name is absent, which the
  // assertion below catches.
  for (const NativeTypeRow& row : NativeTypeRows()) {
    if (strcmp(row.className, "NtAmmoType") == 0) ammoRow = &row;
    if (strcmp(row.className, "NtEventType") == 0) eventRow = &row;
  }
  ASSERT_TRUE(ammoRow != nullptr && eventRow != nullptr);
  auto* values = static_cast<uint32_t*>(ScriptAlloc(12 * sizeof(uint32_t)));
  // A fill that no Construct here should produce, so that the 0 written without an initial value
  // is visible.
  values[0] = values[1] = values[2] = 0xCDCDCDCDu;
  const uint32_t arrow = 3;
  const uint32_t started = 17;
  ammo->Construct(reinterpret_cast<uint8_t*>(values), &arrow);
  ammo->Construct(reinterpret_cast<uint8_t*>(values + 1), nullptr);
  event->Construct(reinterpret_cast<uint8_t*>(values + 2), &started);
  EXPECT_EQ(values[0], 3u) << "from the initialiser's first word";
  EXPECT_EQ(values[1], 0u) << "without one";
  EXPECT_EQ(values[2], 17u);
  // The second value goes from 0 to 3 here, and the equality check further down relies on it
  // matching the first.
  ammo->Assign(reinterpret_cast<uint8_t*>(values + 1), reinterpret_cast<const uint8_t*>(values));
  EXPECT_EQ(values[1], 3u);
  // The other one-word enumerations take their initial word the same way.
  for (const char* name : {"unlockable", "actionprompttype"}) {
    NativeScriptType* type = Find(kGameScriptPackage, name);
    ASSERT_NE(type, nullptr) << name;
    values[3] = values[4] = 0xCDCDCDCDu;
    type->Construct(reinterpret_cast<uint8_t*>(values + 3), &started);
    type->Construct(reinterpret_cast<uint8_t*>(values + 4), nullptr);
    EXPECT_EQ(values[3], 17u) << name;
    EXPECT_EQ(values[4], 0u) << name;
  }

  // Equality of the two words; the ammunition type against an integer.
  const uint32_t same = Ptr32<uint32_t>(values + 1).Word();
  // This one holds 17, so comparing it with the first value, 3, gives 0.
  const uint32_t other = Ptr32<uint32_t>(values + 2).Word();
  uint8_t answer = 7;
  FindBuiltNative(*ammoRow, 0)(values, 1, &same, &answer);
  EXPECT_EQ(answer, 1);
  FindBuiltNative(*eventRow, 0)(values, 1, &other, &answer);
  EXPECT_EQ(answer, 0);
  answer = 7;
  FindBuiltNative(*eventRow, 0)(values, 0, nullptr, &answer);
  EXPECT_EQ(answer, 7) << "no argument leaves the result";
  const uint32_t integers[] = {3, 4, 0xFFFFFFFFu};
  const uint8_t expected[] = {1, 0, 0};
  for (size_t i = 0; i < 3; ++i) {
    // Unlike position 0, this native takes the integer itself as its argument word and not the
    // address of a value.
    FindBuiltNative(*ammoRow, 1)(values, 1, &integers[i], &answer);
    EXPECT_EQ(answer, expected[i]) << integers[i];
  }

  // The event type prints its name after "dtp::" on the log line (its number while the
  // enumeration names none); a true bool ends the line.
  ClearPrintLines();
  // The argument decides whether the line ends: 0 leaves "dtp::17" on the open line, and 1 closes
  // the line after printing, so the open line is empty again.
  const uint32_t open = 0;
  const uint32_t end = 1;
  FindBuiltNative(*eventRow, 1)(values + 2, 1, &open, nullptr);
  EXPECT_STREQ(OpenLogLine(), "dtp::17");
  FindBuiltNative(*eventRow, 1)(values + 2, 1, &end, nullptr);
  EXPECT_STREQ(OpenLogLine(), "");
  FindBuiltNative(*eventRow, 1)(nullptr, 1, &open, nullptr);
  EXPECT_STREQ(OpenLogLine(), "") << "no value prints nothing";
  ScriptFree(values);
}

}  // namespace
}  // namespace zyn::test
