/*
 * Builds a fixed request block, sends it through the driver escape and decodes the count from the
 * reply, with words stored lowest byte first whatever the host's byte order.
 */
#include "engine/render/dx11/LinkedGpuCount.h"

#include <cstring>

namespace zyn {
namespace {

constexpr uint32_t kRequestWords[] = {16, 0x400134, 0, 0, 64, 1};
constexpr size_t kCountOffset = 4;  // the reply's second word

}  // namespace

void BuildLinkedGpuRequest(uint8_t (&request)[platform::d3d::kEscapeRequestBytes]) {
  std::memset(request, 0, sizeof(request));
  for (size_t i = 0; i < sizeof(kRequestWords) / sizeof(kRequestWords[0]); ++i) {
    // The word 0x400134 becomes the bytes 34 01 40 00.
    for (size_t b = 0; b < 4; ++b) request[i * 4 + b] = static_cast<uint8_t>(kRequestWords[i] >> (8 * b));
  }
}

int32_t LinkedGpuCountOf(const uint8_t (&reply)[platform::d3d::kEscapeReplyBytes]) {
  uint32_t word = 0;
  for (size_t b = 0; b < 4; ++b) word |= static_cast<uint32_t>(reply[kCountOffset + b]) << (8 * b);
  return static_cast<int32_t>(word);
}

bool GetLinkedGpuCount(int32_t /*displayIndex: the escape goes to the primary display's adapter*/, int32_t* count) {
  uint8_t request[platform::d3d::kEscapeRequestBytes];
  uint8_t reply[platform::d3d::kEscapeReplyBytes] = {};
  BuildLinkedGpuRequest(request);
  const bool sent = platform::d3d::GetVendorLibraries().SendDriverEscape(request, reply);
  // A failed send counts as the answer 0 and so shares the fallback for zero or negative answers:
  // count 1 and a false result. A reply word of 0xFFFFFFFF reads as -1 and ends there too.
  const int32_t answered = sent ? LinkedGpuCountOf(reply) : 0;
  *count = answered > 0 ? answered : 1;
  return answered > 0;
}

}  // namespace zyn
