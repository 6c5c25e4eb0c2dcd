#pragma once
// The save files in the store's remote storage and the slot numbers that name them.
//
//   slot 0          "profile.dat"   the profile buffer (0x3800 bytes)
//   slots 1..99     "save%d.dat"    the saved record's 0x140000 bytes + that slot's info
//   slot 201        "lastcamp.dat"  the same, with the last camp's info
//   slots 101..199  slot checks: read only the info out of "save%d.dat" of slot - 100
//   slot 202        slot check of "lastcamp.dat"
//
// Every file is one zlib stream of those bytes. Any other slot names no file, so a stray
// slot number can never write over another save.

#include <cstddef>
#include <cstdint>

#include "game/shell/save/SaveSlotInfo.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

constexpr int32_t kProfileSlot = 0;
constexpr int32_t kLastCampSlot = 201;
constexpr int32_t kSlotCheckBase = 100;
constexpr int32_t kLastCampCheckSlot = 202;
/// Stored bytes of a game file before compression.
constexpr uint32_t kGameFileBytes = kSavedStateStoredSize + sizeof(SaveSlotInfo);
static_assert(kGameFileBytes == 0x140028);
/// Room for a save file's name, terminator included.
constexpr size_t kSaveFileNameBytes = 67;

/// True for slots a game or profile save may write: 0, 1..99 and 201.
bool IsWritableSlot(int32_t slot);
/// True for slots a load may read: the writable ones and the slot checks 101..199, 202.
bool IsReadableSlot(int32_t slot);
/// True for slot checks (101..199 and 202).
bool IsSlotCheck(int32_t slot);
/// The file number of a readable slot: the slot, slot - 100 for checks, 201 for 202;
/// -1 for any other slot.
int32_t GetFileNumber(int32_t slot);
/// Writes the file name of a file number ("profile.dat", "lastcamp.dat", "save%d.dat");
/// false when the number names no file.
bool GetSaveFileName(int32_t fileNumber, char* name, size_t capacity);
/// The name Exists looks for: the slot as given, without the check mapping.
bool GetExistsFileName(int32_t slot, char* name, size_t capacity);

/// Compresses size bytes into a new malloc'ed zlib stream (room from zlib's bound);
/// null on failure.
uint8_t* CompressSaveBytes(const uint8_t* bytes, uint32_t size, uint32_t* compressedSize);
/// Decompresses a zlib stream into exactly expectedSize bytes; false when the stream is
/// broken, or holds fewer or more bytes.
bool DecompressSaveBytes(const uint8_t* stream, uint32_t streamSize, uint8_t* out, uint32_t expectedSize);

}  // namespace zyn
