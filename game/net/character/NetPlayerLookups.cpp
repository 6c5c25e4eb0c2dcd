/*
 * Turns network handles, game instances and player-infos into one another. Most lookups go through
 * one helper that gives null for a zero handle, an unknown object or one of another class, so they
 * can be chained without checks in between. The Find functions for players and player-infos use a
 * typed reference instead.
 */
#include "game/net/character/NetPlayerLookups.h"

#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/DOCore.h"
#include "net/objects/RefTemplate.h"

namespace zyn {

namespace {

template <class T>
T* ResolveQuietly(uint32_t handle) {
  // Zero is tested before the object core is asked.
  Corvane::DuplicatedObject* object = handle != 0 ? Corvane::DOCore::FindObject(Corvane::DOHandle(handle)) : nullptr;
  return object != nullptr && object->IsAKindOf(T::StaticClassId()) ? static_cast<T*>(object) : nullptr;
}

}  // namespace

NetPlayer* FindNetPlayer(uint32_t handle) { return Corvane::RefTemplate<NetPlayer>(Corvane::DOHandle(handle)).GetTyped(); }

NetPlayer* ResolveNetPlayer(uint32_t handle) { return ResolveQuietly<NetPlayer>(handle); }

NetInstance* FindNetInstance(uint32_t handle) { return NetInstance::Find(handle); }

NetPlayerInfo* FindNetPlayerInfo(uint32_t handle) {
  return Corvane::RefTemplate<NetPlayerInfo>(Corvane::DOHandle(handle)).GetTyped();
}

Instance* InstanceOfHandle(uint32_t handle) {
  NetInstance* object = ResolveQuietly<NetInstance>(handle);
  return object != nullptr ? object->GetGameInstance() : nullptr;
}

NetPlayer* NetPlayerOf(const Instance* instance) {
  return instance != nullptr ? ResolveQuietly<NetPlayer>(instance->netHandle) : nullptr;
}

uint32_t NetHandleOf(const Instance* instance) { return instance != nullptr ? instance->netHandle : 0; }

// Player and player-info share an object id and differ in class id, so the handle is rebuilt with
// the other class: an info with object id 7 leads to the player with object id 7.
NetPlayer* NetPlayerOfInfo(const NetPlayerInfo& info) {
  const uint32_t objectId = info.PeekHandle().GetObjectId();
  return ResolveQuietly<NetPlayer>(Corvane::DOHandle::Make(NetPlayer::StaticClassId(), objectId).GetValue());
}

NetPlayerInfo* PlayerInfoOf(const NetPlayer& player) {
  const uint32_t objectId = player.PeekHandle().GetObjectId();
  return ResolveQuietly<NetPlayerInfo>(Corvane::DOHandle::Make(NetPlayerInfo::StaticClassId(), objectId).GetValue());
}

}  // namespace zyn
