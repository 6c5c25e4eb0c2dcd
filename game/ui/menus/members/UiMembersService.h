#pragma once
// The publisher's members service as the menus see it: an account record, the requests the
// hub and the members form send (read the status, submit the e-mail, submit it unchanged,
// submit the password) and the service that answers them through each request's callback on
// the main thread. The online services client fills this in; until it does, the least service
// answers every request at once as not online, so the hub reads "not linked" with the offline
// error and the form closes.
//
//   auto request = std::make_shared<zyn::MembersMenuRequest>(zyn::MembersMenuRequest::kReadStatus, account, &callback);
//   zyn::GetUiMembersService().Submit(request);   // later: callback(result, request.get())

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// A members-service account: who, the e-mail and password being worked on, how far it is
/// linked, and the service's error codes of the last answer.
struct MembersMenuAccount {
  static constexpr int32_t kLinkedUnconfirmed = 0;  ///< linked, e-mail not confirmed
  static constexpr int32_t kLinked = 1;
  static constexpr int32_t kNotLinked = 2;
  static constexpr int32_t kErrorEmail = 102;
  static constexpr int32_t kErrorPassword = 107;
  static constexpr int32_t kErrorAccountExists = 407;

  uint64_t userId = 0;
  std::string email;
  std::string password;  ///< only while a password request carries it; never logged
  int32_t linkState = kNotLinked;
  bool socialLinked = false;
  std::vector<int32_t> errors;

  /// Every text cleared, not linked, for `user`.
  void ResetFor(uint64_t user) { *this = MembersMenuAccount{}; userId = user; }
  bool HasError(int32_t code) const;
};

/// A request to the members service; shared by its sender and the service until answered.
class MembersMenuRequest {
 public:
  enum Type : int32_t { kReadStatus = 1, kSubmitEmail = 2, kSubmitSameEmail = 3, kSubmitPassword = 4 };
  /// The results of a request.
  static constexpr int32_t kResultSuccess = 1;
  static constexpr int32_t kResultNotOnline = 7;
  using Completion = CallbackBase2P<void, int32_t, MembersMenuRequest*>;

  MembersMenuRequest(Type type, const MembersMenuAccount& account, Completion* completion)
      : type_(type), account_(account), completion_(completion) {}
  Type GetType() const { return type_; }
  /// The account sent, and after the answer the account the service returned.
  MembersMenuAccount& Account() { return account_; }
  /// Tells the sender (nothing without a completion).
  void Complete(int32_t result) {
    if (completion_ != nullptr) completion_->Call(result, this);
  }

 private:
  Type type_;
  MembersMenuAccount account_;
  Completion* completion_;
};

class UiMembersService {
 public:
  virtual ~UiMembersService() = default;
  /// Sends the request; its completion is called on the main thread with the result.
  virtual void Submit(const std::shared_ptr<MembersMenuRequest>& request) = 0;
};

/// No online service: every request is answered at once as not online.
class LeastUiMembersService final : public UiMembersService {
 public:
  void Submit(const std::shared_ptr<MembersMenuRequest>& request) override {
    if (request != nullptr) request->Complete(MembersMenuRequest::kResultNotOnline);
  }
};

/// The current profile's members account: reset for the profile's user; replaced by one the
/// service returned (only when the user ids match); its user id (0 without a profile).
void ResetProfileMembersAccount();
void StoreProfileMembersAccount(const MembersMenuAccount& account);
uint64_t ProfileMembersUserId();

ServiceSlot<UiMembersService>& UiMembersServiceSlot();
/// UiMembersServiceSlot().Get().
UiMembersService& GetUiMembersService();

}  // namespace zyn
