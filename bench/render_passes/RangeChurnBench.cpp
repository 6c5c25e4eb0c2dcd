// The range allocator churning allocations and frees of mixed sizes within 1 MiB pages,
// beside a plain first-fit free list (address-ordered, merging on free, pages kept apart)
// over the same sequence. Counters: blocks and requested bytes live at the end (the same for
// both) and failed requests or refused frees (0 for both).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/pools/RangeAllocator.h"

namespace {

// Replays one fixed pseudo-random sequence of allocations and frees through two allocators, so
// both timings cover the same requests. Each benchmark keeps its live allocations in a dense
// array, and a free names a slot in it. Both close the gap by moving the last element in, so a
// slot number picks out the same allocation in either run as long as no request fails. The live
// arrays and tallies restart with each iteration, so the counters describe the last one.
constexpr uint32_t kPage = 0x100000;
constexpr uint32_t kMinFragment = 64;
constexpr uint32_t kAlignment = 16;
constexpr uint32_t kOperations = 20000;
constexpr uint32_t kLiveTarget = 400;

struct Operation {
  bool free;
  uint32_t size;     // for an allocation
  uint32_t victim;   // for a free: which live slot
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = [] {
    std::vector<Operation> out;
    uint32_t seed = 77;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of a generator that wraps at a power of two repeat quickly, the lowest simply
      // alternating, so they are dropped before callers take a remainder.
      return seed >> 8;
    };
    uint32_t live = 0;
    for (uint32_t i = 0; i < kOperations; ++i) {
      // At 0 live blocks an allocation is forced and at 400 a free, so live stays within 0 to 400
      // and the victim drawn below is a valid slot.
      const bool free = live > 0 && (live >= kLiveTarget || next() % 2 == 0);
      if (free) {
        out.push_back({true, 0, next() % live});
        --live;
      } else {
        // Mostly small vertex runs, some large ones.
        const uint32_t size = next() % 8 == 0 ? 4096 + next() % 60000 : 16 + next() % 2000;
        out.push_back({false, size, 0});
        ++live;
      }
    }
    return out;
  }();
  return ops;
}

// First fit over address-ordered free ranges; a page is opened when nothing fits.
class FirstFitList {
 public:
  struct Range {
    uint32_t start;
    uint32_t size;
  };
  void Reset() {
    free_.clear();
    pages_ = 0;
  }
  bool Alloc(uint32_t size, Range& out) {
    for (size_t i = 0; i < free_.size(); ++i) {
      Range& r = free_[i];
      // The outer remainder turns a pad of 16 into 0 for a start already aligned. With start 100,
      // size 200 and a request of 50, pad is 12, the block is 112 to 162 and tail is 138.
      const uint32_t pad = (kAlignment - r.start % kAlignment) % kAlignment;
      if (r.size < pad + size) continue;
      out = {r.start + pad, size};
      const uint32_t end = r.start + r.size;
      const uint32_t tail = end - (out.start + size);
      if (pad != 0) {
        // The pad stays listed as its own free range, so freeing the block can merge with it
        // again. r is written before the insert, which may move the vector's storage.
        r.size = pad;
        if (tail != 0) free_.insert(free_.begin() + long(i) + 1, {out.start + size, tail});
      } else if (tail != 0) {
        r = {out.start + size, tail};
      } else {
        free_.erase(free_.begin() + long(i));
      }
      return true;
    }
    if (size > kPage) return false;
    // Pages open at rising addresses, so appending the remainder keeps the list in address order;
    // a page start is a multiple of 16 and needs no pad.
    const uint32_t start = pages_++ * kPage;
    out = {start, size};
    if (size < kPage) free_.push_back({start + size, kPage - size});
    return true;
  }
  void Free(const Range& range) {
    size_t i = 0;
    while (i < free_.size() && free_[i].start < range.start) ++i;
    // Merging forward first leaves index i valid for the backward merge. Freeing 112 to 162
    // between {100, 12} and {162, 138} gives {112, 188}, then {100, 200}. A range that begins on a
    // page boundary is never joined to the one before it, so no free range spans two pages.
    free_.insert(free_.begin() + long(i), range);
    // Merge with the neighbours in the same page.
    if (i + 1 < free_.size() && free_[i].start + free_[i].size == free_[i + 1].start &&
        free_[i + 1].start % kPage != 0) {
      free_[i].size += free_[i + 1].size;
      free_.erase(free_.begin() + long(i) + 1);
    }
    if (i > 0 && free_[i - 1].start + free_[i - 1].size == free_[i].start && free_[i].start % kPage != 0) {
      free_[i - 1].size += free_[i].size;
      free_.erase(free_.begin() + long(i));
    }
  }

 private:
  std::vector<Range> free_;
  uint32_t pages_ = 0;
};

void BM_RangeAllocatorChurn(benchmark::State& state) {
  const std::vector<Operation>& ops = Operations();
  zyn::RangeAllocator ranges;
  std::vector<zyn::RangeBlock*> live;
  std::vector<uint32_t> sizes;
  live.reserve(kLiveTarget + 1);
  sizes.reserve(kLiveTarget + 1);
  uint64_t liveBytes = 0;
  uint64_t failed = 0;
  for (auto _ : state) {
    ranges.Init(0, 0, 0x7FFFFFFF, kPage, kMinFragment, nullptr);
    live.clear();
    sizes.clear();
    liveBytes = 0;
    failed = 0;
    for (const Operation& op : ops) {
      if (op.free) {
        zyn::RangeBlock* block = live[op.victim];
        live[op.victim] = live.back();
        live.pop_back();
        sizes[op.victim] = sizes.back();
        sizes.pop_back();
        ranges.Free(block);
        continue;
      }
      zyn::RangeBlock* block = ranges.Alloc(op.size, kAlignment);
      if (block == nullptr) {
        ++failed;
        continue;
      }
      live.push_back(block);
      sizes.push_back(op.size);
    }
    for (uint32_t size : sizes) liveBytes += size;
  }
  state.counters["liveBlocks"] = static_cast<double>(live.size());
  state.counters["failed"] = static_cast<double>(failed + ranges.GetRefusedFrees());
  state.counters["extentKiB"] = static_cast<double>(ranges.GetExtent() / 1024);
  state.counters["liveBytes"] = static_cast<double>(liveBytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kOperations);
}

void BM_FirstFitFreeListChurn(benchmark::State& state) {
  const std::vector<Operation>& ops = Operations();
  FirstFitList list;
  std::vector<FirstFitList::Range> live;
  live.reserve(kLiveTarget + 1);
  uint64_t liveBytes = 0;
  uint64_t failed = 0;
  for (auto _ : state) {
    list.Reset();
    live.clear();
    liveBytes = 0;
    failed = 0;
    for (const Operation& op : ops) {
      if (op.free) {
        // Copied, because the slot is overwritten by the last element before the range is freed.
        const FirstFitList::Range range = live[op.victim];
        live[op.victim] = live.back();
        live.pop_back();
        list.Free(range);
        continue;
      }
      FirstFitList::Range range;
      if (!list.Alloc(op.size, range)) {
        ++failed;
        continue;
      }
      live.push_back(range);
    }
    for (const FirstFitList::Range& range : live) liveBytes += range.size;
  }
  state.counters["liveBlocks"] = static_cast<double>(live.size());
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["liveBytes"] = static_cast<double>(liveBytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kOperations);
}

BENCHMARK(BM_RangeAllocatorChurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFitFreeListChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
