#pragma once
// Base of the archive layers: a layer over the file system that holds the archive's part
// files, with the two operations every archive adds.
//
//   ArchiveFileSystemBase* archive = CreateArchiveFileSystem(native);
//   if (archive->OpenArchive("TITLE.000")) ... archive->GetArchiveName() ...

#include "engine/file/FileSystemLayer.h"

namespace zyn {

class ArchiveFileSystemBase : public FileSystemLayer {
 public:
  using FileSystemLayer::FileSystemLayer;
  /// Opens the archive with the given base name ("TITLE.000"); false when it is not there.
  virtual bool OpenArchive(const char* name) = 0;
  /// The name kept from the archive header (null or empty when it has none).
  virtual const char* GetArchiveName() = 0;
};

}  // namespace zyn
