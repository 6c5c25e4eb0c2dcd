/*
 * Holds processor indices as single bits and moves them to and from the kernel's own forms:
 * affinity masks and the text list of online processors. Both getters empty the result only after
 * the kernel's source could be opened or asked, then fill it through Add.
 */
#include "platform/processor/ProcessorSet.h"

#include <sched.h>

#include <bit>
#include <cstdio>

namespace platform {

void ProcessorSet::Add(uint32_t index) {
  // Index 37 is bit 5 of word 1.
  if (index < kCapacity) words_[index / 32] |= 1u << (index % 32);
}

bool ProcessorSet::Contains(uint32_t index) const {
  return index < kCapacity && (words_[index / 32] >> (index % 32) & 1u) != 0;
}

uint32_t ProcessorSet::Count() const {
  uint32_t count = 0;
  for (uint32_t word : words_) count += static_cast<uint32_t>(std::popcount(word));
  return count;
}

bool ProcessorSet::operator==(const ProcessorSet& other) const {
  for (uint32_t word = 0; word < kWordCount; ++word) {
    if (words_[word] != other.words_[word]) return false;
  }
  return true;
}

bool GetProcessAffinity(ProcessorSet& out) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return false;
  out = ProcessorSet{};
  for (uint32_t index = 0; index < ProcessorSet::kCapacity && index < CPU_SETSIZE; ++index) {
    if (CPU_ISSET(index, &set)) out.Add(index);
  }
  return true;
}

bool GetSystemProcessors(ProcessorSet& out) {
  // The kernel lists online processors as ranges: "0-3,8-11".
  FILE* file = fopen("/sys/devices/system/cpu/online", "r");
  if (file == nullptr) return false;
  out = ProcessorSet{};
  unsigned first = 0;
  unsigned last = 0;
  bool any = false;
  for (;;) {
    // For "0-3,8-11" the first pass reads 0 and 3, the comma leads to a second pass with 8 and 11,
    // and the newline ends the loop. A lone "5" fills one field and becomes the range 5 to 5.
    const int fields = fscanf(file, "%u-%u", &first, &last);
    if (fields < 1) break;
    if (fields == 1) last = first;
    for (unsigned index = first; index <= last && index < ProcessorSet::kCapacity; ++index) out.Add(index);
    any = true;
    if (fgetc(file) != ',') break;
  }
  fclose(file);
  return any;
}

bool SetThreadAffinity(const ProcessorSet& processors) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (uint32_t index = 0; index < ProcessorSet::kCapacity && index < CPU_SETSIZE; ++index) {
    if (processors.Contains(index)) CPU_SET(index, &set);
  }
  // Pid 0 means the calling thread. The kernel refuses a mask without a usable processor, so an
  // empty set gives false.
  return sched_setaffinity(0, sizeof(set), &set) == 0;
}

}  // namespace platform
