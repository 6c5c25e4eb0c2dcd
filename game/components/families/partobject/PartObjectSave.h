#pragma once
// The saved state of a part object: the answer of its query 23 (a 52-byte header and 32
// bytes per part, positions relative to the object's origin) and the restore that message
// 0x8DBA43B4 runs with it. Saved records are untrusted: sizes, the armed trigger's index and
// the part poses are checked before they are used.
//
//   std::vector<std::byte> saved(zyn::PartObjectRecordSize(state));
//   zyn::WritePartObjectRecord(state, saved);
//   zyn::RestorePartObjectRecord(instance, state, saved, now);   // after a load

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/components/families/partobject/PartObjectState.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kPartObjectRecordHeader = 52;
inline constexpr uint32_t kPartObjectRecordPerPart = 32;
/// Bits of a saved part's flags.
inline constexpr uint16_t kSavedPartHidden = 0x1;
inline constexpr uint16_t kSavedPartAsleep = 0x2;
inline constexpr uint16_t kSavedPartMissing = 0x4;

/// Bytes of the state's record.
uint32_t PartObjectRecordSize(const PartObjectState& state);
/// Writes the record into `out` (at least PartObjectRecordSize bytes); the bytes written, 0
/// when `out` is too small. The word that held the part records' address is 0.
uint32_t WritePartObjectRecord(const PartObjectState& state, std::span<std::byte> out);
/// Restores the state from a record; false (nothing changed) for a record shorter than its
/// header. An armed index outside the triggers arms nothing; parts beyond the record or the
/// list are left as they are; a part pose that is not finite is not applied. A released
/// record's part saved without a body leaves the list and the world. Each part is hidden or
/// shown as it was saved.
bool RestorePartObjectRecord(Instance& instance, PartObjectState& state, std::span<const std::byte> record,
                             uint32_t now);

}  // namespace zyn
