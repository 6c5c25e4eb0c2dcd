#pragma once
// The most job workers a benchmark runs with: all but one of the processors the process may
// run on, leaving one to the thread that adds the jobs. The processors are those of the
// affinity mask, not the machine's: under `taskset -c 0-7` on a larger machine this is 7, so a
// benchmark's widest case never puts more threads on the processors than they can run.
//
//   bench->Arg(bench::MaxWorkers());

#include <cstdint>

#include "platform/processor/ProcessorSet.h"

namespace bench {

inline uint32_t MaxWorkers() {
  platform::ProcessorSet allowed;
  const uint32_t processors = platform::GetProcessAffinity(allowed) ? allowed.Count() : 1;
  return processors > 1 ? processors - 1 : 1;
}

}  // namespace bench
