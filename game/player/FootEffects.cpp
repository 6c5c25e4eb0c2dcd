/*
 * Walks a packed effect table once, entry by entry, and turns those that fit the request into
 * alarm values with pointers to their instructions.
 */
#include "game/player/FootEffects.h"

#include <cstring>

namespace zyn {

namespace {
constexpr uint16_t kEndHead = 0xFFFF;
constexpr uint8_t kNoKey = 255;
constexpr uint32_t kEntryHeadBytes = 8;
constexpr uint32_t kKeyOffset = 4;
constexpr uint16_t kKindMask = 0x3;
constexpr uint16_t kDisabledBit = 0x4;
constexpr uint32_t kGroupShift = 4;
constexpr uint16_t kGroupMask = 0x3F;
constexpr uint16_t kSideMask = 0xC00;
constexpr uint32_t kExtraShift = 12;
constexpr uint16_t kDirectedKind = 1;
constexpr uint32_t kBoneShift = 12;
constexpr uint32_t kValueShift = 4;
}  // namespace

uint32_t CollectFootEffects(const uint8_t* table, uint32_t size, const FootEffectRequest& request, FootEffectPlay* out,
                            uint32_t capacity) {
  if (table == nullptr || request.key == kNoKey) return 0;
  uint32_t count = 0;
  uint32_t at = 0;
  // Each accepted length fits in the bytes left, so at never passes size and the unsigned
  // subtraction cannot wrap.
  while (size - at >= sizeof(uint16_t)) {
    uint16_t head = 0;
    std::memcpy(&head, table + at, sizeof(head));
    if (head == kEndHead) break;
    const uint32_t length = kEntryHeadBytes + 4u * (head >> kExtraShift);
    if (length > size - at) break;  // the entry runs past the table as loaded
    // The side must be equal, not merely overlap: an entry with no side bits matches only a
    // request with none.
    const bool matches = table[at + kKeyOffset] == request.key && (head & kDisabledBit) == 0 &&
                         (head & kSideMask) == (request.mask & kSideMask) &&
                         ((head & kKindMask) != kDirectedKind || request.direction >= 0);
    // Matches beyond capacity are dropped, though the walk still runs on.
    if (matches && count < capacity) {
      const uint32_t group = (head >> kGroupShift) & kGroupMask;
      // Head 0x1451 (kind 1, group 5, one extra word) with bone 2 gives 0x20051 and 4 instruction
      // bytes. The pointer leads into the table, which must outlive the play.
      out[count++] = {(((static_cast<uint32_t>(request.bone) << kBoneShift) | group) << kValueShift) | (head & kKindMask),
                      table + at + kEntryHeadBytes, length - kEntryHeadBytes};
    }
    at += length;
  }
  return count;
}

}  // namespace zyn
