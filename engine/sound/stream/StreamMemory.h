#pragma once
// Stream memory, taken once at start-up (0xFFFF00 bytes in all) and never grown: the ring
// block pool, one block per channel ring, and the stream heap, which holds the streams'
// file-ring buffers.
//
//   zyn::InitStreamMemory();                       // game start-up, before the sound start-up
//   void* block = zyn::StreamBlockPool().Alloc(0, zyn::kMemMisc);   // a channel ring's storage
//   void* buffer = zyn::StreamHeap().Alloc(bytes, zyn::kMemMisc);   // a file-ring buffer

#include <cstdint>

#include "engine/core/memory/FixedAllocator.h"
#include "engine/core/memory/MemHeapAllocator.h"

namespace zyn {

/// All stream memory.
inline constexpr uint32_t kStreamMemoryBytes = 0xFFFF00;
/// A channel ring's least size; the configured size (16384 as shipped) is raised to it.
inline constexpr uint32_t kStreamLeastBlockBytes = 23038;
inline constexpr uint32_t kStreamConfiguredBlockBytes = 16384;
/// The read chunk's base, per two channels.
inline constexpr uint32_t kStreamReadChunkBase = 0x30000;
/// The granule a stream's read chunk is rounded down to (and its least).
inline constexpr uint32_t kStreamReadGranule = 0x18000;
/// The kit's stream file buffer, and the decode buffer value (half of it goes to the kit).
inline constexpr uint32_t kStreamKitFileBuffer = 2048;
inline constexpr uint32_t kStreamDecodeBuffer = 30718;

/// The ring block size and count.
uint32_t StreamBlockBytes();
uint32_t StreamBlockCount();
/// Makes the stream heap and the ring block pool; again: nothing.
void InitStreamMemory();
/// Gives both back (tests and shutdown).
void ShutdownStreamMemory();
bool StreamMemoryReady();
/// The pool of channel-ring blocks (InitStreamMemory first).
FixedAllocator& StreamBlockPool();
/// The heap of file-ring buffers (InitStreamMemory first).
MemHeapAllocator& StreamHeap();
/// Ring blocks free now.
uint32_t FreeStreamBlocks();

}  // namespace zyn
