#pragma once
// The 64 KiB frame scratch buffer shared by the debug drawing and the script interpreter:
// blocks are taken in 16-byte steps and given back all at once by resetting the offset.
//
//   uint32_t mark = zyn::GetScratchOffset();
//   void* block = zyn::ScratchAlloc(256);   // null when it would pass the end
//   ...
//   zyn::SetScratchOffset(mark);            // everything since the mark is free again
//
// Main thread only.

#include <cstdint>

namespace zyn {

constexpr uint32_t kFrameScratchSize = 65536;

/// The next block of size rounded up to 16 bytes, or null when it would pass the end.
void* ScratchAlloc(uint32_t size);
/// The fill offset (a mark to return to).
uint32_t GetScratchOffset();
/// Returns to a mark taken before; offsets beyond the buffer are clamped to its end.
void SetScratchOffset(uint32_t offset);
/// The whole free rest of the buffer, taken until the caller sets the offset back; its
/// size in bytes goes to *bytes.
uint8_t* ScratchTakeRest(uint32_t* bytes);

}  // namespace zyn
