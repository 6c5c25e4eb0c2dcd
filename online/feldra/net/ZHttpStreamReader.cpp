#include "online/feldra/net/ZHttpStreamReader.h"

#include <algorithm>

namespace Feldra {
namespace {

constexpr uint32_t kBlockBytes = 16 * 1024;

bool AppendToChain(ZMemoryBufferChain& chain, const char* bytes, uint32_t n) {
  while (n != 0) {
    ZMemoryBuffer* last = chain.LastBuffer();
    const uint32_t put = last != nullptr ? last->Write(bytes, n) : 0;
    if (put == 0) {
      ZMemoryBuffer* block = ZMemoryBuffer::Create(kBlockBytes, nullptr, 0);
      if (block == nullptr) return false;
      chain.AppendBuffer(block);
      continue;
    }
    bytes += put;
    n -= put;
  }
  return true;
}

}  // namespace

void ZHttpStreamReader::Init(int64_t contentLength, bool chunked) {
  received_.SkipAll();
  contentLength_ = contentLength;
  chunked_ = chunked;
  bytesRead_ = 0;
  bytesReceived_ = 0;
  transferEnded_ = false;
}

bool ZHttpStreamReader::Deliver(const void* bytes, uint32_t n) {
  const int64_t total = static_cast<int64_t>(bytesReceived_) + n;
  if (total > kMaxBodyBytes) return false;
  if (!chunked_ && contentLength_ != kNoLength && total > contentLength_) return false;
  if (!AppendToChain(received_, static_cast<const char*>(bytes), n)) return false;
  bytesReceived_ += n;
  return true;
}

uint32_t ZHttpStreamReader::Read(void* destination, uint32_t n) {
  if (AtEnd() || (contentLength_ != kNoLength && !chunked_ && Remaining() == 0)) return 0;
  if (!chunked_ && contentLength_ != kNoLength) n = static_cast<uint32_t>(std::min<int64_t>(n, Remaining()));
  const uint32_t count = received_.Read(destination, n);
  bytesRead_ += count;
  return count;
}

int32_t ZHttpStreamReader::ReadByte() {
  unsigned char byte = 0;
  return Read(&byte, 1) == 1 ? byte : -1;
}

void ZHttpStreamReader::SkipAll() {
  char scratch[kSkipPiece];
  while (!AtEnd() && Read(scratch, kSkipPiece) != 0) {}
}

bool ZHttpStreamReader::Skip(int64_t n) {
  if (n < 0) return false;
  char scratch[kSkipPiece];
  while (n > 0) {
    const uint32_t got = Read(scratch, static_cast<uint32_t>(std::min<int64_t>(n, kSkipPiece)));
    if (got == 0) return false;
    n -= got;
  }
  return true;
}

bool ZHttpStreamReader::SkipTo(int64_t position) {
  if (position < bytesRead_ || contentLength_ == kNoLength || position > contentLength_) return false;
  return Skip(position - bytesRead_);
}

int64_t ZHttpStreamReader::Remaining() const {
  if (ChunkedEnded()) return 0;
  if (contentLength_ == kNoLength) return kNoLength;
  return std::max<int64_t>(contentLength_ - bytesRead_, 0);
}

bool ZHttpStreamReader::AtEnd() const {
  if (transferEnded_ && received_.Available() == 0) return true;
  return !chunked_ && contentLength_ != kNoLength && bytesRead_ >= contentLength_;
}

}  // namespace Feldra
