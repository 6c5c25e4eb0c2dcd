// The player script's natives of collectibles and the things beside them: the level's dynamic
// lights switched on and off, and the profile counter no native raises any more.

#include "game/player/script/PlayerBaseNatives.h"

#include "engine/script/natives/NativeArguments.h"
#include "game/player/script/ScriptDynamicLights.h"

namespace zyn {

namespace {

template <bool kOn>
void PlayerSwitchDynamicLights(void*, uint32_t, const uint32_t*, void*) {
  GetScriptDynamicLights().SetEnabled(kOn);
}

void PlayerRetiredCounter(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, 0); }

constexpr BuiltNative kCollectibleNatives[] = {
    {165, &PlayerSwitchDynamicLights<true>},
    {166, &PlayerSwitchDynamicLights<false>},
    {174, &PlayerRetiredCounter},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseCollectibleNatives() { return kCollectibleNatives; }

}  // namespace zyn
