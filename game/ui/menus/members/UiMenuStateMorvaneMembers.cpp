#include "game/ui/menus/members/UiMenuStateMorvaneMembers.h"

#include <cstring>
#include <strings.h>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/members/UiMenuStateSocialOptions.h"
#include "game/ui/menus/members/UiTextEntry.h"

namespace zyn {
namespace {

constexpr int32_t kMenuStateProfileLoadScreen = 3;
constexpr const char* kMembersTargetMenuLabel = "MenuLabel";
constexpr const char* kMembersTargetTextField = "TextField";
constexpr bool kMembersSaveProfileNow = true;

}  // namespace

UiMenuStateMorvaneMembers::UiMenuStateMorvaneMembers(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      requestCallback_(this, &UiMenuStateMorvaneMembers::OnRequestResult),
      noticeCallback_(this, &UiMenuStateMorvaneMembers::OnNoticeClosed) {
  GetUiTextEntry().ClearTypedChars();
}

const char* UiMenuStateMorvaneMembers::Text(const char* key) {
  return Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key;
}

bool UiMenuStateMorvaneMembers::BeneathIsHub() const {
  return Manager() != nullptr && Manager()->PreviousId() == kMenuStatePublisherHub;
}

bool UiMenuStateMorvaneMembers::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  enteredFrom_ = from;
  SetSubState(kChecking, true);
  closeTimer = 0.0f;
  textTarget = kTargetNone;
  account.ResetFor(ProfileMembersUserId());
  ResetProfileMembersAccount();
  if (from != kMenuStateProfileLoadScreen) ShowWaiting(true);
  Send(MembersMenuRequest::kReadStatus);
  return true;
}

void UiMenuStateMorvaneMembers::Send(MembersMenuRequest::Type type) {
  // Held before it is sent: a service that answers at once finds it the current request.
  request = std::make_shared<MembersMenuRequest>(type, account, &requestCallback_);
  const std::shared_ptr<MembersMenuRequest> sent = request;
  ClearPassword();  // the request carries its own copy
  GetUiMembersService().Submit(sent);
}

void UiMenuStateMorvaneMembers::ReleaseRequest() { request.reset(); }

void UiMenuStateMorvaneMembers::ClearPassword() {
  account.password.assign(account.password.size(), '\0');
  account.password.clear();
}

void UiMenuStateMorvaneMembers::SetSubState(int32_t state, bool reset) {
  UiMenuStateBase::SetSubState(state);
  GetNumNavItems();
  SetSelectedIndex(kRowTextField);
  SetHighlight(kRowTextField, 0);
  if (!reset || (state != kEnterEmail && state != kEditEmail)) return;
  textTarget = kTargetNone;
  if (state == kEditEmail) {
    std::strncpy(email, account.email.c_str(), kEmailChars);
    email[kEmailChars] = '\0';
    CallPanel("UpdateEmail", {flashkit::Value(email), flashkit::Value(true)});
  }
}

void UiMenuStateMorvaneMembers::ShowTypedText() {
  if (subState == kEnterEmail || subState == kEditEmail)
    CallPanel("UpdateEmail", {flashkit::Value(email)});
  else if (subState == kEnterPassword)
    CallPanel("UpdatePassword", {flashkit::Value(password)});
}

void UiMenuStateMorvaneMembers::OnRequestResult(int32_t result, MembersMenuRequest* answered) {
  if (answered == nullptr || answered != request.get()) return;  // a released request's late answer
  const std::shared_ptr<MembersMenuRequest> held = request;  // kept alive while it is read
  const MembersMenuRequest::Type type = answered->GetType();
  const MembersMenuAccount& returned = answered->Account();
  if (result == MembersMenuRequest::kResultSuccess) {
    switch (type) {
      case MembersMenuRequest::kReadStatus:
        StoreProfileMembersAccount(returned);
        OnAccountStatus(returned);
        break;
      case MembersMenuRequest::kSubmitEmail: Close(false, "KVR_PleaseConfirmYourEmail"); break;
      case MembersMenuRequest::kSubmitSameEmail: Close(true, "KVR_PleaseConfirmYourEmail"); break;
      case MembersMenuRequest::kSubmitPassword:
        StoreProfileMembersAccount(returned);
        Close(true, "KVR_LinkSuccess");
        break;
    }
  } else if (type == MembersMenuRequest::kSubmitEmail && returned.HasError(MembersMenuAccount::kErrorAccountExists)) {
    SetSubState(kEnterPassword, true);
  } else if (returned.HasError(MembersMenuAccount::kErrorEmail)) {
    ShowMenuMessage(*this, "KVR_ErrorEmail");
  } else if (returned.HasError(MembersMenuAccount::kErrorPassword)) {
    ShowMenuMessage(*this, "KVR_ErrorPassword");
  } else if (result == MembersMenuRequest::kResultNotOnline) {
    Close(false, "KVR_ErrorNotOnline");
  } else {
    Close(false, BeneathIsHub() ? "KVR_ErrorServer" : nullptr);
  }
  if (request.get() == answered) ReleaseRequest();
  ShowWaiting(false);
}

void UiMenuStateMorvaneMembers::OnAccountStatus(const MembersMenuAccount& status) {
  account = status;
  switch (account.linkState) {
    case MembersMenuAccount::kLinkedUnconfirmed:
      SetSubState(kEditEmail, true);
      CallPanel("AnimateIn");
      return;
    case MembersMenuAccount::kNotLinked:
      SetSubState(kEnterEmail, true);
      CallPanel("AnimateIn");
      return;
    case MembersMenuAccount::kLinked:
      if (subState != kChecking) return;
      ReleaseRequest();
      if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetMembersPromptDone();
      GetUiGameServices().RequestProfileSave(kMembersSaveProfileNow);
      AnimateOut();  // a linked user never sees the form
      return;
    default: return;
  }
}

void UiMenuStateMorvaneMembers::Submit() {
  if (closeTimer > 0.0f || subState == kChecking) return;
  switch (selectedIndex) {
    case kRowTextField:
      if (!GetUiTextEntry().IsKeyboardPresent()) {
        // Without a keyboard the store's text input would open; with no store client here the
        // field simply becomes the target.
        PlayMenuSound(kMenuSoundMove);
        textTarget = subState == kEnterPassword ? kTargetPassword : kTargetEmail;
      }
      return;
    case kRowSubmit:
      PlayMenuSound(kMenuSoundMove);
      ShowWaiting(true);
      if (subState == kEnterPassword) {
        account.password = password;
        Send(MembersMenuRequest::kSubmitPassword);
      } else {
        const bool unchanged = subState == kEditEmail && strcasecmp(email, account.email.c_str()) == 0;
        account.email = email;
        Send(unchanged ? MembersMenuRequest::kSubmitSameEmail : MembersMenuRequest::kSubmitEmail);
      }
      return;
    case kRowLater:
      if (subState == kEnterPassword) return;
      PlayMenuSound(kMenuSoundMove);
      Close(true, BeneathIsHub() ? nullptr : "KVR_AccessKVRLater");
      return;
    default: return;
  }
}

void UiMenuStateMorvaneMembers::Update(float seconds) {
  UiTextEntry& typing = GetUiTextEntry();
  while (const char16_t typed = typing.PopTypedChar()) {
    if (selectedIndex != kRowTextField) continue;
    if (subState == kEnterEmail || subState == kEditEmail)
      typing.EditTextField(typed, email, kEmailBytes, kEmailChars);
    else if (subState == kEnterPassword)
      typing.EditTextField(typed, password, kPasswordBytes, kPasswordChars);
    ShowTypedText();
  }
  if (closeTimer <= 0.0f) return;
  closeTimer -= seconds;
  if (closeTimer > 0.0f || Manager() == nullptr) return;
  if (BeneathIsHub())
    static_cast<UiMenuStateSocialOptions&>(Manager()->GetStateUnchecked(kMenuStatePublisherHub)).RequestAccountStatus();
  Manager()->PopState(true, 0.0f);
}

void UiMenuStateMorvaneMembers::OnButtonDown(int32_t code, int32_t value) {
  if (subState == kChecking || (request != nullptr && code != kMenuCodeBack)) return;
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) {
    if (subState == kEnterPassword)
      SetSubState(kEnterEmail, true);
    else
      Close(true, BeneathIsHub() ? nullptr : "KVR_AccessKVRLater");
  } else if (code == kMenuCodeSelect) {
    Submit();
  }
}

void UiMenuStateMorvaneMembers::OnButtonRepeat(int32_t code, int32_t value) {
  if (request != nullptr && code != kMenuCodeBack) return;
  UiMenuStateGeneric::OnButtonRepeat(code, value);
}

void UiMenuStateMorvaneMembers::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kMembersTargetMenuLabel)) {
    SetSelectedIndex(index);
    OnButtonDown(kind == kBackLabelKind ? kMenuCodeBack : kMenuCodeSelect, 0);
  } else if (IsPanelTarget(target, kMembersTargetTextField)) {
    SetSelectedIndex(index);
    SetHighlight(index, 0);
  } else {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  }
}

void UiMenuStateMorvaneMembers::Close(bool markDone, const char* message) {
  ReleaseRequest();
  if (markDone) {
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetMembersPromptDone();
    GetUiGameServices().RequestProfileSave(kMembersSaveProfileNow);
  }
  if (message != nullptr)
    QueueMenuMessage(Text(message), &noticeCallback_);
  else
    AnimateOut();
}

void UiMenuStateMorvaneMembers::OnNoticeClosed(int /*answer*/, int /*user*/) {
  if (Manager() != nullptr && Manager()->CurrentId() == Id()) AnimateOut();
}

void UiMenuStateMorvaneMembers::AnimateOut() {
  CallPanel("AnimateOut");
  closeTimer = kCloseSeconds;
}

bool UiMenuStateMorvaneMembers::OnExit(int32_t from, int32_t to) {
  ReleaseRequest();
  ShowWaiting(false);
  SetSubState(kChecking, true);
  std::memset(email, 0, sizeof(email));
  std::memset(password, 0, sizeof(password));
  ClearPassword();
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
