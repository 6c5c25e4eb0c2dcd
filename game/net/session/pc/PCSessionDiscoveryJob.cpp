/*
 * Runs a lobby search in two stages: one filtered list request, then a data request for each lobby
 * listed. Two lists carry the state: the candidates, and those whose data is still awaited.
 * TakeResult fills both, OnLobbyData empties the second and drops failed candidates from the
 * first, and Poll reports success only when nothing is awaited. The candidates are therefore final
 * only after that success.
 */
#include "game/net/session/pc/PCSessionDiscoveryJob.h"

#include <algorithm>

#include "game/net/session/pc/LobbyKeys.h"
#include "platform/store/StoreClient.h"

namespace zyn {

uint32_t PCSessionDiscoveryJob::Start() {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return kResultFailure;
  const bool ranked = criteria_.IsSet(NetSessionParams::kFlagRanked);
  store->AddLobbyListEqualFilter(kKeyGameMode, static_cast<int32_t>(criteria_.gameMode));
  store->AddLobbyListEqualFilter(kKeyGameType, ranked ? 1 : 0);
  store->AddLobbyListEqualFilter(kKeyMountedBitFlags, static_cast<int32_t>(criteria_.mountedContentMask));
  store->AddLobbyListEqualFilter(kKeyBuildId, static_cast<int32_t>(criteria_.buildId));
  if (ranked) {
    int32_t skill = 0;
    // A failed read resets the skill to 0, so a ranked search still runs.
    if (!platform::StoreClient::GetStat(kSkillStatistic, &skill)) skill = 0;
    store->AddLobbyListNearFilter(kKeySkillScore, skill);
  }
  AwaitCall(*store, store->RequestLobbyList());
  return kResultRunning;
}

bool PCSessionDiscoveryJob::TakeResult(const platform::StoreNetworking::LobbyCallResult& result) {
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return false;
  for (uint32_t i = 0; i < result.lobbiesMatching; ++i) {
    const uint64_t lobby = store->GetLobbyByIndex(static_cast<int32_t>(i));
    // A lobby whose data request is refused enters neither list; awaiting it would keep the job
    // running with no answer to come.
    if (lobby == NetSessionParams::kInvalidStoreId || !store->RequestLobbyData(lobby)) continue;
    lobbies_.push_back(lobby);
    awaited_.push_back(lobby);
  }
  return true;
}

void PCSessionDiscoveryJob::OnLobbyData(uint64_t lobby, bool success) {
  const auto awaited = std::find(awaited_.begin(), awaited_.end(), lobby);
  // Updates for lobbies this job does not await, including a repeated one, are ignored, so they
  // cannot drop a lobby already accepted.
  if (awaited == awaited_.end()) return;
  awaited_.erase(awaited);
  if (!success) lobbies_.erase(std::remove(lobbies_.begin(), lobbies_.end(), lobby), lobbies_.end());
}

uint32_t PCSessionDiscoveryJob::Poll() {
  const uint32_t list = StoreLobbyCallTask::Poll();
  // Running and failure of the list call pass straight through; the awaited lobbies count only
  // after the list succeeded.
  if (list != kResultSuccess) return list;
  return awaited_.empty() ? kResultSuccess : kResultRunning;
}

}  // namespace zyn
