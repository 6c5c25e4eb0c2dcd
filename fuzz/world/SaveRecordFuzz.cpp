// Saves as read from storage: the checks a read makes on the transfer thread
// (CheckStoredRecord) and the restore the main thread then runs on what passed. Input: 1 byte
// choosing where the bytes go, then the bytes:
//   0: a zlib stream, decompressed as a game file is;
//   1: the record's head (slot information, counts and blocks), over a fresh record;
//   2: entries, appended to a fresh record's entry area and counted in its used size.
// A fresh record is what ResetSavedState leaves: one game information, the marker set.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/shell/save/SaveFiles.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/save/SavedStateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zyn::InitSaveSystem();
    zyn::ResetSavedState(false);
    return true;
  }();
  (void)ready;
  if (size < 1 || size > zyn::kGameFileBytes) return 0;
  static std::vector<uint8_t> fresh = [] {
    std::vector<uint8_t> bytes(zyn::kSavedStateStoredSize);
    memcpy(bytes.data(), &zyn::GetSavedRecord()->stored, bytes.size());
    return bytes;
  }();
  static std::vector<uint8_t> bytes(zyn::kGameFileBytes);
  const uint8_t* input = data + 1;
  const uint32_t length = static_cast<uint32_t>(size - 1);
  switch (data[0] % 3) {
    case 0:
      if (!zyn::DecompressSaveBytes(input, length, bytes.data(), zyn::kGameFileBytes)) return 0;
      break;
    case 1:
      memcpy(bytes.data(), fresh.data(), fresh.size());
      memcpy(bytes.data(), input, std::min<uint32_t>(length, offsetof(zyn::SavedStateRecord, entryArea)));
      break;
    default: {
      memcpy(bytes.data(), fresh.data(), fresh.size());
      auto* record = reinterpret_cast<zyn::SavedStateRecord*>(bytes.data());
      const uint32_t room = zyn::kSaveEntryAreaSize - record->usedBytes;
      const uint32_t added = std::min(length, room) & ~3u;
      memcpy(record->entryArea + record->usedBytes, input, added);
      record->usedBytes += added;
      break;
    }
  }
  if (zyn::CheckStoredRecord(bytes.data(), zyn::kSavedStateStoredSize) != zyn::SavedStateCheck::Ok) return 0;
  zyn::SavedState* saved = zyn::GetSavedRecord();
  memcpy(&saved->stored, bytes.data(), zyn::kSavedStateStoredSize);
  saved->captureMark = saved->stored.usedBytes;
  zyn::RestoreSavedState(true, false);
  zyn::ApplySavedProgressEntries();
  return 0;
}
