#pragma once
// The job record: one self-contained work item, copied by value into the job queues, so
// the builder may reuse its record as soon as it has added it.
//
//   zyn::Job job;
//   job.Reset();
//   job.AddInput(&params, sizeof(params));        // inputs fill the shared entries upward
//   job.AddOutput(bones, boneCount * sizeof(zyn::Matrix));
//   job.PushParam(PointerParam(receiver));        // parameters fill them downward
//   job.run = &RunMyJob;                          // usually RunJobHarness<JobHarness_MyJob>
//   chain.AddJob(job);
//
// Inputs and outputs are real pointers with 32-bit sizes; the 26 shared entries hold a
// pointer-sized word each, the input sizes sit beside them. The record is a runtime
// record: nothing stores it, so its size is whatever sizeof says.

#include <cstdint>
#include <type_traits>

namespace zyn {

struct Job;

/// The plain function that runs a job; it receives the queued copy of the record.
using JobRunFunction = void (*)(Job* job);

/// A block a job reads or writes.
struct JobBlock {
  void* data;
  uint32_t size;
};

struct Job {
  /// Output blocks a record holds.
  static constexpr uint32_t kMaxOutputs = 4;
  /// Entries shared by inputs (from the front) and 64-bit parameters (from the back).
  static constexpr uint32_t kSharedEntries = 26;

  /// Zero-fills the record and sets reservedMinusOne to -1.
  void Reset();
  /// Copies the head, the inputs and the parameters in use; other shared entries stay.
  void CopyFrom(const Job& source);
  /// Stores one 64-bit parameter in the next free shared entry from the end.
  void PushParam(uint32_t lowWord, uint32_t highWord);
  /// The same for a whole 64-bit value.
  void PushParam(uint64_t value);
  /// Appends an input block; fatal when the shared entries are used up.
  void AddInput(const void* data, uint32_t size);
  /// Appends an output block; fatal past kMaxOutputs.
  void AddOutput(void* data, uint32_t size);
  /// Sets the work area the builder chose.
  void SetScratch(void* data, uint32_t size);

  /// Input block index (0 = first added).
  JobBlock GetInput(uint32_t index) const;
  /// Output block index (0 = first added).
  JobBlock GetOutput(uint32_t index) const { return outputs[index]; }
  /// Parameter position (0 = first pushed, in the last shared entry).
  uint64_t GetParam(uint32_t position) const;

  uint32_t paramCount;
  uint32_t inputCount;
  JobBlock outputs[kMaxOutputs];
  uint32_t outputCount;
  JobBlock scratch;
  JobRunFunction run;
  uint32_t reservedZero;       // builders set 0
  uint32_t sizeHint;           // stored by builders, never read by the job system
  uint32_t stackScratchSize;   // bytes the harness reserves on the running thread's stack
  int32_t reservedMinusOne;    // -1 after Reset
  uint32_t reservedWords[2];   // 0 after Reset
  uint64_t sharedWords[kSharedEntries];  // input pointers upward, parameters downward
  uint32_t inputSizes[kSharedEntries];   // byte size of the input in the same entry
};

static_assert(std::is_trivially_copyable_v<Job>, "job records are copied bytewise into the queues");

/// A pointer as a 64-bit job parameter.
inline uint64_t PointerParam(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
/// A 64-bit job parameter read back as a pointer.
template <class T>
T* ParamPointer(uint64_t param) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(param));
}

}  // namespace zyn
