// Wave-section fills: a section's bytes delivered in pieces whose sizes the input's first four
// bytes pick, for two ids, then released. No crash, no read past a piece, nothing left behind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/BankCodec.h"
#include "engine/sound/WaveSection.h"
#include "platform/sound/SoundKit.h"

namespace {

zyn::WaveSection& Waves() {
  static zyn::WaveSection* waves = [] {
    zyn::SoundKit& kit = zyn::GetSoundKit();
    kit.Create();
    zyn::RegisterBankCodec(kit);
    kit.SetOutput(zyn::kKitOutputNoSound);
    kit.Init(64, 0, nullptr);
    return new zyn::WaveSection;
  }();
  return *waves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  zyn::WaveSection& waves = Waves();
  const uint32_t pieces[2] = {1u + data[0] % 64u + (data[1] & 0x80u ? 4096u : 0u), 1u + data[2] + data[3] * 16u};
  const std::vector<uint8_t> section(data + 4, data + size);
  const auto length = static_cast<uint32_t>(section.size());
  zyn::ResolveSectionRecord record{};
  record.sectionType = zyn::kWaveSectionType;
  record.dataSize = length;
  for (uint32_t id : {3u, 4u}) {
    bool existed = false;
    const zyn::ResolveHandle handle = waves.AllocateForOwner(nullptr, id, 0, 0, length, &existed);
    if (existed || handle == zyn::kNoResolveHandle) continue;
    const uint32_t piece = pieces[id - 3];
    for (uint32_t at = 0; at < length; at += piece) {
      const uint32_t step = length - at < piece ? length - at : piece;
      std::vector<uint8_t> bytes(section.begin() + at, section.begin() + at + step);  // exactly the piece
      waves.Fill(handle, bytes.data(), step, at);
    }
    waves.Loaded(handle, record);
  }
  waves.Release(nullptr, 3);
  waves.Release(nullptr, 4);
  if (waves.SoundsInMemory() != 0 || waves.BytesInUse() != 0) __builtin_trap();
  return 0;
}
