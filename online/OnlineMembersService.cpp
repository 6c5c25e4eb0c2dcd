/*
 * Carries menu requests to the online layer and their answers back. Submit pairs each menu request
 * with a new KVRRequest in pending_. OnCompleted finds the pair by the request's address, copies
 * the answer into the menu's account and completes the menu request last.
 */
#include "online/OnlineMembersService.h"

#include <algorithm>

#include "online/OLAPI.h"

namespace zyn {

void OnlineMembersService::Submit(const std::shared_ptr<MembersMenuRequest>& request) {
  if (request == nullptr) return;
  if (!GetOLAPI().IsInitialised()) {
    request->Complete(MembersMenuRequest::kResultNotOnline);
    return;
  }
  const MembersMenuAccount& shown = request->Account();
  KVRAccount account;
  account.Reset(shown.userId);
  account.SetEmail(shown.email.c_str());
  account.SetPassword(shown.password.c_str());
  // The menu's request numbers are the members service's.
  Pending pending{RCObjectRef<KVRRequest>(new KVRRequest(account, request->GetType(), false, &completion_)), request};
  // Recorded before submission, so OnCompleted finds the entry even when the answer arrives inside
  // OLRequest::Submit.
  pending_.push_back(pending);
  OLRequest::Submit(pending.request.Get(), OLRequest::kCallServiceOperation);
}

void OnlineMembersService::OnCompleted(zynOL::RequestResult result, OLRequest* request) {
  const auto found =
      std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.request.Get() == request; });
  if (found == pending_.end()) return;
  // The copy keeps both requests referenced after the erase. Erasing before Complete means a menu
  // that submits again from its completion cannot invalidate an iterator still in use.
  const Pending done = *found;
  pending_.erase(found);
  const KVRAccount& answered = done.request->GetAccount();
  MembersMenuAccount& shown = done.menu->Account();
  shown.linkState = answered.status;
  shown.socialLinked = answered.socialConnected != 0;
  shown.email = answered.email;
  shown.password.clear();  // kept no longer than the request that carried it
  shown.errors = answered.errors.Codes();
  done.menu->Complete(result);
}

OnlineMembersService& GetOnlineMembersService() {
  static OnlineMembersService service;
  return service;
}

void InstallOnlineMembersService() { UiMembersServiceSlot().Install(GetOnlineMembersService()); }

}  // namespace zyn
