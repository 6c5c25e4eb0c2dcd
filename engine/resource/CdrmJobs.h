#pragma once
// The jobs that unpack CDRM block groups on the job workers, and the job that marks a
// group of them complete.
//
//   Job job = MakeInflateJob(input, packedSize, output, outputSize, unpackedEnd);  // zlib streams
//   Job copy = MakeMemCopyJob(input, size, output);                    // stored blocks
//   Job done = MakeCompleteJob(&marker, event);                        // after a chain Sync

#include <atomic>
#include <cstdint>

#include "engine/core/jobs/Job.h"

namespace zyn {

class FileEvent;

/// Bytes of stack the inflate job carves its inflate state and 32 KiB window from.
inline constexpr uint32_t kInflateJobStackBytes = 0xB400;

/// Inflates the zlib streams of a block group (each at a 16-byte step) into the output. The
/// streams must reach `unpackedEnd` (the group's last block's unpacked end, without
/// its padding): a group that inflates short is corrupt data, fatal like a zlib error, and
/// never delivered with bytes left unwritten.
Job MakeInflateJob(const uint8_t* input, uint32_t packedSize, uint8_t* output, uint32_t outputSize,
                   uint32_t unpackedEnd);
/// Copies a stored block group in steps of 16 KiB.
Job MakeMemCopyJob(const uint8_t* input, uint32_t size, uint8_t* output);
/// Sets the marker (release: the output of every job before the barrier is visible to the
/// reader that acquires it) and signals the event when one is given.
Job MakeCompleteJob(std::atomic<uint32_t>* marker, FileEvent* event);

/// The marker's value once the completion job has run.
inline constexpr uint32_t kCdrmGroupComplete = 0xFFFFFFFFu;

/// Inflates into the output on the calling thread with the job's stack arena; fatal on
/// corrupt data. Returns the bytes written.
uint32_t InflateCdrmStreams(const uint8_t* input, uint32_t packedSize, uint8_t* output, uint32_t outputSize,
                            void* arena, uint32_t arenaSize);

}  // namespace zyn
