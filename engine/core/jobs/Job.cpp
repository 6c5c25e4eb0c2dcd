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
  memcpy(this, &source, offsetof(Job, sharedWords));
  for (uint32_t entry = 0; entry < source.inputCount; ++entry) {
    sharedWords[entry] = source.sharedWords[entry];
    inputSizes[entry] = source.inputSizes[entry];
  }
  for (uint32_t position = 0; position < source.paramCount; ++position) {
    const uint32_t entry = kSharedEntries - 1 - position;
    sharedWords[entry] = source.sharedWords[entry];
  }
}

void Job::PushParam(uint32_t lowWord, uint32_t highWord) {
  PushParam(static_cast<uint64_t>(highWord) << 32 | lowWord);
}

void Job::PushParam(uint64_t value) {
  if (inputCount + paramCount >= kSharedEntries) {
    FatalError("Job record full: %u inputs and %u parameters\n", inputCount, paramCount);
  }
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
