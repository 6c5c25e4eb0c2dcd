#pragma once
// Checks a saved-state record read from storage before anything uses it.
//
//   zyn::SavedStateCheck check = zyn::CheckStoredRecord(bytes, size);
//   if (check != zyn::SavedStateCheck::Ok) Log("%s", zyn::DescribeSavedStateCheck(check));
//
// Loaded bytes are untrusted: the length, the marker, the used size, every entry header
// (type, length, the counts and lengths inside instance and unit records), the free
// list, the block counts and the game information (one, of the current version) are
// checked, so that a record that passes can be walked and applied without further tests.

#include <cstdint>

namespace zyn {

enum class SavedStateCheck {
  Ok,
  WrongLength,      // not exactly the stored size
  NoMarker,         // marker is not 0xDEADBEEF
  BadUsedBytes,     // used size beyond the entry area or not a multiple of 4
  BadBlockCount,    // listener, pending-script or objective count beyond its room
  BadEntry,         // an entry header or an inner count/length does not fit
  BadFreeList,      // free entries and the free list disagree
  NoGameInfo,       // no game information, or more than one
  WrongVersion,     // game information of another version
};

/// Checks the stored part of a record (kSavedStateStoredSize bytes expected).
SavedStateCheck CheckStoredRecord(const uint8_t* bytes, uint32_t size);
/// A short English description of a check result, for the log.
const char* DescribeSavedStateCheck(SavedStateCheck check);

}  // namespace zyn
