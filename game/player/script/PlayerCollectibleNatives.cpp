// The player script's natives of collectibles, crafting recipes and the things beside them:
// collectibles by their two numbers, recipes by number, the level's dynamic lights switched
// on and off, and the counter that always reads 0.

#include "game/player/script/PlayerBaseNatives.h"

#include <cstdint>

#include "engine/script/natives/NativeArguments.h"
#include "game/player/progression/CollectibleCatalog.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/script/ProgressionValueTypes.h"
#include "game/player/script/ScriptDynamicLights.h"

namespace zyn {

namespace {

constexpr uint32_t kRecipeNumberMask = 0xFFFF;

// 144 to 146: the collectible of a kind for two numbers, holding no sound.
template <uint32_t kKind>
void PlayerCollectibleByNumbers(void*, uint32_t n, const uint32_t* a, void* result) {
  StorePlayerCollectible(result, GetCollectibleCatalog().FindCollectible(IntArgument(n, a, 0), IntArgument(n, a, 1), kKind));
}

void PlayerRecipeCount(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ProgressionData::Current().GetRecord56Count()));
}

// 171: a number at or past the recipe count names no recipe, as 0xFFFF does.
void PlayerRecipe(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreCraftRecipe(result, WordArgument(n, a, 0) & kRecipeNumberMask);
}

template <bool kOn>
void PlayerSwitchDynamicLights(void*, uint32_t, const uint32_t*, void*) {
  GetScriptDynamicLights().SetEnabled(kOn);
}

void PlayerRetiredCounter(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, 0); }

constexpr BuiltNative kCollectibleNatives[] = {
    {144, &PlayerCollectibleByNumbers<0>},
    {145, &PlayerCollectibleByNumbers<1>},
    {146, &PlayerCollectibleByNumbers<2>},
    {165, &PlayerSwitchDynamicLights<true>},
    {166, &PlayerSwitchDynamicLights<false>},
    {170, &PlayerRecipeCount},
    {171, &PlayerRecipe},
    {174, &PlayerRetiredCounter},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseCollectibleNatives() { return kCollectibleNatives; }

}  // namespace zyn
