#include "game/player/script/MultiPlayerDataNatives.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/execution/ScriptAddress.h"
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

void StorePlayerObject(void* result, const Player* player) {
  const Instance* instance = player != nullptr ? player->instance : nullptr;
  ScriptObject* object = instance != nullptr ? ScriptObjectOfInstance(instance) : nullptr;
  StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

// 2: the player nearest a position; a missing position does nothing.
void NearestPlayerToPosition(void*, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* position = ScriptAddress(WordArgument(n, a, 0));
  if (result == nullptr || position == nullptr) return;
  Vector3 point = {};
  std::memcpy(&point, position, 3 * sizeof(float));
  StorePlayerObject(result, GetPlayerList().FindNearestPlayer(point));
}

// 3: the player nearest the instance a reference names (by its intro id); none when the
// reference is empty or the instance has gone.
void NearestPlayerToInstance(void*, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  const uint8_t* reference = ScriptAddress(WordArgument(n, a, 0));
  uint32_t introId = 0;
  if (reference != nullptr) std::memcpy(&introId, reference, sizeof introId);
  const Instance* instance = introId != 0 ? FindInstanceByIntroID(introId) : nullptr;
  StorePlayerObject(result, instance != nullptr ? GetPlayerList().FindNearestPlayer(instance->position) : nullptr);
}

// 4: the calling script waits while no player is listed.
ScriptSequence* WaitForFirstPlayer(void*, uint32_t, const uint32_t*) { return new MultiPlayerIsNotLoadedSequence(); }

constexpr BuiltNative kMultiPlayerDataNatives[] = {
    {0, &PlayerListCount},
    {1, &PlayerObjectAt},
    {2, &NearestPlayerToPosition},
    {3, &NearestPlayerToInstance},
    {4, nullptr, &WaitForFirstPlayer},
};

}  // namespace

bool MultiPlayerIsNotLoadedSequence::IsPending() const { return active_ && GetPlayerList().Count() == 0; }

std::span<const BuiltNative> MultiPlayerDataNatives() { return kMultiPlayerDataNatives; }

}  // namespace zyn
