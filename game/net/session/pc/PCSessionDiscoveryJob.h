#pragma once
// The store's lobby search as a network task: a lobby list filtered by the criteria's mode,
// ranking, content and build (and near the player's skill when ranked), then each listed
// lobby's data; the lobbies whose data arrived are the result.
//
//   auto* job = new PCSessionDiscoveryJob(criteria);   // the manager forwards data updates
//   job->SetCallback(&onFound_);  StartTask(job);      // job->GetLobbies() once it succeeded

#include <cstdint>
#include <vector>

#include "game/net/session/NetSessionParams.h"
#include "game/net/store/StoreSessionTasks.h"

namespace zyn {

class PCSessionDiscoveryJob final : public StoreLobbyCallTask {
 public:
  explicit PCSessionDiscoveryJob(const NetSessionParams& criteria) : criteria_(criteria) {}
  const char* GetName() const override { return "PCSessionDiscoveryJob"; }
  /// The filters and the list request; 2 without a store.
  uint32_t Start() override;
  /// Running while the list or any lobby's data is awaited.
  uint32_t Poll() override;
  /// A lobby's data arrived (or failed: the lobby is dropped).
  void OnLobbyData(uint64_t lobby, bool success);
  const std::vector<uint64_t>& GetLobbies() const { return lobbies_; }

 private:
  bool TakeResult(const platform::StoreNetworking::LobbyCallResult& result) override;

  NetSessionParams criteria_;
  std::vector<uint64_t> lobbies_;
  std::vector<uint64_t> awaited_;
};

}  // namespace zyn
