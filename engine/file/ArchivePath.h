#pragma once
// The key of an archive path: CRC-32/BZIP2 over the path with only 'A'-'Z' lowered, so
// "Textures\Stone.DDS" and "textures\stone.dds" meet while "\" and "/" stay apart.
//
//   uint32_t hash = zyn::HashArchivePath("pc-w\\local\\locals.bin");

#include <cstdint>

namespace zyn {

/// The hash archive tables are sorted by.
uint32_t HashArchivePath(const char* path);

}  // namespace zyn
