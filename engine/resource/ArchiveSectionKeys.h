#pragma once
// From a handler's resource back to the archive section that holds it: what a handler needs
// to ask for its bytes again (ReloadArchiveSection) in archive mode, where it is given no
// owner file.
//
//   uint32_t key;
//   if (zyn::FindArchiveSectionKey(6, id, &key)) zyn::ReloadArchiveSection(key, nullptr, &handle, false);

#include <cstdint>

namespace zyn {

/// The key of the archive section of `sectionType` whose resource `resourceId` a handler holds
/// (it has a handle); false when no section of the table holds it. A walk over the table.
bool FindArchiveSectionKey(uint8_t sectionType, uint32_t resourceId, uint32_t* keyOut);

}  // namespace zyn
