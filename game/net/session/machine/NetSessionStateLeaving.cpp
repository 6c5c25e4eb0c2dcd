/*
 * Takes the station out of its session in stages spread over several updates. Enter picks up a
 * failed join's reason and starts the leave. A host then hands the session over or keeps retrying
 * until nobody else is left, while a client logs out first. These paths meet in Finish, which
 * stops the network layer. Update watches for that stop and lets Done clean up and either show the
 * failure message or ask for Idle. Exit tells the listeners how the leave ended.
 */
#include "game/net/session/machine/NetSessionStateLeaving.h"

#include "engine/core/notify/ErrorManager.h"
#include "game/net/objects/NetGame.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionManager.h"

namespace zyn {
namespace {

constexpr uint16_t kStateNone = 0;
/// A leave with more than this many players left waits for them.
constexpr uint32_t kLastPlayer = 1;

}  // namespace

NetSessionStateLeaving::NetSessionStateLeaving(NetSessionManager& manager, const char* name)
    : NetSessionStateBase(name),
      manager_(manager),
      errorResult_(this, &NetSessionStateLeaving::OnErrorClosed),
      migrationDone_(this, &NetSessionStateLeaving::OnMigrationFinished) {
  // Marks each slot as not yet registered, which PrepareMessages tests before it adds a message.
  messages_.fill(kNoMessage);
}

NetSessionStateLeaving::~NetSessionStateLeaving() = default;

bool NetSessionStateLeaving::CanLeave(uint16_t next) { return next == kStateNone || next == NetSessionManagerBase::kStateIdle; }

void NetSessionStateLeaving::PrepareMessages() {
  ErrorManager* errors = GetErrorManager();
  if (errors == nullptr) return;
  NetShellServices& shell = GetNetShellServices();
  for (uint32_t reason = 0; reason < kReasonCount; ++reason) {
    // The ids outlive a single leave, so a second failed join reuses them instead of queueing the
    // same errors again.
    if (messages_[reason] != kNoMessage) continue;
    messages_[reason] = errors->AddError(kMessagePriority, nullptr, &errorResult_, shell.LocalizeString(JoinErrorTextId(reason)));
  }
}

void NetSessionStateLeaving::Enter(uint16_t previous, uint16_t /*current*/) {
  finished_ = false;
  done_ = false;
  stopHandled_ = false;
  NetMatchServices& services = GetNetMatchServices();
  if (manager_.IsSessionClosing() && (NetManagerBase::IsHost() || NetManagerBase::IsClient())) {
    services.ClearNotifications();
    services.ShowNotification(kSessionLostText);
  }
  // Only a leave straight out of Joining carries a reason; from any other state it stays 0.
  reason_ = 0;
  if (previous == NetSessionManagerBase::kStateJoining) {
    if (const NetSessionStateBase* join = manager_.GetState(previous)) reason_ = join->GetFailureReason();
    PrepareMessages();
  }
  StartLeave();
}

void NetSessionStateLeaving::StartLeave() {
  // Cleared on each attempt, so a hand-over that succeeds on a retry stops Update from starting
  // another one.
  retry_ = false;
  if (manager_.IsHosting() && NetManagerBase::IsHost()) {
    if (manager_.HandOverHost(true)) {
      manager_.Subscribe(dtp::kSessionMigrationFinished, &migrationDone_);
      return;
    }
    // With 3 places filled the host stays and Update tries again; with 1 it goes on to Finish.
    if (manager_.GetSessionParams().TotalFilled() > kLastPlayer) {
      retry_ = true;
      return;
    }
    manager_.RaiseEvent(dtp::kSessionLeaving, NetPlayerInfo::FindLocal());
  } else if (NetManagerBase::IsClient()) {
    // The host hears of the leave before the connection goes, so it marks the player gone.
    NetGame* game = NetGame::GetCurrent();
    const NetPlayerInfo* local = NetPlayerInfo::FindLocal();
    if (game != nullptr && local != nullptr && manager_.GetSessionCom() != nullptr) game->SendLogout(local->PeekHandle());
  }
  Finish();
}

void NetSessionStateLeaving::OnMigrationFinished(dtp::SessionEvent /*event*/, void* /*data*/) {
  manager_.Unsubscribe(&migrationDone_);
  Finish();
}

bool NetSessionStateLeaving::IsComLayerStopped() const {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager == nullptr || manager->GetComLayer() == nullptr || !manager->GetComLayer()->IsActive();
}

void NetSessionStateLeaving::Update() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (retry_ && (manager == nullptr || !manager->IsSessionBusy())) StartLeave();
  // The layer also counts as stopped when there is no manager, so finished_ must come first. The
  // stopHandled_ latch makes OnNetworkStopped run once per leave, even when an override reaches
  // Done only in a later update.
  if (finished_ && !done_ && !stopHandled_ && IsComLayerStopped()) {
    stopHandled_ = true;
    OnNetworkStopped();
  }
}

void NetSessionStateLeaving::Finish() {
  if (finished_) return;
  finished_ = true;
  manager_.ForgetSessionObject();
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->StopComLayer();
}

void NetSessionStateLeaving::Done() {
  done_ = true;
  manager_.Unsubscribe(&migrationDone_);
  GetNetMatchServices().SetOnlineSessionId(kNoSessionId);
  // Must be read before ResetSession below puts the default parameters back.
  const bool quiet = manager_.GetSessionParams().IsLocalSet(NetSessionManager::kLocalQuiet);
  ErrorManager* errors = GetErrorManager();
  // Keeps the index inside the table: a reason of 30 shows the generic message, while the generic
  // reason itself shows none.
  const uint32_t shown = reason_ < kReasonCount ? reason_ : kJoinReasonGeneric;
  if (reason_ != kJoinReasonNone && reason_ != kJoinReasonSuccess && !quiet && reason_ != kJoinReasonGeneric &&
      errors != nullptr && messages_[shown] != kNoMessage) {
    // Idle is not requested on this path; OnErrorClosed does that when the message is closed.
    errors->SetErrorState(messages_[shown], kErrorShownAsMessage, 1);
  } else {
    manager_.RequestState(NetSessionManagerBase::kStateIdle, 0);
  }
  manager_.ResetSession();
  leaveMode_ = kDefaultLeaveMode;
}

void NetSessionStateLeaving::OnErrorClosed(int /*answer*/, int /*user*/) {
  manager_.RequestState(NetSessionManagerBase::kStateIdle, 0);
}

bool NetSessionStateLeaving::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  // None may follow this state before a hand-over has finished, so the subscription is dropped
  // here as well.
  manager_.Unsubscribe(&migrationDone_);
  if (reason_ != kJoinReasonNone) {
    // The reason travels as the pointer's value: reason 7 arrives as address 7, to be cast back
    // and not dereferenced.
    manager_.RaiseEvent(dtp::kSessionLeftWithReason, reinterpret_cast<void*>(static_cast<uintptr_t>(reason_)));
  } else {
    manager_.RaiseEvent(dtp::kSessionLeft, nullptr);
  }
  return true;
}

}  // namespace zyn
