#include "game/ui/menus/members/UiMenuStateSocialOptions.h"

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"

namespace zyn {
namespace {

constexpr const char* kHubTargetMenuLabel = "MenuLabel";
constexpr const char* kHubTargetAccountPanel = "KVR_Panel";
constexpr int32_t kHubNoHighlight = -1;

// What one link state shows: the share row's value and description, and the status lines.
struct LinkTexts {
  const char* shareValue;
  const char* shareDescription;
  const char* statusTitle;
  const char* statusDetail;
};
constexpr LinkTexts kUnconfirmedTexts = {"$KVR_EmailUnconfirmed", "KVR_EmailIsNotConfirmed", "KVR_EmailUnconfirmed",
                                         "KVR_EmailIsNotConfirmed"};
constexpr LinkTexts kSocialUnlinkedTexts = {"$KVR_FacebookNotLinked", "KVR_FacebookAccountIsNotLinked", "KVR_Linked",
                                            "KVR_AccountAlreadyLinked"};
constexpr LinkTexts kNotLinkedTexts = {"$KVR_NotLinked", "KVR_AccountIsNotLinked", "KVR_NotLinked",
                                       "KVR_AccountIsNotLinked"};
constexpr const char* kLinkedTitle = "KVR_Linked";
constexpr const char* kLinkedDetail = "KVR_AccountAlreadyLinked";
constexpr const char* kShareOn = "$Menu_On";
constexpr const char* kShareOff = "$Menu_Off";
constexpr const char* kShareDescription = "$OptionsMenu_ShareDesc";

bool HubShareEnabled() {
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr && profile->GetShareEnabled();
}

}  // namespace

UiMenuStateSocialOptions::UiMenuStateSocialOptions(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      statusCallback_(this, &UiMenuStateSocialOptions::OnStatusResult) {}

const char* UiMenuStateSocialOptions::Text(const char* key) {
  return Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key;
}

void UiMenuStateSocialOptions::Message(const char* key) { ShowMenuMessage(*this, key); }

bool UiMenuStateSocialOptions::OnEnter(int32_t from, int32_t to) {
  if (!EnterWithInputDelay(from, to)) return false;
  RequestAccountStatus();
  return true;
}

void UiMenuStateSocialOptions::RequestAccountStatus() {
  CallPanel("SetKVRStatusChecked", {flashkit::Value(false)});
  CallPanel("SetKVRStatusText", {flashkit::Value(Text("KVR_Connecting")), flashkit::Value(Text("KVR_CheckingStatus")),
                                 flashkit::Value(true)});
  const uint64_t user = ProfileMembersUserId();
  account.ResetFor(user);
  ResetProfileMembersAccount();
  if (statusRequest != nullptr && statusRequest->GetType() == MembersMenuRequest::kReadStatus &&
      statusRequest->Account().userId == user)
    return;
  // Held before it is sent: a service that answers at once finds it the current request.
  statusRequest = std::make_shared<MembersMenuRequest>(MembersMenuRequest::kReadStatus, account, &statusCallback_);
  const std::shared_ptr<MembersMenuRequest> sent = statusRequest;
  GetUiMembersService().Submit(sent);
}

void UiMenuStateSocialOptions::OnStatusResult(int32_t result, MembersMenuRequest* request) {
  if (request == nullptr || request != statusRequest.get()) return;  // an older check's answer
  const std::shared_ptr<MembersMenuRequest> answered = std::move(statusRequest);
  if (Manager() == nullptr || Manager()->CurrentId() != Id()) return;  // the player left the hub
  if (result == MembersMenuRequest::kResultSuccess) {
    account = request->Account();
    StoreProfileMembersAccount(account);
    ShowAccount();
  } else {
    ShowFailure(result);
  }
  SetHighlight(selectedIndex, 0);
}

void UiMenuStateSocialOptions::ShowAccount() {
  const auto show = [this](const LinkTexts& texts) {
    CallPanel("SetShareText", {flashkit::Value(Text(texts.shareValue)), flashkit::Value(Text(texts.shareDescription)),
                               flashkit::Value(false)});
    CallPanel("SetKVRStatusText", {flashkit::Value(Text(texts.statusTitle)), flashkit::Value(Text(texts.statusDetail)),
                                   flashkit::Value(false)});
  };
  if (account.linkState == MembersMenuAccount::kLinkedUnconfirmed) {
    show(kUnconfirmedTexts);
  } else if (IsLinked() && account.socialLinked) {
    SendShareOption(false);
    CallPanel("SetKVRConfirmed", {flashkit::Value(true)});
    CallPanel("SetKVRStatusText", {flashkit::Value(Text(kLinkedTitle)), flashkit::Value(Text(kLinkedDetail)),
                                   flashkit::Value(false)});
  } else if (IsLinked()) {
    show(kSocialUnlinkedTexts);
    CallPanel("SetKVRConfirmed", {flashkit::Value(false)});
  } else {
    show(kNotLinkedTexts);
  }
  CallPanel("SetKVRStatusChecked", {flashkit::Value(true)});
}

void UiMenuStateSocialOptions::ShowFailure(int32_t result) {
  const char* errorKey = result == MembersMenuRequest::kResultNotOnline ? "KVR_ErrorNotOnline" : "KVR_ErrorServer";
  const flashkit::Value notLinked(Text("$KVR_NotLinked"));
  const flashkit::Value error(Text(errorKey));
  CallPanel("SetKVRStatusChecked", {flashkit::Value(true)});
  CallPanel("SetKVRConfirmed", {flashkit::Value(false)});
  CallPanel("SetShareText", {notLinked, error, flashkit::Value(false)});
  CallPanel("SetKVRStatusText", {notLinked, error, flashkit::Value(false)});
  Message(errorKey);
}

void UiMenuStateSocialOptions::SendShareOption(bool fromInput) {
  CallPanel("SetShareText", {flashkit::Value(Text(HubShareEnabled() ? kShareOn : kShareOff)),
                             flashkit::Value(Text(kShareDescription)), flashkit::Value(fromInput)});
}

bool UiMenuStateSocialOptions::PassesDuringCheck(int32_t code) {
  return code == kMenuCodeBack || code == kMenuCodePreviousPage || code == kMenuCodeNextPage;
}

void UiMenuStateSocialOptions::OnButtonDown(int32_t code, int32_t value) {
  if (statusRequest != nullptr && !PassesDuringCheck(code)) return;
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  const bool socialReady = IsLinked() && account.socialLinked;
  switch (code) {
    case kMenuCodeBack: Manager()->PopState(true, 0.0f); return;
    case kMenuCodeLeft:
    case kMenuCodeRight:
      if (selectedIndex != kRowShare || !socialReady) return;
      if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile())
        profile->SetShareEnabled(!profile->GetShareEnabled());
      SendShareOption(true);
      PlayMenuSound(kMenuSoundOption);
      return;
    case kMenuCodeSelect:
      if (selectedIndex == kRowMembers) {
        PlayMenuSound(kMenuSoundMove);
        if (IsLinked())
          Message("OptionsMenu_CannotOpenKVRDialog");
        else
          Manager()->PushState(kMenuStateMembersForm, 0.0f);
      } else if (selectedIndex == kRowShare) {
        if (IsLinked() && !account.socialLinked) {
          RequestAccountStatus();  // the player may have linked the social network meanwhile
          PlayMenuSound(kMenuSoundSelect);
        } else if (!IsLinked()) {
          PlayMenuSound(kMenuSoundMove);
          Message("OptionsMenu_CannotChangeShareDialog");
        }
      }
      return;
    default: return;
  }
}

void UiMenuStateSocialOptions::OnButtonRepeat(int32_t code, int32_t value) {
  if (statusRequest != nullptr && !PassesDuringCheck(code)) return;
  UiMenuStateGeneric::OnButtonRepeat(code, value);
}

void UiMenuStateSocialOptions::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kHubTargetMenuLabel)) {
    if (kind == kBackLabelKind) {
      OnButtonDown(kMenuCodeBack, 0);
      return;
    }
    if (index != selectedIndex) {
      SetSelectedIndex(index);
      CallPanel("HighlightItem", {flashkit::Value(static_cast<double>(index))});
      PlayMenuSound(kMenuSoundMove);
      return;
    }
  } else if (!IsPanelTarget(target, kHubTargetAccountPanel)) {
    return;
  }
  // A click on the selected row, or on the account panel, acts on the selection.
  const bool toggles = selectedIndex == kRowShare && IsLinked() && account.socialLinked;
  OnButtonDown(toggles ? kMenuCodeRight : kMenuCodeSelect, 0);
}

void UiMenuStateSocialOptions::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kHubTargetMenuLabel))
    CallPanel("HighlightItem", {flashkit::Value(static_cast<double>(index))});
  else
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStateSocialOptions::OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* target) {
  if (IsPanelTarget(target, kHubTargetMenuLabel)) CallPanel("HighlightItem", {flashkit::Value(static_cast<double>(kHubNoHighlight))});
}

void UiMenuStateSocialOptions::OnImageArrived(const MenuImageData& /*data*/, uint32_t /*textureId*/,
                                              uintptr_t receiverWord) {
  CallPanel("onImageLoaded", {flashkit::Value(static_cast<double>(receiverWord))});
}

}  // namespace zyn
