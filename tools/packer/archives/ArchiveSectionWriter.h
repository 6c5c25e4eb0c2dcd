#pragma once
// Writes section files in archive form, exactly as the archive section loading reads them
// (engine/resource/ArchiveSections.h): each section's body becomes an extent of the archive
// and the file itself keeps only its fixed part, followed by the archive table.
//
//   packer::VerodArchiveContents archive{.baseName = "BIGFILE.000", .headerName = "pc-w"};
//   packer::ArchiveSectionFile file{.path = "pc-w\\door.drm", .contents = door};
//   file.places = {{.key = 0x100}, {.key = 0x101, .gapBefore = 200000}};   // per section
//   packer::AddArchiveSectionFiles(archive, {file});     // after every other file
//   packer::WriteVerodArchive(folder, archive);
//
// Extent body: the relocation block, then the data (or a patched section's patch descriptor).
// A table entry's offset is its extent's byte offset in the part: the loader only reads the
// distances between the bodies of one batch. A cross-section relocation's word holds the
// target section's key. A key that is already placed is not stored again.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ArchiveWriters.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// A patched section: its bytes come from ranges of a patch data extent and inline blocks.
struct SectionPatch {
  struct Range { uint32_t source; uint32_t length; uint32_t destination; };
  struct Inline { uint32_t destination; std::vector<uint8_t> bytes; };
  std::vector<uint8_t> patchData;
  uint32_t patchPart = 0;
  std::vector<Range> ranges;
  std::vector<Inline> inlines;
};

/// Where a section's extent goes.
struct ArchiveSectionPlace {
  uint32_t key = 0;        // 0: a fresh key
  uint32_t part = 0;
  uint32_t gapBefore = 0;  // bytes left free before the extent (whole 2048-byte blocks)
  bool patched = false;    // the data comes from `patch`
  SectionPatch patch{};
};

struct ArchiveSectionFile {
  std::string path;
  SectionFileContents contents;
  std::vector<ArchiveSectionPlace> places;  // per section; missing ones take the defaults
  uint32_t languageMask = 1;                // of the archive file
};

/// The bytes of a patch descriptor for a section.
std::vector<uint8_t> WritePatchDescriptor(const SectionPatch& patch, uint32_t patchLocation);
/// Adds the files in archive form: the bodies as extents behind everything placed so far, the
/// fixed parts as files. Call it once every other file of the archive is added. Fresh keys
/// start at `firstFreshKey` (and above every given key); returns the first key left fresh, from
/// which the next archive of the game continues: section keys name one section across every
/// archive mounted together.
uint32_t AddArchiveSectionFiles(VerodArchiveContents& archive, const std::vector<ArchiveSectionFile>& files,
                                uint32_t firstFreshKey = 1);

}  // namespace packer
