/*
 * Reads a range through any file system and returns the bytes received, or rewrites a file on disk
 * through an edit callback.
 */
#include "tests/engine/file/ArchiveTestSupport.h"

#include <cstdio>

namespace zyn::test {

std::vector<uint8_t> ReadAll(FileSystem& fileSystem, const char* path, uint32_t offset, uint32_t size) {
  RecordingReceiver receiver;
  FileRequest* request = fileSystem.RequestRead(&receiver, path, offset);
  // Size 0 leaves the request without a limit, which reads on to the file's end.
  if (size != 0) request->SetSize(size);
  request->Submit(3);
  fileSystem.WaitForRequest(request);
  request->Release();
  fileSystem.Update();
  return receiver.bytes;
}

void EditFile(const std::string& path, void (*edit)(std::vector<uint8_t>&)) {
  FILE* file = fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr) << path;
  std::vector<uint8_t> bytes;
  int c;
  while ((c = fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  fclose(file);
  edit(bytes);
  // Opening with "wb" truncates, so an edit that shortens the vector also shortens the file.
  file = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

}  // namespace zyn::test
