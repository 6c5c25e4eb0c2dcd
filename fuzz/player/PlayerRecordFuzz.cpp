// A fuzzed player object record of the input's size: the record check runs, and every named
// field and the head are read through the record view, which must stay inside the bytes (a
// record shorter than the player's fields is refused and reads as zero). Inputs shorter than
// the record are mostly refused: the first two bytes, when present, give a size to grow the
// input to (zero-filled) with the family tag written, so accepted records are reached too.

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/player/records/PlayerRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size >= 2 && (data[0] & 1) != 0) {
    const size_t grown = zyn::kPlayerRecordSize - 8 + (data[1] % 16);
    if (bytes.size() < grown) bytes.resize(grown);
    const zyn::ObjectFamilyTag tag = {0, zyn::PlayerObjectRecord::kFamily, zyn::ObjectFamilyTag::kTag};
    std::memcpy(bytes.data(), &tag, sizeof(tag));
  }
  const auto recordSize = static_cast<uint32_t>(bytes.size());
  const zyn::PlayerRecordView view(bytes.empty() ? nullptr : bytes.data(), recordSize);
  volatile uint32_t sink = 0;
  if (view.Valid()) sink = view.Head()->controllerCount;
  for (const zyn::PlayerRecordFieldName* field = zyn::kPlayerRecordFieldNames; field->name != nullptr; ++field)
    sink = sink + static_cast<uint32_t>(view.I32(field->offset)) + view.U8(field->offset);
  sink = sink + view.U16(zyn::kPlayerRecordSize - 2) + view.U16(zyn::kPlayerRecordSize);
  (void)sink;
  return 0;
}
