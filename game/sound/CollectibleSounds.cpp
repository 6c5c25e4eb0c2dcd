#include "game/sound/CollectibleSounds.h"

#include "engine/core/refcount/WeakRef.h"
#include "engine/sound/SoundOwner.h"

namespace zyn {

namespace {

// Handle words above the largest proxy index name no proxy.
constexpr uint32_t kMaxHandleWord = UINT16_MAX;

WeakRefProxy* HandleProxy(uint32_t handle) {
  if (handle == 0 || handle > kMaxHandleWord || !WeakRefTable::Exists()) return nullptr;
  return WeakRefTable::GetProxy(static_cast<uint16_t>(handle));
}

SoundOwner* HandleOwner(uint32_t handle) {
  const WeakRefProxy* proxy = HandleProxy(handle);
  return proxy != nullptr ? static_cast<SoundOwner*>(proxy->target) : nullptr;
}

}  // namespace

uint32_t GameCollectibleSounds::Play(uint32_t soundId) {
  SoundHandle started;
  PlaySoundById(&started, soundId);
  const SoundOwner* owner = started.Get();
  if (owner == nullptr) return 0;
  // The handle gave the owner its proxy; the word takes a reference of its own on it before
  // the handle lets go of one.
  const uint32_t handle = owner->GetWeakProxyIndex();
  Retain(handle);
  return handle;
}

void GameCollectibleSounds::Retain(uint32_t handle) { WeakRef::Hold(HandleProxy(handle)); }

void GameCollectibleSounds::Release(uint32_t handle) {
  WeakRefProxy* proxy = HandleProxy(handle);
  WeakRef::Release(proxy);
}

bool GameCollectibleSounds::IsAlive(uint32_t handle) { return HandleOwner(handle) != nullptr; }

void GameCollectibleSounds::Stop(uint32_t handle, int32_t reason) {
  if (SoundOwner* owner = HandleOwner(handle)) owner->Stop(reason);
}

void GameCollectibleSounds::SetPaused(uint32_t handle, bool paused) {
  SoundOwner* owner = HandleOwner(handle);
  if (owner == nullptr) return;
  owner->params.flags = paused ? owner->params.flags | kSoundOwnerFrozen : owner->params.flags & ~kSoundOwnerFrozen;
}

uint32_t GameCollectibleSounds::GetRootState(uint32_t handle) {
  const SoundOwner* owner = HandleOwner(handle);
  return owner != nullptr ? owner->GetState() : 0;
}

}  // namespace zyn
