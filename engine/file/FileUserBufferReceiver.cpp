#include "engine/file/FileUserBufferReceiver.h"

#include <cstring>

namespace zyn {

uint32_t FileUserBufferReceiver::Receive(FileRequest* /*request*/, const uint8_t* data, uint32_t count,
                                         uint32_t streamOffset, bool* /*hold*/) {
  memcpy(buffer_ + streamOffset, data, count);
  return count;
}

void FileUserBufferReceiver::Cancelled(FileRequest* /*request*/) { delete this; }

void FileUserBufferReceiver::Done(FileRequest* /*request*/) { delete this; }

}  // namespace zyn
