// The type-record verifier: a sound record is accepted; each fault below refuses the type
// (it joins no package and is never linked) instead of being read.
#include <cstring>

#include "engine/script/types/ScriptType.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::GetScriptRegistry;

// The sources of the sound record and of the faulty cases declare their type under this id, so one
// look-up serves them all.
constexpr uint32_t kId = 7201;

// Where an internal pointer of the record points: the target of the relocation at `field`.
uint32_t Target(const packer::SectionFileSection& section, uint32_t field) {
  // Looks at the relocations and not at the bytes, because loading overwrites a pointer's bytes
  // with the relocated address. For the same reason, the cases below redirect a pointer by
  // changing its relocation target.
  for (const auto& pointer : section.relocations.internalPointers)
    if (pointer.offset == field) return pointer.target;
  ADD_FAILURE() << "no pointer at " << field;
  return 0;
}
// The caller must leave four bytes from `at` inside the section's data.
void Put(packer::SectionFileSection& section, uint32_t at, uint32_t word) { memcpy(&section.data[at], &word, 4); }

// Has at least one of each part the patches below damage: members, both indexes, a method with
// code, a state entry and a handler row. It must stay a single type, since the loop expects one
// section.
constexpr const char* kSound = R"(
type stverify 7201
  package stPackVf "test/verify"
  state idle entry Idle
  handler Idle
  struct pair size 8
    field string name 0
    field int score 4
  endstruct
  member int count 4
  member struct:pair best 8
  member array<int> list 16
  method Idle
    int 1
    drop
    ret
  endmethod
end
)";

// Guards the patched cases: if the unpatched record were refused too, their refusals would prove
// nothing.
TEST_F(ScriptTypeTest, ASoundRecordIsAccepted) {
  LoadedScriptTypes types(Assemble(kSound));
  ASSERT_NE(types.Find(kId), nullptr);
  EXPECT_TRUE(types.Find(kId)->IsLinked());
}

TEST_F(ScriptTypeTest, FaultyRecordsAreRefused) {
  using Section = packer::SectionFileSection;
  // The fault is in the source, in the patch, or in both together, as with the native thunk word,
  // where the source supplies the native method and the patch fills in its thunk.
  struct Case {
    const char* fault;
    const char* source;  // null: the sound record
    // A plain function pointer, so the lambdas can't capture anything and work on the section
    // alone.
    void (*patch)(Section&);
  };
  // The layout cases overlap by a few bytes: with membersize 6, an int at 4 needs bytes 4 to 7,
  // and an int at 4 runs into an object at 6. In the count case, the count word sits right before
  // the first element, hence the target minus 4.
  const Case cases[] = {
      {"member outside the member block", "type stverify 7201\n  membersize 6\n  member int count 4\nend\n", nullptr},
      {"members sharing bytes", "type stverify 7201\n  member int a 4\n  member object b 6\nend\n", nullptr},
      {"a member on the state byte", "type stverify 7201\n  member object a 0\nend\n", nullptr},
      {"struct fields sharing bytes",
       "type stverify 7201\n  struct two size 8\n    field int a 0\n    field string b 2\n  endstruct\nend\n", nullptr},
      {"a local on the result address",
       "type stverify 7201\n  method Go\n    result int\n    local string text 0\n  endmethod\nend\n", nullptr},
      {"struct holding itself", "type stverify 7201\n  struct loop size 8\n    field struct:loop inner 0\n  endstruct\nend\n",
       nullptr},
      {"struct flags hiding a text",
       "type stverify 7201\n  struct bare size 4 flags 0\n    field string name 0\n  endstruct\nend\n", nullptr},
      {"more states than names", "type stverify 7201\n  statecount 3\n  state idle\nend\n", nullptr},
      {"instruction without its extra word", "type stverify 7201\n  method Go\n    word 0x34000000\n  endmethod\nend\n",
       nullptr},
      {"code naming an unlisted type",
       "type stverify 7201\n  method Go\n    word 0x34000000\n    word 0x1000\n  endmethod\nend\n", nullptr},
      {"code naming no built-in method",
       "type stverify 7201\n  method Go\n    word 0x65000000\n    word 0x00400701\n  endmethod\nend\n", nullptr},
      {"members count past the section", nullptr,
       [](Section& s) { Put(s, Target(s, offsetof(zyn::TypeRecord, members)) - 4, 0x10000); }},
      {"member index naming no member", nullptr,
       [](Section& s) { Put(s, Target(s, offsetof(zyn::TypeRecord, memberIndex)), 0x00090000); }},
      {"method index naming no method", nullptr,
       [](Section& s) { Put(s, Target(s, offsetof(zyn::TypeRecord, methodIndex)), 0x00050000); }},
      {"a misaligned array", nullptr,
       [](Section& s) {
         // Two bytes on, the array is no longer aligned to four.
         for (auto& pointer : s.relocations.internalPointers)
           if (pointer.offset == offsetof(zyn::TypeRecord, members)) pointer.target += 2;
       }},
      {"an array inside the header (linking writes there)", nullptr,
       [](Section& s) {
         for (auto& pointer : s.relocations.internalPointers)
           if (pointer.offset == offsetof(zyn::TypeRecord, memberIndex)) pointer.target = 8;
       }},
      {"code over another record (linking writes there)", nullptr,
       [](Section& s) {
         // The code pointer belongs to the first method record, so its relocation is found at the
         // start of the methods plus the field's offset.
         const uint32_t methods = Target(s, offsetof(zyn::TypeRecord, methods));
         const uint32_t members = Target(s, offsetof(zyn::TypeRecord, members));
         for (auto& pointer : s.relocations.internalPointers)
           if (pointer.offset == methods + offsetof(zyn::MethodRecord, code)) pointer.target = members;
       }},
      {"a text running off the end", nullptr,
       [](Section& s) {
         // The added byte becomes the last of the section and isn't zero. The name is pointed at
         // it, so reading the text would find no terminator before the end.
         s.data.push_back('x');
         for (auto& pointer : s.relocations.internalPointers)
           if (pointer.offset == offsetof(zyn::TypeRecord, typeName)) pointer.target = static_cast<uint32_t>(s.data.size() - 1);
       }},
      {"a pair-form type word", nullptr,
       [](Section& s) {
         const uint32_t member = Target(s, offsetof(zyn::TypeRecord, members));
         // The shift binds tighter than the |, so the flag is moved into place before it is joined
         // with the 2.
         Put(s, member, 2 | zyn::TypeDescriptor::kPairFlag << zyn::TypeDescriptor::kFlagsShift);
       }},
      {"a native method whose thunk word comes from the file",
       "type stverify 7201\n  method Touch native\n  endmethod\nend\n",
       [](Section& s) { Put(s, Target(s, offsetof(zyn::TypeRecord, methods)) + offsetof(zyn::MethodRecord, thunk), 0x200); }},
      {"state entries disagreeing with the count", nullptr,
       [](Section& s) { s.data[offsetof(zyn::TypeRecord, stateCount)] = 0; }},
      {"an empty handler row", nullptr,
       [](Section& s) {
         // Two steps are needed: the header leads to the table of rows, and the table's first
         // pointer leads to the row, whose first two bytes are then cleared.
         const uint32_t rows = Target(s, offsetof(zyn::TypeRecord, stateHandlers));
         const uint32_t row = Target(s, rows);
         s.data[row] = 0;
         s.data[row + 1] = 0;
       }},
  };
  for (const Case& c : cases) {
    // Assembled afresh for each case, so no patch carries over into the next one.
    std::vector<Section> sections = Assemble(c.source != nullptr ? c.source : kSound);
    ASSERT_EQ(sections.size(), 1u) << c.fault;
    if (c.patch != nullptr) c.patch(sections[0]);
    // Destroyed at the end of each pass, which lets the next case use the same id again.
    LoadedScriptTypes types(sections);
    EXPECT_EQ(types.Find(kId), nullptr) << c.fault;
    // A refused type still exists and can be reached through Any; it is just neither linked nor
    // put in a package. The package check bears on the cases built from kSound, which names
    // stPackVf.
    ASSERT_NE(types.Any(kId), nullptr);
    EXPECT_FALSE(types.Any(kId)->IsLinked()) << c.fault;
    EXPECT_EQ(GetScriptRegistry().FindPackage(Id("stPackVf")), nullptr) << c.fault;
  }
}

// Each record is sound by itself; the fault shows only when the derived block of 8 bytes is
// compared with the base's 16. Find gives null afterwards, so a refusal at linking also takes back
// the earlier acceptance, while the base stays accepted.
TEST_F(ScriptTypeTest, ADerivedBlockSmallerThanItsBasesIsRefusedAtLinking) {
  LoadedScriptTypes types(Assemble(R"(
type stvbig 7211
  membersize 16
end
type stvsmall 7212
  base 7211
  membersize 8
end
)"));
  EXPECT_NE(types.Find(7211), nullptr);
  EXPECT_EQ(types.Find(7212), nullptr);
}

}  // namespace
}  // namespace test
