/*
 * Connects the game's sound code to the engine: service slots receive the objects that answer its
 * calls, and data checks are registered under component names. InstallGameSound does both in one
 * go. After that the per-frame call runs sound components, then barks, then triggers, and a
 * script's vocal arrives as raw bytes that are unpacked before it plays. The hooks and vocals
 * objects defined here keep no data of their own; they work on the shared bark system, registries
 * and component tables.
 */
#include "game/sound/GameSound.h"

#include <cstdio>
#include <cstring>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/sound/InstanceVocals.h"
#include "engine/sound/SoundComponentHooks.h"
#include "engine/sound/SoundGameServices.h"
#include "engine/sound/WorldSoundObjects.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/BarkGroups.h"
#include "game/sound/CollectibleSounds.h"
#include "game/sound/ContactSounds.h"
#include "game/sound/PlayerSounds.h"
#include "game/sound/SoundComponent.h"
#include "game/sound/SoundComponentData.h"

namespace zyn {

namespace {

class GameSoundComponentHooks final : public SoundComponentHooks {
 public:
  void UpdateComponents() override {
    UpdateSoundComponents();
    UpdateBarkComponents(GetSoundGameServices().FrameStep());
    UpdateSoundTriggers();
  }
  void ResetBarks() override { ResetBarkSystem(); }
  std::string SummaryText() override {
    const BarkSystem& barks = GetBarkSystem();
    char text[320];
    // Eight counters of at most ten digits each fit the buffer with room to spare; snprintf would
    // cut a longer text and still end it with a zero.
    std::snprintf(text, sizeof text,
                  "%u sound components (%u at most), %u bark components, %u barks played (%u refused, %u of them "
                  "asked of an instance without a voice; %u queued), %u contact sounds",
                  SoundComponentArray().Count(), SoundComponentArray().PeakCount(), BarkComponentArray().Count(),
                  barks.played, barks.refused, barks.voiceless, barks.queued, ContactSoundsStarted());
    return text;
  }
  void SetUpBarkGroups(const uint8_t* definitions, uint32_t count, uint32_t size) override {
    // The global sound data's check has proved the array and its names lie inside it.
    const bool fits = size == sizeof(BarkGroupDef) || count == 0;
    // A record size other than BarkGroupDef's passes null with the count unchanged, so Setup has
    // to accept that pair. An empty list counts as fitting whatever its record size.
    GetBarkGroupRegistry().Setup(fits ? reinterpret_cast<const BarkGroupDef*>(definitions) : nullptr, count);
    BarkSystem& barks = GetBarkSystem();
    for (uint32_t team = 0; team < kBarkTeams; ++team) {
      barks.teamEnabled[team] = true;
      barks.teamCullPriority[team] = kNoBarkPriority;
    }
  }
};

// A script's vocal value: the bark table id, the bark index and the fixed-table byte.
class GameInstanceVocals final : public InstanceVocals {
 public:
  // Reads nine bytes: the table id at 0, the index at 4 and the fixed byte at 8. The copies go
  // through memcpy because the script's bytes need not be aligned. On a little-endian machine 05
  // 00 00 00 02 00 00 00 01 gives table 5, index 2, fixed true.
  void Play(Instance& instance, const uint8_t* vocalValue, int32_t section) override {
    VocalReference vocal;
    std::memcpy(&vocal.tableId, vocalValue, sizeof vocal.tableId);
    std::memcpy(&vocal.index, vocalValue + sizeof vocal.tableId, sizeof vocal.index);
    vocal.fixed = vocalValue[2 * sizeof(uint32_t)] != 0;
    PlayInstanceVocal(nullptr, &vocal, &instance, section, nullptr);
  }
};

}  // namespace

void InstallGameSound() {
  // Static storage keeps these objects alive after the function returns, so a slot may go on
  // referring to them.
  static GameSoundComponentHooks hooks;
  static GameInstanceVocals vocals;
  static ComponentPlayerSounds playerSounds;
  static GameCollectibleSounds collectibleSounds;
  SoundComponentHooksSlot().Install(hooks);
  PlayerSoundServiceSlot().Install(playerSounds);
  CollectibleSoundServiceSlot().Install(collectibleSounds);
  InstanceVocalsSlot().Install(vocals);
  // The checks share one untyped signature; the lambda only restores the definition's type and
  // passes section, size and reason through.
  constexpr ComponentDefinitionHooks::FitsFn kSoundFits = [](const void* definition, const void* section,
                                                            uint32_t size, const char** why) {
    return SoundComponentEntryFits(static_cast<const SoundComponentEntry*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kSoundComponentName), kSoundFits});
  constexpr ComponentDefinitionHooks::FitsFn kVocalFits = [](const void* definition, const void* section,
                                                            uint32_t size, const char** why) {
    return VocalDataFits(static_cast<const VocalData*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kBarkComponentName), kVocalFits});
  constexpr ComponentDefinitionHooks::FitsFn kMaterialFits = [](const void* definition, const void* section,
                                                               uint32_t size, const char** why) {
    return SoundMaterialFits(static_cast<const SoundMaterial*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kSoundMaterialName), kMaterialFits});
  InstallContactSounds();
}

}  // namespace zyn
