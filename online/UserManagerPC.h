#pragma once
// The local user of the console-style user model (which index is active) and, on this
// platform, the store's view of the player: whether the store client reaches its servers,
// and what happens when that or the multiplayer connection is lost: the menus are reset
// or the game returns to the main menu, and a warning is queued for the player.
//
//   per frame: zyn::UserManagerPC::GetInstance().Update();
//   if (manager.IsStoreLoggedOn() && manager.IsServiceAvailable()) ... online actions ...
//
// The slot's default is the store's user manager itself; tests put a fake UserManager in.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The active user of a manager without one.
constexpr uint8_t kNoActiveUser = 0xFF;

class UserManager {
 public:
  virtual ~UserManager() = default;
  UserManager() = default;
  UserManager(const UserManager&) = delete;
  UserManager& operator=(const UserManager&) = delete;

  virtual void Update() {}
  /// Stores the index and makes it the online layer's active user.
  virtual void SetActiveUser(uint8_t index);
  virtual bool SetUserPresent(uint8_t flag) {
    (void)flag;
    return false;
  }
  virtual void SetUserValue(uint8_t index, uint8_t value);
  virtual void HandleSessionLoss(int32_t reason) { (void)reason; }
  /// True when the user is signed in and connected (the store and the service).
  virtual bool IsSignedInAndConnected() const { return false; }
  /// The active user's index, kNoActiveUser for none.
  virtual uint8_t ActiveUser() const { return activeUser_; }

  void SetUserValueOfActive(uint8_t value) { SetUserValue(0, value); }
  uint8_t GetUserValue() const { return userRecord_.value; }

 protected:
  struct UserRecord {
    uint8_t value = 0;
    uint8_t present = kNoActiveUser;
    uint32_t words[2] = {};
  };
  UserRecord userRecord_;
  uint8_t activeUser_ = 0;
  uint8_t userFlag_ = 0;
  uint8_t userCount_ = 0;
};

class UserManagerPC final : public UserManager {
 public:
  /// The main menu's menu states that may not act on an invitation.
  static constexpr int32_t kNoInviteMenuStates[] = {0, 1, 2, 3, 4, 56, 58};
  /// The online menus a sign-in change resets.
  static constexpr int32_t kOnlineMenuStates[] = {16, 19, 21, 25, 26, 27, 28, 31, 32, 33, 34,
                                                   47, 48, 66, 67, 68, 74, 75, 78, 79, 80};
  static constexpr int32_t kSigninResetMenuState = 58;
  static constexpr int32_t kMainMenuState = 5;
  static constexpr int32_t kSigninChangeReturnReason = 4;
  static constexpr int32_t kSessionLossReturnReason = 2;
  static constexpr int32_t kReturnSecondArgument = 3;
  static constexpr const char* kConnectionLostKey = "KVR_ConnectionLost";
  static constexpr const char* kSigninChangedKey = "Warning_SigninChanged";

  /// The user manager in force (UserManagerSlot().Get()).
  static UserManager& GetInstance();

  /// Listens to the store's servers events.
  UserManagerPC();
  ~UserManagerPC() override;

  void Update() override;
  bool SetUserPresent(uint8_t flag) override;
  void HandleSessionLoss(int32_t reason) override;
  bool IsSignedInAndConnected() const override { return IsStoreLoggedOn() && IsServiceAvailable(); }

  /// The store's logged-on answer, asked once and then following its events.
  bool IsStoreLoggedOn() const;
  /// The online layer's web-service client is available.
  bool IsServiceAvailable() const;
  bool CanActOnInvite() const;
  /// The multiplayer connection-check task finished with the result (1 success).
  void OnConnectionTaskDone(int32_t result);
  void OnServersConnected();
  void OnServersDisconnected();
  bool IsNoticePending() const { return noticePending_; }

 private:
  static void OnStoreEvent(int32_t event, void* user);
  void HandleSigninChange();
  void ResetMenus(int32_t firstState, bool thenMainMenu);
  void QueueNotice();

  bool noticePending_ = false;
  mutable bool loggedOn_ = false;
  mutable bool loggedOnKnown_ = false;
  bool taskSeen_ = false;
  bool taskEverSucceeded_ = false;
  bool lastTaskSucceeded_ = true;
  // The ids of the two notices once queued; later notices show the same error again.
  int32_t connectionLostNotice_ = -1;
  int32_t signinChangedNotice_ = -1;
};

/// The user manager in force.
ServiceSlot<UserManager>& UserManagerSlot();

}  // namespace zyn
