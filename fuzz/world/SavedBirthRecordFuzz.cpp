// A saved instance record (kind 4 or 5) read from any bytes held in a block of exactly their
// size; every byte the reader hands out as message or state data is read.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/instance/lifecycle/SavedBirthRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
  if (size != 0) std::memcpy(bytes.get(), data, size);
  zyn::SavedBirthRecord record;
  if (!zyn::ReadSavedBirthRecord(bytes.get(), static_cast<uint32_t>(size), record)) return 0;
  volatile uint32_t sum = 0;
  for (uint32_t i = 0; i < record.messageBytes; ++i) sum = sum + record.message[i];
  for (uint32_t i = 0; i < record.stateBytes; ++i) sum = sum + record.state[i];
  return 0;
}
