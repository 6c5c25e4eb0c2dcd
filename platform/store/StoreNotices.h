#pragma once
// What a store user owes its listeners: lobby call results, peer notices (a session asked
// for, a peer gone) and lobby notices (a lobby's data changed or arrived, an invitation was
// accepted). Whoever learns one queues it under the store's lock; RunCallbacks hands
// them out one by one, each taken under that lock and told outside it, so a listener may call
// back into the store.
//
//   notices.Push({platform::StoreNotice::kConnectFail, {}, user});   // under the store's lock
//   notices.Dispatch(lock_);                                        // RunCallbacks

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "platform/store/StoreNetworking.h"

namespace platform {

struct StoreNotice {
  enum Kind { kLobbyCall, kSessionRequest, kConnectFail, kLobbyData, kJoinRequested } kind;
  StoreNetworking::LobbyCallResult call;
  /// The peer; the member of a data update; the inviting friend.
  uint64_t user;
  /// The lobby of a lobby notice, and whether its data update succeeded.
  uint64_t lobby = 0;
  bool success = false;
};

class StoreNotices {
 public:
  using LobbyCallListener = StoreNetworking::LobbyCallListener;
  using PeerListener = StoreNetworking::PeerListener;
  using LobbyListener = StoreNetworking::LobbyListener;

  /// The error a connect failure reports: the peer is gone.
  static constexpr uint8_t kErrorUserGone = 2;

  /// Each of these under the store's lock.
  void Push(const StoreNotice& notice) { queue_.push_back(notice); }
  /// A null listener forgets the call's.
  void SetCallListener(uint64_t call, LobbyCallListener* listener) {
    if (listener == nullptr) {
      callListeners_.erase(call);
    } else {
      callListeners_[call] = listener;
    }
  }
  void SetPeerListener(PeerListener* listener) { peerListener_ = listener; }
  void SetLobbyListener(LobbyListener* listener) { lobbyListener_ = listener; }

  /// Tells every queued notice; a lobby call result without a listener is dropped.
  template <class Mutex>
  void Dispatch(Mutex& lock) {
    for (;;) {
      StoreNotice notice;
      LobbyCallListener* callListener = nullptr;
      PeerListener* peerListener = nullptr;
      LobbyListener* lobbyListener = nullptr;
      {
        std::lock_guard<Mutex> hold(lock);
        if (queue_.empty()) return;
        notice = queue_.front();
        queue_.pop_front();
        if (notice.kind == StoreNotice::kLobbyCall) {
          auto it = callListeners_.find(notice.call.call);
          if (it == callListeners_.end()) continue;
          callListener = it->second;
          callListeners_.erase(it);
        } else if (notice.kind == StoreNotice::kLobbyData || notice.kind == StoreNotice::kJoinRequested) {
          lobbyListener = lobbyListener_;
        } else {
          peerListener = peerListener_;
        }
      }
      if (callListener != nullptr) callListener->OnLobbyCall(notice.call);
      if (lobbyListener != nullptr) {
        if (notice.kind == StoreNotice::kLobbyData) {
          lobbyListener->OnLobbyDataUpdate(notice.lobby, notice.user, notice.success);
        } else {
          lobbyListener->OnJoinRequested(notice.lobby, notice.user);
        }
        continue;
      }
      if (peerListener == nullptr) continue;
      if (notice.kind == StoreNotice::kSessionRequest) {
        peerListener->OnSessionRequest(notice.user);
      } else {
        peerListener->OnConnectFail(notice.user, kErrorUserGone);
      }
    }
  }

 private:
  std::deque<StoreNotice> queue_;
  std::map<uint64_t, LobbyCallListener*> callListeners_;
  PeerListener* peerListener_ = nullptr;
  LobbyListener* lobbyListener_ = nullptr;
};

}  // namespace platform
