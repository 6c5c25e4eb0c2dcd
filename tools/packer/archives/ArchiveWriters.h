#pragma once
// Writes ".verod" archives and the older pack format exactly as the engine reads them
// (engine/file/VerodArchiveFormat.h, engine/file/LegacyArchiveFormat.h).
//
//   packer::VerodArchiveContents contents{.baseName = "TITLE.000", .headerName = "pc-w", .archiveId = 3,
//                                 .partCount = 2};
//   contents.files.push_back({.path = "pc-w\\x.drm", .bytes = bytes, .part = 1});
//   packer::WriteVerodArchive(folder, contents);   // TITLE.000.verod, TITLE.001.verod
//
//   packer::LegacyArchiveContents legacy{.baseName = "BIGFILE", .longHeader = true, .name = "pc-w"};
//   legacy.files.push_back({.path = "pc-w\\x.drm", .bytes = bytes});
//   packer::WriteLegacyArchive(folder, legacy);   // BIGFILE.000, BIGFILE.001 ...

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

/// Archive tables, parts' files and extents start on this boundary.
constexpr uint64_t kArchiveBlock = 2048;
inline uint64_t AlignToArchiveBlock(uint64_t value) { return (value + kArchiveBlock - 1) / kArchiveBlock * kArchiveBlock; }

struct VerodArchiveFile {
  std::string path;
  uint32_t languageMask = 1;
  std::vector<uint8_t> bytes;
  uint32_t part = 0;
};

/// Bytes stored at a fixed place of a part, outside the table (archive section extents).
struct VerodArchiveExtent {
  uint32_t part = 0;
  uint64_t offset = 0;  // a multiple of 2048, behind the table in part 0
  std::vector<uint8_t> bytes;
};

struct VerodArchiveContents {
  std::string baseName;    // "TITLE.000": parts TITLE.000.verod, TITLE.001.verod ...
  std::string headerName;  // kept in the header (at most 31 characters)
  uint32_t archiveId = 0;
  uint32_t partCount = 1;
  std::vector<VerodArchiveFile> files;
  std::vector<VerodArchiveExtent> extents{};  // the files follow them in each part
};

/// Where the table of an archive of `fileCount` files ends in part 0 (extents start there).
uint64_t VerodTableEnd(size_t fileCount);

/// Writes the parts of the archive into `folder`; data starts on 2048-byte boundaries, the
/// table is sorted by path hash, the extents lie where they say and the files follow them.
/// False when a file cannot be written.
bool WriteVerodArchive(const std::string& folder, const VerodArchiveContents& contents);

struct LegacyArchiveFile {
  std::string path;
  uint32_t languageMask = 1;
  std::vector<uint8_t> bytes;
  /// Byte position over the whole archive (a multiple of 2048); 0 places the file after the
  /// previous one.
  uint64_t bytePosition = 0;
  uint32_t extraWord = 0;
};

struct LegacyArchiveContents {
  std::string baseName;  // "BIGFILE": parts BIGFILE.000, BIGFILE.001 ...
  bool longHeader = false;
  std::string name;  // long header only (at most 63 characters)
  std::vector<LegacyArchiveFile> files;
};

/// Writes the parts of the archive into `folder`. Positions far into the archive make sparse
/// part files. False when a file cannot be written.
bool WriteLegacyArchive(const std::string& folder, const LegacyArchiveContents& contents);

}  // namespace packer
