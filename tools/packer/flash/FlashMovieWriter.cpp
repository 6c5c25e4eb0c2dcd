/*
 * Builds a movie file from an eight-byte prefix (signature, version, total length) and `rest`,
 * which collects the stage rectangle, frame rate, frame count and body. The prefix stays plain in
 * both forms, so only `rest` goes through zlib. BitWriter packs the rectangle, whose fields ignore
 * byte boundaries; the byte writes after it start on a fresh byte.
 */
#include "tools/packer/flash/FlashMovieWriter.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace packer {
namespace {

constexpr uint32_t kTwipsPerPixel = 20;
constexpr uint32_t kRectFieldBits = 31;  // wide enough for any stage in twips

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>* out) : out_(out) {}
  void Write(uint32_t value, uint32_t bits) {
    for (uint32_t i = bits; i-- > 0;) {
      // `used_` is 0 at the start and after a full byte, so a byte is added only when a bit needs
      // it.
      if (used_ == 0) out_->push_back(0);
      if ((value >> i) & 1u) out_->back() |= static_cast<uint8_t>(0x80u >> used_);
      used_ = (used_ + 1) % 8;
    }
  }

 private:
  std::vector<uint8_t>* out_;
  uint32_t used_ = 0;
};

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WriteFlashMovie(const FlashMovieHeader& header, std::string_view body) {
  std::vector<uint8_t> rest;
  BitWriter bits(&rest);
  // 5 + 4 * 31 = 129 bits, so the rectangle takes 17 bytes and the last 7 bits stay zero.
  bits.Write(kRectFieldBits, 5);
  bits.Write(0, kRectFieldBits);
  bits.Write(header.width * kTwipsPerPixel, kRectFieldBits);
  bits.Write(0, kRectFieldBits);
  bits.Write(header.height * kTwipsPerPixel, kRectFieldBits);
  // 8.8 fixed point, low byte first: 30.0 becomes 7680 (0x1E00), stored as 00 1E.
  const uint32_t rate = static_cast<uint32_t>(std::lround(header.frameRate * 256.0f));
  rest.push_back(static_cast<uint8_t>(rate & 0xFF));
  rest.push_back(static_cast<uint8_t>(rate >> 8));
  rest.push_back(static_cast<uint8_t>(header.frameCount & 0xFF));
  rest.push_back(static_cast<uint8_t>(header.frameCount >> 8));
  rest.insert(rest.end(), body.begin(), body.end());

  std::vector<uint8_t> file = {static_cast<uint8_t>(header.compressed ? 'C' : 'G'), 'F', 'X', header.version, 0, 0, 0, 0};
  // The length counts the prefix and the unpacked `rest`, also when the file is compressed.
  PutU32(&file, 4, static_cast<uint32_t>(rest.size() + file.size()));
  if (!header.compressed) {
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
  }
  uLongf packed = compressBound(static_cast<uLong>(rest.size()));
  std::vector<uint8_t> out(packed);
  if (compress2(out.data(), &packed, rest.data(), static_cast<uLong>(rest.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("movie compression failed");
  file.insert(file.end(), out.begin(), out.begin() + static_cast<ptrdiff_t>(packed));
  return file;
}

}  // namespace packer
