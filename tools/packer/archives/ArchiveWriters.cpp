/*
 * Turns in-memory files into the numbered part files of two archive formats. Both writers hash the
 * paths, visit the files in hash order, pick a position for each body and write the table into
 * part 0 last. The first puts extents at the offsets the caller chose and packs the files behind
 * them; the second treats the archive as one long byte range cut into parts of fixed length. Parts
 * are emptied before their first write, since the positional writes keep existing bytes.
 */
#include "tools/packer/archives/ArchiveWriters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

#include "engine/file/ArchivePath.h"
#include "engine/file/LegacyArchiveFormat.h"
#include "engine/file/VerodArchiveFormat.h"

namespace packer {
namespace {

// Writes bytes at a position of a file, creating it (a position past the end leaves a hole).
// The file always reaches the position, so an empty entry placed there lies inside its part.
bool WriteAt(const std::string& path, uint64_t position, const void* bytes, size_t count) {
  // Opened without O_TRUNC, since several calls fill one part: the table goes in at position 0
  // after the bodies and must not wipe them.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (descriptor < 0) return false;
  struct stat status;
  bool ok = fstat(descriptor, &status) == 0;
  // Only a file that is too short is lengthened, so a write near the start never cuts off later
  // data. Position 4096 in an empty file makes it 4096 bytes long, even with count 0.
  if (ok && static_cast<uint64_t>(status.st_size) < position) ok = ftruncate(descriptor, static_cast<off_t>(position)) == 0;
  ok = ok && (count == 0 || pwrite(descriptor, bytes, count, static_cast<off_t>(position)) == static_cast<ssize_t>(count));
  close(descriptor);
  return ok;
}

bool Truncate(const std::string& path) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

// Indices of the files ordered by path hash (stable for variants of one path).
std::vector<size_t> SortedByHash(const std::vector<uint32_t>& hashes) {
  std::vector<size_t> order(hashes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return hashes[a] < hashes[b]; });
  return order;
}

}  // namespace

uint64_t VerodTableEnd(size_t fileCount) { return AlignToArchiveBlock(sizeof(zyn::VerodHeader) + fileCount * sizeof(zyn::VerodEntry)); }

bool WriteVerodArchive(const std::string& folder, const VerodArchiveContents& contents) {
  std::vector<std::string> partNames;
  // The last three characters of baseName give way to the part number, so it needs at least three:
  // TITLE.000 leaves "TITLE." and part 1 becomes TITLE.001.verod.
  const std::string stem = contents.baseName.substr(0, contents.baseName.size() - 3);
  for (uint32_t part = 0; part < contents.partCount; ++part) {
    char digits[16];
    snprintf(digits, sizeof(digits), "%03u", part);
    partNames.push_back(folder + "/" + stem + digits + ".verod");
    if (!Truncate(partNames.back())) return false;
  }
  std::vector<uint32_t> hashes;
  for (const VerodArchiveFile& file : contents.files) hashes.push_back(zyn::HashArchivePath(file.path.c_str()));
  const std::vector<size_t> order = SortedByHash(hashes);

  zyn::VerodHeader header{};
  header.magic = zyn::VerodHeader::kMagic;
  header.version = zyn::VerodHeader::kVersion;
  header.partCount = contents.partCount;
  header.entryCount = static_cast<uint32_t>(contents.files.size());
  header.archiveId = contents.archiveId;
  snprintf(header.name, sizeof(header.name), "%s", contents.headerName.c_str());

  // The next free offset of each part. Part 0 starts behind the table, whose size follows from the
  // file count alone, so bodies can be placed before the table is built.
  std::vector<uint64_t> partEnds(contents.partCount, 0);
  partEnds[0] = VerodTableEnd(contents.files.size());
  // Extents go first because they push their part's end up; the max below keeps that end right
  // when they are not sorted by offset.
  for (const VerodArchiveExtent& extent : contents.extents) {
    if (extent.part >= contents.partCount || extent.offset % kArchiveBlock != 0 ||
        (extent.part == 0 && extent.offset < VerodTableEnd(contents.files.size())))
      return false;
    if (!WriteAt(partNames[extent.part], extent.offset, extent.bytes.data(), extent.bytes.size())) return false;
    partEnds[extent.part] = std::max(partEnds[extent.part], AlignToArchiveBlock(extent.offset + extent.bytes.size()));
  }
  std::vector<zyn::VerodEntry> entries;
  for (size_t index : order) {
    const VerodArchiveFile& file = contents.files[index];
    const uint64_t offset = partEnds[file.part];
    partEnds[file.part] = AlignToArchiveBlock(offset + file.bytes.size());
    if (!WriteAt(partNames[file.part], offset, file.bytes.data(), file.bytes.size())) return false;
    // Block alignment leaves the low 11 bits of the offset zero, and the entry reuses them: the
    // part in bits 0 to 3, the archive id from bit 4. Offset 4096 in part 1 of archive 3 gives
    // 0x1000 | 0x30 | 1 = 0x1031.
    entries.push_back({hashes[index], file.languageMask, static_cast<uint32_t>(file.bytes.size()),
                       static_cast<uint32_t>(offset) | (contents.archiveId << 4) | file.part});
  }
  return WriteAt(partNames[0], 0, &header, sizeof(header)) &&
         WriteAt(partNames[0], sizeof(header), entries.data(), entries.size() * sizeof(zyn::VerodEntry));
}

bool WriteLegacyArchive(const std::string& folder, const LegacyArchiveContents& contents) {
  std::vector<uint32_t> hashes;
  for (const LegacyArchiveFile& file : contents.files) hashes.push_back(zyn::HashArchivePath(file.path.c_str()));
  const std::vector<size_t> order = SortedByHash(hashes);
  const uint32_t count = static_cast<uint32_t>(contents.files.size());
  const uint32_t headerSize = contents.longHeader ? zyn::kLegacyLongHeaderSize : zyn::kLegacyShortHeaderSize;

  std::map<uint32_t, std::string> partNames;
  // Empties a part the first time it is asked for and afterwards only looks up its name, so later
  // bodies do not erase earlier ones.
  auto partName = [&](uint32_t part) -> const std::string& {
    auto found = partNames.find(part);
    if (found != partNames.end()) return found->second;
    char suffix[16];
    snprintf(suffix, sizeof(suffix), ".%03u", part);
    std::string name = folder + "/" + contents.baseName + suffix;
    Truncate(name);
    return partNames.emplace(part, name).first->second;
  };

  std::vector<uint32_t> sortedHashes;
  std::vector<zyn::LegacyEntry> entries;
  uint64_t next = AlignToArchiveBlock(headerSize + static_cast<uint64_t>(count) * zyn::kLegacyBytesPerEntry);
  for (size_t index : order) {
    const LegacyArchiveFile& file = contents.files[index];
    const uint64_t position = file.bytePosition != 0 ? file.bytePosition : next;
    // A fixed position can move next forward but never back. With next at 4096, a 100-byte file at
    // 8192 moves it to 10240, while one at 2048 leaves it at 4096.
    next = std::max(next, AlignToArchiveBlock(position + file.bytes.size()));
    const uint32_t part = static_cast<uint32_t>(position / zyn::kLegacyPartLength);
    if (!WriteAt(partName(part), position % zyn::kLegacyPartLength, file.bytes.data(), file.bytes.size()))
      return false;
    sortedHashes.push_back(hashes[index]);
    entries.push_back({static_cast<uint32_t>(file.bytes.size()), static_cast<uint32_t>(position / 2048),
                       file.languageMask, file.extraWord});
  }
  std::vector<uint8_t> table(headerSize);
  if (contents.longHeader) {
    zyn::LegacyLongHeader header{};
    snprintf(header.name, sizeof(header.name), "%s", contents.name.c_str());
    header.entryCount = count;
    memcpy(table.data(), &header, sizeof(header));
  } else {
    memcpy(table.data(), &count, sizeof(count));
  }
  const std::string& first = partName(0);
  return WriteAt(first, 0, table.data(), table.size()) &&
         WriteAt(first, headerSize, sortedHashes.data(), sortedHashes.size() * sizeof(uint32_t)) &&
         WriteAt(first, headerSize + sortedHashes.size() * sizeof(uint32_t), entries.data(),
                 entries.size() * sizeof(zyn::LegacyEntry));
}

}  // namespace packer
