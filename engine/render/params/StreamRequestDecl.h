#pragma once
// What a shader asks of the vertex streams: a 16-byte header and `count` 28-byte entries
// with the value an input takes when no stream supplies it, sorted by semantic and hashed
// with zyn::Crc64 (bit 0 of the low word cleared).
//
//   zyn::StreamRequestDecl* request = zyn::StreamRequestDecl::Create(entries, 3, 0);
//   ...
//   zyn::StreamRequestDecl::Free(request);

#include <cstddef>
#include <cstdint>

namespace zyn {

struct StreamRequestEntry {
  /// An offset the back end chooses.
  static constexpr int32_t kAutoOffset = -1;

  uint32_t semantic;
  int32_t offset;
  uint16_t type;
  uint16_t stream;
  float defaultValue[4];
};
static_assert(sizeof(StreamRequestEntry) == 28);

class StreamRequestDecl {
 public:
  /// A zeroed list with room for `count` entries.
  static StreamRequestDecl* Alloc(uint32_t count, uint8_t flag);
  static void Free(StreamRequestDecl* list);
  /// Allocates, copies, sorts by semantic and hashes.
  static StreamRequestDecl* Create(const StreamRequestEntry* entries, uint32_t count, uint8_t flag);

  StreamRequestEntry* Entries() { return reinterpret_cast<StreamRequestEntry*>(this + 1); }
  const StreamRequestEntry* Entries() const { return reinterpret_cast<const StreamRequestEntry*>(this + 1); }

  uint32_t hashLow;
  uint32_t hashHigh;
  uint32_t count;
  uint8_t flag;
  uint8_t spare[3];
};
static_assert(sizeof(StreamRequestDecl) == 16 && offsetof(StreamRequestDecl, count) == 8);

}  // namespace zyn
