/*
 * Turns the parsed shader source into one binary section and then into C++ text that embeds it.
 * PackBuiltInShaderSection drives the steps: read, parse, build the section, render it as an array
 * of words, and write the file if its text changed. The section builder converts programs to
 * containers first, then wraps the containers a table names in one blob per table. Offsets in the
 * table records count from the start of the section.
 */
#include "tools/packer/shaders/BuiltInShaderSectionWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "tools/packer/shaders/ShaderBlobWriter.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace packer {
namespace {

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;
constexpr size_t kWordsPerLine = 8;

void PutSectionWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }

bool ReadTextFile(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream contents;
  contents << file.rdbuf();
  *text = contents.str();
  return true;
}

}  // namespace

// FNV-1a over the bytes of the name: xor first, then multiply, wrapping modulo 2^64. The key
// depends on the name alone, so changing a program's contents does not change it.
uint64_t BuiltInShaderKey(const std::string& program) {
  uint64_t key = kFnvOffset;
  // The cast stops a negative char from being sign-extended into the upper bits of the key.
  for (const char c : program) key = (key ^ static_cast<uint8_t>(c)) * kFnvPrime;
  return key;
}

std::vector<uint8_t> WriteBuiltInShaderSection(const BuiltInShaderSource& source) {
  // Built once per program and copied into the records, so entries that name the same program
  // carry identical code as well as the same key.
  std::map<std::string, std::vector<uint8_t>> containers;
  for (const auto& [name, program] : source.programs) containers[name] = WriteShaderContainer(program);

  const size_t recordsEnd = sizeof(zyn::BuiltInShaderSectionHeader) +
                            source.tables.size() * sizeof(zyn::BuiltInShaderTableRecord);
  // Room for the header and all table records comes first, so the blobs can be appended while the
  // records are filled in by offset.
  std::vector<uint8_t> section(recordsEnd);
  for (size_t i = 0; i < source.tables.size(); ++i) {
    const BuiltInShaderTableSource& table = source.tables[i];
    // Entries the table doesn't list stay nullopt, which WriteShaderBlob stores as -1.
    std::vector<std::optional<ShaderRecordSource>> entries(table.entryCount);
    for (const BuiltInShaderEntrySource& entry : table.entries) {
      // Needs an entry index below entryCount and a known program name; ParseBuiltInShaderSource
      // checks both before a table entry is added.
      entries[entry.entry] = ShaderRecordSource{table.firstWord, BuiltInShaderKey(entry.program),
                                                containers.at(entry.program)};
    }
    const std::vector<uint8_t> blob = WriteShaderBlob(entries);
    // Taken before the insert, so it is where this blob begins.
    const size_t at = section.size();
    section.insert(section.end(), blob.begin(), blob.end());
    const size_t record = sizeof(zyn::BuiltInShaderSectionHeader) + i * sizeof(zyn::BuiltInShaderTableRecord);
    PutSectionWord(section, record, static_cast<uint32_t>(table.group));
    PutSectionWord(section, record + 4, table.kindWord);
    PutSectionWord(section, record + 8, static_cast<uint32_t>(at));
    PutSectionWord(section, record + 12, static_cast<uint32_t>(blob.size()));
  }
  // The header comes last because the total size is known only once the final blob is in.
  PutSectionWord(section, 0, zyn::kBuiltInShaderSectionMagic);
  PutSectionWord(section, 4, zyn::kBuiltInShaderSectionVersion);
  PutSectionWord(section, 8, static_cast<uint32_t>(section.size()));
  PutSectionWord(section, 12, static_cast<uint32_t>(source.tables.size()));
  return section;
}

std::string WriteBuiltInShaderSectionSource(const std::vector<uint8_t>& section) {
  std::string out =
      "// Written by vallorn-pack from data/shaders/builtin.shaders.txt: the built-in shader section.\n"
      "#include \"engine/render/BuiltInShaderSection.h\"\n\n"
      "namespace zyn {\nnamespace {\n"
      "// Words in the file's byte order (little-endian, as the section is).\n"
      "alignas(16) const uint32_t kSection[] = {\n";
  char word[16];
  // Only whole words are emitted. The blobs keep to this by padding their code to 4 bytes.
  const size_t words = section.size() / 4;
  for (size_t i = 0; i < words; ++i) {
    uint32_t value;
    std::memcpy(&value, section.data() + i * 4, 4);
    snprintf(word, sizeof(word), "0x%08X,", value);
    out += (i % kWordsPerLine == 0) ? "  " : " ";
    out += word;
    // Breaks after every eighth word and after the last one, so 10 words give a row of 8 and a row
    // of 2.
    if (i % kWordsPerLine == kWordsPerLine - 1 || i + 1 == words) out += '\n';
  }
  out += "};\n}  // namespace\n\n"
         "std::span<const uint8_t> BuiltInShaderSectionBytes() {\n"
         "  return {reinterpret_cast<const uint8_t*>(kSection), sizeof(kSection)};\n}\n\n"
         "}  // namespace zyn\n";
  return out;
}

bool PackBuiltInShaderSection(const std::string& sourcePath, const std::string& outputPath, std::string* error) {
  std::string text;
  if (!ReadTextFile(sourcePath, &text)) {
    *error = "can't read \"" + sourcePath + "\"";
    return false;
  }
  BuiltInShaderSource source;
  std::string reason;
  if (!ParseBuiltInShaderSource(text, &source, &reason)) {
    *error = sourcePath + ": " + reason;
    return false;
  }
  const std::string output = WriteBuiltInShaderSectionSource(WriteBuiltInShaderSection(source));
  std::string old;
  // Both files are opened in binary mode, so the comparison sees the exact bytes, line endings
  // included. An unreadable or absent output counts as changed.
  if (ReadTextFile(outputPath, &old) && old == output) return true;  // untouched: nothing rebuilds
  std::ofstream file(outputPath, std::ios::binary | std::ios::trunc);
  file << output;
  if (!file) {
    *error = "can't write \"" + outputPath + "\"";
    return false;
  }
  return true;
}

}  // namespace packer
