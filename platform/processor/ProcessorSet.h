#pragma once
// A set of processors by the kernel's processor index, wide enough for every index the
// kernel hands out (1024, the width of its affinity sets), so loops over it stay bounded
// however many processors the machine has.
//
//   platform::ProcessorSet allowed;
//   platform::GetProcessAffinity(allowed);
//   for (uint32_t index = 0; index < platform::ProcessorSet::kCapacity; ++index)
//     if (allowed.Contains(index)) ...

#include <cstdint>

namespace platform {

class ProcessorSet {
 public:
  /// Processor indices run from 0 to kCapacity - 1.
  static constexpr uint32_t kCapacity = 1024;
  static constexpr uint32_t kWordCount = kCapacity / 32;

  /// Adds one processor; indices at or above kCapacity are ignored.
  void Add(uint32_t index);
  /// True when the processor is in the set.
  bool Contains(uint32_t index) const;
  /// The number of processors in the set.
  uint32_t Count() const;
  /// The 32 processors from index 32 * word on, one bit each.
  uint32_t Word(uint32_t word) const { return words_[word]; }
  /// True when both sets hold the same processors.
  bool operator==(const ProcessorSet& other) const;

 private:
  uint32_t words_[kWordCount] = {};
};

/// The processors the calling process may run on; false when the system cannot tell.
bool GetProcessAffinity(ProcessorSet& out);
/// The processors of the system that are online; false when the system cannot tell.
bool GetSystemProcessors(ProcessorSet& out);
/// Restricts the calling thread to the given processors; false when refused.
bool SetThreadAffinity(const ProcessorSet& processors);

}  // namespace platform
