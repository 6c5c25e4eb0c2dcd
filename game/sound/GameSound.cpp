#include "game/sound/GameSound.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/sound/SoundComponentHooks.h"
#include "engine/sound/WorldSoundObjects.h"
#include "game/sound/SoundComponent.h"
#include "game/sound/SoundComponentData.h"

namespace zyn {

namespace {

class GameSoundComponentHooks final : public SoundComponentHooks {
 public:
  void UpdateComponents() override {
    UpdateSoundComponents();
    UpdateSoundTriggers();
  }
  void ResetBarks() override {}
  void SetUpBarkGroups(const uint8_t*, uint32_t, uint32_t) override {}
};

}  // namespace

void InstallGameSound() {
  static GameSoundComponentHooks hooks;
  SoundComponentHooksSlot().Install(hooks);
  constexpr ComponentDefinitionHooks::FitsFn kSoundFits = [](const void* definition, const void* section,
                                                            uint32_t size, const char** why) {
    return SoundComponentEntryFits(static_cast<const SoundComponentEntry*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kSoundComponentName), kSoundFits});
}

}  // namespace zyn
