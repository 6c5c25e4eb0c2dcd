/*
 * Fills, copies and reads back job records in which inputs and 64-bit parameters share one array
 * from opposite ends. The builder calls Reset first, because the add methods pick their entry by
 * the counts it zeroes. CopyFrom relies on the same layout to skip the gap between the two ends.
 */
#include "engine/core/jobs/Job.h"

#include <cstddef>
#include <cstring>

#include "engine/core/FatalError.h"

namespace zyn {

void Job::Reset() {
  memset(this, 0, sizeof(*this));
  reservedMinusOne = -1;
}

void Job::CopyFrom(const Job& source) {
  // Records travel through the queues with this copy: the unused middle of the shared
  // entries is most of the record and is left alone.
  memcpy(this, &source, offsetof(Job, sharedWords));
  // The caps keep every copy below inside the 26-entry arrays, whatever the counts hold.
  const uint32_t inputs = source.inputCount < kSharedEntries ? source.inputCount : kSharedEntries;
  const uint32_t params = source.paramCount < kSharedEntries ? source.paramCount : kSharedEntries;
  memcpy(sharedWords, source.sharedWords, inputs * sizeof(sharedWords[0]));
  memcpy(inputSizes, source.inputSizes, inputs * sizeof(inputSizes[0]));
  // Parameters sit at the end: with 3 of them this copies entries 23 to 25.
  memcpy(sharedWords + kSharedEntries - params, source.sharedWords + kSharedEntries - params,
         params * sizeof(sharedWords[0]));
}

void Job::PushParam(uint32_t lowWord, uint32_t highWord) {
  PushParam(static_cast<uint64_t>(highWord) << 32 | lowWord);
}

void Job::PushParam(uint64_t value) {
  if (inputCount + paramCount >= kSharedEntries) {
    FatalError("Job record full: %u inputs and %u parameters\n", inputCount, paramCount);
  }
  // The first parameter lands in entry 25, the second in 24; GetParam does the same subtraction,
  // so position 0 is the first one pushed.
  sharedWords[kSharedEntries - 1 - paramCount] = value;
  ++paramCount;
}

void Job::AddInput(const void* data, uint32_t size) {
  if (inputCount + paramCount >= kSharedEntries) {
    FatalError("Job record full: %u inputs and %u parameters\n", inputCount, paramCount);
  }
  sharedWords[inputCount] = reinterpret_cast<uintptr_t>(data);
  inputSizes[inputCount] = size;
  ++inputCount;
}

void Job::AddOutput(void* data, uint32_t size) {
  if (outputCount >= kMaxOutputs) FatalError("Job record has no room for a fifth output block\n");
  outputs[outputCount] = JobBlock{data, size};
  ++outputCount;
}

void Job::SetScratch(void* data, uint32_t size) { scratch = JobBlock{data, size}; }

JobBlock Job::GetInput(uint32_t index) const {
  return JobBlock{reinterpret_cast<void*>(static_cast<uintptr_t>(sharedWords[index])), inputSizes[index]};
}

uint64_t Job::GetParam(uint32_t position) const { return sharedWords[kSharedEntries - 1 - position]; }

}  // namespace zyn
