// Script code from data cannot reach memory outside its slots: stores of one kind onto
// slots of another, addresses made by arithmetic or stepped outside their value, unchecked
// element indices and addresses into containers kept across a change are refused at
// linking; stray words stored or handed to calls are taken as null, and a call that meets a
// method of another signature is not made. Each case is one the code fuzz target found or
// one of its kind.
#include <cstring>
#include <string>

#include "engine/script/values/ScriptContainers.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::GCObjectRef;
using zyn::LoadWord;
using zyn::ScriptExec;
using zyn::ScriptObject;

// Members of every kind for the code under test to aim at.
constexpr const char* kSlots =
    "  membersize 64\n"
    "  struct pair size 12\n    field string name 0\n    field int score 4\n    field object target 8\n  endstruct\n"
    "  member int out 4\n  member string text 8 = \"abc\"\n  member array<int> list 12 = {0: 10, 1: 20}\n"
    "  member object other 16\n  member structref:pair holder 20\n  member struct:pair best 24\n"
    "  member int[3] triple 36\n  member map<int> scores 48 = {\"a\": 1}\n";

// The methods land after the slots in the order given, so the first one in the argument is
// View().methods[0] of the loaded type. The argument must close its last method with endmethod and
// a newline, because the final "end" is appended directly behind it.
std::string TypeWith(const std::string& methods) {
  return "type safety 7401\n  package spk \"test/safety\"\n" + std::string(kSlots) + methods + "end\n";
}

// The cases share one way of running code: build a type, create an object, run one method on it
// and then read the member words by their offsets in kSlots.
class ScriptCodeSafetyTest : public ScriptTypeTest {
 protected:
  // Takes no reference to the object itself, so each caller holds it with a GCObjectRef first. The
  // context is put on the heap and referenced before it runs, which keeps the reference in place
  // for the whole step.
  void Run(ScriptObject* object, const zyn::MethodRecord& method) {
    auto* exec = new ScriptExec(object, &method, 0, nullptr, nullptr);
    GCObjectRef held(exec);
    // A method gets a single step with no time passing. Code that waited would leave its later
    // stores undone, so this helper suits only methods that reach their ret at once.
    exec->Run(0.0f);
  }
};

// One refused snippet, with the label printed when its type links after all.
struct UnsafeCode {
  const char* what;
  // Only the body: the loop below puts it between the method line and a ret. The first instruction
  // follows the header's single space, while later ones bring their own newline and space.
  const char* method;
};

// Each snippet is linked in a type of its own, so one refusal cannot hide that another snippet was
// accepted. At the end, permitted forms of access to the same slots are linked and run, which
// shows that the slots and helper methods are not what gets the types refused.
TEST_F(ScriptCodeSafetyTest, StoresOfAnotherKindAndAddressesOutsideTheirValueAreRefused) {
  // The offsets are those of kSlots, and several cases would reach a neighbouring slot. Stepping 4
  // bytes from the int at 4 gives 8, the text. Index 9 of the array at 36 gives 36 + 9 * 4 = 72,
  // past the 64 bytes of members. A bound of 4 on three elements would admit index 3, at 36 + 3 *
  // 4 = 48, which is the map's slot.
  const UnsafeCode cases[] = {
      {"a word stored onto a text", "member.addr 8\n int 1234\n store.w"},
      {"a word stored onto a container", "member.addr 12\n int 1234\n store.w"},
      {"a byte stored onto an object", "member.addr 16\n int 1\n store.b"},
      {"a word stored onto the struct's text field", "member.addr 24\n int 1234\n store.w"},
      {"a raw copy over a text", "member.addr 8\n member.addr 4\n copy.words 1"},
      {"a raw copy over a struct", "member.addr 24\n member.addr 36\n copy.bytes 12"},
      {"self plus an offset as an address", "self\n int 8\n iadd\n int 0\n store.w"},
      {"an address moved by arithmetic", "member.addr 4\n int 4000\n iadd\n int 1\n store.w"},
      {"a load through a plain word", "int 1234\n ind.w 0\n drop"},
      {"an indirect step past its value", "member.addr 4\n ind.addr 4\n int 1\n store.w"},
      {"an element at an unchecked index", "member.addr 36\n int 9\n elem.addr 4\n int 1\n store.w"},
      {"a fixed bound above the array's length", "member.addr 36\n int 3\n check.fixed 4\n elem.w\n drop"},
      {"array data with a fixed bound", "member.w 12\n array.data\n drop\n int 0\n check.fixed 1\n elem.w\n drop"},
      {"an element kept across a map change",
       "member.w 12\n array.data\n int 0\n check.count\n elem.addr 4\n member.w 48\n lit.p \"k\"\n map.add\n drop\n int 1\n store.w"},
      {"a holder store onto a plain slot", "member.addr 4\n int 0\n store.ref"},
      {"a store onto the state byte", "member.addr 0\n int 1\n store.b"},
      {"a store through another object's member address", "self\n obj.addr 4\n int 1\n store.w"},
      {"a struct copy onto a fixed array", "member.addr 36\n member.addr 24\n store.struct pair"},
      {"a text store onto an int", "member.addr 4\n member.w 8\n store.str"},
      {"a result address of another kind", "member.addr 8\n int 3\n call Twice"},
      {"a struct argument of another type", "member.addr 36\n call TakePair"},
  };
  // This case needs a result address in local 0 and a label, so it is built as a whole method
  // instead of a row in the table.
  LoadedScriptTypes forking(Assemble(TypeWith(
      "  method m kind 1\n    result int\n    forkgo after\n    local.w 0\n    int 1\n    store.w\n    ret\n"
      "  after:\n    ret\n  endmethod\n")));
  // A type that is absent and one that is present but not linked both count as refused. The null
  // test has to come first, since IsLinked is called through the pointer.
  EXPECT_FALSE(forking.Find(7401) != nullptr && forking.Find(7401)->IsLinked())
      << "a fork could write through the result address after the caller's frame is gone";
  // Twice receives the address for its result in local 0 and its argument at 4. TakePair needs 16
  // bytes of locals because the 12-byte struct starts at 4. Both are part of every case, so the
  // two rows that call them are not refused merely for naming a method that does not exist.
  const std::string helpers =
      "  method Twice\n    arg int value 4\n    result int\n    local.w 0\n    local.w 4\n    int 2\n    imul\n    store.w\n    ret\n  endmethod\n"
      "  method TakePair locals 16\n    arg struct:pair p 4\n    ret\n  endmethod\n";
  for (const UnsafeCode& c : cases) {
    // The ret is added to every snippet because code running off its end is refused too, and that
    // would make a row pass for the wrong reason.
    LoadedScriptTypes types(Assemble(TypeWith(helpers + "  method m\n " + c.method + "\n    ret\n  endmethod\n")));
    EXPECT_FALSE(types.Find(7401) != nullptr && types.Find(7401)->IsLinked()) << c.what;
  }
  // The same slots through the forms of their own kinds.
  LoadedScriptTypes sound(Assemble(TypeWith(
      helpers +
      "  method m\n    member.addr 8\n    lit.p \"x\"\n    store.str\n    member.addr 28\n    int 5\n    store.w\n"
      "    member.addr 24\n    ind.addr 4\n    int 6\n    store.w\n    member.addr 36\n    int 2\n    check.fixed 3\n"
      "    elem.addr 4\n    int 7\n    store.w\n    member.w 12\n    array.data\n    int 1\n    check.count\n    elem.addr 4\n"
      "    int 8\n    store.w\n    member.addr 4\n    int 3\n    call Twice\n    member.addr 24\n    call TakePair\n    ret\n  endmethod\n")));
  ASSERT_NE(sound.Find(7401), nullptr);
  // Has to be fatal: the code below creates an object of this type and runs its method, which has
  // no meaning for a type that was refused.
  ASSERT_TRUE(sound.Find(7401)->IsLinked());
  ScriptObject* object = sound.Find(7401)->CreateObject();
  GCObjectRef held(object);
  // Position 2, because Twice and TakePair from the helpers come first.
  Run(object, sound.Find(7401)->View().methods[2]);
  const uint8_t* m = object->Members();
  EXPECT_STREQ(zyn::Ptr32<const char>::FromWord(LoadWord(m + 8)).Get(), "x");
  // The slot is written twice, first with 5 through member.addr 28 and then with 6 through the
  // struct's address stepped by 4. Reading 6 shows that both routes name the same field.
  EXPECT_EQ(LoadWord(m + 28), 6u) << "the struct's score, stored at 24 + 4";
  // Index 2 passes the bound of 3 and selects 36 + 2 * 4 = 44.
  EXPECT_EQ(LoadWord(m + 44), 7u);
  // Twice was given the address of this member for its result and 3 for its argument, so it stored
  // 3 * 2.
  EXPECT_EQ(LoadWord(m + 4), 6u);
  const auto* list = zyn::Ptr32<zyn::ScriptDynArrayImpl>::FromWord(LoadWord(m + 12)).Get();
  ASSERT_NE(list, nullptr);
  // Element 1 began as 20. The new value went through an address taken after check.count and used
  // before anything could change the array.
  EXPECT_EQ(LoadWord(list->At(1)), 8u);
}

// Here every slot is stored to with the instruction of its own kind, so the type links. What is
// wrong is the value, which is only known when the code runs.
TEST_F(ScriptCodeSafetyTest, StrayWordsStoredIntoManagedSlotsBecomeNull) {
  LoadedScriptTypes types(Assemble(TypeWith(
      "  method m\n    member.addr 20\n    int 1234\n    store.ref\n    member.addr 16\n    int 1234\n    store.obj\n"
      "    member.addr 8\n    int 1234\n    store.str\n    member.addr 12\n    int 1234\n    store.array\n"
      "    member.addr 4\n    member.addr 12\n    int 0\n    iadd\n    obj.w 0\n    store.w\n    ret\n  endmethod\n")));
  ASSERT_TRUE(types.Find(7401) != nullptr && types.Find(7401)->IsLinked());
  ScriptObject* object = types.Find(7401)->CreateObject();
  GCObjectRef held(object);
  // The method under test is the only one in this type, hence position 0.
  Run(object, types.Find(7401)->View().methods[0]);
  const uint8_t* m = object->Members();
  EXPECT_EQ(LoadWord(m + 20), 0u) << "a stray word is no holder: the old one is released";
  EXPECT_EQ(LoadWord(m + 16), 0u);
  // The text starts as "abc", so a zero word can only come from the store having replaced it.
  EXPECT_EQ(LoadWord(m + 8), 0u);
  const auto* list = zyn::Ptr32<zyn::ScriptDynArrayImpl>::FromWord(LoadWord(m + 12)).Get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 2u) << "an array assigned from no array keeps its elements";
  // Adding 0 leaves the number of the list slot's address unchanged, yet obj.w must not read
  // through it as if an object lay there. It yields 0, and that is what gets stored.
  EXPECT_EQ(LoadWord(m + 4), 0u) << "a word that is the address of a slot is no object";
}

// Echo and TakeList copy their parameter into a member, which makes the word the callee really
// received visible from outside. Stray passes 1234 to both, and Literal passes a real text.
TEST_F(ScriptCodeSafetyTest, StrayArgumentWordsReachTheCalleeAsNull) {
  LoadedScriptTypes types(Assemble(TypeWith(
      "  method Echo\n    arg string s 4\n    member.addr 8\n    local.w 4\n    store.str\n    ret\n  endmethod\n"
      "  method TakeList\n    arg array<int> l 4\n    member.addr 12\n    local.w 4\n    store.array\n    ret\n  endmethod\n"
      "  method Stray\n    int 1234\n    call Echo\n    int 1234\n    call TakeList\n    ret\n  endmethod\n"
      "  method Literal\n    lit.p \"ok\"\n    call Echo\n    ret\n  endmethod\n")));
  ASSERT_TRUE(types.Find(7401) != nullptr && types.Find(7401)->IsLinked());
  ScriptObject* object = types.Find(7401)->CreateObject();
  GCObjectRef held(object);
  const zyn::TypeRecord& record = types.Find(7401)->View();
  // Position 2 is Stray and position 3, run further down, is Literal.
  Run(object, record.methods[2]);
  const uint8_t* m = object->Members();
  EXPECT_EQ(LoadWord(m + 8), 0u) << "a stray text argument arrives as null";
  const auto* list = zyn::Ptr32<zyn::ScriptDynArrayImpl>::FromWord(LoadWord(m + 12)).Get();
  ASSERT_NE(list, nullptr);
  // The outcome differs from storing a stray word straight into the slot, which keeps the two
  // elements. Here the callee holds a real array without elements, and assigning that empties the
  // list.
  EXPECT_EQ(list->Count(), 0u) << "a stray array argument arrives as an empty array";
  // Runs on the same object, whose text is null by now. Seeing "ok" afterwards shows that Echo
  // does pass on a live text.
  Run(object, record.methods[3]);
  EXPECT_STREQ(zyn::Ptr32<const char>::FromWord(LoadWord(m + 8)).Get(), "ok");
}

// An object argument arrives only when it is a script object of the parameter's class.
TEST_F(ScriptCodeSafetyTest, AnObjectArgumentOfAnotherClassArrivesAsNull) {
  LoadedScriptTypes types(Assemble(
      "type keeper 7431\n  package spk \"test/safety\"\n  membersize 16\n  member object@7431:keeper kept 4\n"
      "  member object@7432:other friend 8 = new@7432\n"
      "  method Keep\n    arg object@7432:other o 4\n    member.addr 4\n    local.w 4\n    store.obj\n    ret\n  endmethod\n"
      "  method GiveSelf\n    self\n    call Keep\n    ret\n  endmethod\n"
      "  method GiveFriend\n    member.w 8\n    call Keep\n    ret\n  endmethod\nend\n"
      "type other 7432\n  package spk \"test/safety\"\n  membersize 8\nend\n"));
  ASSERT_TRUE(types.Find(7431) != nullptr && types.Find(7431)->IsLinked());
  ScriptObject* object = types.Find(7431)->CreateObject();
  GCObjectRef held(object);
  const zyn::TypeRecord& record = types.Find(7431)->View();
  // GiveSelf passes a live object, so only its class can be the reason for the null.
  Run(object, record.methods[1]);
  EXPECT_EQ(LoadWord(object->Members() + 4), 0u) << "a keeper is no other";
  Run(object, record.methods[2]);
  EXPECT_EQ(LoadWord(object->Members() + 4), LoadWord(object->Members() + 8));
  // Needed beside the comparison above, which would also hold if both words were null.
  EXPECT_NE(LoadWord(object->Members() + 4), 0u);
}

// A native is called only in its own form: a plain one started as a latent one (or the
// other way round) is skipped, not called through the other function type.
TEST_F(ScriptCodeSafetyTest, ANativeIsCalledOnlyInItsOwnForm) {
  // The result address and the array are pushed afresh for each of the two calls. The list has two
  // elements, so a size written through that address would show up as 2.
  LoadedScriptTypes types(Assemble(TypeWith(
      "  method m kind 2\n    member.addr 4\n    member.w 12\n    waitnative array.Size\n"
      "    member.addr 4\n    member.w 12\n    runnative array.Size\n    ret\n  endmethod\n")));
  ASSERT_TRUE(types.Find(7401) != nullptr && types.Find(7401)->IsLinked());
  ScriptObject* object = types.Find(7401)->CreateObject();
  GCObjectRef held(object);
  Run(object, types.Find(7401)->View().methods[0]);
  EXPECT_EQ(LoadWord(object->Members() + 4), 0u) << "array.Size is no latent native";
}

// Both classes have a method Take with one argument word, a text in one and an int in the other,
// so counting words cannot tell them apart. The target's Take sets mark to 1 and the caller's
// stores its argument, so each leaves its own trace.
constexpr const char* kShapes = R"(
type shapetarget 7411
  package spk "test/safety"
  membersize 8
  member int mark 4
  method Take
    arg string s 4
    member.addr 4
    int 1
    store.w
    ret
  endmethod
end
type shapecaller 7412
  package spk "test/safety"
  membersize 16
  member int mark 4
  member object@7411:shapetarget target 8 = new@7411
  member object@7412:shapecaller twin 12
  method Take
    arg int v 4
    member.addr 4
    local.w 4
    store.w
    ret
  endmethod
  method Go
    int 1234
    member.w 8
    callobj 1 Take
    int 55
    self
    callobj 1 Take
    ret
  endmethod
end
)";

// A method found by name on another object's type is called only when its signature has
// the shape the call was verified with; otherwise its words are dropped.
TEST_F(ScriptCodeSafetyTest, ACallMeetingAnotherSignatureIsNotMade) {
  LoadedScriptTypes types(Assemble(kShapes));
  ASSERT_TRUE(types.Find(7412) != nullptr && types.Find(7412)->IsLinked());
  ScriptObject* object = types.Find(7412)->CreateObject();
  GCObjectRef held(object);
  // Go is the second method of shapecaller, after its own Take.
  Run(object, types.Find(7412)->View().methods[1]);
  auto* target = zyn::Ptr32<ScriptObject>::FromWord(LoadWord(object->Members() + 8)).Get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(LoadWord(target->Members() + 4), 0u) << "Take(string) was not called with an int";
  // This call follows the dropped one in the same method, so 55 also shows that the method went on
  // with its stack in order.
  EXPECT_EQ(LoadWord(object->Members() + 4), 55u) << "the call of the verified shape was made";
}

// The base declares 16 bytes but names only the int at 4, which leaves 8 to 15 without a member. A
// derived class may put a float there, but a string has to start at 16 or later, where the base's
// bytes end.
TEST_F(ScriptCodeSafetyTest, ADerivedManagedMemberOverTheBasesBytesIsRefused) {
  const std::string base = "type sbase 7421\n  package spk \"test/safety\"\n  membersize 16\n  member int a 4\nend\n";
  LoadedScriptTypes refused(Assemble(base +
                                     "type sderived 7422\n  package spk \"test/safety\"\n  base 7421\n  membersize 24\n"
                                     "  member string s 8\nend\n"));
  EXPECT_FALSE(refused.Find(7422) != nullptr && refused.Find(7422)->IsLinked())
      << "the base's code may store plain words at 8";
  LoadedScriptTypes plain(Assemble(base +
                                   "type sderived 7422\n  package spk \"test/safety\"\n  base 7421\n  membersize 24\n"
                                   "  member float f 8\n  member string s 16\nend\n"));
  EXPECT_TRUE(plain.Find(7422) != nullptr && plain.Find(7422)->IsLinked());
}

}  // namespace
}  // namespace test
