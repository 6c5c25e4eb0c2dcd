#pragma once
// Archive fixtures: a native file system over a temporary folder and helpers to read through
// any file system.

#include <string>
#include <vector>

#include "engine/file/MSFileSystem.h"
#include "tests/engine/file/FileTestSupport.h"
#include "tools/packer/archives/ArchiveWriters.h"

namespace zyn::test {

/// A native file system whose default source is rooted at a temporary folder.
struct DiskFolder {
  DiskFolder() {
    native.AddSource("native", folder.Path().c_str());
    native.AddSource("local", folder.Path().c_str());
    native.SetDefaultSource("local");
  }
  TempFolder folder;
  MSFileSystem native;
};

/// Reads a whole file (or `size` bytes at `offset`) through a file system and waits for it.
std::vector<uint8_t> ReadAll(FileSystem& fileSystem, const char* path, uint32_t offset = 0, uint32_t size = 0);

/// Reads a whole file's bytes from disk and writes them back after `edit` changed them.
void EditFile(const std::string& path, void (*edit)(std::vector<uint8_t>&));

}  // namespace zyn::test
