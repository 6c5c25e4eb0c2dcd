#pragma once
// The online layer as the script natives reach it. The natives' names map onto the layer's:
// the sign-in test is GetSigninState(255) == 2; RaisePendingRequestFlag is ShowSignin(255);
// SendMetricsSelfTest the metrics context's RunSelfTest; StartMessageRefresh and
// EndMessageRefresh the shared content's StartFriendsEnumeration and StopFriendsEnumeration;
// MessageServiceThirdOperation its operation that does nothing; FindOnlineFriend (the
// natives' FindOnlineObject) is FindFriendByName for the active user; ListOnlineFriends
// (the natives' list query) is EnumerateFriends for the active user; SendMessage the content request; SetNotifications is SetOnlineFlag;
// ProfileName and ProfileIdText the active user's name and store id text.
//
//   zyn::InstallScriptOnlineLayer();     // game start-up, once the online layer exists

#include "engine/script/natives/online/OnlineLayer.h"

namespace zyn {

class OLScriptOnlineLayer final : public ScriptOnlineLayer {
 public:
  static constexpr uint32_t kUserIdTextSize = 100;

  bool Exists() override { return true; }
  bool IsSignedIn() override;
  void RaisePendingRequestFlag() override;
  bool SendMetricsSelfTest() override;
  bool StartMessageRefresh() override;
  void EndMessageRefresh() override;
  void MessageServiceThirdOperation() override {}
  /// The first friend FindFriendByName finds, or null.
  RCObjectRef<OnlineFriendRecord> FindOnlineFriend(const char* name) override;
  bool ListOnlineFriends(uint32_t first, uint32_t count, const char* filter, OnlineFriendList* list) override;
  /// The content request: its answer (-6 not available, -8 not signed in) goes to `request`.
  void SendMessage(const char* first, const char* second, ScriptObject* const* objects, uint32_t count,
                   uint32_t* request) override;
  /// The content request makes no request object of its own, so none is listed.
  bool FindRequest(uint32_t, OnlineRequestState*) override { return false; }
  void CloseRequest(uint32_t) override {}
  void SetNotifications(bool on) override;
  const char* ProfileName() override;
  const char* ProfileIdText() override;

 private:
  char idText_[kUserIdTextSize] = {};
};

/// Puts the online layer's script face in force (once).
void InstallScriptOnlineLayer();

}  // namespace zyn
