#pragma once
// The members service's operations: log in (by store user, or by e-mail and password),
// look up or create an account for an e-mail, resend the confirmation mail, link the player
// to an account, register, read and delete a user. Each request checks what it sends first
// (client-side codes 2 to 6, 102 and 107 in its account's error list, and nothing reaches
// the service); the service's own codes end it with result 2; its answer is read into the
// request's copy of the account. Passwords and e-mail addresses are never logged.
//
//   zyn::RCObjectRef<zyn::KVRRequest> link = zyn::RequestMembersLinkPlayer(account, &onLinked);
//   ... onLinked(result, request): static_cast<zyn::KVRRequest*>(request)->GetAccount().errors

#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "game/player/profile/KVRAccount.h"
#include "online/OLRequest.h"
#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/text/ZString.h"

namespace zyn {

class KVRRequest final : public OLRequest {
 public:
  static constexpr int32_t kRequestKind = 7;
  enum Type : int32_t {
    kLogin = 1,
    kAccount = 2,
    kResendConfirmation = 3,
    kLinkPlayer = 4,
    kLoginUid = 5,
    kLoginPassword = 6,
    kRegister = 7,
    kGetUserInfo = 8,
    kDeleteUser = 9,
  };

  KVRRequest(const KVRAccount& account, int32_t type, bool currentUser, OLRequestCallback* completion)
      : OLRequest(kRequestKind, completion), account_(account), type_(type), currentUser_(currentUser) {}

  const char* GetServiceOperationName() const override;
  /// Always set up: a request whose checks failed goes out with no operation, and the data
  /// service completes it at once as not found.
  bool SetupCall(Feldra::ZQuery* query) override;
  void OnCompleted() override;

  int32_t GetType() const { return type_; }
  bool IsCurrentUser() const { return currentUser_; }
  const KVRAccount& GetAccount() const { return account_; }

 private:
  using TextMap = Feldra::TMap<Feldra::ZString, Feldra::ZString>;
  bool BuildParameters(TextMap& parameters);
  bool AddLoginParameters(TextMap& parameters);
  bool AddUserIdParameter(TextMap& parameters);
  bool AddPasswordParameter(TextMap& parameters);
  bool AddEmailParameter(TextMap& parameters);
  bool AddDateOfBirthParameter(TextMap& parameters);
  bool AddNicknameParameter(TextMap& parameters);
  bool AddCountryCodeParameter(TextMap& parameters);
  bool AddIdentityParameter(TextMap& parameters);
  /// Adds the text, or records the code and fails when it is empty.
  bool AddRequiredText(TextMap& parameters, const char* name, const char* text, int32_t missingCode);

  KVRAccount account_;
  int32_t type_;
  bool currentUser_;
};

RCObjectRef<KVRRequest> RequestMembersLogin(const KVRAccount& account, OLRequestCallback* completion);
RCObjectRef<KVRRequest> RequestMembersAccount(const KVRAccount& account, OLRequestCallback* completion);
RCObjectRef<KVRRequest> RequestMembersResendConfirmation(const KVRAccount& account, OLRequestCallback* completion);
RCObjectRef<KVRRequest> RequestMembersLinkPlayer(const KVRAccount& account, OLRequestCallback* completion);
/// Resets the current profile's account to its user and logs that user in; the answer
/// goes to the profile when its user is the account's. Null without a current profile.
RCObjectRef<KVRRequest> RequestMembersLoginCurrentUser(OLRequestCallback* completion);

}  // namespace zyn
