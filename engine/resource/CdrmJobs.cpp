/*
 * Builds and runs the jobs that turn packed block groups into finished output. Each Make function
 * stores pointers and sizes in a Job, and the matching harness class reads them back by position,
 * so the order of the pushes and of the GetParam calls must agree. Inflating goes through
 * InflateCdrmStreams, which takes all of zlib's memory from a caller's arena. The completion job
 * has to run after the group's other jobs, since its marker tells readers that the output is
 * there.
 */
#include "engine/resource/CdrmJobs.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/CdrmFormat.h"

namespace zyn {

namespace {

constexpr uint32_t kMemCopyStep = 16384;

// zlib's allocations come from the job's stack arena: nothing is freed before the job ends.
struct StackArena {
  uint8_t* base;
  uint32_t size;
  uint32_t used;
};

voidpf ArenaAlloc(voidpf opaque, uInt items, uInt size) {
  auto* arena = static_cast<StackArena*>(opaque);
  // Widened to 64 bits so that items * size cannot wrap, then rounded up to 16 to keep later
  // blocks aligned relative to the base: 1 item of 100 bytes takes 112.
  const uint64_t bytes = (static_cast<uint64_t>(items) * size + 15) & ~uint64_t{15};
  // zlib turns a null block into a memory error, which the caller treats as fatal.
  if (arena->used + bytes > arena->size) return Z_NULL;
  void* block = arena->base + arena->used;
  arena->used += static_cast<uint32_t>(bytes);
  return block;
}

void ArenaFree(voidpf, voidpf) {}

class JobHarness_JobInflate final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const JobBlock input = job_.GetInput(0);
    const JobBlock output = job_.GetOutput(0);
    const auto unpackedEnd = static_cast<uint32_t>(job_.GetParam(0));
    const uint32_t written = InflateCdrmStreams(static_cast<const uint8_t*>(input.data), input.size,
                                                static_cast<uint8_t*>(output.data), output.size, stackScratch_,
                                                job_.stackScratchSize);
    // A stream may run on into its block's padding; only one that stops short leaves bytes unwritten.
    if (written < unpackedEnd) {
      FatalError("CDRM block data corrupt (inflated to %u bytes, the block table gives %u)\n", written, unpackedEnd);
    }
  }
};

class JobHarness_JobMemCopy final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const JobBlock input = job_.GetInput(0);
    auto* source = static_cast<const uint8_t*>(input.data);
    auto* destination = ParamPointer<uint8_t>(job_.GetParam(0));
    // An input of 40000 bytes is copied as 16384, 16384 and 7232; an empty one copies nothing.
    for (uint32_t done = 0; done < input.size; done += kMemCopyStep) {
      const uint32_t step = input.size - done < kMemCopyStep ? input.size - done : kMemCopyStep;
      memcpy(destination + done, source + done, step);
    }
  }
};

class JobHarness_JobComplete final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    auto* marker = ParamPointer<std::atomic<uint32_t>>(job_.GetParam(0));
    auto* event = ParamPointer<FileEvent>(job_.GetParam(1));
    // Release: the group's output, written before the chain's barrier, is visible to the
    // file-system thread once it reads the marker with acquire.
    marker->store(kCdrmGroupComplete, std::memory_order_release);
    // Comes after the store, so the marker is already set when the event fires.
    if (event != nullptr) event->Signal();
  }
};

}  // namespace

uint32_t InflateCdrmStreams(const uint8_t* input, uint32_t packedSize, uint8_t* output, uint32_t outputSize,
                            void* arenaBase, uint32_t arenaSize) {
  StackArena arena{static_cast<uint8_t*>(arenaBase), arenaSize, 0};
  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  stream.zalloc = &ArenaAlloc;
  stream.zfree = &ArenaFree;
  stream.opaque = &arena;
  // 15 window bits expect a zlib header and allow a window of up to 32 KiB, which the arena must
  // hold along with the inflate state.
  if (inflateInit2(&stream, 15) != Z_OK) FatalError("CDRM inflate could not start\n");
  uint32_t inputAt = 0;
  uint32_t outputAt = 0;
  while (inputAt < packedSize) {
    // The lengths of the single streams are not passed in, so zlib is offered all that remains and
    // stops by itself at the stream's end.
    stream.next_in = const_cast<Bytef*>(input + inputAt);
    stream.avail_in = packedSize - inputAt;
    stream.next_out = output + outputAt;
    stream.avail_out = outputSize - outputAt;
    int result = Z_OK;
    while (result == Z_OK) result = inflate(&stream, Z_SYNC_FLUSH);
    // Input that runs out early, or output that is full, ends the loop above with Z_BUF_ERROR, so
    // a truncated stream lands here too.
    if (result != Z_STREAM_END) FatalError("CDRM block data corrupt (zlib error %d)\n", result);
    const uint32_t used = packedSize - inputAt - stream.avail_in;
    const uint32_t produced = outputSize - outputAt - stream.avail_out;
    outputAt += produced;
    // With 100 packed bytes, a first stream of 37 is padded by 11 and the next starts at 48. If
    // that one uses 50, its padded 64 exceed the 52 left, so it was the last.
    if (used + CdrmPadding(used) > packedSize - inputAt) break;  // the group's last stream
    inputAt += used + CdrmPadding(used);
    // The output is stepped to 16 as well, so 1000 bytes move the next stream to 1008, but never
    // beyond the output's end.
    outputAt += outputSize - outputAt < CdrmPadding(produced) ? outputSize - outputAt : CdrmPadding(produced);
    // Resetting keeps the state and window already allocated, so arena use does not grow with the
    // number of streams.
    inflateReset(&stream);
  }
  // No inflateEnd is needed: zlib's memory lies in the arena, and ArenaFree does nothing.
  return outputAt;
}

Job MakeInflateJob(const uint8_t* input, uint32_t packedSize, uint8_t* output, uint32_t outputSize,
                   uint32_t unpackedEnd) {
  Job job;
  job.Reset();
  job.AddInput(input, packedSize);
  job.AddOutput(output, outputSize);
  job.PushParam(unpackedEnd);
  job.sizeHint = kInflateJobStackBytes;
  job.stackScratchSize = kInflateJobStackBytes;
  job.run = &RunJobHarness<JobHarness_JobInflate>;
  return job;
}

Job MakeMemCopyJob(const uint8_t* input, uint32_t size, uint8_t* output) {
  Job job;
  job.Reset();
  job.AddInput(input, size);
  job.PushParam(PointerParam(output));
  job.PushParam(size);
  job.run = &RunJobHarness<JobHarness_JobMemCopy>;
  return job;
}

Job MakeCompleteJob(std::atomic<uint32_t>* marker, FileEvent* event) {
  Job job;
  job.Reset();
  job.PushParam(PointerParam(marker));
  job.PushParam(PointerParam(event));
  job.run = &RunJobHarness<JobHarness_JobComplete>;
  return job;
}

}  // namespace zyn
