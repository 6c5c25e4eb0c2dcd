#pragma once
// The online script objects: every live one is listed, so the online-services layer can
// raise their events (sign-in changed, content changed, a request of theirs completed).
// The layer's listener threads only queue notices; the script update raises them on the
// main thread, where the scripts run.
//
//   zyn::QueueOnlineSigninChanged();          // any thread
//   zyn::DeliverQueuedOnlineNotices();        // the script update, main thread

#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/natives/NsCoreBase.h"
#include "engine/script/natives/online/OnlineLayer.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// An online script object: a core object with the word its current request is kept in;
/// one the online natives hand out for a friend also holds that friend's record.
class NsOLBase : public NsCoreBase {
 public:
  explicit NsOLBase(ScriptType* type);
  ~NsOLBase() override;

  /// Written by the online service when a request of this object starts.
  uint32_t currentRequest = 0;
  /// The friend this object stands for (counted, dropped with the object); null for the
  /// scripts' own online objects.
  RCObjectRef<OnlineFriendRecord> onlineFriend;

 private:
  friend class OnlineObjectList;
  NsOLBase* previous_ = nullptr;
  NsOLBase* next_ = nullptr;
};

/// The descriptor of the online base: it makes NsOLBase objects.
class OnlineBaseNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  ScriptObject* CreateObject(ScriptType* type) override;
};

/// The linked script type bound to the online base's descriptor ("olbase"), or null.
ScriptType* OnlineBaseScriptType();
/// A new online object of that type holding the friend, started and left to the collector
/// like any new object; null when the type is not loaded or there is no friend.
NsOLBase* NewOnlineFriendObject(OnlineFriendRecord* record);

/// Each listed object, in list order, hears its sign-in-changed event (main thread).
void NotifyOnlineSigninChanged();
/// Each listed object hears its content-changed event (main thread).
void NotifyOnlineContentChanged();
/// The first listed object whose current request is `request` hears its
/// request-completed event with (request, result) (main thread).
void NotifyOnlineRequestDone(uint32_t request, int32_t result);

/// The same notices from any thread: kept until the next script update raises them.
void QueueOnlineSigninChanged();
void QueueOnlineContentChanged();
void QueueOnlineRequestDone(uint32_t request, int32_t result);
/// Raises the queued notices in the order they came (the script update).
void DeliverQueuedOnlineNotices();
/// Online objects listed now.
uint32_t CountOnlineObjects();

}  // namespace zyn
