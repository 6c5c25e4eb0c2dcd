/*
 * Builds a hosted session in numbered steps and undoes an unfinished one on the way out. Enter
 * runs PrepareNetwork in one go, then asks for the host's own player and returns; the rest happens
 * when the player-joined event reaches OnPlayerJoined, which ends in Succeed. The shared step_
 * records how far the creation came, and Exit reads it to decide what has to be taken down. Fail
 * and Cancel only request Idle and raise an event, so the cleanup stays in Exit.
 */
#include "game/net/session/machine/NetSessionState_SessionCreate.h"

#include "game/net/objects/NetGame.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/rules/RulesGameFlow.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "net/kit/text/String.h"
#include "net/objects/session/SessionControl.h"

namespace zyn {

NetSessionState_SessionCreate::NetSessionState_SessionCreate(NetSessionManager& manager, const char* name)
    : NetSessionStateBase(name), manager_(manager), joined_(this, &NetSessionState_SessionCreate::OnPlayerJoined) {}

NetSessionState_SessionCreate::~NetSessionState_SessionCreate() = default;

void NetSessionState_SessionCreate::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  cancelled_ = false;
  kitSession_ = false;
  step_ = 0;
  if (!PrepareNetwork()) {
    Fail();
    return;
  }
  ContinueFromSession();
}

// The kit session comes before the session's objects: they are published into it.
bool NetSessionState_SessionCreate::PrepareNetwork() {
  NetSessionParams& params = manager_.GetSessionParams();
  // Kept so that Exit can put the mode back when the creation is undone.
  savedGameMode_ = params.gameMode;
  step_ = 1;
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (manager == nullptr) return false;
  // A layer that is already running is used as it is. A failure up to here leaves the step at 1,
  // below the range Exit undoes.
  if (!manager->IsRunning() && !manager->StartComLayer()) return false;
  step_ = kStepNetworkStarted;
  {
    // The block limits the kit lock to this one call; it is released before the session's objects
    // are made.
    ScopedKitLock hold(manager->GetComLayer());
    if (!Corvane::SessionControl::CreateSession(Corvane::String(params.sessionName), true)) return false;
  }
  // Set only after the kit reported success, so Exit never terminates a session that was not made
  // here.
  kitSession_ = true;
  manager_.CreateSessionObject();
  if (manager_.GetSessionCom() == nullptr) return false;
  if (NetGame::GetCurrent() == nullptr) {
    NetGame* game = NetGame::CreateMaster();
    if (game == nullptr || !game->Publish(0)) return false;
  }
  if (NetGameRules::GetCurrent() == nullptr) {
    NetGameRules* rules = NetGameRules::CreateMaster();
    if (rules == nullptr) return false;
    // The match options start at the defaults of the mode's first rules object.
    if (const GameRulesComponent* settings = FindGameRulesComponent(GetRulesGameFlow().FindResidentRulesObject(0)))
      rules->SetOverrideableValues(*settings);
  }
  step_ = kStepObjectsMade;
  step_ = kStepPublished;
  manager_.PublishSessionData();
  step_ = kStepSessionMade;
  return true;
}

void NetSessionState_SessionCreate::ContinueFromSession() {
  // The step has to be set before the request: OnPlayerJoined accepts the own player only in this
  // step, even if the event comes during the request.
  step_ = kStepOwnPlayerAsked;
  RequestOwnPlayer();
}

void NetSessionState_SessionCreate::RequestOwnPlayer() {
  manager_.Subscribe(dtp::kSessionPlayerJoined, &joined_);
  const NetSessionParams& params = manager_.GetSessionParams();
  if (!manager_.RequestPlayerInfo(manager_.GetCreateValue(), params.IsSet(NetSessionManager::kFlagPrivate),
                                  params.userIndex, nullptr)) {
    Fail();
  }
}

void NetSessionState_SessionCreate::OnPlayerJoined(dtp::SessionEvent /*event*/, void* data) {
  // Other stations' players raise the same event; only the local station's player completes the
  // creation.
  if (cancelled_ || data == nullptr || !static_cast<NetPlayerInfo*>(data)->IsOwnedByLocalStation()) return;
  if (step_ == kStepOwnPlayerAsked) Succeed();
}

void NetSessionState_SessionCreate::Succeed() {
  // Done comes first: from here Cancel refuses, and Exit leaves the new session standing.
  step_ = kStepDone;
  manager_.RequestNextStep(NetSessionManager::kStateCreating);
  manager_.RaiseEvent(dtp::kSessionCreated, NetPlayerInfo::FindLocal());
}

void NetSessionState_SessionCreate::Fail() {
  manager_.RequestState(NetSessionManagerBase::kStateIdle, 0);
  manager_.RaiseEvent(cancelled_ ? dtp::kSessionCreateCancelled : dtp::kSessionCreateFailed, nullptr);
}

bool NetSessionState_SessionCreate::Cancel() {
  // A second cancel, or one after completion, changes nothing and raises no event.
  if (cancelled_ || step_ == kStepDone) return false;
  cancelled_ = true;
  manager_.RequestState(NetSessionManagerBase::kStateIdle, 0);
  manager_.RaiseEvent(dtp::kSessionCreateCancelled, nullptr);
  return true;
}

bool NetSessionState_SessionCreate::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  // Steps 2 to 8 are undone, 9 is kept. For example, a refused CreateSession leaves step 2: the
  // network layer is stopped, but the game mode and the master objects are not touched.
  if (step_ >= kStepNetworkStarted && step_ < kStepDone) {
    NetManagerBase* manager = NetManagerBase::GetInstance();
    if (step_ >= kStepObjectsMade) {
      manager_.GetSessionParams().gameMode = savedGameMode_;
      NetGame::DeleteMaster();
      if (NetGameRules* rules = NetGameRules::GetCurrent()) rules->DeleteIfMaster();
    }
    if (NetSessionCom* sessionCom = manager_.GetSessionCom()) {
      if (manager != nullptr && manager->IsRunning()) sessionCom->DeleteIfMaster();
    }
    manager_.ForgetSessionObject();
    // The kit session is closed after the objects published into it and before the layer that
    // carries it stops.
    if (kitSession_ && manager != nullptr) {
      ScopedKitLock hold(manager->GetComLayer());
      Corvane::SessionControl::TerminateSession();
    }
    if (manager != nullptr) manager->StopComLayer();
    manager_.ResetSession();
  }
  kitSession_ = false;
  // Runs on success too, so later arrivals of players no longer reach this state.
  manager_.Unsubscribe(&joined_);
  manager_.ClearCreateValue();
  return true;
}

}  // namespace zyn
