#pragma once
// The "SoundComponent" definition of an object's data: the count and the list of the
// object's sound definitions, each naming a sound resource by id with its default attachment
// and restart mode. The object loader checks the list against the object's section.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// Restart modes of a definition (any other value keeps a sound that is ending).
inline constexpr uint8_t kSoundRestartStop = 0;
inline constexpr uint8_t kSoundRestartHandOver = 1;
inline constexpr uint8_t kSoundRestartHandOverToo = 2;

struct SoundComponentDefinition {
  uint32_t sound;               // +0 the id of the sound resource (0: none)
  int16_t defaultAttachment;    // +4 segment, -1 for none
  uint8_t restartMode;          // +6
  uint8_t reserved7;
};
static_assert(sizeof(SoundComponentDefinition) == 8);
static_assert(offsetof(SoundComponentDefinition, restartMode) == 6);

struct SoundComponentEntry {
  uint32_t count;                                  // +0
  Ptr32<const SoundComponentDefinition> definitions;  // +4
};
static_assert(sizeof(SoundComponentEntry) == 8);

inline constexpr const char* kSoundComponentName = "SoundComponent";

/// True when the entry and its list lie inside the object's section.
bool SoundComponentEntryFits(const SoundComponentEntry* entry, const void* section, uint32_t size, const char** why);

}  // namespace zyn
