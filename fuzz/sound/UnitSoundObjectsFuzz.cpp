// A unit's world sound objects (with slot lists and trigger entries) and its sound-
// propagation zones as the packer writes them, placed in a low block and mutated by the
// input's (offset, word) pairs (a word with the top bit set becomes an address inside the
// section). The unit check must refuse what does not fit; an accepted unit arrives (zones
// registered, handles given), its triggers run, level commands play, stop, disable and reset
// every object, it moves with the origin and leaves. No crash, no access past an array, no hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/sound/WorldSoundObjects.h"
#include "fuzz/MutatedUnit.h"
#include "fuzz/PlacedLayout.h"
#include "game/sound/UnitSounds.h"
#include "game/sound/WorldSoundCommands.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

constexpr int32_t kUnitId = 40;

const packer::ByteLayout& BaseLayout() {
  static const packer::ByteLayout layout = [] {
    packer::UnitSource source;
    source.unitId = kUnitId;
    source.soundObjects = {
        {.position = {1, 0, 2}, .slotCount = 3,
         .triggers = {{.flags = zyn::kSoundTriggerEnabled | zyn::kSoundTriggerOnEnter, .radius = 5, .slots = {0, 2}},
                      {.flags = zyn::kSoundTriggerEnabled, .slots = {1, -1, 9}}}},
        {.position = {-4, 0, 0}, .slotCount = 1, .triggers = {{.flags = zyn::kSoundTriggerEnabled | zyn::kSoundTriggerOnLeave, .radius = 2, .slots = {0}}}}};
    source.soundPropagation.zones = {{.id = 3, .replaces = 1}, {.id = -1}};
    source.soundPropagation.linkPortalCount = 2;
    return packer::LayOutUnitData(source);
  }();
  return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MutatedUnit placed(BaseLayout(), data, size, kUnitId);
  if (!placed.Accepted()) return 0;
  zyn::StreamUnit& slot = placed.FileAsLoaded(0);
  zyn::SoundOnUnitLoaded(slot);
  zyn::UpdateSoundTriggers();
  for (uint32_t object = 0; object < 4; ++object) {
    zyn::RunWorldSoundCommand(kUnitId, object, {.flags = zyn::kWorldSoundPlay | zyn::kWorldSoundStop, .slots = {0, 1, 2, 70000}});
    zyn::RunWorldSoundCommand(kUnitId, object, {.flags = zyn::kWorldSoundDisableTriggers | zyn::kWorldSoundResetTriggers});
  }
  zyn::SoundOnUnitMoved(slot, {1.0f, 2.0f, 3.0f, 0.0f});
  zyn::SoundOnUnitUnloaded(slot);
  slot = zyn::StreamUnit{};
  return 0;
}
