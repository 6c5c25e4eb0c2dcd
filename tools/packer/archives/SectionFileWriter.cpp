/*
 * Lays out a section file in one output vector: header, section table, name lists, skipped bytes,
 * then each section's relocations and data. Name lists and relocation blocks are built beforehand,
 * because their sizes stand in front of their bytes. The order and the padding must stay in step
 * with ReadSectionFile, which walks the same layout.
 */
#include "tools/packer/archives/SectionFileWriter.h"

#include <cstring>

#include "tools/packer/archives/ByteAppend.h"

namespace packer {

namespace {

// Pads by the vector's whole size, so it aligns file positions only when given the complete output
// so far. An aligned size gets nothing added.
void PadTo16(std::vector<uint8_t>& out) {
  while (out.size() % 16 != 0) out.push_back(0xAB);
}
std::vector<uint8_t> NameList(const std::vector<std::string>& names) {
  std::vector<uint8_t> out;
  for (const std::string& name : names) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  return out;
}

}  // namespace

bool SectionRelocations::Empty() const {
  return !forceBlock && internalPointers.empty() && crossSection.empty() && resourceIds.empty() &&
         shortResourceIds.empty() && resourcePointers.empty();
}

std::vector<uint8_t> WriteRelocationBlock(const SectionRelocations& r) {
  std::vector<uint8_t> out;
  // No bytes at all gives size 0 in the section table, which the reader takes as no block.
  if (r.Empty()) return out;
  Put32(out, static_cast<uint32_t>(r.internalPointers.size()));
  Put32(out, static_cast<uint32_t>(r.crossSection.size()));
  Put32(out, static_cast<uint32_t>(r.resourceIds.size()));
  Put32(out, static_cast<uint32_t>(r.shortResourceIds.size()));
  Put32(out, static_cast<uint32_t>(r.resourcePointers.size()));
  for (const auto& e : r.internalPointers) {
    Put32(out, e.offset);
    Put32(out, e.target);
  }
  // Section in bits 0-15, word index in 16-38, target offset from 39. The offset has 25 bits left,
  // so it must stay below 0x2000000.
  for (const auto& e : r.crossSection)
    Put64(out, e.section | (static_cast<uint64_t>(e.wordIndex & 0x7FFFFF) << 16) |
                   (static_cast<uint64_t>(e.targetOffset) << 39));
  // The type has the 7 bits above the 25-bit word index, so it must be below 128: word 3 of type 2
  // becomes 0x04000003.
  for (const auto& e : r.resourceIds) Put32(out, (e.wordIndex & 0x1FFFFFF) | (static_cast<uint32_t>(e.sectionType) << 25));
  for (const auto& e : r.shortResourceIds) {
    Put16(out, e.sectionType);
    Put16(out, e.highHalf);
    Put32(out, e.offset);
  }
  for (const auto& e : r.resourcePointers)
    Put32(out, (e.wordIndex & 0x1FFFFFF) | (static_cast<uint32_t>(e.sectionType) << 25));
  return out;
}

std::vector<uint8_t> WriteSectionFile(const SectionFileContents& c) {
  const std::vector<uint8_t> dependencies = NameList(c.dependencies);
  const std::vector<uint8_t> followUps = NameList(c.followUps);
  std::vector<std::vector<uint8_t>> relocations;
  for (const SectionFileSection& s : c.sections) relocations.push_back(WriteRelocationBlock(s.relocations));

  std::vector<uint8_t> out;
  Put32(out, c.version);
  Put32(out, static_cast<uint32_t>(dependencies.size()));
  Put32(out, static_cast<uint32_t>(followUps.size()));
  Put32(out, c.skippedSize);
  Put32(out, 0);
  Put32(out, c.aligned ? 1u : 0u);
  Put32(out, static_cast<uint32_t>(c.sections.size()));
  Put32(out, static_cast<uint32_t>(c.primary));
  for (size_t i = 0; i < c.sections.size(); ++i) {
    const SectionFileSection& s = c.sections[i];
    Put32(out, static_cast<uint32_t>(s.data.size()));
    out.push_back(s.type);
    out.push_back(0);
    Put16(out, s.param);
    // Relocation size above bit 8, subtype in bits 1-7, bit 0 clear. A 28-byte block with subtype
    // 3 gives 0x1C06. The size has 24 bits.
    Put32(out, (static_cast<uint32_t>(relocations[i].size()) << 8) | (static_cast<uint32_t>(s.subType & 0x7F) << 1));
    Put32(out, s.id);
    Put32(out, s.languageMask);
  }
  // Follow-ups go before the dependencies, the reverse of their sizes in the header.
  out.insert(out.end(), followUps.begin(), followUps.end());
  out.insert(out.end(), dependencies.begin(), dependencies.end());
  out.insert(out.end(), c.skippedSize, 0xEE);
  if (c.aligned) PadTo16(out);
  for (size_t i = 0; i < c.sections.size(); ++i) {
    out.insert(out.end(), relocations[i].begin(), relocations[i].end());
    if (c.aligned) PadTo16(out);
    out.insert(out.end(), c.sections[i].data.begin(), c.sections[i].data.end());
    // The file ends with the last section's data, unpadded.
    if (c.aligned && i + 1 < c.sections.size()) PadTo16(out);
  }
  return out;
}

}  // namespace packer
