// Wind source data as loaded data holds it, registered as unit, part, volume and effect
// winds (node counts, radii, limits and shape points from the input), animated over a few
// clock steps and queried at points; then every source is removed.
//   cmake --build build/fuzz --target fuzz_wind_sources
//   build/fuzz/fuzz/fuzz_wind_sources -max_total_time=300 -timeout=10 -detect_leaks=0

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/Instance.h"

namespace {

// Turns the input into heap blocks of wind source data, registers each one with the wind system,
// then queries the system while its clock advances. A reader consumes the bytes to build the
// sources, and a second reader starts again at the front to pick clock steps and query points. The
// blocks stay allocated until every removal call has run and the slot and node counts are checked.
constexpr size_t kMostSources = 80;
constexpr uint32_t kMostNodes = 24;
constexpr uint16_t kUnitId = 12;

/// Reads the input front to back; zeros once it runs out.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  T Take() {
    T value{};
    // A value cut off by the end keeps the bytes that remain and zeros for the rest, so no read
    // passes the input.
    const size_t n = size_ - at_ < sizeof(T) ? size_ - at_ : sizeof(T);
    std::memcpy(&value, data_ + at_, n);
    at_ += n;
    return value;
  }
  void Fill(void* out, size_t bytes) {
    const size_t n = size_ - at_ < bytes ? size_ - at_ : bytes;
    std::memset(out, 0, bytes);
    std::memcpy(out, data_ + at_, n);
    at_ += n;
  }
  bool Done() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

/// Parts are the addresses of these bytes; each sits where its index says.
uint8_t g_parts[4];

class FuzzWorld final : public zyn::WindWorld {
 public:
  // NaN, zero and negative x give part 0, and positive x gives part 1.
  const void* PartAt(uint16_t, const zyn::Vector3& p) override { return &g_parts[static_cast<uint32_t>(p.x != p.x ? 0 : p.x > 0) % 4]; }
  // The index is a pointer difference, so `part` must point into g_parts; &g_parts[3] sits at x =
  // 3.
  zyn::Vector3 PartPosition(const void* part) override {
    return {static_cast<float>(static_cast<const uint8_t*>(part) - g_parts), 0.0f, 0.0f, 0.0f};
  }
  const void* PartById(uint16_t, uint32_t partId) override { return &g_parts[partId % 4]; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  zyn::WindSystem& wind = zyn::GetWindSystem();
  wind.Reset();
  FuzzWorld world;
  zyn::ScopedService<zyn::WindWorld> use(zyn::WindWorldSlot(), world);
  zyn::WindSourceData* sources[kMostSources] = {};
  size_t count = 0;
  zyn::Instance instance;
  // Each round takes at least one byte, so the loop ends even without the cap that guards
  // `sources`.
  while (!in.Done() && count < kMostSources) {
    const auto kind = in.Take<uint8_t>();
    const uint32_t nodes = in.Take<uint8_t>() % (kMostNodes + 1);
    // One block holds the header with its nodes right behind it, so a single Free releases both.
    const size_t bytes = sizeof(zyn::WindSourceData) + nodes * sizeof(zyn::WindNodeRecord);
    auto* block = static_cast<uint8_t*>(zyn::GameHeap().Alloc(bytes, zyn::kMemMisc));
    auto* source = reinterpret_cast<zyn::WindSourceData*>(block);
    in.Fill(block, bytes);
    // Fill wrote input bytes over these two fields; they are set afterwards to match the
    // allocation.
    source->nodeCount = nodes;
    source->nodes = reinterpret_cast<zyn::WindNodeRecord*>(block + sizeof(zyn::WindSourceData));
    sources[count++] = source;
    zyn::Vector3 points[kMostNodes] = {};
    for (uint32_t i = 0; i < nodes; ++i) points[i] = {in.Take<float>(), in.Take<float>(), in.Take<float>(), 0.0f};
    const void* part = &g_parts[kind % 4];
    switch (kind % 4) {
      case 0: zyn::AddUnitWind(kUnitId, source, nullptr, nullptr, 0); break;
      case 1: zyn::AddUnitWind(kUnitId, nullptr, &source, &part, 1); break;
      // The kind runs from 3 to 5: byte 22 lands here (22 % 4 = 2) and gives 3 + 5 % 3 = 5.
      case 2: zyn::AddObjectWind(static_cast<zyn::WindKind>(3 + kind / 4 % 3), source, points); break;
      default:
        // With no nodes this is the origin, as `points` starts zeroed.
        instance.position = points[0];
        zyn::AddEffectWind(source, instance);
        break;
    }
  }
  Reader queries(data, size);
  for (int step = 0; step < 8; ++step) {
    // Steps run from 0 to 262140, so the clock argument is never negative.
    wind.Advance(static_cast<int32_t>(queries.Take<uint16_t>()) * 4);
    const zyn::Vector3 p = {queries.Take<float>(), queries.Take<float>(), queries.Take<float>(), 0.0f};
    (void)wind.SumWind(~0ull, p);
    (void)wind.FindSources(kUnitId, p);
    (void)wind.FindSources(queries.Take<int32_t>(), p);
    instance.position = p;
    (void)zyn::GetWindAtInstance(instance, step % 2 == 0 ? nullptr : &p);
  }
  for (size_t i = 0; i < count; ++i) {
    // How a source was registered isn't kept, so both removals run for each one; unit winds go by
    // id below.
    zyn::RemoveObjectWind(sources[i]);
    wind.RemoveSources(zyn::kWindEffectKey, sources[i]);
  }
  zyn::RemoveUnitWind(kUnitId);
  // Any slot or node still held after the removals is reported as a crash.
  if (wind.usedSlots != 0 || wind.nodesInUse != 0) __builtin_trap();
  for (size_t i = 0; i < count; ++i) zyn::GameHeap().Free(sources[i]);
  return 0;
}
