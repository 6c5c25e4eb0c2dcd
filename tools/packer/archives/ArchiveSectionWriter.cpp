/*
 * Adds section files to an archive by splitting each into a small file entry and separate
 * block-aligned extents for its sections' data. AddArchiveSectionFiles settles a file's keys,
 * writes them into the cross-section words, has ExtentPlacer store one body per key, and lists the
 * locations in a table behind the file's fixed part. A patched section stores a descriptor from
 * WritePatchDescriptor in place of its data. Keys must be settled before bodies are copied, and
 * patch data placed before the descriptor that names its location.
 */
#include "tools/packer/archives/ArchiveSectionWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "tools/packer/archives/ByteAppend.h"

namespace packer {
namespace {

void Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  if (at + 4 <= bytes.size()) memcpy(bytes.data() + at, &value, 4);
}

// Places extents one after the other in each part, behind the table and what is there.
class ExtentPlacer {
 public:
  // `fileCount` has to include the files still to be added, because part 0 begins with a table
  // sized for them. Part 0 must exist, and each extent's part must be below partCount.
  ExtentPlacer(VerodArchiveContents& archive, size_t fileCount) : archive_(archive) {
    ends_.assign(archive.partCount, 0);
    ends_[0] = VerodTableEnd(fileCount);
    for (const VerodArchiveExtent& extent : archive.extents)
      ends_[extent.part] = std::max(ends_[extent.part], AlignToArchiveBlock(extent.offset + extent.bytes.size()));
  }
  // The location word of the new extent.
  uint32_t Place(uint32_t part, uint32_t gapBefore, std::vector<uint8_t> bytes) {
    const uint64_t offset = AlignToArchiveBlock(ends_[part] + gapBefore);
    ends_[part] = AlignToArchiveBlock(offset + bytes.size());
    archive_.extents.push_back({part, offset, std::move(bytes)});
    // The aligned offset leaves the low bits free for the archive id (from bit 4) and the part
    // (bits 0 to 3). Offset 0x1800 in archive 3, part 1 gives 0x1831. The part must stay below 16
    // and the offset within 32 bits.
    return static_cast<uint32_t>(offset) | (archive_.archiveId << 4) | part;
  }

 private:
  VerodArchiveContents& archive_;
  std::vector<uint64_t> ends_;
};

}  // namespace

std::vector<uint8_t> WritePatchDescriptor(const SectionPatch& patch, uint32_t patchLocation) {
  // Two ranges and one inline block of 5 bytes give 24 + 24 + 8 + 5 = 61.
  size_t size = 24 + patch.ranges.size() * 12 + patch.inlines.size() * 8;
  for (const SectionPatch::Inline& block : patch.inlines) size += block.bytes.size();
  std::vector<uint8_t> out;
  Put32(out, static_cast<uint32_t>(size));
  Put32(out, 0);
  Put32(out, patchLocation);
  Put32(out, static_cast<uint32_t>(patch.patchData.size()));
  Put32(out, static_cast<uint32_t>(patch.ranges.size()));
  Put32(out, static_cast<uint32_t>(patch.inlines.size()));
  for (const SectionPatch::Range& range : patch.ranges) {
    Put32(out, range.source);
    Put32(out, range.length);
    Put32(out, range.destination);
  }
  for (const SectionPatch::Inline& block : patch.inlines) {
    Put32(out, static_cast<uint32_t>(block.bytes.size()));
    Put32(out, block.destination);
  }
  // A second pass, since the inline bytes stand together after the last inline head.
  for (const SectionPatch::Inline& block : patch.inlines) out.insert(out.end(), block.bytes.begin(), block.bytes.end());
  return out;
}

uint32_t AddArchiveSectionFiles(VerodArchiveContents& archive, const std::vector<ArchiveSectionFile>& files,
                                uint32_t firstFreshKey) {
  ExtentPlacer placer(archive, archive.files.size() + files.size());
  struct Placed {
    uint32_t location;
    uint32_t size;
  };
  std::map<uint32_t, Placed> placedKeys;
  uint32_t nextKey = std::max(firstFreshKey, 1u);  // fresh keys are above every given one
  for (const ArchiveSectionFile& file : files)
    for (const ArchiveSectionPlace& place : file.places) nextKey = std::max(nextKey, place.key + 1);

  for (const ArchiveSectionFile& file : files) {
    // A copy, because key words are written into the section data below.
    SectionFileContents contents = file.contents;
    const size_t count = contents.sections.size();
    std::vector<ArchiveSectionPlace> places = file.places;
    places.resize(count);
    for (ArchiveSectionPlace& place : places)
      if (place.key == 0) place.key = nextKey++;
    // Cross-section words name their target by key.
    for (SectionFileSection& section : contents.sections)
      for (const SectionRelocations::CrossSection& cross : section.relocations.crossSection)
        if (cross.section < count) Set32(section.data, static_cast<size_t>(cross.wordIndex) * 4, places[cross.section].key);

    std::vector<uint8_t> table;
    for (size_t i = 0; i < count; ++i) {
      const SectionFileSection& section = contents.sections[i];
      const ArchiveSectionPlace& place = places[i];
      std::vector<uint8_t> body = WriteRelocationBlock(section.relocations);
      uint32_t location = 0;
      uint32_t extentSize = 0;
      // Type 1 sections get no extent; their table row keeps location and size 0.
      if (section.type != 1) {
        const auto placed = placedKeys.find(place.key);
        if (placed != placedKeys.end()) {
          // Stored once, whatever number of files name it.
        } else if (place.patched) {
          const uint32_t patchLocation = placer.Place(place.patch.patchPart, 0, place.patch.patchData);
          const std::vector<uint8_t> descriptor = WritePatchDescriptor(place.patch, patchLocation);
          body.insert(body.end(), descriptor.begin(), descriptor.end());
        } else {
          body.insert(body.end(), section.data.begin(), section.data.end());
        }
        if (placed != placedKeys.end()) {
          location = placed->second.location;
          extentSize = placed->second.size;
        } else {
          // The size has to be read before the move empties `body`.
          extentSize = static_cast<uint32_t>(body.size());
          location = placer.Place(place.part, place.gapBefore, std::move(body));
          placedKeys[place.key] = {location, extentSize};
        }
      }
      Put32(table, place.key);
      Put32(table, location);
      Put32(table, extentSize);
      // The offset alone, without the archive and part bits: 0x1831 becomes 0x1800.
      Put32(table, location & 0xFFFFF800u);
    }

    // The fixed part of the loose form, records marked where patched, then the table.
    contents.skippedSize = 0;
    std::vector<uint8_t> bytes = WriteSectionFile(contents);
    // The header, 20 bytes a section and the names with their terminators; the resize cuts off
    // what follows. Two sections and one follow-up "abc" give 32 + 40 + 4 = 76.
    size_t fixed = 32 + 20 * count;
    for (const std::string& name : contents.followUps) fixed += name.size() + 1;
    for (const std::string& name : contents.dependencies) fixed += name.size() + 1;
    bytes.resize(fixed);
    for (size_t i = 0; i < count; ++i)
      if (places[i].patched) bytes[32 + 20 * i + 5] |= 2;
    bytes.insert(bytes.end(), table.begin(), table.end());
    archive.files.push_back({.path = file.path, .languageMask = file.languageMask, .bytes = std::move(bytes), .part = 0});
  }
  // The first key still unused. Keys already in the archive are not looked up, so a caller adding
  // more files should pass this on as `firstFreshKey`.
  return nextKey;
}

}  // namespace packer
