// Feeds arbitrary bytes to the header and entry-table checks of both archive formats and,
// when a table passes, looks up every hash it holds: no crash, no hang, no read outside the
// bytes (each table is copied into a block of exactly its size for AddressSanitizer).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/file/LegacyArchiveFormat.h"
#include "engine/file/VerodArchiveFormat.h"

namespace {

// Part sizes other than part 0 come from the input's last byte, so both fits and misfits occur.
uint64_t OtherPartSize(const uint8_t* data, size_t size) {
  return size == 0 ? 0 : static_cast<uint64_t>(data[size - 1]) << 24;
}

void FuzzVerod(const uint8_t* data, size_t size) {
  zyn::VerodHeader header{};
  memcpy(&header, data, size < sizeof(header) ? size : sizeof(header));
  if (zyn::CheckVerodHeader(header, size) != zyn::VerodCheck::Ok) return;
  std::vector<zyn::VerodEntry> entries(header.entryCount);
  if (header.entryCount > 0)
    memcpy(entries.data(), data + sizeof(header), header.entryCount * sizeof(zyn::VerodEntry));
  uint64_t partSizes[zyn::VerodHeader::kMaxParts];
  partSizes[0] = size;
  for (uint32_t i = 1; i < zyn::VerodHeader::kMaxParts; ++i) partSizes[i] = OtherPartSize(data, size);
  uint32_t bad = 0;
  if (zyn::CheckVerodEntries(header, entries.data(), partSizes, &bad) != zyn::VerodCheck::Ok) {
    if (bad >= header.entryCount) abort();
    return;
  }
  for (const zyn::VerodEntry& entry : entries) {
    const zyn::VerodEntry* found = zyn::FindVerodEntry(entries.data(), header.entryCount, entry.hash, 0);
    if (found == nullptr || found->hash != entry.hash) abort();
    if (!zyn::IsVerodRangeInside(found->location, found->size, header.partCount, partSizes)) abort();
    zyn::FindVerodEntry(entries.data(), header.entryCount, entry.hash + 1, entry.languageMask);
  }
}

void FuzzLegacy(const uint8_t* data, size_t size) {
  const uint32_t head = static_cast<uint32_t>(size < zyn::kLegacyLongHeaderSize ? size : zyn::kLegacyLongHeaderSize);
  zyn::LegacyTableLayout layout;
  if (zyn::ReadLegacyHeader(data, head, size, &layout) != zyn::LegacyCheck::Ok) return;
  const uint32_t count = layout.entryCount;
  std::vector<uint32_t> hashes(count);
  std::vector<zyn::LegacyEntry> entries(count);
  if (count > 0) {
    memcpy(hashes.data(), data + layout.headerSize, count * sizeof(uint32_t));
    memcpy(entries.data(), data + layout.headerSize + count * sizeof(uint32_t), count * sizeof(zyn::LegacyEntry));
  }
  uint32_t partCount = 0, bad = 0;
  if (zyn::PlanLegacyParts(entries.data(), count, &partCount, &bad) != zyn::LegacyCheck::Ok) return;
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].Part() >= partCount) abort();
    // Unsorted tables may hide entries, but a found one must hold the hash asked for.
    const int32_t found = zyn::FindLegacyEntry(hashes.data(), entries.data(), count, hashes[i], 0);
    if (found >= 0 && (static_cast<uint32_t>(found) >= count || hashes[found] != hashes[i])) abort();
    zyn::FindLegacyEntry(hashes.data(), entries.data(), count, hashes[i] ^ 1, entries[i].languageMask);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exact-size copy: any read past the input is an AddressSanitizer report.
  uint8_t* bytes = static_cast<uint8_t*>(malloc(size == 0 ? 1 : size));
  if (size > 0) memcpy(bytes, data, size);
  FuzzVerod(bytes, size);
  FuzzLegacy(bytes, size);
  free(bytes);
  return 0;
}
