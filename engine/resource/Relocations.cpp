/*
 * Patches 32-bit words inside a section's loaded data from the entries of its relocation block.
 * ApplyRelocations first proves that the five counts fit the block, then feeds the entries, kind
 * by kind through one advancing read pointer, to a Relocator bound to the section's base. Each
 * Relocator method checks the word's offset before it stores an address or a handle there. Words
 * that hold an id or a key are overwritten by the result, so a block can be applied only once to
 * the same data.
 */
#include "engine/resource/Relocations.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/Ptr32.h"
#include "engine/core/memory/UnalignedWords.h"
#include "engine/resource/ArchiveSections.h"

namespace zyn {

void SectionFileBroken(const char* path, const char* what) { FatalError("Section file %s is broken: %s\n", path, what); }

namespace {

// Lives for one ApplyRelocations call, as it keeps a reference to the context. The record's
// dataSize is the bound for each offset, so base must point at that many bytes.
class Relocator {
 public:
  Relocator(const RelocationContext& context, uint8_t* base)
      : context_(context), base_(base), size_(context.records[context.section].dataSize) {}

  void InternalPointer(uint32_t offset, uint32_t target) {
    CheckWord(offset);
    // A target equal to the size passes and gives the address just past the data: with size 64, 64
    // is accepted and 65 is fatal.
    if (target > size_) SectionFileBroken(context_.path, "relocation target outside its section");
    WriteAddress(offset, base_ + target);
  }

  void CrossSection(uint64_t entry) {
    if (context_.crossSectionByKey) {
      CrossSectionByKey(entry);
      return;
    }
    // Bits 0 to 15 name the section, bits 16 to 38 the word's offset in units of 4, bits 39 to 63
    // the target. (32 << 39) | (4 << 16) | 2 patches the word at byte 16 with the address of byte
    // 32 in section 2.
    const uint32_t section = static_cast<uint32_t>(entry & 0xFFFF);
    const uint32_t offset = static_cast<uint32_t>((entry >> 16) & 0x7FFFFF) * 4;
    const uint32_t target = static_cast<uint32_t>(entry >> 39);
    CheckWord(offset);
    if (section >= context_.sectionCount) SectionFileBroken(context_.path, "relocation names a missing section");
    if (target > context_.records[section].dataSize)
      SectionFileBroken(context_.path, "relocation target outside its section");
    // A section absent in this language (or refused by its handler) has no base: the word
    // gets null rather than an address made from nothing.
    const ResolveHandle handle = context_.handles[section];
    uint8_t* targetBase = nullptr;
    if (handle != kNoResolveHandle) {
      targetBase = static_cast<uint8_t*>(HandlerOf(context_.records[section].sectionType)->GetBase(handle));
    }
    WriteAddress(offset, targetBase != nullptr ? targetBase + target : nullptr);
  }

  void CrossSectionByKey(uint64_t entry) {
    const uint32_t offset = static_cast<uint32_t>((entry >> 16) & 0x7FFFFF) * 4;
    const uint32_t target = static_cast<uint32_t>(entry >> 39);
    CheckWord(offset);
    // The word holds the key until WriteAddress replaces it, so it is bounds-checked and read
    // first. An unknown key gives null, not an error.
    const ArchiveSection* section = FindArchiveSection(LoadU32(base_ + offset));
    uint8_t* targetBase = nullptr;
    if (section != nullptr && section->handle != kNoResolveHandle) {
      if (target > section->record.dataSize) SectionFileBroken(context_.path, "relocation target outside its section");
      targetBase = static_cast<uint8_t*>(section->Handler()->GetBase(section->handle));
    }
    WriteAddress(offset, targetBase != nullptr ? targetBase + target : nullptr);
  }

  void ResourceId(uint32_t entry) {
    // The low 25 bits count words and the top 7 give the section type: 0x06000003 is type 3 and
    // the word at byte 12.
    const uint32_t offset = (entry & 0x1FFFFFF) * 4;
    CheckWord(offset);
    const ResolveHandle handle = HandlerOf(entry >> 25)->Find(LoadU32(base_ + offset));
    WriteWord(offset, static_cast<uint32_t>(handle));
  }

  // The id's upper half comes from the entry, its lower half from the data. With high 2 and a word
  // of 0x00051234 the id is 0x00021234, and a handle of 7 turns the word into 0x00050007.
  void ShortResourceId(uint16_t type, uint16_t high, uint32_t offset) {
    CheckWord(offset);
    uint16_t low;
    memcpy(&low, base_ + offset, sizeof(low));
    const ResolveHandle handle = HandlerOf(type)->Find((static_cast<uint32_t>(high) << 16) + low);
    memset(base_ + offset, 0, sizeof(low));
    WriteWord(offset, LoadU32(base_ + offset) | static_cast<uint32_t>(handle));
  }

  void ResourcePointer(uint32_t entry) {
    const uint32_t offset = (entry & 0x1FFFFFF) * 4;
    CheckWord(offset);
    ResolveSection* handler = HandlerOf(entry >> 25);
    const ResolveHandle handle = handler->Find(LoadU32(base_ + offset) & 0x7FFFFFFF);
    WriteAddress(offset, handle == kNoResolveHandle ? nullptr : handler->GetData(handle));
  }

 private:
  void CheckWord(uint32_t offset) const {
    // The sum is 64-bit: in 32 bits an offset of 0xFFFFFFFE would wrap to 2 and pass.
    if (static_cast<uint64_t>(offset) + 4 > size_) SectionFileBroken(context_.path, "relocation outside its section");
  }
  ResolveSection* HandlerOf(uint32_t type) const {
    ResolveSection* handler = GetResolveSection(type);
    if (handler == nullptr) SectionFileBroken(context_.path, "relocation names a section type without a handler");
    return handler;
  }
  void WriteWord(uint32_t offset, uint32_t word) { memcpy(base_ + offset, &word, sizeof(word)); }
  void WriteAddress(uint32_t offset, void* address) { WriteWord(offset, Ptr32<void>(address).Word()); }

  const RelocationContext& context_;
  uint8_t* base_;
  uint32_t size_;
};

}  // namespace

void ApplyRelocations(const RelocationContext& context, const uint8_t* block, uint32_t blockSize) {
  if (blockSize < sizeof(RelocationCounts)) SectionFileBroken(context.path, "relocation block too small");
  RelocationCounts counts;
  memcpy(&counts, block, sizeof(counts));
  const uint32_t perKind[5] = {counts.internalPointers, counts.crossSection, counts.resourceIds,
                               counts.shortResourceIds, counts.resourcePointers};
  uint64_t needed = sizeof(RelocationCounts);
  for (int kind = 0; kind < 5; ++kind) needed += static_cast<uint64_t>(perKind[kind]) * kRelocationEntrySizes[kind];
  // The loops below read their entries without further bounds checks, so this has to come before
  // them.
  if (needed > blockSize) SectionFileBroken(context.path, "relocation counts exceed the relocation block");

  const ResolveSectionRecord& record = context.records[context.section];
  uint8_t* base = static_cast<uint8_t*>(GetResolveSection(record.sectionType)->GetBase(context.handles[context.section]));
  if (base == nullptr) return;  // a resource without data (no render object): nothing to fix up
  Relocator relocator(context, base);

  const uint8_t* at = block + sizeof(RelocationCounts);
  // The read pointer runs on from loop to loop, so the order of the kinds and the step of each
  // loop must match the block's layout.
  for (uint32_t i = 0; i < counts.internalPointers; ++i, at += 8) relocator.InternalPointer(LoadU32(at), LoadU32(at + 4));
  for (uint32_t i = 0; i < counts.crossSection; ++i, at += 8) {
    uint64_t entry;
    memcpy(&entry, at, sizeof(entry));
    relocator.CrossSection(entry);
  }
  for (uint32_t i = 0; i < counts.resourceIds; ++i, at += 4) relocator.ResourceId(LoadU32(at));
  for (uint32_t i = 0; i < counts.shortResourceIds; ++i, at += 8) {
    uint16_t type, high;
    memcpy(&type, at, 2);
    memcpy(&high, at + 2, 2);
    relocator.ShortResourceId(type, high, LoadU32(at + 4));
  }
  for (uint32_t i = 0; i < counts.resourcePointers; ++i, at += 4) relocator.ResourcePointer(LoadU32(at));
}

}  // namespace zyn
