/*
 * Maps slot numbers to save file names and packs or unpacks file contents with zlib. GetFileNumber
 * folds a slot check onto the file it inspects, and GetSaveFileName turns that number into a name;
 * numbers outside the known ranges end in -1 or false. The functions share no state.
 */
#include "game/shell/save/SaveFiles.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

namespace zyn {

bool IsWritableSlot(int32_t slot) {
  return slot == kProfileSlot || (slot >= 1 && slot <= 99) || slot == kLastCampSlot;
}

bool IsSlotCheck(int32_t slot) {
  return (slot > kSlotCheckBase && slot < kSlotCheckBase + 100) || slot == kLastCampCheckSlot;
}

bool IsReadableSlot(int32_t slot) { return IsWritableSlot(slot) || IsSlotCheck(slot); }

int32_t GetFileNumber(int32_t slot) {
  if (IsWritableSlot(slot)) return slot;
  // Needs its own case: 202 - 100 would give 102, which names no file. An ordinary check such as
  // 107 becomes 7.
  if (slot == kLastCampCheckSlot) return kLastCampSlot;
  if (IsSlotCheck(slot)) return slot - kSlotCheckBase;
  return -1;
}

bool GetSaveFileName(int32_t fileNumber, char* name, size_t capacity) {
  int length;
  if (fileNumber == kProfileSlot) {
    length = snprintf(name, capacity, "profile.dat");
  } else if (fileNumber == kLastCampSlot) {
    length = snprintf(name, capacity, "lastcamp.dat");
  } else if (fileNumber >= 1 && fileNumber <= 99) {
    length = snprintf(name, capacity, "save%d.dat", fileNumber);
  } else {
    return false;
  }
  // snprintf answers the length it wanted to write, so a cut name is refused: "save12.dat" has 10
  // characters and needs a capacity of 11.
  return length > 0 && static_cast<size_t>(length) < capacity;
}

bool GetExistsFileName(int32_t slot, char* name, size_t capacity) {
  int length;
  if (slot == kProfileSlot) {
    length = snprintf(name, capacity, "profile.dat");
  } else if (slot == kLastCampSlot) {
    length = snprintf(name, capacity, "lastcamp.dat");
  } else if (slot > 0) {
    // A check slot is not folded here: 107 gives "save107.dat", a name GetSaveFileName never
    // produces, so ask with the plain slot 7.
    length = snprintf(name, capacity, "save%d.dat", slot);
  } else {
    return false;
  }
  return length > 0 && static_cast<size_t>(length) < capacity;
}

uint8_t* CompressSaveBytes(const uint8_t* bytes, uint32_t size, uint32_t* compressedSize) {
  uLongf room = compressBound(size);
  uint8_t* out = static_cast<uint8_t*>(malloc(room));
  if (out == nullptr) return nullptr;
  // Replaces room, the worst-case size, with the stream's real length. The caller releases the
  // buffer with free.
  if (compress2(out, &room, bytes, size, Z_DEFAULT_COMPRESSION) != Z_OK) {
    free(out);
    return nullptr;
  }
  *compressedSize = static_cast<uint32_t>(room);
  return out;
}

// Bytes left over after the end of the stream also make it fail. On false, out may already be
// partly overwritten.
bool DecompressSaveBytes(const uint8_t* stream, uint32_t streamSize, uint8_t* out, uint32_t expectedSize) {
  uLongf produced = expectedSize;
  uLong consumed = streamSize;
  // uncompress2 reports Z_BUF_ERROR when the stream holds more than the room: a file of
  // another size is refused, never cut to fit.
  return uncompress2(out, &produced, stream, &consumed) == Z_OK && produced == expectedSize &&
         consumed == streamSize;
}

}  // namespace zyn
