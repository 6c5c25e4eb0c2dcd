/*
 * Computes MD5 over data given in pieces of any size. Update hashes full blocks at once and keeps
 * the remainder in buffer_, whose fill level is worked out from bitCount_. Finalize pads through
 * Update and writes the digest, after which further updates are refused until Reset.
 */
#include "net/transport/digests/MD5.h"

#include <cstring>

#include "net/kit/log/Log.h"

namespace Corvane {

namespace {

constexpr uint32_t kInitialState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint8_t kPadLead = 0x80;
constexpr size_t kLengthOffset = 56;  // where the bit count goes in the last block

// The count must lie between 1 and 31, as a shift by 32 is undefined; the table's values run from
// 4 to 23.
uint32_t RotateLeft(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

// Assembles the word byte by byte, so the result depends on neither the host's byte order nor the
// pointer's alignment.
uint32_t LoadLittle(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

void MD5::Reset() {
  std::memcpy(state_, kInitialState, sizeof(state_));
  bitCount_ = 0;
  std::memset(buffer_, 0, sizeof(buffer_));
  std::memset(digest_, 0, sizeof(digest_));
  finalized_ = false;
}

void MD5::Transform(const uint8_t block[kBlockSize]) {
  uint32_t words[16];
  for (size_t i = 0; i < 16; ++i) words[i] = LoadLittle(block + 4 * i);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  // Four groups of 16 rounds, each with its own mixing function f and its own order g of reading
  // the words. Round 16 reads word 1 and round 17 word 6; round 32 starts at word 5 and round 48
  // at word 0. Within a group each word is used once.
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f = 0;
    uint32_t g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t rotated = RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  // The block's result is added to the previous state, which chains the blocks together.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void MD5::Update(const void* data, size_t length) {
  if (finalized_) {
    if (EventLog::GetInstance().Passes(kLogError)) Trace(kLogError, "MD5::update:  Can't update a finalized digest!");
    return;
  }
  if (length == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The bytes waiting in buffer_ must be counted before bitCount_ grows. With 60 waiting and 100
  // new, 4 complete the block, 64 are hashed straight from the input and 32 are stored.
  size_t used = static_cast<size_t>((bitCount_ / 8) % kBlockSize);
  bitCount_ += uint64_t{length} * 8;
  if (used != 0) {
    const size_t take = length < kBlockSize - used ? length : kBlockSize - used;
    std::memcpy(buffer_ + used, bytes, take);
    used += take;
    bytes += take;
    length -= take;
    // The block is still not full, so there is nothing to hash yet.
    if (used < kBlockSize) return;
    Transform(buffer_);
  }
  for (; length >= kBlockSize; bytes += kBlockSize, length -= kBlockSize) Transform(bytes);
  if (length != 0) std::memcpy(buffer_, bytes, length);
}

void MD5::Finalize() {
  if (finalized_) return;
  // Saved first, because the padding passes through Update and would otherwise count towards the
  // message length.
  const uint64_t bits = bitCount_;
  const size_t used = static_cast<size_t>((bits / 8) % kBlockSize);
  uint8_t padding[kBlockSize * 2] = {kPadLead};
  // Pads up to byte 56 of a block, leaving 8 for the bit count. With 3 bytes waiting that takes
  // 53; with 60 there is no room left, so 60 bytes run into the next block. There is always at
  // least one, the 0x80 lead.
  const size_t padLength = used < kLengthOffset ? kLengthOffset - used : kBlockSize + kLengthOffset - used;
  uint8_t count[8];
  // The bit count is stored lowest byte first, like the words of the digest.
  for (size_t i = 0; i < 8; ++i) count[i] = static_cast<uint8_t>(bits >> (8 * i));
  Update(padding, padLength);
  Update(count, sizeof(count));
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = 0; j < 4; ++j) digest_[4 * i + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
  }
  // Set last, since Update ignores data once this is true and the padding would be lost.
  finalized_ = true;
}

void MD5::Digest(const void* data, size_t length, uint8_t out[kDigestSize]) {
  MD5 md5;
  md5.Update(data, length);
  md5.Finalize();
  std::memcpy(out, md5.GetDigest(), kDigestSize);
}

}  // namespace Corvane
