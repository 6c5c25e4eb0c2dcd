// A cinematic header and its frames over arbitrary bytes, without a stream: the id table from
// the input's tail (its length in the first two bytes), the header parse with that table, then
// frame records decoded channel by channel until one breaks. No crash, no hang, no read past
// the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/cinematic/CinematicChannel.h"
#include "engine/cinematic/CinematicFrameReader.h"
#include "engine/cinematic/CinematicIdTable.h"
#include "engine/cinematic/CinematicScene.h"

namespace {
volatile float g_sink = 0.0f;
constexpr uint32_t kMaxChannels = 1u << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const uint32_t tableSize = static_cast<uint32_t>(data[0] | (data[1] << 8)) % static_cast<uint32_t>(size - 1);
  data += 2;
  size -= 2;
  const uint32_t bytes = static_cast<uint32_t>(size) - tableSize;
  const auto table = zyn::CinematicIdTable::Build(data + bytes, tableSize, nullptr);
  zyn::CinematicScene scene;
  if (zyn::ParseCinematicHeader(data, bytes, table.get(), true, &scene) != nullptr) return 0;
  if (static_cast<uint32_t>(scene.channelCount) > kMaxChannels || static_cast<uint32_t>(scene.headerSize) > bytes) return 0;
  std::vector<zyn::CinematicChannel> channels(static_cast<size_t>(scene.channelCount));
  uint32_t at = (static_cast<uint32_t>(scene.headerSize) + 15u) & ~15u;
  while (at < bytes && bytes - at >= 4) {
    uint32_t frameSize = 0;
    std::memcpy(&frameSize, data + at, 4);
    if (frameSize > bytes - at - 4) break;
    zyn::CinematicFrameReader in(data, ~0u, at + 4, at + 4 + frameSize);
    int32_t number = 0;
    if (!in.ReadInt(&number) || number == -1) break;
    bool whole = true;
    for (zyn::CinematicChannel& c : channels) whole = whole && c.Decode(in);
    if (!whole) break;
    for (const zyn::CinematicChannel& c : channels) g_sink = g_sink + c.Value(0.5f, false) + c.Angle(0.5f, false);
    at = (at + 4 + frameSize + 15u) & ~15u;
  }
  return 0;
}
