/*
 * Forwards the script calls to the online layer that GetOLAPI returns, and keeps no state of its
 * own except the buffer for the user's id text. The metrics context and shared content are fetched
 * anew for a call and tested for null, so without them the call is refused rather than failing.
 * Installing it puts one static instance in the script slot.
 */
#include "online/OLScriptOnlineLayer.h"

#include "online/OLAPI.h"
#include "online/OLMetricsContext.h"
#include "online/OLSharedContent.h"

namespace zyn {

bool OLScriptOnlineLayer::IsSignedIn() { return GetOLAPI().GetSigninState(OLAPI::kNoUser) == OLAPI::kSignedInOnline; }

void OLScriptOnlineLayer::RaisePendingRequestFlag() { GetOLAPI().ShowSignin(OLAPI::kNoUser); }

bool OLScriptOnlineLayer::SendMetricsSelfTest() {
  OLMetricsContext* metrics = GetOLAPI().GetMetricsContext();
  return metrics != nullptr && metrics->RunSelfTest();
}

bool OLScriptOnlineLayer::StartMessageRefresh() {
  OLSharedContent* content = GetOLAPI().GetSharedContent();
  return content != nullptr && content->StartFriendsEnumeration();
}

void OLScriptOnlineLayer::EndMessageRefresh() {
  if (OLSharedContent* content = GetOLAPI().GetSharedContent()) content->StopFriendsEnumeration();
}

RCObjectRef<OnlineFriendRecord> OLScriptOnlineLayer::FindOnlineFriend(const char* name) {
  RCObjectRef<OLFriend> found;
  if (OLSharedContent* content = GetOLAPI().GetSharedContent()) content->FindFriendByName(name, &found, OLAPI::kNoUser);
  return RCObjectRef<OnlineFriendRecord>(found.Get());
}

bool OLScriptOnlineLayer::ListOnlineFriends(uint32_t first, uint32_t count, const char* filter, OnlineFriendList* list) {
  OLSharedContent* content = GetOLAPI().GetSharedContent();
  FriendList friends;
  // Friends are gathered in a local list first, so a refusal leaves the caller's list untouched;
  // on success they are appended after what it already holds.
  if (content == nullptr || !content->EnumerateFriends(first, count, filter, &friends, OLAPI::kNoUser)) return false;
  for (const RCObjectRef<OLFriend>& buddy : friends) list->emplace_back(buddy.Get());
  return true;
}

void OLScriptOnlineLayer::SendMessage(const char*, const char*, ScriptObject* const*, uint32_t, uint32_t* request) {
  OLSharedContent* content = GetOLAPI().GetSharedContent();
  // The answers are negative and the cast wraps them: -6 reaches the caller as 4294967290, so it
  // must be cast back to compare.
  const int32_t answer = content != nullptr ? content->RequestContent(OLAPI::kNoUser) : kContentNotSignedIn;
  if (request != nullptr) *request = static_cast<uint32_t>(answer);
}

void OLScriptOnlineLayer::SetNotifications(bool on) { GetOLAPI().SetOnlineFlag(on ? 1 : 0); }

const char* OLScriptOnlineLayer::ProfileName() { return GetOLAPI().GetActiveUserName(); }

const char* OLScriptOnlineLayer::ProfileIdText() {
  // Each call rewrites the same member buffer, so a pointer returned earlier shows the newer text.
  GetOLAPI().GetUserIdText(idText_, sizeof idText_, OLAPI::kNoUser);
  return idText_;
}

void InstallScriptOnlineLayer() {
  static OLScriptOnlineLayer layer;
  ScriptOnlineLayerSlot().Install(layer);
}

}  // namespace zyn
