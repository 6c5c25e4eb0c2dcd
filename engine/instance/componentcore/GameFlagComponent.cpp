/*
 * Makes each instance's game flag record through a replaceable creator function, resets it and
 * stores it on the instance, whose pointer is later used to delete it. The record owns its
 * response cache, which is freed on reset, on destruction and before a new definition's cache is
 * made. Saved state holds the game flag word alone.
 */
#include "engine/instance/componentcore/GameFlagComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StateStreams.h"

namespace zyn {

namespace {

GameFlagComponent* CreateEngineRecord() { return new GameFlagComponent(); }
GameFlagComponentCreator g_creator = &CreateEngineRecord;

// What each forcing setting does: which state, its value, and how its switch bit goes.
enum class SwitchRule : uint8_t { kCopyFlag, kClear };
struct ForcedSetting {
  bool stateB;
  int32_t value;
  SwitchRule rule;
};
// Indexed directly by the setting number, so the order of rows matters. Setting 5 with a true flag
// puts 1 in state B and sets bit 0x2; setting 3 puts 0 in state A and clears bit 0x1 whatever the
// flag.
constexpr ForcedSetting kForcedSettings[] = {
    {false, 1, SwitchRule::kCopyFlag}, {false, 2, SwitchRule::kCopyFlag}, {false, 3, SwitchRule::kCopyFlag},
    {false, 0, SwitchRule::kClear},    {false, 4, SwitchRule::kClear},    {true, 1, SwitchRule::kCopyFlag},
    {true, 2, SwitchRule::kClear},     {true, 3, SwitchRule::kCopyFlag},  {true, 4, SwitchRule::kCopyFlag},
    {true, 5, SwitchRule::kCopyFlag},  {true, 0, SwitchRule::kClear},     {true, 6, SwitchRule::kClear},
};

}  // namespace

GameFlagComponent::~GameFlagComponent() { FreeResponseCache(); }

void GameFlagComponent::FreeResponseCache() {
  delete[] responseCache;
  responseCache = nullptr;
  responseCacheCapacity = 0;
}

void GameFlagComponent::SaveState(StateWriter& writer) { writer.WriteU32(gameFlags); }

void GameFlagComponent::LoadState(StateReader& reader) { reader.ReadU32(gameFlags); }

void GameFlagComponent::Reset(Instance* instance) {
  gameFlags = 0;
  switchBits = 0;
  stateB = 0;
  projectileResponse = nullptr;
  FreeResponseCache();
  celebrating = 0;
  clearedWord = 0;
  lastClearedWord = 0;
  owner = instance;
  index = kNoIndex;
  if (instance != nullptr && instance->objectData != nullptr &&
      (instance->objectData->headerFlags & kHeaderMirroredBit) != 0)
    gameFlags = kHeaderMirrorFlag;
}

// A null definition returns early and leaves an existing cache allocated. For any other, choices
// cached under the earlier definition are dropped and each new entry starts with a game time of
// -1.
void GameFlagComponent::SetProjectileResponse(const void* definition) {
  projectileResponse = definition;
  if (definition == nullptr) return;
  FreeResponseCache();
  responseCache = new ResponseChoice[kResponseCacheEntries];
  for (uint32_t i = 0; i < kResponseCacheEntries; ++i) responseCache[i] = {-1, nullptr, -1};
  responseCacheCapacity = kResponseCacheEntries;
}

void GameFlagComponent::ForceCelebrationState(uint32_t setting, bool flag) {
  if (setting >= sizeof(kForcedSettings) / sizeof(kForcedSettings[0])) return;
  const ForcedSetting& forced = kForcedSettings[setting];
  const uint8_t bit = forced.stateB ? kSwitchB : kSwitchA;
  (forced.stateB ? stateB : stateA) = forced.value;
  const bool on = forced.rule == SwitchRule::kCopyFlag && flag;
  switchBits = static_cast<uint8_t>(on ? (switchBits | bit) : (switchBits & ~bit));
}

// Null restores the engine's creator. Records that already exist are not converted.
void SetGameFlagComponentCreator(GameFlagComponentCreator creator) {
  g_creator = creator != nullptr ? creator : &CreateEngineRecord;
}

// The creator must return a non-null record made with new, since it is used unchecked here and
// deleted later. An earlier record is not freed, so destroy it before creating another.
GameFlagComponent* CreateGameFlagComponent(Instance& instance) {
  GameFlagComponent* component = g_creator();
  component->Reset(&instance);
  instance.gameFlags = component;
  return component;
}

void DestroyGameFlagComponent(Instance& instance) {
  GameFlagComponent* component = instance.gameFlags;
  instance.gameFlags = nullptr;
  delete component;
}

}  // namespace zyn
