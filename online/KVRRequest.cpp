/*
 * One request class serves all the account operations: its type selects the operation name, the
 * parameters and the part of the account read from the answer. SetupCall validates the account
 * while building the parameters, and codes for refused fields land in the account's own error
 * list. OnCompleted checks the answer for service errors before reading any data from it. Only a
 * request made for the current user passes its account on to the current player profile.
 */
#include "online/KVRRequest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "online/KVRResultValue.h"
#include "online/feldra/service/ZQuery.h"

namespace zyn {
namespace {

// The largest 64-bit id has 20 digits, so 21 bytes with the terminator are needed.
constexpr size_t kUserIdTextSize = 24;

RCObjectRef<KVRRequest> SubmitMembersRequest(const KVRAccount& account, int32_t type, bool currentUser,
                                      OLRequestCallback* completion) {
  RCObjectRef<KVRRequest> request(new KVRRequest(account, type, currentUser, completion));
  OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation);
  return request;
}

// Takes the array by reference so that sizeof gives the buffer's size and not a pointer's.
void FormatUserId(uint64_t userId, char (&text)[kUserIdTextSize]) { std::snprintf(text, sizeof text, "%" PRIu64, userId); }

}  // namespace

const char* KVRRequest::GetServiceOperationName() const {
  switch (type_) {
    case kLogin:
    // Both logins use one operation and differ in their parameters: the first sends an id, the
    // second a password and an email.
    case kLoginPassword: return "KVR_Login";
    case kAccount: return "KVR_Account";
    case kResendConfirmation: return "KVR_ResendConfirmationMail";
    case kLinkPlayer: return "KVR_LinkPlayer";
    case kLoginUid: return "KVR_LoginUID";
    case kRegister: return "KVR_Register";
    case kGetUserInfo: return "KVR_GetUserInfo";
    case kDeleteUser: return "KVR_DeleteUser";
    default: return "";
  }
}

bool KVRRequest::SetupCall(Feldra::ZQuery* query) {
  // Drops codes of an earlier exchange, so the list speaks only for this call.
  account_.errors.Clear();
  TextMap parameters(kParameterBuckets);
  // When a field is refused the query gets no function import, and the parameters gathered so far
  // are dropped with the map. The call still returns true.
  if (BuildParameters(parameters)) query->SetFunctionImport(GetServiceOperationName(), parameters);
  return true;
}

// The && chains stop at the first field that is refused, so their order decides which problem is
// reported: a registration with both a bad password and no nickname reports the password.
bool KVRRequest::BuildParameters(TextMap& parameters) {
  switch (type_) {
    case kLogin: return AddLoginParameters(parameters);
    case kAccount: return AddEmailParameter(parameters) && AddUserIdParameter(parameters);
    case kResendConfirmation: return AddEmailParameter(parameters);
    case kLinkPlayer:
      return AddUserIdParameter(parameters) && AddPasswordParameter(parameters) && AddEmailParameter(parameters);
    case kLoginUid: return AddUserIdParameter(parameters);
    case kLoginPassword: return AddPasswordParameter(parameters) && AddEmailParameter(parameters);
    case kRegister:
      return AddPasswordParameter(parameters) && AddEmailParameter(parameters) && AddDateOfBirthParameter(parameters) &&
             AddNicknameParameter(parameters) && AddCountryCodeParameter(parameters);
    case kGetUserInfo:
    case kDeleteUser: return AddIdentityParameter(parameters);
    default: return false;
  }
}

// The login names its id by value and type, unlike AddUserIdParameter, which sends the same number
// under "UID".
bool KVRRequest::AddLoginParameters(TextMap& parameters) {
  if (account_.userId == KVRAccount::kNilUserId) {
    account_.errors.AddCode(KVRAccount::kErrorNoUserId);
    return false;
  }
  char id[kUserIdTextSize];
  FormatUserId(account_.userId, id);
  parameters.Set("s_value", id);
  parameters.Set("s_type", "UID");
  return true;
}

bool KVRRequest::AddUserIdParameter(TextMap& parameters) {
  if (account_.userId == KVRAccount::kNilUserId) {
    account_.errors.AddCode(KVRAccount::kErrorNoUserId);
    return false;
  }
  char id[kUserIdTextSize];
  FormatUserId(account_.userId, id);
  parameters.Set("UID", id);
  return true;
}

bool KVRRequest::AddPasswordParameter(TextMap& parameters) {
  // The search stops at the field's size, so a password without a terminator is not read past its
  // end. Both limits are inclusive.
  const size_t length = strnlen(account_.password, KVRAccount::kPasswordSize);
  if (length < KVRAccount::kMinPassword || length > KVRAccount::kMaxPassword) {
    account_.errors.AddCode(KVRAccount::kErrorPassword);
    return false;
  }
  parameters.Set("password", account_.password);
  return true;
}

bool KVRRequest::AddEmailParameter(TextMap& parameters) {
  if (!account_.IsEmailValid()) return false;
  parameters.Set("email", account_.email);
  return true;
}

// Shared by the fields that only need to be present: the text must not be null, and an empty one
// adds the given code.
bool KVRRequest::AddRequiredText(TextMap& parameters, const char* name, const char* text, int32_t missingCode) {
  if (text[0] == '\0') {
    account_.errors.AddCode(missingCode);
    return false;
  }
  parameters.Set(name, text);
  return true;
}

bool KVRRequest::AddDateOfBirthParameter(TextMap& parameters) {
  return AddRequiredText(parameters, "dateOfBirth", account_.dateOfBirth, KVRAccount::kErrorNoDateOfBirth);
}

bool KVRRequest::AddNicknameParameter(TextMap& parameters) {
  return AddRequiredText(parameters, "nickname", account_.nickname, KVRAccount::kErrorNoNickname);
}

bool KVRRequest::AddCountryCodeParameter(TextMap& parameters) {
  return AddRequiredText(parameters, "countryCode", account_.countryCode, KVRAccount::kErrorNoCountryCode);
}

bool KVRRequest::AddIdentityParameter(TextMap& parameters) {
  return AddRequiredText(parameters, "qord", account_.identityCode, KVRAccount::kErrorNoIdentityCode);
}

void KVRRequest::OnCompleted() {
  // Other failures end here, with the account unread and the profile untouched. Only the id login
  // with a not-found status is turned into a success and goes on.
  if (GetResult() != zynOL::kResultSuccess) {
    // A login the service does not find is done: the account stays as it was.
    if (type_ != kLogin || GetHttpStatus() != kHttpNotFound) return;
    SetResult(zynOL::kResultSuccess);
  }
  const KVRServiceValue value(FindResultValue());
  // Service errors can come inside a successful answer. They turn the result into a failure before
  // any account data is read or passed to the profile.
  if (value.Get() != nullptr && account_.errors.Parse(value.Get())) {
    SetResult(zynOL::kResultFailed);
    return;
  }
  // Types without a case, such as registration or deletion, take nothing from the answer beyond
  // the error check.
  switch (type_) {
    case kLogin: account_.ReadAll(value.Get()); break;
    case kLinkPlayer: account_.ReadSocial(value.Get()); break;
    case kLoginUid:
    case kLoginPassword: account_.ReadIdentity(value.Get()); break;
    case kGetUserInfo: account_.ReadProfile(value.Get()); break;
    default: break;
  }
  if (!currentUser_) return;
  // Looked up now and not kept from the submit, because the current profile may have changed or
  // gone while the request was running.
  if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->UpdateMembersAccount(account_);
}

RCObjectRef<KVRRequest> RequestMembersLogin(const KVRAccount& account, OLRequestCallback* completion) {
  // The false means the answer stays in the request's own account; the caller has to take it from
  // there.
  return SubmitMembersRequest(account, KVRRequest::kLogin, false, completion);
}

RCObjectRef<KVRRequest> RequestMembersAccount(const KVRAccount& account, OLRequestCallback* completion) {
  return SubmitMembersRequest(account, KVRRequest::kAccount, false, completion);
}

RCObjectRef<KVRRequest> RequestMembersResendConfirmation(const KVRAccount& account, OLRequestCallback* completion) {
  return SubmitMembersRequest(account, KVRRequest::kResendConfirmation, false, completion);
}

RCObjectRef<KVRRequest> RequestMembersLinkPlayer(const KVRAccount& account, OLRequestCallback* completion) {
  return SubmitMembersRequest(account, KVRRequest::kLinkPlayer, false, completion);
}

RCObjectRef<KVRRequest> RequestMembersLoginCurrentUser(OLRequestCallback* completion) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // Without a profile nothing is submitted: the caller gets an empty reference and the completion
  // is not called.
  if (profile == nullptr) return RCObjectRef<KVRRequest>();
  profile->ClearMembersAccount();
  // A fresh account carries only the profile's user id, which is all the id login sends. A nil id
  // is refused later, in AddLoginParameters.
  KVRAccount account;
  account.Reset(profile->GetMembersAccount().userId);
  return SubmitMembersRequest(account, KVRRequest::kLogin, true, completion);
}

}  // namespace zyn
