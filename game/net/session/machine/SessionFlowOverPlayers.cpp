/*
 * Lets the host's step rules run on the live session by translating their questions and orders
 * into calls on the player informations, the session object and the manager. Players are thin
 * wrappers around pointers, so a flag set through one lands on the replicated information itself.
 * The wrappers live in this object and are reused, which limits how long a returned player stays
 * valid.
 */
#include "game/net/session/machine/SessionFlowOverPlayers.h"

#include "game/net/objects/NetSessionCom.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/DOCore.h"

namespace zyn {

uint32_t PlayerInfoFlowPlayer::Station() const { return info_->StationId(); }
uint16_t PlayerInfoFlowPlayer::SessionState() const { return info_->GetSessionState(); }
bool PlayerInfoFlowPlayer::IsGone() const { return info_->HasFlag(NetPlayerInfo::kFlagGone); }
bool PlayerInfoFlowPlayer::HasFlag(uint32_t bit) const { return info_->HasFlag(bit); }
void PlayerInfoFlowPlayer::SetFlag(uint32_t bit, bool on) { info_->SetFlag(bit, on); }

// Has to run before PlayerAt, which indexes the list built here without a check. Each call
// rebuilds the list, so references from an earlier PlayerAt no longer hold.
size_t SessionFlowOverPlayers::PlayerCount() {
  players_.clear();
  NetPlayerInfo::VisitAll([this](NetPlayerInfo& info) { players_.emplace_back(&info); });
  return players_.size();
}

// All lookups share one wrapper: a second successful call makes the player returned by the first
// stand for the new station.
SessionFlowPlayer* SessionFlowOverPlayers::FindPlayerOfStation(uint32_t station) {
  NetPlayerInfo* info = NetPlayerInfo::FindByStation(station);
  if (info == nullptr) return nullptr;
  found_ = PlayerInfoFlowPlayer(info);
  return &found_;
}

uint32_t SessionFlowOverPlayers::LocalStation() { return Corvane::DOCore::GetLocalStation().GetValue(); }

uint16_t SessionFlowOverPlayers::HostState() { return manager_.GetCurrentStateId(); }

uint64_t SessionFlowOverPlayers::SessionTime() { return manager_.GetSessionTime(); }

void SessionFlowOverPlayers::GrantState(uint32_t station, uint16_t state, uint64_t time) {
  // Without a session object the grant is dropped, not queued.
  if (NetSessionCom* sessionCom = manager_.GetSessionCom()) sessionCom->GrantStep(Corvane::DOHandle(station), state, time);
}

bool SessionFlowOverPlayers::IsSessionFlagSet(uint32_t bit) { return manager_.GetSessionParams().IsSet(bit); }

void SessionFlowOverPlayers::SetSessionFlag(uint32_t bit, bool on) { manager_.SetSessionFlagPublished(bit, on); }

// The answer is true even when there was no session object to send the units, so this
// implementation never reports a kicked player.
bool SessionFlowOverPlayers::PrepareLoadedPlayer(SessionFlowPlayer& player) {
  if (NetSessionCom* sessionCom = manager_.GetSessionCom()) sessionCom->SendLoadedUnits(Corvane::DOHandle(player.Station()));
  return true;
}

void SessionFlowOverPlayers::ResetRoundFlags() { NetPlayerInfo::ResetRound(false); }

void SessionFlowOverPlayers::ApplyTeamSwap() { manager_.ApplyTeamSwap(); }

void SessionFlowOverPlayers::PrepareMapVote() { manager_.PrepareMapVote(); }

// Does nothing until the manager has a team strategy.
void SessionFlowOverPlayers::ShuffleTeams() {
  if (ITeamAssignment* strategy = manager_.GetStrategy()) strategy->ShuffleTeams();
}

}  // namespace zyn
