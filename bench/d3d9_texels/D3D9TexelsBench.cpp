// zyn::WriteTextureLevel of a 2048 x 2048 level into its substitute A8R8G8B8 texture (DXT5
// decoded, R5G6B5 converted) and the DXT1 decoder into A8R8G8B8, each beside a plain decoder or
// converter written here. Counters: texels written, and the bytes both produced identically.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTexelConversion.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "engine/render/dx9/PCTextureLevel.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingTexture9.h"

namespace {

using namespace platform::d3d;

// A multiple of 4, so the level splits into whole 4 x 4 blocks, 512 to a row, and the plain
// decoder needs no handling for partial blocks at the edges.
constexpr uint32_t kSide = 2048;
constexpr uint32_t kTexels = kSide * kSide;
constexpr uint32_t kBlocksPerRow = kSide / 4;

// A linear congruential generator with a fixed seed, so every run decodes the same bytes. The
// state wraps modulo 2^32, and the top byte is taken because the low bits of such a generator
// repeat after short periods.
std::vector<uint8_t> MakeBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 2024;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

// ---- The plain decoder and converter, straight from the format's definition. ----

void PlainColours(const uint8_t* block, bool fourColours, uint32_t* palette) {
  // The two end colours are 5:6:5 words stored low byte first.
  const uint32_t c0 = block[0] | block[1] << 8;
  const uint32_t c1 = block[2] | block[3] << 8;
  // Widens by shifting alone and leaves the low bits zero: 31 becomes 248 and a green of 63
  // becomes 252. PlainConvert565 scales instead, so the two give different bytes for the same
  // colour.
  const uint32_t r0 = (c0 >> 11) << 3, g0 = ((c0 >> 5) & 63) << 2, b0 = (c0 & 31) << 3;
  const uint32_t r1 = (c1 >> 11) << 3, g1 = ((c1 >> 5) & 63) << 2, b1 = (c1 & 31) << 3;
  palette[0] = 0xFF000000u | r0 << 16 | g0 << 8 | b0;
  palette[1] = 0xFF000000u | r1 << 16 | g1 << 8 | b1;
  // DXT5 colour blocks use four colours whatever the order of the end points. For DXT1 the order
  // is the switch, and equal end points fall into the three-colour case.
  if (fourColours || c0 > c1) {
    // Adding 1 before dividing by 3 rounds to nearest: with r0 = 248 and r1 = 0 the reds are 497 /
    // 3 = 165 and 249 / 3 = 83.
    palette[2] = 0xFF000000u | ((2 * r0 + r1 + 1) / 3) << 16 | ((2 * g0 + g1 + 1) / 3) << 8 | (2 * b0 + b1 + 1) / 3;
    palette[3] = 0xFF000000u | ((r0 + 2 * r1 + 1) / 3) << 16 | ((g0 + 2 * g1 + 1) / 3) << 8 | (b0 + 2 * b1 + 1) / 3;
  } else {
    palette[2] = 0xFF000000u | ((r0 + r1) / 2) << 16 | ((g0 + g1) / 2) << 8 | (b0 + b1) / 2;
    // Index 3 is transparent black here, with alpha zero as well as colour.
    palette[3] = 0;
  }
}

// Reads blocks row by row and writes a tightly packed kSide x kSide image, so out must hold
// kTexels entries.
void PlainDecode(const uint8_t* data, bool dxt5, uint32_t* out) {
  const uint32_t blockBytes = dxt5 ? 16 : 8;
  for (uint32_t i = 0; i < kBlocksPerRow * kBlocksPerRow; ++i) {
    const uint8_t* block = data + static_cast<size_t>(i) * blockBytes;
    // A DXT5 block is 8 bytes of alpha followed by the same 8-byte colour layout that makes up a
    // whole DXT1 block.
    const uint8_t* colours = dxt5 ? block + 8 : block;
    uint32_t palette[4];
    PlainColours(colours, dxt5, palette);
    // Zeroed because the a0 <= a1 case below never writes entry 6, which has to be 0 there, with
    // entry 7 at 255.
    uint32_t alphas[8] = {};
    uint64_t alphaBits = 0;
    if (dxt5) {
      const uint32_t a0 = block[0], a1 = block[1];
      alphas[0] = a0;
      alphas[1] = a1;
      if (a0 > a1) {
        // Fills entries 2 to 7 with rounded sevenths: a0 = 100 and a1 = 30 give 633 / 7 = 90 for k
        // = 1 and 283 / 7 = 40 for k = 6.
        for (uint32_t k = 1; k <= 6; ++k) alphas[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
      } else {
        for (uint32_t k = 1; k <= 4; ++k) alphas[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
        alphas[7] = 255;
      }
      // Sixteen 3-bit indices take 48 bits, gathered low byte first from six bytes, which is why a
      // 64-bit word is needed.
      for (int k = 0; k < 6; ++k) alphaBits |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
    }
    // The last byte is made unsigned before the shift, since a value of 128 or more shifted by 24
    // would reach the sign bit of an int.
    const uint32_t indices = colours[4] | colours[5] << 8 | colours[6] << 16 | static_cast<uint32_t>(colours[7]) << 24;
    // Block 513 is the second block of the second block row, so its top left texel is at (4, 4).
    const uint32_t left = (i % kBlocksPerRow) * 4, top = (i / kBlocksPerRow) * 4;
    // Texels run left to right, then down: t = 6 is row 1, column 2, with its colour index in bits
    // 12 and 13 and its alpha index in bits 18 to 20.
    for (uint32_t t = 0; t < 16; ++t) {
      uint32_t texel = palette[(indices >> (2 * t)) & 3];
      if (dxt5) texel = (texel & 0x00FFFFFFu) | alphas[(alphaBits >> (3 * t)) & 7] << 24;
      out[(top + t / 4) * kSide + left + t % 4] = texel;
    }
  }
}

void PlainConvert565(const uint16_t* in, uint32_t* out) {
  for (uint32_t i = 0; i < kTexels; ++i) {
    const uint32_t t = in[i];
    // Scales each field by a 16.16 fixed-point factor and truncates: a red of 31 gives 16,711,666
    // >> 16 = 254, and a green of 63 also ends at 254. Alpha is always 255.
    out[i] = 0xFF000000u | (((t >> 11) * 539086u) >> 16) << 16 | ((((t >> 5) & 63) * 265264u) >> 16) << 8 |
             (((t & 31) * 539086u) >> 16);
  }
}

// ---- The engine's. ----

/// A machine whose device refuses DXT1, DXT5, R5G6B5 and A1R5G5B5 textures, so each is written
/// through A8R8G8B8 (DXT1 into A1R5G5B5, hence its decoder is measured alone).
struct Machine {
  Machine() {
    ResetD3DSystem();
    // Report compares the level as one unbroken run of bytes, so padding at row ends would shift
    // every later row against the reference.
    GetD3DSystem().rowPitchAlignment9 = 1;
    for (uint32_t format : {kFormat9Dxt1, kFormat9Dxt5, kFormat9R5G6B5, kFormat9A1R5G5B5}) {
      // The refusals have to be registered before PickTextureFormats runs below, because that is
      // where the substitutes are chosen.
      GetD3DSystem().adapters[0].refusedFormats9.push_back({format, kResourceType9Texture, 0});
    }
    // The format pick asks the adapter of the device.
    if (zyn::PCDeviceManager* manager = zyn::AcquirePCDeviceManager(zyn::RenderDeviceSettings{})) {
      manager->ApplySettings(1, zyn::RenderDeviceSettings{});
    }
    zyn::PickTextureFormats();
    CreateTexture9({kResourceType9Texture, kSide, kSide, 1, 1, kFormat9A8R8G8B8}, &texture);
  }
  // Undoes the set-up in reverse: the texture, then the picked formats, then the device manager.
  ~Machine() {
    SafeRelease(texture);
    zyn::ReleaseTextureFormats();
    zyn::ReleasePCDeviceManager();
  }
  // Points into the texture's own storage, so it may be used only while the Machine is alive.
  const uint8_t* Level() const { return texture->GetLevelBytes(0, 0).data(); }
  Texture9* texture = nullptr;
};

int64_t IdenticalBytes(const uint8_t* a, const uint8_t* b, size_t size) {
  int64_t same = 0;
  for (size_t i = 0; i < size; ++i) same += a[i] == b[i];
  return same;
}

// The plain benchmarks pass the same buffer twice, so they always report all 16,777,216 bytes as
// identical; the figure says something only for the engine's benchmarks.
void Report(benchmark::State& state, const uint8_t* produced, const uint8_t* reference) {
  state.counters["texels"] = static_cast<double>(kTexels);
  state.counters["identical_bytes"] = static_cast<double>(IdenticalBytes(produced, reference, kTexels * 4u));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTexels);
}

// One set of random bytes, large enough for every source (R5G6B5 takes two per texel).
const std::vector<uint8_t>& Data() {
  // Built on the first call and shared by all benchmarks, which fetch it before their timed loops.
  // DXT5 reads the first half, DXT1 the first quarter and R5G6B5 all of it.
  static const std::vector<uint8_t> data = MakeBytes(kTexels * 2u);
  return data;
}

void BM_WriteLevelDxt5(benchmark::State& state) {
  Machine machine;
  const std::vector<uint8_t>& data = Data();
  for (auto _ : state) {
    // The source size is kTexels because a DXT5 block spends 16 bytes on 16 texels.
    zyn::WriteTextureLevel(data.data(), 0, kTexels, kSide, kSide, 1, 0, 0, machine.texture, kFormat9Dxt5);
    benchmark::ClobberMemory();
  }
  // The reference is decoded after the loop, so its cost stays out of the measured time.
  std::vector<uint32_t> reference(kTexels);
  PlainDecode(data.data(), true, reference.data());
  Report(state, machine.Level(), reinterpret_cast<const uint8_t*>(reference.data()));
}

void BM_PlainDecodeDxt5(benchmark::State& state) {
  const std::vector<uint8_t>& data = Data();
  std::vector<uint32_t> out(kTexels);
  for (auto _ : state) {
    PlainDecode(data.data(), true, out.data());
    benchmark::ClobberMemory();
  }
  Report(state, reinterpret_cast<const uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(out.data()));
}

void BM_DecodeDxt1(benchmark::State& state) {
  const std::vector<uint8_t>& data = Data();
  std::vector<uint32_t> out(kTexels);
  // Describes out as a packed image: its total size in bytes, then 8192 bytes per row.
  const zyn::TexelDestination destination{reinterpret_cast<uint8_t*>(out.data()), kTexels * 4u, kSide * 4u};
  for (auto _ : state) {
    // DXT1 takes 8 bytes per 16 texels, hence half a byte per texel: 2,097,152 bytes in all.
    zyn::DecodeCompressedBlocks(data.data(), 0, kTexels / 2, kSide, kSide, kFormat9A8R8G8B8, destination, kFormat9Dxt1);
    benchmark::ClobberMemory();
  }
  std::vector<uint32_t> reference(kTexels);
  PlainDecode(data.data(), false, reference.data());
  Report(state, reinterpret_cast<const uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(reference.data()));
}

void BM_PlainDecodeDxt1(benchmark::State& state) {
  const std::vector<uint8_t>& data = Data();
  std::vector<uint32_t> out(kTexels);
  for (auto _ : state) {
    PlainDecode(data.data(), false, out.data());
    benchmark::ClobberMemory();
  }
  Report(state, reinterpret_cast<const uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(out.data()));
}

void BM_WriteLevel565(benchmark::State& state) {
  Machine machine;
  const std::vector<uint8_t>& data = Data();
  for (auto _ : state) {
    zyn::WriteTextureLevel(data.data(), 0, kTexels * 2, kSide, kSide, 1, 0, 0, machine.texture, kFormat9R5G6B5);
    benchmark::ClobberMemory();
  }
  std::vector<uint32_t> reference(kTexels);
  // Reads the bytes as 16-bit words in the host's byte order, so the reference fits the
  // low-byte-first source only on a little-endian machine.
  PlainConvert565(reinterpret_cast<const uint16_t*>(data.data()), reference.data());
  Report(state, machine.Level(), reinterpret_cast<const uint8_t*>(reference.data()));
}

void BM_PlainConvert565(benchmark::State& state) {
  const std::vector<uint8_t>& data = Data();
  std::vector<uint32_t> out(kTexels);
  for (auto _ : state) {
    PlainConvert565(reinterpret_cast<const uint16_t*>(data.data()), out.data());
    benchmark::ClobberMemory();
  }
  Report(state, reinterpret_cast<const uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(out.data()));
}

BENCHMARK(BM_WriteLevelDxt5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDecodeDxt5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDecodeDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLevel565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainConvert565)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
