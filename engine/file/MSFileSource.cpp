/*
 * Supplies default size and existence checks built on the storage's own open, size and close
 * calls.
 */
#include "engine/file/MSFileSource.h"

namespace zyn {

uint32_t MSFileSource::GetFileSizeByPath(const char* path) {
  const FileHandle handle = Open(path);
  if (handle == 0) return 0;
  const uint32_t size = GetSize(handle, path);
  Close(handle);
  return size;
}

bool MSFileSource::Exists(const char* path) { return GetFileSizeByPath(path) != 0; }

}  // namespace zyn
