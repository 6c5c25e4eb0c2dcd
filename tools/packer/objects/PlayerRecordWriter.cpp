#include "tools/packer/objects/PlayerRecordWriter.h"

#include <cstddef>
#include <string>

namespace packer {

namespace {
void PutField(ByteLayout& out, uint32_t record, const PlayerFieldValue& field) {
  const uint32_t at = record + field.field->offset;
  switch (field.field->kind) {
    case zyn::PlayerFieldKind::kU8: out.Put<uint8_t>(at, static_cast<uint8_t>(field.value)); break;
    case zyn::PlayerFieldKind::kU16: out.Put<uint16_t>(at, static_cast<uint16_t>(field.value)); break;
    case zyn::PlayerFieldKind::kI16: out.Put<int16_t>(at, static_cast<int16_t>(field.value)); break;
    case zyn::PlayerFieldKind::kI32: out.Put<int32_t>(at, static_cast<int32_t>(field.value)); break;
    case zyn::PlayerFieldKind::kF32: out.Put<float>(at, static_cast<float>(field.value)); break;
  }
}
}  // namespace

const zyn::PlayerRecordFieldName* FindPlayerRecordField(const std::string& name) {
  for (const zyn::PlayerRecordFieldName* field = zyn::kPlayerRecordFieldNames; field->name != nullptr; ++field)
    if (name == field->name) return field;
  return nullptr;
}

ByteLayout PlayerRecord(const PlayerRecordSource& player) {
  using zyn::PlayerObjectRecord;
  ByteLayout out;
  const uint32_t record = out.Append(zyn::kPlayerRecordSize);
  out.Put(record, PlayerObjectRecord{});
  out.Put<uint32_t>(record + offsetof(PlayerObjectRecord, controllerCount), static_cast<uint32_t>(player.controllers.size()));
  for (const PlayerFieldValue& field : player.fields) PutField(out, record, field);
  if (!player.controllers.empty()) {
    out.Point(record + offsetof(PlayerObjectRecord, controllerDefinitions),
              AppendStateControlDefinitions(out, player.controllers));
  }
  return out;
}

}  // namespace packer
