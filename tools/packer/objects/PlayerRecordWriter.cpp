#include "tools/packer/objects/PlayerRecordWriter.h"

#include <cstddef>

#include "game/player/PlayerLayer.h"

namespace packer {

ByteLayout PlayerRecord(const std::vector<StateControlDefinitionSource>& controllers) {
  using zyn::PlayerObjectRecord;
  ByteLayout out;
  const uint32_t record = out.Append(sizeof(PlayerObjectRecord));
  out.Put(record, PlayerObjectRecord{});
  out.Put<uint32_t>(record + offsetof(PlayerObjectRecord, controllerCount), static_cast<uint32_t>(controllers.size()));
  if (!controllers.empty()) {
    out.Point(record + offsetof(PlayerObjectRecord, controllerDefinitions), AppendStateControlDefinitions(out, controllers));
  }
  return out;
}

}  // namespace packer
