// A frame of HUD traffic: 10,000 path-addressed invokes and variable sets over 50 movie
// instances (prefix joined in front of the path, the kit's lookup by path), beside a plain
// reference doing the same work on one hash map from joined path to value. Compare
// BM_FlashInstanceCalls with BM_HashMapCalls; both count the calls made and the values read
// back, and the instance run counts the heap blocks it took per call (the aim is none).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/DTPDataSection.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/ScaleformRecordWriter.h"

namespace {

constexpr uint32_t kInstances = 50;
constexpr uint32_t kSlots = 100;  // per instance: one invoke and one set each, 200 calls
// Each slot costs one set and one invoke in every instance, so a frame makes 50 * 100 * 2 = 10,000
// calls. Both benchmarks add this constant once per frame instead of counting inside the inner
// loop.
constexpr uint32_t kCallsPerFrame = kInstances * kSlots * 2;
constexpr uint32_t kDataId = 4000;
constexpr uint32_t kDesignDataType = 7;
constexpr const char* kPrefix = "_root.hud.";
constexpr double kAnswer = 1.0;

// Slot 7 gives "slot7.value"; behind the prefix the full path reads "_root.hud.slot7.value".
std::string SlotName(uint32_t slot) { return "slot" + std::to_string(slot) + ".value"; }

// The HUD movie: one function answering 1 and the slots' starting values.
std::string HudBody() {
  std::string body = "function _root.hud.GetValue 1\nclip _root.hud\n";
  // The declared path is the same prefix and slot name that the timed loop later passes to
  // SetVariable, so both must be built from kPrefix and SlotName.
  for (uint32_t slot = 0; slot < kSlots; ++slot) body += "var " + std::string(kPrefix) + SlotName(slot) + " 0\n";
  return body;
}

// Holds the movie data, its record and the 50 instances for one run. The constructor installs its
// own design data section in the global table, and the destructor puts the previous one back, so
// two of these must not overlap unless they are destroyed in reverse order.
class FlashBench {
 public:
  FlashBench() : previous_(zyn::GetResolveSection(kDesignDataType)) {
    zyn::SetResolveSection(kDesignDataType, &designData_);
    packer::FlashMovieHeader header;
    const std::vector<uint8_t> data = packer::WriteScaleformMovieData(packer::WriteFlashMovie(header, HudBody()), {});
    bool existed = false;
    designData_.AllocateTyped(kDataId, static_cast<uint8_t>(zyn::ScaleformManager::kMovieResourceType), 0,
                              static_cast<uint32_t>(data.size()), &existed);
    std::memcpy(designData_.GetData(static_cast<zyn::ResolveHandle>(kDataId)), data.data(), data.size());
    // Construct comes after the copy because the movie's bytes have to be in the allocated block
    // before the resource is built from them.
    designData_.Construct(static_cast<zyn::ResolveHandle>(kDataId), zyn::ResolveSectionRecord{});

    packer::ScaleformMovieSource source;
    source.name = "Hud\\Bench";
    source.desc.dataId = kDataId;
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendScaleformMovieDesc(layout, source);
    section_.reset(new uint8_t[layout.bytes.size()]);
    std::memcpy(section_.get(), layout.bytes.data(), layout.bytes.size());
    // The pointers are fixed up against the copy in section_, not the layout's own bytes, so this
    // buffer has to stay at its address for as long as the manager and the instances use the
    // record.
    layout.FixUpPointers(section_.get());
    zyn::ScaleformManager& manager = zyn::GetScaleformManager();
    manager.AddRecordSection(section_.get(), static_cast<uint32_t>(layout.bytes.size()));
    manager.InitLoader();
    const auto* record = reinterpret_cast<const zyn::ScaleformMovieDesc*>(section_.get() + at);
    for (uint32_t i = 0; i < kInstances; ++i) {
      zyn::IScaleformMovieInstance* instance = manager.CreateMovieInstance(record, nullptr, nullptr, 0);
      // Logging goes off before the timed loop, so that the run measures the calls and not the
      // recording of them.
      static_cast<zyn::ScaleformMovieInstance*>(instance)->View()->SetCallLogging(false);
      instances_.push_back(instance);
    }
    // The names are built once here; building them per call would add string work and allocations
    // to the measured loop.
    for (uint32_t slot = 0; slot < kSlots; ++slot) names_.push_back(SlotName(slot));
  }
  // Teardown runs against the order of setup: the movies close first, then their record section
  // leaves the manager, then the movie data is released, and last the global section slot is
  // restored. The members are freed only after this body.
  ~FlashBench() {
    zyn::GetScaleformManager().CloseAllMovies();
    zyn::GetScaleformManager().RemoveRecordSection(section_.get());
    designData_.ReleaseResource(static_cast<zyn::ResolveHandle>(kDataId));
    zyn::SetResolveSection(kDesignDataType, previous_);
  }

  std::vector<zyn::IScaleformMovieInstance*> instances_;
  std::vector<std::string> names_;

 private:
  zyn::DTPDataSection designData_;
  zyn::ResolveSection* previous_;
  std::unique_ptr<uint8_t[]> section_;
};

void BM_FlashInstanceCalls(benchmark::State& state) {
  FlashBench bench;
  uint64_t calls = 0, readBack = 0, blocks = 0;
  flashkit::Value result;
  flashkit::Value value;
  double frame = 0.0;
  for (auto _ : state) {
    // The number changes each frame, so every set stores a new value and the check after the loop
    // can tell the last frame's write from an earlier one.
    frame += 1.0;
    value.SetNumber(frame);
    const uint64_t before = zyn::GameHeap().GetBlocksTaken();
    for (zyn::IScaleformMovieInstance* instance : bench.instances_) {
      for (uint32_t slot = 0; slot < kSlots; ++slot) {
        instance->SetVariable(bench.names_[slot].c_str(), value, kPrefix);
        // Only invokes count here, so a fully correct frame adds 5,000 to readBack against 10,000
        // calls made.
        if (instance->Invoke("GetValue", &result, nullptr, 0, kPrefix) && result.GetNumber() == kAnswer) ++readBack;
      }
    }
    blocks += zyn::GameHeap().GetBlocksTaken() - before;
    calls += kCallsPerFrame;
  }
  flashkit::Value last;
  // Reads "slot99.value" of the last instance, the final variable written in a frame, outside the
  // timed loop and the heap block count.
  bench.instances_.back()->GetVariable(&last, bench.names_.back().c_str(), kPrefix);
  state.counters["calls_made"] = static_cast<double>(calls);
  state.counters["values_read_back"] = static_cast<double>(readBack);
  state.counters["last_set_read_back"] = last.GetNumber() == frame ? 1.0 : 0.0;
  state.counters["heap_blocks_per_call"] = calls > 0 ? static_cast<double>(blocks) / static_cast<double>(calls) : 0.0;
  state.SetItemsProcessed(static_cast<int64_t>(calls));
}
BENCHMARK(BM_FlashInstanceCalls)->Unit(benchmark::kMicrosecond);

// The reference: the same joins and the same lookups on one hash map of every movie's paths.
void BM_HashMapCalls(benchmark::State& state) {
  // The is_transparent tag here, together with std::equal_to<>, lets find take a string_view
  // directly; without both, each lookup would have to build a std::string.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::unordered_map<std::string, double, Hash, std::equal_to<>>> movies(kInstances);
  std::vector<std::string> names;
  for (uint32_t slot = 0; slot < kSlots; ++slot) names.push_back(SlotName(slot));
  for (auto& movie : movies) {
    // Each movie has a map of its own with 101 entries: the 100 slots and the function's path.
    for (const std::string& name : names) movie[kPrefix + name] = 0.0;
    movie[std::string(kPrefix) + "GetValue"] = kAnswer;
  }
  uint64_t calls = 0, readBack = 0;
  double frame = 0.0;
  char joined[512];
  const size_t prefixLength = std::strlen(kPrefix);
  std::memcpy(joined, kPrefix, prefixLength);
  // The prefix stays in the buffer and only the part behind it is overwritten. The returned view
  // points into that shared buffer, so it holds only until the next join. For "slot7.value" it
  // spans 10 + 11 = 21 characters, leaving out the copied terminator.
  auto join = [&](const std::string& path) {
    std::memcpy(joined + prefixLength, path.c_str(), path.size() + 1);
    return std::string_view(joined, prefixLength + path.size());
  };
  const std::string getValue = "GetValue";
  for (auto _ : state) {
    frame += 1.0;
    for (auto& movie : movies) {
      for (uint32_t slot = 0; slot < kSlots; ++slot) {
        // The result is used without a check because every slot path was inserted during setup.
        movie.find(join(names[slot]))->second = frame;
        // The function's path is joined again for every slot, as the instance run also passes
        // prefix and name separately on each invoke.
        auto found = movie.find(join(getValue));
        if (found != movie.end() && found->second == kAnswer) ++readBack;
      }
    }
    calls += kCallsPerFrame;
    benchmark::DoNotOptimize(movies.data());
  }
  state.counters["calls_made"] = static_cast<double>(calls);
  state.counters["values_read_back"] = static_cast<double>(readBack);
  state.counters["last_set_read_back"] = movies.back()[kPrefix + names.back()] == frame ? 1.0 : 0.0;
  state.SetItemsProcessed(static_cast<int64_t>(calls));
}
BENCHMARK(BM_HashMapCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
