/*
 * Holds one invitation at a time and, once the host is ready for it and its invitee is the current
 * user, asks the host to leave for it.
 */
#include "game/net/session/machine/NetInviteController.h"

#include <utility>

namespace zyn {

void NetInviteController::Add(std::unique_ptr<NetGameInvite> invite) {
  if (invite == nullptr || ShouldDrop(*invite)) return;
  held_ = std::move(invite);
  if (host_.IsPlaying()) host_.ClearNotifications();
  processNow_ = ready_;
}

void NetInviteController::Update() {
  if (processNow_) processNow_ = false;
  if (held_ == nullptr || !host_.ReadyForInvitations()) return;
  if (held_->invitee != host_.CurrentUser()) return;
  // Checked again because the user, lobby or privilege may have changed since Add.
  if (ShouldDrop(*held_)) {
    held_.reset();
    return;
  }
  host_.LeaveToAccept();
}

void NetInviteController::SetReady(bool ready) {
  ready_ = ready;
  processNow_ = ready && held_ != nullptr;
}

bool NetInviteController::ShouldDrop(const NetGameInvite& invite) {
  const uint64_t user = host_.CurrentUser();
  // An invitation for a user who is not current is kept; Update passes over it meanwhile.
  if (user == 0 || invite.invitee != user) return false;
  if (invite.inviter == user) return true;
  const uint64_t lobby = host_.CurrentLobby();
  if (lobby != NetSessionParams::kInvalidStoreId && invite.params.lobbyId == lobby) return true;
  return !host_.HasMultiplayerPrivilege();
}

}  // namespace zyn
