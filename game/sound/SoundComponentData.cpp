/*
 * Checks that a sound component entry and its definition list lie inside the object's section,
 * naming the reason on failure.
 */
#include "game/sound/SoundComponentData.h"

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {

bool SoundComponentEntryFits(const SoundComponentEntry* entry, const void* section, uint32_t size, const char** why) {
  if (entry == nullptr || !ElementsInsideSection(entry, 1, section, size)) {
    *why = "sound component: the entry lies outside the section";
    return false;
  }
  // Reads the count only after the entry passed; an empty list's pointer is not examined.
  if (entry->count != 0 && !ElementsInsideSection(entry->definitions.Get(), entry->count, section, size)) {
    *why = "sound component: the definitions lie outside the section";
    return false;
  }
  return true;
}

}  // namespace zyn
