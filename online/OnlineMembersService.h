#pragma once
// The members menus' service over the online layer: each menu request becomes a members
// request of the same number (1 log in, 2 account for the e-mail, 3 resend the confirmation,
// 4 link the player), and its answer comes back into the menu's account (status, social
// connection, e-mail and error codes) before the menu hears the result. Without a started
// library the menu hears "not online" at once.
//
//   zyn::InstallOnlineMembersService();   // online start-up

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/refcount/RCObject.h"
#include "game/ui/menus/members/UiMembersService.h"
#include "online/KVRRequest.h"

namespace zyn {

class OnlineMembersService final : public UiMembersService {
 public:
  OnlineMembersService() : completion_(this, &OnlineMembersService::OnCompleted) {}
  void Submit(const std::shared_ptr<MembersMenuRequest>& request) override;
  /// Menu requests still waiting for their answer.
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    RCObjectRef<KVRRequest> request;
    std::shared_ptr<MembersMenuRequest> menu;
  };
  void OnCompleted(zynOL::RequestResult result, OLRequest* request);

  std::vector<Pending> pending_;
  Callback2P<OnlineMembersService, void, zynOL::RequestResult, OLRequest*> completion_;
};

/// Puts the process's online members service in force.
void InstallOnlineMembersService();
OnlineMembersService& GetOnlineMembersService();

}  // namespace zyn
