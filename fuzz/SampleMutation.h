#pragma once
// A custom mutation for targets whose checks refuse nearly every random input: an input too
// short to hold a whole record becomes the target's sample (handed on as it stands now and
// then), and the fuzzer's own mutation works from there.
//
//   extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* d, size_t n, size_t max, unsigned int seed) {
//     static const std::vector<uint8_t> sample = Sample();
//     return fuzz::MutateFromSample(sample, kShortestInput, d, n, max, seed);
//   }

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

/// Mutates `data` (`size` bytes of `maxSize`) in place and returns its new size; an input
/// shorter than `shortestInput` starts again from `sample`.
inline size_t MutateFromSample(const std::vector<uint8_t>& sample, size_t shortestInput, uint8_t* data, size_t size,
                               size_t maxSize, unsigned int seed) {
  constexpr unsigned int kSampleAsItStands = 4;  // one mutation in this many hands the sample on unchanged
  if (size < shortestInput && sample.size() <= maxSize) {
    std::copy(sample.begin(), sample.end(), data);
    size = sample.size();
    if (seed % kSampleAsItStands == 0) return size;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace fuzz
