#pragma once
// What the online natives ask of the online-services layer (subsystem 29): whether it
// exists, the active user's sign-in, the message service, metrics, the user's online list
// and profile, friend records and the notification switch. The least layer does not exist,
// so every online native does nothing or answers false, 0, null or its stated default.
//
//   zyn::ScopedService<zyn::ScriptOnlineLayer> use(zyn::ScriptOnlineLayerSlot(), fake);

#include <cstdint>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptObject;

/// An entry of the online friend list, counted.
class OnlineFriendRecord : public RCObject {
 public:
  virtual const char* Name() const = 0;
  virtual const char* IdText() const = 0;
  /// The two records name the same friend (by id text).
  virtual bool SameId(const OnlineFriendRecord& other) const = 0;
};

using OnlineFriendList = std::vector<RCObjectRef<OnlineFriendRecord>>;

/// A request of the message service as its list holds it.
struct OnlineRequestState {
  int32_t status = kOnlineRequestPending;
  int32_t result = -1;  ///< what the request answered; -1 before it has
  static constexpr int32_t kOnlineRequestPending = -6;
};

class ScriptOnlineLayer {
 public:
  virtual ~ScriptOnlineLayer() = default;
  virtual bool Exists() = 0;
  /// The active local user's sign-in state is 2 (online).
  virtual bool IsSignedIn() = 0;
  virtual void RaisePendingRequestFlag() = 0;
  /// Sends the metrics self-test records; whether they were sent.
  virtual bool SendMetricsSelfTest() = 0;
  /// Starts a message-list refresh unless one runs (resetting the results); whether it started.
  virtual bool StartMessageRefresh() = 0;
  virtual void EndMessageRefresh() = 0;
  virtual void MessageServiceThirdOperation() = 0;
  /// The first friend of the user's online list with the name, paged 20 at a time; null when
  /// none. The natives hand it to scripts as an online object.
  virtual RCObjectRef<OnlineFriendRecord> FindOnlineFriend(const char* name) = 0;
  /// Appends up to `count` friends of the user's online list from the first index to the
  /// list (the filter is the layer's to apply or not); false when there are none there.
  virtual bool ListOnlineFriends(uint32_t first, uint32_t count, const char* filter, OnlineFriendList* list) = 0;
  /// Hands two texts and objects to the message service's send; the request word goes to
  /// `request` (the object's current-request word).
  virtual void SendMessage(const char* first, const char* second, ScriptObject* const* objects, uint32_t count,
                           uint32_t* request) = 0;
  /// The listed request of the word (what SendMessage wrote); false when the service does
  /// not list it.
  virtual bool FindRequest(uint32_t request, OnlineRequestState* state) = 0;
  /// Cancels a listed request that is no longer pending; the service deletes it once its
  /// status then reads closed (-5).
  virtual void CloseRequest(uint32_t request) = 0;
  /// The notification switch.
  virtual void SetNotifications(bool on) = 0;
  /// The local player's current online profile: its name ("default" for profile indexes of
  /// 255 or above 3) and id text; null when unavailable.
  virtual const char* ProfileName() = 0;
  virtual const char* ProfileIdText() = 0;
};

ServiceSlot<ScriptOnlineLayer>& ScriptOnlineLayerSlot();
/// ScriptOnlineLayerSlot().Get(): never null.
ScriptOnlineLayer& GetScriptOnlineLayer();

}  // namespace zyn
