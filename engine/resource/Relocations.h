#pragma once
// Applies the relocation block of one loaded section: turns stored offsets and resource ids
// into 32-bit addresses and handles in the section's data.
//
//   RelocationContext context{records, handles, sectionCount, index, path};
//   ApplyRelocations(context, block, blockSize);
//
// Every entry is checked against the section and the file before it writes: an offset or
// target outside its section, a section index outside the file or a section type without
// a handler is a fatal error naming the file.

#include <cstdint>

#include "engine/resource/ResolveSection.h"

namespace zyn {

struct RelocationContext {
  const ResolveSectionRecord* records;  // the file's records
  const ResolveHandle* handles;         // per record; -1 where the section has no resource
  uint32_t sectionCount;
  uint32_t section;  // the section being relocated
  const char* path;  // named in errors
  /// Archive mode: a kind-2 word holds its target section's key, found in the archive
  /// section table, instead of an index into the records.
  bool crossSectionByKey = false;
};

/// Applies kinds 1 to 5 in order to the section's data.
void ApplyRelocations(const RelocationContext& context, const uint8_t* block, uint32_t blockSize);

/// Fatal error for a file whose contents contradict themselves.
[[noreturn]] void SectionFileBroken(const char* path, const char* what);

}  // namespace zyn
