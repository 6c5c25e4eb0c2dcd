#pragma once
// The members form, an overlay over the publisher hub or the profile-load screen: it checks
// the account, asks a new user for an e-mail (or an unconfirmed one to correct it), asks for
// the password when the e-mail belongs to an existing account, and sends each to the members
// service. Text is typed on the keyboard into the selected text field. The password stays in
// its buffer only until the form is left and is never logged.
//
//   0 checking -> 3 enter e-mail | 4 edit unconfirmed e-mail | closed (already linked)
//   3/4 --submit--> closed with a notice | 5 enter password (e-mail known) --submit--> closed
//   Back from 5 returns to 3; Back elsewhere closes and marks the prompt answered.

#include <cstdint>
#include <memory>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/members/UiMembersService.h"

namespace zyn {

class UiMenuStateMorvaneMembers final : public UiMenuStateGeneric {
 public:
  enum SubState : int32_t { kChecking = 0, kEnterEmail = 3, kEditEmail = 4, kEnterPassword = 5 };
  enum Row : int32_t { kRowTextField, kRowSubmit, kRowLater };
  enum TextTarget : int32_t { kTargetNone, kTargetEmail, kTargetPassword };
  /// The fields' room, their terminators included, and the characters they keep.
  static constexpr size_t kEmailBytes = 257;
  static constexpr size_t kEmailChars = 256;
  static constexpr size_t kPasswordBytes = 128;
  static constexpr size_t kPasswordChars = 127;
  static constexpr float kCloseSeconds = 0.3f;

  UiMenuStateMorvaneMembers(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;

  void SetSubState(int32_t state, bool reset);
  void ShowTypedText();
  void Submit();
  /// Lets the request go; with markDone the prompt counts as answered; with a message the
  /// form closes once its notice is dismissed, without one at once.
  void Close(bool markDone, const char* message);
  void AnimateOut();
  void OnRequestResult(int32_t result, MembersMenuRequest* request);
  void OnAccountStatus(const MembersMenuAccount& status);
  void OnNoticeClosed(int answer, int user);

  std::shared_ptr<MembersMenuRequest> request;  ///< the request in flight; null when none
  MembersMenuAccount account;
  int32_t textTarget = kTargetNone;
  float closeTimer = 0.0f;
  char email[kEmailBytes] = {};
  char password[kPasswordBytes] = {};

 private:
  void Send(MembersMenuRequest::Type type);
  void ReleaseRequest();
  void ClearPassword();
  bool BeneathIsHub() const;
  const char* Text(const char* key);

  int32_t enteredFrom_ = -1;
  Callback2P<UiMenuStateMorvaneMembers, void, int32_t, MembersMenuRequest*> requestCallback_;
  Callback2P<UiMenuStateMorvaneMembers, void, int, int> noticeCallback_;
};

}  // namespace zyn
