#pragma once
// Writes the program's built-in shader section (engine/render/BuiltInShaderSection.h) from
// its readable source: each program as a shader container, each table as a shader blob whose
// records carry the program's key, and the section as a C++ source that the build compiles
// into the program read-only.
//
//   vallorn-pack --shader-section data/shaders/builtin.shaders.txt OUT/BuiltInShaderSectionData.cpp

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/shaders/BuiltInShaderSource.h"

namespace packer {

/// The key of a program's records: entries naming one program share its shader object.
uint64_t BuiltInShaderKey(const std::string& program);
/// The section: its header, one record per table in the source's order, then the blobs.
std::vector<uint8_t> WriteBuiltInShaderSection(const BuiltInShaderSource& source);
/// A C++ source defining zyn::BuiltInShaderSectionBytes() over a read-only copy of the section.
std::string WriteBuiltInShaderSectionSource(const std::vector<uint8_t>& section);
/// Reads the readable source and writes the C++ source, leaving an unchanged one untouched;
/// false with the reason.
bool PackBuiltInShaderSection(const std::string& sourcePath, const std::string& outputPath, std::string* error);

}  // namespace packer
