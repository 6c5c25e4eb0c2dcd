#pragma once
// The ids a composite's sections are born under when the composite comes back from a save.
// A composite builds its sections as it is born, before its saved data reaches it; the saved
// data opens with the sections' id base, so the birth reads that word first and the sections
// come back under the ids they were saved with. The saved data is found in the running
// game's saved-state pool, or, for a rebirth from a saved record, given for the time of the
// birth.
//
//   zyn::ScopedSavedSectionIds ids(saved.uniqueId, saved.message, saved.messageBytes);
//   zyn::Instance* composite = uber.BirthObject(...);  // its sections take the saved ids

#include <cstdint>

namespace zyn {

class Instance;

/// The id base a composite's saved data opens with; -1 (no base) when it is shorter than a word.
int32_t ReadSavedSectionIdBase(const void* savedData, uint32_t savedBytes);

/// The id base the instance's sections are to be born under: from the saved data given for its
/// unique id, else from its record in the saved-state pool, else -1 (fresh ids).
int32_t SavedSectionIdBase(const Instance& instance);

/// While alive, a composite born under the unique id takes its section id base from the saved
/// data (which must outlive the scope). Scopes nest; the innermost one is asked first.
class ScopedSavedSectionIds {
 public:
  ScopedSavedSectionIds(uint32_t uniqueId, const void* savedData, uint32_t savedBytes);
  ~ScopedSavedSectionIds();
  ScopedSavedSectionIds(const ScopedSavedSectionIds&) = delete;
  ScopedSavedSectionIds& operator=(const ScopedSavedSectionIds&) = delete;

 private:
  friend int32_t SavedSectionIdBase(const Instance& instance);
  uint32_t uniqueId_;
  int32_t idBase_;
  ScopedSavedSectionIds* outer_;
};

}  // namespace zyn
