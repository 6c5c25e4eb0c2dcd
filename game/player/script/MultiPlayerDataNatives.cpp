#include "game/player/script/MultiPlayerDataNatives.h"

#include "engine/core/Ptr32.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

namespace {

void PlayerListCount(void*, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(GetPlayerList().Count()));
}

// None past the end, for a negative index, or for a player without an instance.
void PlayerObjectAt(void*, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  const int32_t index = IntArgument(n, a, 0);
  PlayerList& players = GetPlayerList();
  const Instance* instance =
      index >= 0 && static_cast<uint32_t>(index) < players.Count() ? players.At(static_cast<uint32_t>(index)).instance : nullptr;
  ScriptObject* object = instance != nullptr ? ScriptObjectOfInstance(instance) : nullptr;
  StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

constexpr BuiltNative kMultiPlayerDataNatives[] = {
    {0, &PlayerListCount},
    {1, &PlayerObjectAt},
};

}  // namespace

std::span<const BuiltNative> MultiPlayerDataNatives() { return kMultiPlayerDataNatives; }

}  // namespace zyn
