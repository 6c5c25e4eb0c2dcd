#pragma once
// Reaction tables of object data list their states and reactions as runs of fixed-size records,
// each opening with a 16-bit tag and a signed 16-bit id. Designers may leave ids at -1; the
// first time an instance builds its reaction state those records get the lowest free ids below
// 32, so that events and scripts can name them.
//
//   zyn::NumberTaggedRecords(stateListBytes, zyn::kStateRecordSize, zyn::kStateRecordTag);
//
// A run ends at the first record without its tag, and never reads past the bytes given.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

/// State records of a reaction table.
inline constexpr size_t kStateRecordSize = 40;
inline constexpr uint16_t kStateRecordTag = 10004;
/// Reaction records of a reaction table.
inline constexpr size_t kReactionRecordSize = 52;
inline constexpr uint16_t kReactionRecordTag = 10102;
/// Ids a record can be given; records beyond them keep their negative id.
inline constexpr int16_t kNumberedIdCount = 32;

/// Number of whole tagged records at the start of `list`.
size_t CountTaggedRecords(std::span<const std::byte> list, size_t recordSize, uint16_t tag);

/// Gives each negative-id record, in list order, the lowest id in 0-31 no record uses yet.
void NumberTaggedRecords(std::span<std::byte> list, size_t recordSize, uint16_t tag);

}  // namespace zyn
