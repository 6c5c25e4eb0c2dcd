#pragma once
// The stored layout of ".drm" section files: header, section records and the relocation
// block in front of each section's data. Every word is little-endian.
//
//   header (32 bytes) | records (20 N) | follow-up names | dependency names | skipped bytes
//   | per section: relocation block, data (16-byte aligned when kSectionFileAligned is set)
//
// Records and headers are read from the delivered bytes with memcpy: nothing in a file is
// aligned for the reader.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The only format version the loader reads.
inline constexpr uint32_t kSectionFileVersion = 22;
/// Header flag bit 0: section data and bodies start on 16-byte file positions.
inline constexpr uint32_t kSectionFileAligned = 1;
/// Section types run from 0 to this count minus one.
inline constexpr uint32_t kSectionTypeCount = 14;
/// The section type of design data (records that scripts, graphs and units name by id).
inline constexpr uint8_t kDesignDataSectionType = 7;

struct SectionFileHeader {
  uint32_t version;             // kSectionFileVersion
  uint32_t dependencyListSize;  // bytes of the dependency name list
  uint32_t followUpListSize;    // bytes of the follow-up name list
  uint32_t skippedSize;         // bytes after the name lists that are skipped
  uint32_t reserved;            // not read
  uint32_t flags;               // kSectionFileAligned
  uint32_t sectionCount;
  int32_t primarySection;       // index of the section the requester receives, -1 for none
};
static_assert(sizeof(SectionFileHeader) == 32);
static_assert(offsetof(SectionFileHeader, dependencyListSize) == 4);
static_assert(offsetof(SectionFileHeader, followUpListSize) == 8);
static_assert(offsetof(SectionFileHeader, skippedSize) == 12);
static_assert(offsetof(SectionFileHeader, flags) == 20);
static_assert(offsetof(SectionFileHeader, sectionCount) == 24);
static_assert(offsetof(SectionFileHeader, primarySection) == 28);

/// The record of one section of a section file.
struct ResolveSectionRecord {
  /// Record flag bit 0: the section is not read (kept in memory by the loader only).
  static constexpr uint8_t kDoNotRead = 1;
  /// Record flag bit 1: archive mode, the data comes with a patch descriptor.
  static constexpr uint8_t kPatched = 2;

  uint32_t dataSize;
  uint8_t sectionType;  // index into the section handler table
  uint8_t flags;        // kDoNotRead, kPatched
  uint16_t param;       // handler parameter, reported back by GetParam
  uint32_t typeWord;    // bits 1-7 resource sub-type, bits 8-31 relocation block size
  uint32_t resourceId;  // identity within the section type
  uint32_t languageMask;

  /// Resource sub-type (picks the resource-type handler of design data).
  uint8_t SubType() const { return static_cast<uint8_t>((typeWord >> 1) & 0x7F); }
  /// Byte size of the relocation block in front of the data.
  uint32_t RelocationSize() const { return typeWord >> 8; }
};
static_assert(sizeof(ResolveSectionRecord) == 20);
static_assert(offsetof(ResolveSectionRecord, sectionType) == 4);
static_assert(offsetof(ResolveSectionRecord, flags) == 5);
static_assert(offsetof(ResolveSectionRecord, param) == 6);
static_assert(offsetof(ResolveSectionRecord, typeWord) == 8);
static_assert(offsetof(ResolveSectionRecord, resourceId) == 12);
static_assert(offsetof(ResolveSectionRecord, languageMask) == 16);

/// The five counts that open a relocation block; the entries of each kind follow in order.
struct RelocationCounts {
  uint32_t internalPointers;  // kind 1: {u32 offset, u32 target offset}
  uint32_t crossSection;      // kind 2: u64 {bits 0-15 section, 16-38 word index, 39-63 target offset}
  uint32_t resourceIds;       // kind 3: u32 {bits 0-24 word index, 25-31 section type}
  uint32_t shortResourceIds;  // kind 4: {u16 section type, u16 id high half, u32 offset}
  uint32_t resourcePointers;  // kind 5: u32 {bits 0-24 word index, 25-31 section type}
};
static_assert(sizeof(RelocationCounts) == 20);

/// Entry sizes of the five relocation kinds.
inline constexpr uint32_t kRelocationEntrySizes[5] = {8, 8, 4, 8, 4};

/// Bytes from `position` to the next multiple of 16.
inline constexpr uint32_t PaddingTo16(uint64_t position) { return static_cast<uint32_t>((16 - (position & 15)) & 15); }

}  // namespace zyn
