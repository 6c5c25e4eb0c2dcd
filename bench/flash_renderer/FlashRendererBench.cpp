// A Direct3D 11 frame of a busy menu: 40,000 triangles in the kit's coloured vertex formats
// (3 and 4, converted to floats) and 2,000 text bitmaps in batches of 192, through
// ScaleformRenderer onto the least device, beside a plain reference that converts the same
// vertices and expands the same quads over flat arrays. Compare BM_FlashRendererFrame with
// BM_PlainConversionFrame; both count the triangles and vertices handed on and the batches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/render/null/NullRenderDevice.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "game/ui/flash/ScaleformTexture.h"

namespace {

constexpr uint32_t kShapes = 20;
constexpr uint32_t kTrianglesPerShape = 2000;
// With 20 shapes a frame carries 20 * 1024 = 20,480 shape vertices and 20 * 2000 = 40,000
// triangles.
constexpr uint32_t kVerticesPerShape = 1024;
constexpr uint32_t kBitmaps = 2000;
constexpr uint32_t kBitmapsPerBatch = zyn::ScaleformRenderer::kBitmapsPerBatch;
constexpr uint32_t kVerticesPerBitmap = zyn::ScaleformRenderer::kVerticesPerBitmap;

struct Vertex3 {
  int16_t x, y;
  uint32_t color;
};
// The position takes 4 bytes and each colour word 4 more, without padding: 12 bytes here and 8 in
// Vertex3. The plain reference computes its source strides from this layout.
struct Vertex4 {
  int16_t x, y;
  uint32_t color, factors;
};

class RendererTexture final : public zyn::RenderTexture {
 public:
  int32_t GetWidth() const override { return 512; }
  int32_t GetHeight() const override { return 512; }
};

struct FrameData {
  FrameData() : bitmaps(kBitmaps), indices(size_t{kTrianglesPerShape} * 3) {
    for (uint32_t v = 0; v < kVerticesPerShape; ++v) {
      // Vertices lie on a grid 64 wide with a step of 20: vertex 130 lands at (40, 40). The
      // largest values are 1260 and 300, well within int16_t.
      const auto x = static_cast<int16_t>(v % 64 * 20), y = static_cast<int16_t>(v / 64 * 20);
      format3.push_back({x, y, 0xFF000000u | v});
      format4.push_back({x, y, 0xFF000000u | v, v * 3});
    }
    // Since 7 and 1024 share no factor, the indices step through every vertex before repeating, in
    // jumps rather than in order: i = 147 gives 1029 % 1024 = 5.
    for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>((i * 7) % kVerticesPerShape);
    for (uint32_t b = 0; b < kBitmaps; ++b) {
      const float x = float(b % 80) * 16.0f, y = float(b / 80) * 20.0f;
      bitmaps[b] = {x, y, x + 14.0f, y + 18.0f, 0.0f, 0.0f, 0.03f, 0.04f, {0x10, 0x20, 0x30, 0xFF}};
    }
  }
  std::vector<Vertex3> format3;
  std::vector<Vertex4> format4;
  std::vector<flashkit::BitmapDesc> bitmaps;
  std::vector<uint16_t> indices;
};

void BM_FlashRendererFrame(benchmark::State& state) {
  // Static, so the input is built once and reused when the benchmark library calls this function
  // again with another iteration count.
  static const FrameData data;
  zyn::NullRenderDevice device;
  zyn::ScaleformRenderer renderer;
  renderer.Attach(&device, false);
  RendererTexture engineTexture;
  zyn::ScaleformTextureHandle* handle = zyn::ScaleformTextureHandle::FindOrCreate(&engineTexture, nullptr);
  zyn::ScaleformTexture* glyphs = renderer.CreateTexture();
  glyphs->AttachHandle(handle);
  // The local reference is given back only after the attach, so the handle is still held while the
  // texture takes it.
  handle->Release();
  uint64_t frames = 0;
  for (auto _ : state) {
    device.BeginFrame(0.0f);
    renderer.BeginDisplay(0, 0.0f, 1280.0f, 0.0f, 720.0f);
    renderer.FillStyleColor(0xFFFFFFFFu);
    for (uint32_t s = 0; s < kShapes; ++s) {
      // Even shapes use the format with one colour word and odd shapes the one with two, ten of
      // each; the reference alternates in the same way.
      if (s % 2 == 0) renderer.SetVertexData(data.format3.data(), kVerticesPerShape, flashkit::kVertexXY16iC32);
      else renderer.SetVertexData(data.format4.data(), kVerticesPerShape, flashkit::kVertexXY16iCF32);
      renderer.SetIndexData(data.indices.data(), kTrianglesPerShape * 3, flashkit::kIndex16);
      renderer.DrawIndexedTriList(0, 0, kVerticesPerShape, 0, kTrianglesPerShape);
    }
    renderer.DrawBitmaps(data.bitmaps.data(), kBitmaps, 0, kBitmaps, glyphs, flashkit::Matrix2x3{});
    renderer.EndDisplay();
    benchmark::DoNotOptimize(device.GetVertexDraws().data());
    device.EndFrame();
    ++frames;
  }
  // The totals run over all frames, hence the division below. They are a reference into the
  // renderer, so they are read before Shutdown.
  const zyn::FlashRenderTotals& totals = renderer.GetTotals();
  state.counters["triangles"] = double(totals.triangles) / double(frames);
  state.counters["vertices"] = double(totals.vertices) / double(frames);
  state.counters["batches"] = double(totals.draws + totals.bitmapBatches) / double(frames);
  glyphs->Release();
  renderer.Shutdown();
}
BENCHMARK(BM_FlashRendererFrame);

// The reference: the same conversion into a fresh float array per shape and the same quad
// expansion per batch, with a checksum standing in for the device.
void BM_PlainConversionFrame(benchmark::State& state) {
  static const FrameData data;
  struct Quad {
    float x, y, z;
    uint32_t color;
    float u, v, u2, v2;
  };
  uint64_t triangles = 0, vertices = 0, batches = 0, frames = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint32_t s = 0; s < kShapes; ++s) {
      const uint32_t extra = s % 2 == 0 ? 1 : 2;
      const auto* source = s % 2 == 0 ? reinterpret_cast<const uint8_t*>(data.format3.data())
                                      : reinterpret_cast<const uint8_t*>(data.format4.data());
      // A vertex grows by 4 bytes as its two 16-bit coordinates become floats: 8 to 12 bytes with
      // one colour word, 12 to 16 with two.
      const uint32_t sourceStride = 4 + 4 * extra, stride = 8 + 4 * extra;
      std::vector<uint8_t> out(size_t{kVerticesPerShape} * stride);
      for (uint32_t v = 0; v < kVerticesPerShape; ++v) {
        int16_t xy[2];
        std::memcpy(xy, source + v * sourceStride, sizeof(xy));
        const float p[2] = {float(xy[0]), float(xy[1])};
        std::memcpy(out.data() + v * stride, p, sizeof(p));
        // The colour words are copied unchanged, from offset 4 in the source to offset 8 behind
        // the two floats.
        std::memcpy(out.data() + v * stride + 8, source + v * sourceStride + 4, 4 * extra);
      }
      // One converted byte goes into the sum, which is handed to DoNotOptimize, so the compiler
      // has to treat the conversion's result as used.
      sum += out[out.size() / 2] + data.indices[s];
      triangles += kTrianglesPerShape;
      vertices += kVerticesPerShape;
      ++batches;
    }
    std::vector<Quad> quads;
    // The space is reserved once per frame, and clear keeps the capacity, so later batches reuse
    // the same memory.
    quads.reserve(size_t{kBitmapsPerBatch} * kVerticesPerBitmap);
    for (uint32_t first = 0; first < kBitmaps; first += kBitmapsPerBatch) {
      quads.clear();
      // The last batch is short: 2000 bitmaps make ten batches of 192 and one of 80, where first
      // is 1920 and the end is cut from 2112 to 2000.
      const uint32_t last = std::min(kBitmaps, first + kBitmapsPerBatch);
      for (uint32_t b = first; b < last; ++b) {
        const flashkit::BitmapDesc& d = data.bitmaps[b];
        // Packs the four bytes with the fourth on top: {0x10, 0x20, 0x30, 0xFF} becomes
        // 0xFF102030.
        const uint32_t c = uint32_t{d.color[3]} << 24 | uint32_t{d.color[0]} << 16 | uint32_t{d.color[1]} << 8 | d.color[2];
        const Quad tl{d.left, d.top, 0, c, d.textureLeft, d.textureTop, 0, 0};
        const Quad tr{d.right, d.top, 0, c, d.textureRight, d.textureTop, 0, 0};
        const Quad bl{d.left, d.bottom, 0, c, d.textureLeft, d.textureBottom, 0, 0};
        const Quad br{d.right, d.bottom, 0, c, d.textureRight, d.textureBottom, 0, 0};
        // Two triangles share the diagonal from bl to tr and wind the same way, so a bitmap takes
        // six vertices without an index list.
        quads.insert(quads.end(), {tl, tr, bl, bl, tr, br});
      }
      sum += quads.back().color;
      // Bitmaps add 2000 * 6 = 12,000 vertices, for 32,480 per frame, and 11 batches to the
      // shapes' 20. Their triangles are not counted, so that counter stays at 40,000.
      vertices += quads.size();
      ++batches;
    }
    benchmark::DoNotOptimize(sum);
    ++frames;
  }
  state.counters["triangles"] = double(triangles) / double(frames);
  state.counters["vertices"] = double(vertices) / double(frames);
  state.counters["batches"] = double(batches) / double(frames);
}
BENCHMARK(BM_PlainConversionFrame);

}  // namespace

BENCHMARK_MAIN();
