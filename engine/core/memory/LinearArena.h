#pragma once
// A named bump area: one 16-byte-aligned block from the default heap whose users take
// memory by moving the current position forward themselves and rewind it to `begin`.
//
//   zyn::LinearArena arena(0x200000, 0, 0, renderChannel, "zynScene", 0);
//   auto* record = reinterpret_cast<Record*>(arena.current);
//   arena.current += sizeof(Record);
//   ...
//   arena.current = arena.begin;                         // rewind each frame
//
// Size 0 means 10 MiB. The block is freed by Release or with the arena. Not thread-safe.

#include <cstddef>
#include <cstdint>

namespace zyn {

class LogChannel;

class LinearArena {
 public:
  /// Size 0 means this.
  static constexpr uint32_t kDefaultSize = 0xA00000;

  /// Takes the block (a failure is the default heap's fatal out-of-memory report).
  LinearArena(uint32_t size, uint32_t ignored, uintptr_t userWord, LogChannel* logChannel, const char* name,
              uintptr_t ignoredToo);
  /// Releases the block if still held.
  ~LinearArena();
  LinearArena(const LinearArena&) = delete;
  LinearArena& operator=(const LinearArena&) = delete;

  /// Frees the block to the game heap and clears begin, current and size.
  void Release();

  unsigned char* begin;     // block start
  unsigned char* current;   // next free byte
  uint32_t size;            // block bytes
  uintptr_t userWord;       // the creator's word
  LogChannel* logChannel;   // where the creator reports
  const char* name;
};

}  // namespace zyn
