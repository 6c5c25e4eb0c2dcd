#pragma once
// Store lobbies of an in-process store for the PC session tests: two users, and a host's
// lobby made through the store task and given the host's keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/net/session/NetSessionParams.h"
#include "game/net/session/NetTaskLists.h"
#include "game/net/session/pc/LobbyData.h"
#include "game/net/store/StoreSessionTasks.h"
#include "platform/store/InProcessStore.h"

namespace pc_test {

inline constexpr uint64_t kHost = 0x0110000100000011ull;
inline constexpr uint64_t kGuest = 0x0110000100000012ull;

/// Steps the lists and the store's callbacks as frames do.
inline void RunFrames(zyn::NetTaskLists& lists, platform::StoreNetworking& store, int frames) {
  for (int i = 0; i < frames; ++i) {
    store.RunCallbacks();
    lists.Step();
  }
}

/// The host's new lobby with the keys of the parameters; 0 when it could not be made.
inline uint64_t MakeLobby(zyn::NetTaskLists& lists, platform::StoreNetworking& host, const zyn::NetSessionParams& params) {
  platform::ScopedStoreNetworking use(&host);
  auto* create = new zyn::CreatePCSessionTask(params);
  create->SetDeleteWhenDone(false);
  lists.Add(create, true);
  RunFrames(lists, host, 3);
  const uint64_t lobby = create->GetResult() == zyn::NetTask::kResultSuccess ? create->GetLobbyId() : 0;
  delete create;
  if (lobby == 0) return 0;
  zyn::WriteLobbyData([&](const char* key, const std::string& value) { host.SetLobbyData(lobby, key, value.c_str()); },
                      params, "Ada", 0);
  return lobby;
}

}  // namespace pc_test
