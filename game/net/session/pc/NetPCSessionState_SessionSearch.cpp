/*
 * Runs one discovery job per visit and turns the lobbies it finds into session parameters for the
 * manager. Enter starts the job, OnLobbyData feeds it store answers, and OnJobDone collects the
 * results. Each way a search ends by itself goes through OnSearchDone, which asks for Idle and
 * raises the event; leaving early through Exit detaches the job instead.
 */
#include "game/net/session/pc/NetPCSessionState_SessionSearch.h"

#include <vector>

#include "game/net/session/SessionEvent.h"
#include "game/net/session/pc/LobbyData.h"
#include "game/net/session/pc/NetPCSessionManager.h"
#include "game/net/session/pc/PCSessionDiscoveryJob.h"
#include "platform/store/StoreNetworking.h"

namespace zyn {

NetPCSessionState_SessionSearch::NetPCSessionState_SessionSearch(NetPCSessionManager& manager)
    : NetSessionStateBase(" Searching"), manager_(manager), jobDone_(this, &NetPCSessionState_SessionSearch::OnJobDone) {}

bool NetPCSessionState_SessionSearch::CanLeave(uint16_t next) {
  return next == NetSessionManagerBase::kStateNone || next == NetSessionManagerBase::kStateIdle ||
         next == NetSessionManagerBase::kStateJoining;
}

void NetPCSessionState_SessionSearch::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  cancelled_ = false;
  // Old results go first, so a search that fails or is cancelled leaves an empty list.
  manager_.SetSearchResults({});
  auto* job = new PCSessionDiscoveryJob(manager_.GetSessionParams());
  job->SetCallback(&jobDone_);
  job_ = StartTaskOrDelete(job) ? job : nullptr;
  if (job_ == nullptr) OnSearchDone(kSearchNotStarted);
}

void NetPCSessionState_SessionSearch::OnLobbyData(uint64_t lobby, bool success) {
  if (job_ != nullptr) job_->OnLobbyData(lobby, success);
}

void NetPCSessionState_SessionSearch::OnJobDone(NetTask* task) {
  job_ = nullptr;
  // The cancel is tested before the result, so a job that succeeded after a cancel still reports
  // code 3 and its lobbies are dropped.
  if (cancelled_) {
    OnSearchDone(kSearchCancelled);
    return;
  }
  if (task->GetResult() != NetTask::kResultSuccess) {
    OnSearchDone(kSearchFailed);
    return;
  }
  platform::StoreNetworking* store = platform::GetStoreNetworking();
  std::vector<NetSessionParams> found;
  if (store != nullptr) {
    for (uint64_t lobby : static_cast<PCSessionDiscoveryJob*>(task)->GetLobbies()) {
      found.push_back(SearchResultOf([store, lobby](const char* key) { return store->GetLobbyData(lobby, key); }, lobby));
    }
  }
  manager_.SetSearchResults(std::move(found));
  OnSearchDone(kSearchDone);
}

void NetPCSessionState_SessionSearch::OnSearchDone(uint32_t code) {
  manager_.RequestState(NetSessionManagerBase::kStateIdle, 0);
  if (code == kSearchDone) {
    // The event's pointer argument carries a plain number, not an address: 1 here, the codes 2 to
    // 4 below. Receivers must not dereference it.
    manager_.RaiseEvent(dtp::kSessionSearchFinished, reinterpret_cast<void*>(1));
  } else {
    manager_.RaiseEvent(dtp::kSessionSearchFailed, reinterpret_cast<void*>(static_cast<uintptr_t>(code)));
  }
}

bool NetPCSessionState_SessionSearch::Cancel() {
  if (cancelled_) return false;
  cancelled_ = true;
  return true;
}

bool NetPCSessionState_SessionSearch::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  // A job still running finishes into nothing.
  if (job_ != nullptr) job_->SetCallback(nullptr);
  job_ = nullptr;
  return true;
}

}  // namespace zyn
