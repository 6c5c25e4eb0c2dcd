/*
 * Runs lobby operations as tasks that are started once and then polled. Leaving and handing over
 * finish inside Start, while creating and joining register for a call result and stay running
 * until OnLobbyCall clears call_. Poll then reads the failure mark.
 */
#include "game/net/store/StoreSessionTasks.h"

namespace zyn {

using platform::StoreNetworking;

NetPCAsyncTask::NetPCAsyncTask() { SetCallback(&ownCompletion_); }

StoreLobbyCallTask::~StoreLobbyCallTask() {
  // Only a call still out is detached; without this the store would deliver its result to a
  // destroyed task.
  if (store_ != nullptr && call_ != 0) store_->SetLobbyCallListener(call_, nullptr);
}

void StoreLobbyCallTask::AwaitCall(StoreNetworking& store, uint64_t call) {
  if (call == 0) {
    // Start still answers running in this case; the failure shows at the next Poll, since call_
    // stays 0.
    MarkFailed();
    return;
  }
  store_ = &store;
  // The id is set before registering, so a result delivered during registration is not overwritten
  // and left waiting forever.
  call_ = call;
  store.SetLobbyCallListener(call, this);
}

void StoreLobbyCallTask::OnLobbyCall(const StoreNetworking::LobbyCallResult& result) {
  call_ = 0;
  // After an I/O failure TakeResult is not called, so a join's enter response stays 0.
  if (result.ioFailure || !TakeResult(result)) MarkFailed();
}

uint32_t StoreLobbyCallTask::Poll() {
  if (call_ != 0) return kResultRunning;
  return HasFailed() ? kResultFailure : kResultSuccess;
}

uint32_t CreatePCSessionTask::Start() {
  StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return kResultFailure;
  const uint32_t type =
      params_.IsSet(NetSessionParams::kFlagPrivate) ? StoreNetworking::kLobbyFriendsOnly : StoreNetworking::kLobbyPublic;
  AwaitCall(*store, store->CreateLobby(type, params_.maximumPlayers));
  return kResultRunning;
}

bool CreatePCSessionTask::TakeResult(const StoreNetworking::LobbyCallResult& result) {
  if (result.result != StoreNetworking::kResultOk) return false;
  lobbyId_ = result.lobbyId;
  return true;
}

uint32_t JoinPCSessionTask::Start() {
  StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return kResultFailure;
  AwaitCall(*store, store->JoinLobby(lobbyId_));
  return kResultRunning;
}

bool JoinPCSessionTask::TakeResult(const StoreNetworking::LobbyCallResult& result) {
  // The response is kept before it is judged, so a refused join can still tell its reason.
  enterResponse_ = result.result;
  return result.result == StoreNetworking::kResultOk;
}

uint32_t LeavePCSessionTask::Start() {
  StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return kResultFailure;
  store->LeaveLobby(lobbyId_);
  return kResultSuccess;
}

uint32_t MigratePCSession::Start() {
  StoreNetworking* store = platform::GetStoreNetworking();
  if (store == nullptr) return kResultFailure;
  return store->SetLobbyOwner(lobbyId_, owner_) ? kResultSuccess : kResultFailure;
}

}  // namespace zyn
