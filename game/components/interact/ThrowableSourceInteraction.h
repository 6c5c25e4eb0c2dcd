#pragma once
// The throwable-source interaction (kind 12) of an object that hands NPCs things to throw (a
// pile of stones, a crate of bottles), as its interaction record holds it after the record's
// header: a flag word and the list of object ids of the throwables it hands out. An NPC that
// takes one has a fresh instance of one of the ids made in its hand. Read in place over the
// record; the list is checked against the section when the interact data loads.
//
//   const auto& source = *reinterpret_cast<const zyn::ThrowableSourceInteraction*>(&record);
//   if (source.CanBeTaken()) id = source.throwables[i % source.ThrowableCount()];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The interaction kind of a throwable source.
inline constexpr uint32_t kThrowableSourceInteractionId = 12;

struct ThrowableSourceInteraction {
  /// Bit of `sourceFlags`: the NPC runs to the source.
  static constexpr uint32_t kRunToSource = 1u << 0;

  uint8_t header[0x20];  ///< the interaction record's id, flags and character types, and more
  uint32_t sourceFlags;  ///< 0x20 non-zero: a throwable may be taken from it
  uint32_t throwableCount;              ///< 0x24
  Ptr32<const uint16_t> throwables;     ///< 0x28 object ids

  bool CanBeTaken() const { return sourceFlags != 0; }
  /// The ids listed (0 without a list).
  uint32_t ThrowableCount() const { return throwables.Get() != nullptr ? throwableCount : 0; }
};
static_assert(offsetof(ThrowableSourceInteraction, sourceFlags) == 0x20 &&
              offsetof(ThrowableSourceInteraction, throwableCount) == 0x24 &&
              offsetof(ThrowableSourceInteraction, throwables) == 0x28);
static_assert(sizeof(ThrowableSourceInteraction) <= 256, "read over a 256-byte interaction record");

}  // namespace zyn
