/*
 * Packs a payload as one header byte followed by either a zlib stream or the plain bytes. Header 0
 * means plain; another value is a rounded-up compression ratio from which Decompress sizes its
 * output before inflating. The two zlib streams are set up once and reset for each packet, so
 * calls on one object must not overlap; the locked entry points of the base class see to that.
 */
#include "net/transport/compression/ZLibCompression.h"

#include <cstring>

#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

namespace {

// The deflate room, single precision as the format was always sized: input × 1.001 + 12.
constexpr float kDeflateGrowth = 1.001f;
constexpr float kDeflateSlack = 12.0f;
constexpr uint8_t kStored = 0;
constexpr uint32_t kHeaderBytes = 1;
constexpr uint64_t kMaxBufferCapacity = 0xFFFFFFFFu;

voidpf CountedZlibAlloc(voidpf /*opaque*/, uInt items, uInt size) { return CountedCalloc(items, size); }
void CountedZlibFree(voidpf /*opaque*/, voidpf block) { CountedFree(block); }

// Has to run before deflateInit and inflateInit, which already allocate through these functions.
void UseCountedBlocks(z_stream& stream) {
  stream.zalloc = &CountedZlibAlloc;
  stream.zfree = &CountedZlibFree;
  stream.opaque = nullptr;
}

// Grows the buffer's capacity to `capacity` (kept when already as large); false when it
// does not fit 32 bits or cannot be had.
bool GrowTo(Buffer& buffer, uint64_t capacity) {
  // Tested before the cast below, which would cut a larger figure down to its low 32 bits.
  if (capacity > kMaxBufferCapacity) return false;
  if (capacity <= buffer.GetCapacity()) return true;
  return buffer.Resize(static_cast<uint32_t>(capacity));
}

}  // namespace

ZLibCompression::ZLibCompression() {
  UseCountedBlocks(deflate_);
  UseCountedBlocks(inflate_);
  // A failed set-up is remembered, not reported: Compress then stores its input plain, and the
  // destructor skips the matching end call.
  deflateReady_ = deflateInit(&deflate_, Z_DEFAULT_COMPRESSION) == Z_OK;
  inflateReady_ = inflateInit(&inflate_) == Z_OK;
}

ZLibCompression::~ZLibCompression() {
  if (deflateReady_) deflateEnd(&deflate_);
  if (inflateReady_) inflateEnd(&inflate_);
}

uint32_t ZLibCompression::Compress(Buffer& in, Buffer& out) {
  const uint32_t length = in.GetLength();
  const auto room = static_cast<uint64_t>(static_cast<float>(length) * kDeflateGrowth + kDeflateSlack);
  // Stands for "no deflate output": it can never be below length, so each failure falls through to
  // the stored form.
  uint64_t produced = UINT64_MAX;
  // Growing comes before the pointers are taken, since a resize may move the bytes. The extra byte
  // is the header: 1000 bytes ask for 1013 + 1.
  if (deflateReady_ && GrowTo(out, room + 1) && deflateReset(&deflate_) == Z_OK) {
    deflate_.next_in = in.GetData();
    deflate_.avail_in = length;
    deflate_.next_out = out.GetData() + kHeaderBytes;
    deflate_.avail_out = out.GetCapacity() - kHeaderBytes;
    if (deflate(&deflate_, Z_FINISH) == Z_STREAM_END) produced = deflate_.total_out;
  }
  if (produced < length) {
    // Adding 1 before truncating rounds up: 1000 bytes deflated to 300 give 4.33, so 4. As
    // produced is below length, the sum is at least 2 and cannot be mistaken for kStored.
    const float ratio = static_cast<float>(length) / static_cast<float>(produced) + 1.0f;
    out.GetData()[0] = ratio >= kMaxRatio ? kMaxRatio : static_cast<uint8_t>(ratio);
    out.SetLength(static_cast<uint32_t>(produced) + kHeaderBytes);
    return 0;
  }
  // Stored: the deflate output was no shorter (or could not be made).
  out.Clear();
  out.Write(&kStored, kHeaderBytes);
  // An empty payload ends up here too, as a packet of the header byte alone.
  if (length != 0) out.Write(in.GetData(), length);
  return 0;
}

// The output is cleared before the input is read, so the two must be different buffers.
uint32_t ZLibCompression::Decompress(Buffer& in, Buffer& out) {
  const uint32_t length = in.GetLength();
  out.Clear();
  // A packet without payload carries no header byte to decide by.
  if (length == 0) return kDecompressSuccess;
  const uint8_t ratio = in.GetData()[0];
  if (ratio == kStored) {
    // A lone header byte is an empty payload and succeeds without a write.
    return length == kHeaderBytes || out.Write(in.GetData() + kHeaderBytes, length - kHeaderBytes) ? kDecompressSuccess
                                                                                                   : kDecompressFailure;
  }
  // The top value is a cap, so the true ratio may be higher; a fixed factor sizes the room
  // instead.
  if (ratio == kMaxRatio) {
    if (!GrowTo(out, uint64_t{length} * kMaxRatioCapacityFactor)) return kDecompressFailure;
  } else if (out.GetCapacity() < uint64_t{ratio} * length) {
    // With header 4 and a packet of 301 bytes, 1204 are needed; a capacity of 1024 is too small
    // and grows to 2408. The 64-bit products cannot wrap.
    if (!GrowTo(out, uint64_t{ratio} * length * 2)) return kDecompressFailure;
  }
  if (!inflateReady_) return kDecompressFailure;
  for (int attempt = 0;; ++attempt) {
    // Clears what the previous packet left in the shared stream, including one that failed part
    // way.
    if (inflateReset(&inflate_) != Z_OK) return kDecompressFailure;
    inflate_.next_in = in.GetData() + kHeaderBytes;
    inflate_.avail_in = length - kHeaderBytes;
    inflate_.next_out = out.GetData();
    inflate_.avail_out = out.GetCapacity();
    const int result = inflate(&inflate_, Z_FINISH);
    if (result == Z_STREAM_END) {
      out.SetLength(static_cast<uint32_t>(inflate_.total_out));
      return kDecompressSuccess;
    }
    if (result == Z_OK && inflate_.avail_out == 0) {
      // The room ran out without an error: once more with twice the room.
      if (attempt == 1 || !GrowTo(out, uint64_t{out.GetCapacity()} * 2)) return kDecompressOverflow;
      continue;
    }
    if (result == Z_BUF_ERROR) GrowTo(out, uint64_t{out.GetCapacity()} * 2);
    return kDecompressFailure;
  }
}

}  // namespace Corvane
