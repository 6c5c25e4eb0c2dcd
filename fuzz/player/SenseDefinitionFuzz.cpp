// A fuzzed player record tail: the input is laid after a record of the player's fixed size,
// its first 12 bytes becoming the three senses' definition offsets (taken modulo the whole
// size, so they land in the fixed fields, in the tail and past it); the definitions are read
// as the player reads them and every band and condition the read accepts is walked. A broken
// definition must be refused, never read past the bytes.

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/player/records/PlayerRecord.h"
#include "game/player/senses/SenseDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kOffsetBytes = 12;
  std::vector<uint8_t> record(zyn::kPlayerRecordSize);
  if (size >= kOffsetBytes) {
    uint32_t offsets[3];
    std::memcpy(offsets, data, sizeof offsets);
    const size_t whole = zyn::kPlayerRecordSize + size - kOffsetBytes + 1;
    for (uint32_t& offset : offsets) offset = static_cast<uint32_t>(offset % whole);
    std::memcpy(record.data() + zyn::PlayerRecordField::kSenseDefinitions, offsets, sizeof offsets);
    record.insert(record.end(), data + kOffsetBytes, data + size);
  }
  zyn::SenseDefinition definitions[zyn::kSenseCount];
  bool present[zyn::kSenseCount];
  zyn::ReadSenseDefinitions(record.data(), record.size(), definitions, present);
  volatile float sink = 0.0f;
  for (uint32_t i = 0; i < zyn::kSenseCount; ++i) {
    if (!present[i]) continue;
    for (uint32_t b = 0; b < definitions[i].bandCount; ++b)
      for (uint32_t c = 0; c < definitions[i].bands[b].conditionCount; ++c)
        sink = sink + definitions[i].bands[b].conditions[c].values[0];
  }
  (void)sink;
  return 0;
}
