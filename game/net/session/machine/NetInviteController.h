#pragma once
// The invitation a player accepted outside the game (the store's overlay, the command line):
// held until the game may act on it, then turned into a leave of whatever runs now, after
// which the session manager joins the invited session. Invitations to the player's own
// session, from herself, or for another user are dropped.
//
//   controller.Add(std::make_unique<NetGameInvite>(invite));   // replaces a held one
//   each frame: controller.Update();
//   controller.SetReady(false) ... SetReady(true)              // hold while a leave runs

#include <cstdint>
#include <memory>

#include "game/net/session/NetSessionParams.h"

namespace zyn {

struct NetGameInvite {
  /// The invited session (on PC: link type 2 and its lobby id).
  NetSessionParams params{};
  /// The inviting user's store id.
  uint64_t inviter = 0;
  /// The invited user's store id (the local user).
  uint64_t invitee = 0;
};

/// What the controller asks of the session and the layers around it.
class InviteHost {
 public:
  virtual ~InviteHost() = default;
  /// The current user's store id; 0 when nobody is signed in.
  virtual uint64_t CurrentUser() = 0;
  /// The lobby id of the current session (the store's invalid id for none).
  virtual uint64_t CurrentLobby() = 0;
  /// A current profile exists and the user manager may take an invitation now.
  virtual bool ReadyForInvitations() = 0;
  /// The platform lets the user play online; false shows "Error_no_mp_privileges".
  virtual bool HasMultiplayerPrivilege() = 0;
  /// The top-level state machine stands in play, where a held invitation clears the
  /// notifications.
  virtual bool IsPlaying() = 0;
  virtual void ClearNotifications() = 0;
  /// Leaves what runs now to take the invitation.
  virtual void LeaveToAccept() = 0;
};

class NetInviteController {
 public:
  explicit NetInviteController(InviteHost& host) : host_(host) {}

  /// Keeps the invitation unless it should be dropped.
  void Add(std::unique_ptr<NetGameInvite> invite);
  /// Acts on the held invitation once the user manager is ready.
  void Update();
  void SetReady(bool ready);
  /// Whether the invitation is to be dropped rather than followed.
  bool ShouldDrop(const NetGameInvite& invite);
  /// Drops the held invitation.
  void Clear() { held_.reset(); }

  const NetGameInvite* Held() const { return held_.get(); }
  bool IsReady() const { return ready_; }
  bool ProcessNow() const { return processNow_; }

 private:
  InviteHost& host_;
  std::unique_ptr<NetGameInvite> held_;
  bool processNow_ = false;
  bool ready_ = true;
};

}  // namespace zyn
