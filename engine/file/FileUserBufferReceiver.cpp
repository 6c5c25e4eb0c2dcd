#include "engine/file/FileUserBufferReceiver.h"

#include <cstring>

namespace zyn {

uint32_t FileUserBufferReceiver::Receive(FileRequest* /*request*/, const uint8_t* data, uint32_t count,
                                         uint32_t streamOffset, bool* /*hold*/) {
  // A file system that read straight into the buffer offers the bytes where they already are.
  if (data != buffer_ + streamOffset) memcpy(buffer_ + streamOffset, data, count);
  return count;
}

void FileUserBufferReceiver::Cancelled(FileRequest* /*request*/) { delete this; }

void FileUserBufferReceiver::Done(FileRequest* /*request*/) { delete this; }

namespace {
void SubmitUrgentAndWait(FileSystem* waitOn, FileRequest* request, uint32_t size) {
  request->SetSize(size);
  request->Submit(0);
  waitOn->WaitForRequest(request);
  request->Release();
}
}  // namespace

void ReadFileStart(FileSystem* fileSystem, const char* path, uint8_t* buffer, uint32_t size) {
  SubmitUrgentAndWait(fileSystem, fileSystem->RequestRead(new FileUserBufferReceiver(buffer), path, 0), size);
}

void ReadFileStart(FileSystem* waitOn, File* file, const char* path, uint8_t* buffer, uint32_t size) {
  SubmitUrgentAndWait(waitOn, file->RequestRead(new FileUserBufferReceiver(buffer), path, 0), size);
}

}  // namespace zyn
