#pragma once
// Writes ".drm" section files exactly as the section loader reads them
// (engine/resource/SectionFormat.h).
//
//   packer::SectionFileContents file{.primary = 0, .aligned = true};
//   file.dependencies = {"shared_textures"};
//   packer::SectionFileSection& s = file.sections.emplace_back();
//   s.type = 0; s.id = 7; s.data = bytes;
//   s.relocations.internalPointers.push_back({.offset = 0, .target = 16});
//   std::vector<uint8_t> drm = packer::WriteSectionFile(file);

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct SectionRelocations {
  struct InternalPointer { uint32_t offset; uint32_t target; };
  struct CrossSection { uint16_t section; uint32_t wordIndex; uint32_t targetOffset; };
  struct ResourceWord { uint32_t wordIndex; uint8_t sectionType; };
  struct ShortResourceId { uint16_t sectionType; uint16_t highHalf; uint32_t offset; };

  std::vector<InternalPointer> internalPointers;   // kind 1
  std::vector<CrossSection> crossSection;          // kind 2
  std::vector<ResourceWord> resourceIds;           // kind 3
  std::vector<ShortResourceId> shortResourceIds;   // kind 4
  std::vector<ResourceWord> resourcePointers;      // kind 5
  /// Writes a block of five zero counts even without entries.
  bool forceBlock = false;

  bool Empty() const;
};

struct SectionFileSection {
  uint8_t type = 0;
  uint32_t id = 0;
  uint16_t param = 0;
  uint8_t subType = 0;
  uint32_t languageMask = 0xFFFFFFFFu;
  std::vector<uint8_t> data;
  SectionRelocations relocations;
};

struct SectionFileContents {
  std::vector<SectionFileSection> sections;
  int32_t primary = -1;
  bool aligned = false;  // header flag bit 0: 16-byte aligned section data
  uint32_t version = 22;
  std::vector<std::string> dependencies;
  std::vector<std::string> followUps;
  uint32_t skippedSize = 0;  // bytes written (as 0xEE) after the name lists and skipped
};

/// The bytes of a relocation block (empty when the relocations are empty and not forced).
std::vector<uint8_t> WriteRelocationBlock(const SectionRelocations& relocations);
/// The bytes of the section file.
std::vector<uint8_t> WriteSectionFile(const SectionFileContents& contents);

}  // namespace packer
