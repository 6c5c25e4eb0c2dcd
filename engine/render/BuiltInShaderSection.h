#pragma once
// The program's built-in shader section: a read-only block linked into the program that
// holds the shader blobs of the device's built-in libraries, the render device's own tables
// and the Direct3D 9 back end's tables. The packer writes it from
// data/shaders/builtin.shaders.txt at build time; the back ends build their tables over the
// blobs in place.
//
//   BuiltInShaderSectionView view;
//   std::string reason;
//   if (!ReadBuiltInShaderSection(bytes, size, &view, &reason)) ...   // damaged: build nothing
//   for (uint32_t i = 0; i < view.tableCount; ++i) view.Blob(i) ...
//
// Layout (little-endian words, every offset from the section's start and 4-byte aligned):
// a 16-byte header, `tableCount` 16-byte table records, then the blobs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zyn {

constexpr uint32_t kBuiltInShaderSectionMagic = 0x53534256u;  // "VBSS"
constexpr uint32_t kBuiltInShaderSectionVersion = 1;

/// Who builds a table.
enum class BuiltInShaderGroup : uint32_t {
  Library = 0,        // the device's built-in libraries, in build order
  Device = 1,         // the Direct3D 11 render device's own tables
  D3D9Library = 2,    // the Direct3D 9 shader library's tables
  D3D9Device = 3,     // the Direct3D 9 render device's tables
  D3D9Downsample = 4  // the Direct3D 9 downsampling table
};
constexpr uint32_t kBuiltInShaderGroupCount = 5;

/// Table kinds are the kind words of streamed shader-library data (1 pixel ... 6 geometry).
constexpr uint32_t kBuiltInShaderKindFirst = 1;
constexpr uint32_t kBuiltInShaderKindLast = 6;

struct BuiltInShaderSectionHeader {
  uint32_t magic;
  uint32_t version;
  uint32_t totalBytes;
  uint32_t tableCount;
};
static_assert(sizeof(BuiltInShaderSectionHeader) == 16);

struct BuiltInShaderTableRecord {
  uint32_t group;     // BuiltInShaderGroup
  uint32_t kindWord;  // the table's shader kind
  uint32_t offset;    // of the shader blob
  uint32_t bytes;     // the blob's size, equal to its own size word
};
static_assert(sizeof(BuiltInShaderTableRecord) == 16);

/// A checked section, pointing into the caller's bytes.
struct BuiltInShaderSectionView {
  const uint8_t* bytes = nullptr;
  const BuiltInShaderTableRecord* tables = nullptr;
  uint32_t tableCount = 0;

  /// The blob of table i.
  const uint8_t* Blob(uint32_t i) const { return bytes + tables[i].offset; }
};

/// Checks the section and fills the view: false, with the reason and the view untouched, when
/// the bytes are shorter than the header or its total, the magic or version is wrong, the
/// records do not fit, or a record's group or kind is unknown, its blob lies outside the
/// section, overlaps the records, is misaligned, or its own offset-table and size words
/// disagree with the record. `bytes` must be 4-byte aligned.
bool ReadBuiltInShaderSection(const uint8_t* bytes, size_t size, BuiltInShaderSectionView* view, std::string* reason);

/// The section linked into the program (library engine_render_builtin_shaders).
std::span<const uint8_t> BuiltInShaderSectionBytes();

}  // namespace zyn
