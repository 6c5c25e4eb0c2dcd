/*
 * Checks a shader section in place and hands out a view into it without copying the blobs. The
 * checks run from header to records to blobs, and the later ones rely on the earlier: a word is
 * read only once its range is known to lie in the block. The first failure ends the call.
 */
#include "engine/render/BuiltInShaderSection.h"

#include <cstdio>
#include <cstring>

namespace zyn {
namespace {

constexpr size_t kBlobHeaderBytes = 8;  // offset-table size, blob size

// Returns false in each case, so a check can return its result directly; UINT32_MAX leaves out the
// table number.
bool Refuse(std::string* reason, const char* text, uint32_t table = UINT32_MAX) {
  if (reason == nullptr) return false;
  char line[128];
  if (table == UINT32_MAX) {
    snprintf(line, sizeof(line), "%s", text);
  } else {
    snprintf(line, sizeof(line), "table %u: %s", table, text);
  }
  *reason = line;
  return false;
}

uint32_t WordAt(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

}  // namespace

bool ReadBuiltInShaderSection(const uint8_t* bytes, size_t size, BuiltInShaderSectionView* view,
                              std::string* reason) {
  if (bytes == nullptr || size < sizeof(BuiltInShaderSectionHeader)) return Refuse(reason, "shorter than its header");
  if (reinterpret_cast<uintptr_t>(bytes) % 4 != 0) return Refuse(reason, "not word aligned");
  const auto* header = reinterpret_cast<const BuiltInShaderSectionHeader*>(bytes);
  if (header->magic != kBuiltInShaderSectionMagic) return Refuse(reason, "wrong magic");
  if (header->version != kBuiltInShaderSectionVersion) return Refuse(reason, "unknown version");
  if (header->totalBytes > size || header->totalBytes < sizeof(BuiltInShaderSectionHeader)) {
    return Refuse(reason, "its total does not fit");
  }
  const uint64_t total = header->totalBytes;
  // Worked out in 64 bits, since 0x10000000 records of 16 bytes would wrap to 0 in 32. Three
  // tables end at 16 + 48 = 64.
  const uint64_t recordsEnd =
      sizeof(BuiltInShaderSectionHeader) + uint64_t{header->tableCount} * sizeof(BuiltInShaderTableRecord);
  if (recordsEnd > total) return Refuse(reason, "its table records do not fit");
  const auto* tables = reinterpret_cast<const BuiltInShaderTableRecord*>(bytes + sizeof(BuiltInShaderSectionHeader));
  for (uint32_t i = 0; i < header->tableCount; ++i) {
    const BuiltInShaderTableRecord& table = tables[i];
    if (table.group >= kBuiltInShaderGroupCount) return Refuse(reason, "unknown group", i);
    if (table.kindWord < kBuiltInShaderKindFirst || table.kindWord > kBuiltInShaderKindLast) {
      return Refuse(reason, "unknown kind", i);
    }
    // A blob may end exactly at the total: offset 64 with 100 bytes passes when the total is 164.
    if (table.offset % 4 != 0 || table.offset < recordsEnd || uint64_t{table.offset} + table.bytes > total) {
      return Refuse(reason, "its blob lies outside the section", i);
    }
    // Has to come before the two WordAt reads below, which need these 8 bytes.
    if (table.bytes < kBlobHeaderBytes) return Refuse(reason, "its blob is shorter than a blob header", i);
    const uint8_t* blob = bytes + table.offset;
    const uint32_t offsetBytes = WordAt(blob);
    if (offsetBytes % 4 != 0 || kBlobHeaderBytes + uint64_t{offsetBytes} > table.bytes) {
      return Refuse(reason, "its offset table does not fit its blob", i);
    }
    if (WordAt(blob + 4) != table.bytes) return Refuse(reason, "its blob size disagrees with the record", i);
  }
  // Written last, so a refused section leaves the view alone. The caller's bytes must outlive the
  // view.
  view->bytes = bytes;
  view->tables = tables;
  view->tableCount = header->tableCount;
  return true;
}

}  // namespace zyn
