// The script assembler: every opcode by its mnemonic, labels counted in words from the next
// instruction, extra words, the record's referenced types, and errors that name their line.
#include "tools/packer/script/ScriptAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/script/types/ScriptRecords.h"
#include "tools/packer/archives/SectionFileReader.h"
#include "tools/packer/script/ScriptOpcodes.h"

namespace packer {
namespace {

// The ids here reappear in the assembled words: "call Other" must put 5 after its opcode word, and
// the package "stpack" must store 3. A name the error cases expect to be unknown, such as
// 'nobody', must stay out of this map.
const std::map<std::string, uint16_t> kNames = {{"stpack", 3}, {"Go", 4}, {"Other", 5}, {"count", 6}, {"stasm", 7}};

// A name outside kNames returns false and leaves the id untouched, and that is how the test
// reaches the assembler's 'unknown name' error.
const ScriptSymbols kSymbols = [](const std::string& name, uint16_t* id) {
  const auto found = kNames.find(name);
  if (found == kNames.end()) return false;
  *id = found->second;
  return true;
};

// The word is copied out with memcpy because the section is a byte array, so the offset needs no
// alignment. The caller must leave four readable bytes from the offset on.
uint32_t WordAt(const SectionFileSection& section, uint32_t offset) {
  uint32_t word;
  memcpy(&word, &section.data[offset], 4);
  return word;
}
// Follows one internal pointer from the byte offset of its field to the byte offset it names in
// the same section. The result 0 means that no pointer sits at the field; offset 0 holds the
// version word of the type record, so it can't be mistaken for a target.
uint32_t Target(const SectionFileSection& section, uint32_t field) {
  for (const auto& pointer : section.relocations.internalPointers)
    if (pointer.offset == field) return pointer.target;
  return 0;
}

TEST(ScriptAssemblerTest, EveryOpcodeHasAMnemonicThatNamesIt) {
  for (uint32_t code = 0; code < 128; ++code) {
    const ScriptOpcode* opcode = ScriptOpcodeOf(code);
    // This has to be a fatal check, since the next line reads the opcode's name.
    ASSERT_NE(opcode, nullptr);
    // The pointers are compared, not the texts, so two opcodes that shared a mnemonic would fail
    // here for at least one of them.
    EXPECT_EQ(FindScriptOpcode(opcode->name), opcode) << code;
  }
  EXPECT_EQ(ScriptOpcodeOf(128), nullptr);
}

TEST(ScriptAssemblerTest, CodeIsLaidOutWithLabelsExtraWordsAndTypeReferences) {
  const std::string source = R"(
type stasm 9001
  package stpack "asm/path"
  base 9002
  member int count 4 = -2
  method Go
  top:
    int -1
    jumpf done
    call Other
    store.native @9003
    lit 1.5
    lit "text"
    jump top
  done:
    op 117
    word 0xDEADBEEF
  endmethod
  method Other
  endmethod
end
)";
  std::vector<SectionFileSection> sections;
  std::string error;
  ASSERT_TRUE(AssembleScript(source, "asm", kSymbols, &sections, &error)) << error;
  ASSERT_EQ(sections.size(), 1u);
  const SectionFileSection& type = sections[0];
  EXPECT_EQ(type.type, 8);
  EXPECT_EQ(type.id, 9001u);
  EXPECT_EQ(WordAt(type, 0), 4u) << "version";
  EXPECT_EQ(type.data[offsetof(zyn::TypeRecord, packageSymbol)], 3);

  // Offsets chain: the type's methods field leads to the first method record, Go, and the code
  // field inside that record leads to its first instruction.
  const uint32_t methods = Target(type, offsetof(zyn::TypeRecord, methods));
  const uint32_t code = Target(type, methods + offsetof(zyn::MethodRecord, code));
  // The word count sits directly before the code. The nine instructions take nine words, and call,
  // store.native, the two lits and op 117 bring one extra word each, except that lit "text" gets
  // its address there: 8 instructions with op, 5 extras, 13 words.
  ASSERT_EQ(WordAt(type, code - 4), 13u) << "words, extra words included";
  float literal = 1.5f;
  uint32_t literalWord;
  memcpy(&literalWord, &literal, 4);
  // The opcode takes the top byte and the operand the low 24 bits. Jumps count from the word after
  // them: jumpf is word 1 and done is word 11, so 11 - 2 = 9; jump is word 10 and top is word 0,
  // so 0 - 11 = -11, which is 0xFFFFF5 in 24 bits.
  const uint32_t expected[] = {
      3u << 24 | 0xFFFFFF,  // int -1
      100u << 24 | 9,       // jumpf done: 9 words after the next instruction
      102u << 24, 5,        // call Other
      52u << 24, 9003,      // store.native: the section id, relocated to the type
      2u << 24, literalWord,
      2u << 24, Target(type, code + 36),  // lit "text": the text's address
      99u << 24 | 0xFFFFF5,  // jump top: 11 words back
      117u << 24, 0xDEADBEEF};
  for (uint32_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(WordAt(type, code + 4 * i), expected[i]) << i;
  EXPECT_STREQ(reinterpret_cast<const char*>(&type.data[Target(type, code + 36)]), "text");

  // Types are named by section id and listed once in the referenced types.
  const uint32_t referenced = Target(type, offsetof(zyn::TypeRecord, referencedTypes));
  uint16_t count;
  // The list's count is a 16-bit value in the two bytes before its first entry, unlike the code's
  // count, which is a full word.
  memcpy(&count, &type.data[referenced - 2], 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(WordAt(type, referenced), 9002u);
  EXPECT_EQ(WordAt(type, referenced + 4), 9003u);
  uint32_t typeWords = 0;
  for (const auto& word : type.relocations.resourcePointers) typeWords += word.sectionType == 8 ? 1 : 0;
  EXPECT_EQ(typeWords, 4u) << "base, code word and the two referenced entries";
}

TEST(ScriptAssemblerTest, RecordWordsNamingDesignDataAreFixedUpToIt) {
  const char* source = "type stasm 1\n  member int count 4 = record(5, data@9101)\nend\n";
  std::vector<SectionFileSection> sections;
  std::string error;
  ASSERT_TRUE(AssembleScript(source, "asm", kSymbols, &sections, &error)) << error;
  const SectionFileSection& type = sections.at(0);
  const uint32_t member = Target(type, offsetof(zyn::TypeRecord, members));
  // The initial value of a record member is itself a pointer, so a second step leads from the
  // member descriptor to the record's words.
  const uint32_t record = Target(type, member + offsetof(zyn::MemberDescriptor, initialValue));
  ASSERT_NE(record, 0u);
  EXPECT_EQ(WordAt(type, record), 5u);
  EXPECT_EQ(WordAt(type, record + 4), 9101u) << "the id, which loading turns into the address";
  uint32_t dataWords = 0;
  for (const auto& word : type.relocations.resourcePointers)
    if (word.sectionType == 7) {
      // Resource pointers give their place as a word index while internal pointers use byte
      // offsets, hence the factor of four. The plain 5 in the first word must get no such entry.
      EXPECT_EQ(word.wordIndex * 4, record + 4);
      ++dataWords;
    }
  EXPECT_EQ(dataWords, 1u) << "only the data@ word";
}

// Design data a record names must be loaded first: the script's file lists its files.
TEST(ScriptAssemblerTest, ScriptFilesListTheirDependencies) {
  const char* source = "dependency quaysounds\ndependency audio\\bells\n"
                       "type stasm 1\n  member int count 4 = record(data@9104)\nend\n";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(ConvertScriptSource(source, "asm", kNames, &bytes, &error)) << error;
  SectionFileContents file;
  ASSERT_TRUE(ReadSectionFile(bytes, &file, &error)) << error;
  // The names come back in the order of their lines, and the escaped backslash in the source
  // literal is a single one in the file.
  EXPECT_EQ(file.dependencies, (std::vector<std::string>{"quaysounds", "audio\\bells"}));
  ASSERT_EQ(file.sections.size(), 1u);
  EXPECT_EQ(file.sections[0].id, 1u);
}

TEST(ScriptAssemblerTest, ErrorsNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"type stasm 1\n  member int nobody 4\nend\n", "asm:2: unknown name 'nobody'"},
      {"type stasm 1\n  method Go\n    fly\n  endmethod\nend\n", "asm:3: unknown instruction: fly"},
      {"type stasm 1\n  method Go\n    jump nowhere\n  endmethod\nend\n", "asm:3: unknown label 'nowhere'"},
      {"type stasm 1\n  member int[300] count 4\nend\n", "asm:2: a fixed array holds at most 255 elements"},
      {"type stasm 1\n", "asm:2: type without 'end'"},
      {"member int count 4\n", "asm:1: 'member' outside a type"},
      {"dependency\n", "asm:1: expected dependency NAME"},
      {"dependency a b\n", "asm:1: expected dependency NAME"},
      {"type stasm 1\n  member int count 4 = \"open\nend\n", "asm:2: text without its closing quote"},
  };
  for (const Case& c : cases) {
    std::vector<SectionFileSection> sections;
    std::string error;
    EXPECT_FALSE(AssembleScript(c.source, "asm", kSymbols, &sections, &error)) << c.source;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace packer
