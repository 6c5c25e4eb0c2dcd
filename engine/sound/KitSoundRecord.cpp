#include "engine/sound/KitSoundRecord.h"

namespace zyn {

KitSoundRecord* CreateKitSoundRecord(uint8_t kind, uint32_t length, int32_t loopStart, int32_t loopEnd,
                                     int32_t frequency) {
  return new KitSoundRecord{nullptr, nullptr, 1, length, loopStart, loopEnd, frequency, kind};
}

void AddKitSoundUse(KitSoundRecord* record) { ++record->useCount; }

void ReleaseKitSoundUse(KitSoundRecord* record) {
  if (--record->useCount != 0) return;
  if (record->sound != nullptr) record->sound->Release();
  delete record;
}

}  // namespace zyn
