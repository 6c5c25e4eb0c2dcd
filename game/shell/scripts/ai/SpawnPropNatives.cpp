#include "game/shell/scripts/ai/SpawnPropNatives.h"

#include "engine/script/natives/NativeArguments.h"

using zyn::BuiltNative;

namespace spawn_prop_natives {
namespace {

// 0: false for any prop; no argument leaves the result.
void MatchesProp(void*, uint32_t n, const uint32_t* a, void* result) {
  if (zyn::WordArgument(n, a, 0) != 0) zyn::StoreBoolResult(result, false);
}

constexpr BuiltNative kSpawnPropList[] = {{0, &MatchesProp}};

}  // namespace
}  // namespace spawn_prop_natives

std::span<const BuiltNative> SpawnPropNatives() { return spawn_prop_natives::kSpawnPropList; }
