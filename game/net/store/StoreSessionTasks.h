#pragma once
// The store's lobby operations as network tasks: create a lobby for the session's
// parameters, enter one, leave one, and hand its ownership to another member. Each answers
// 2 at its start when the store has no lobbies; creating and entering wait for the store's
// call result, delivered by its callbacks.
//
//   auto* create = new zyn::CreatePCSessionTask(sessions.GetSessionParams());
//   create->SetCallback(&onCreated_);      // reads create->GetLobbyId() on success
//   zyn::StartTask(create);
//
// Main thread only.

#include <cstdint>

#include "game/net/session/NetSessionParams.h"
#include "game/net/session/NetTask.h"
#include "platform/store/StoreNetworking.h"

namespace zyn {

/// A task that runs a store call; its own do-nothing completion serves when none is given.
class NetPCAsyncTask : public NetTask {
 public:
  NetPCAsyncTask();
  bool HasFailed() const { return failed_; }

 protected:
  void MarkFailed() { failed_ = true; }

 private:
  void OnOwnCompletion(NetTask* /*task*/) {}

  bool failed_ = false;
  Callback1P<NetPCAsyncTask, void, NetTask*> ownCompletion_{this, &NetPCAsyncTask::OnOwnCompletion};
};

/// A task waiting for the result of one lobby call; released when it goes.
class StoreLobbyCallTask : public NetPCAsyncTask, public platform::StoreNetworking::LobbyCallListener {
 public:
  ~StoreLobbyCallTask() override;
  /// 0 while the call is out; then 2 when it failed, else 1.
  uint32_t Poll() override;

 protected:
  /// Waits for the call's result (a call of 0 failed at once).
  void AwaitCall(platform::StoreNetworking& store, uint64_t call);
  void OnLobbyCall(const platform::StoreNetworking::LobbyCallResult& result) override;
  /// Reads the result; false marks the task failed.
  virtual bool TakeResult(const platform::StoreNetworking::LobbyCallResult& result) = 0;

 private:
  platform::StoreNetworking* store_ = nullptr;
  uint64_t call_ = 0;
};

class CreatePCSessionTask final : public StoreLobbyCallTask {
 public:
  explicit CreatePCSessionTask(const NetSessionParams& params) : params_(params) {}
  const char* GetName() const override { return "CreatePCSessionTask"; }
  /// A friends-only lobby for a private session, else a public one, for its maximum players.
  uint32_t Start() override;
  uint64_t GetLobbyId() const { return lobbyId_; }

 private:
  bool TakeResult(const platform::StoreNetworking::LobbyCallResult& result) override;

  NetSessionParams params_;
  uint64_t lobbyId_ = NetSessionParams::kInvalidStoreId;
};

class JoinPCSessionTask final : public StoreLobbyCallTask {
 public:
  explicit JoinPCSessionTask(uint64_t lobbyId) : lobbyId_(lobbyId) {}
  const char* GetName() const override { return "JoinPCSessionTask"; }
  uint32_t Start() override;
  uint64_t GetLobbyId() const { return lobbyId_; }
  /// The store's chat-room response (1: entered).
  uint32_t GetEnterResponse() const { return enterResponse_; }

 private:
  bool TakeResult(const platform::StoreNetworking::LobbyCallResult& result) override;

  uint64_t lobbyId_;
  uint32_t enterResponse_ = 0;
};

class LeavePCSessionTask final : public NetPCAsyncTask {
 public:
  explicit LeavePCSessionTask(uint64_t lobbyId) : lobbyId_(lobbyId) {}
  const char* GetName() const override { return "LeavePCSessionTask"; }
  /// Leaves at once: 1.
  uint32_t Start() override;

 private:
  uint64_t lobbyId_;
};

class MigratePCSession final : public NetPCAsyncTask {
 public:
  /// The lobby is the session's current one, `owner` the member that takes it.
  MigratePCSession(uint64_t lobbyId, uint64_t owner) : lobbyId_(lobbyId), owner_(owner) {}
  const char* GetName() const override { return "MigratePCSession"; }
  /// 1 when the store hands the lobby over, else 2.
  uint32_t Start() override;

 private:
  uint64_t lobbyId_;
  uint64_t owner_;
};

}  // namespace zyn
