#pragma once
// Reads the readable source of the built-in shader section (data/shaders/builtin.shaders.txt):
// constant-buffer layouts, programs with their signatures and bound resources, and the tables
// that group the programs. The file's own head describes its lines.
//
//   packer::BuiltInShaderSource source;
//   if (!packer::ParseBuiltInShaderSource(text, &source, &error)) ...   // error names the line

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace packer {

struct BuiltInShaderEntrySource {
  uint32_t entry;
  std::string program;
};

struct BuiltInShaderTableSource {
  zyn::BuiltInShaderGroup group;
  uint32_t kindWord;  // 1 pixel, 2 vertex, 3 hull, 4 domain, 5 compute, 6 geometry
  uint32_t entryCount;
  uint32_t firstWord;  // of every record
  std::vector<BuiltInShaderEntrySource> entries;
};

struct BuiltInShaderSource {
  std::map<std::string, ShaderContainerSource> programs;
  std::vector<BuiltInShaderTableSource> tables;  // in the file's order
};

/// Parses the source. False with "line N: ..." when a line is malformed, a name is unknown or
/// repeated, a field lies outside its buffer, libraries are not numbered 1, 2, ..., an entry is
/// outside its table or a program's stage is not its table's kind.
bool ParseBuiltInShaderSource(const std::string& text, BuiltInShaderSource* source, std::string* error);

}  // namespace packer
