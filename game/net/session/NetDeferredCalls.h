#pragma once
// The one way kit handlers and call completions that run on the keep-alive thread reach the
// game: they post a call here, and the main thread runs the posted calls after its next tick
// of the communication layer. A call posted for an object runs only if the object's handle
// still names a NetObject then.
//
//   if (zyn::NetComLayer::OnKeepAliveThread()) deferred.Post(&ApplyLater, record);
//   deferred.Post(object->PeekHandle(), &ApplyToObject, nullptr);
//   main thread, after a tick: deferred.Run();

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "net/kit/objects/DOHandle.h"

namespace zyn {

class NetObject;

class NetDeferredCalls {
 public:
  using Call = void (*)(void* argument);
  using ObjectCall = void (*)(NetObject& object, void* argument);

  /// Any thread: the call runs at the next Run.
  void Post(Call call, void* argument);
  /// Any thread: the call runs at the next Run when the handle still names a NetObject.
  void Post(Corvane::DOHandle object, ObjectCall call, void* argument);
  /// Main thread: runs what was posted, oldest first; calls posted meanwhile wait for the
  /// next Run.
  void Run();
  size_t GetPendingCount();

 private:
  struct Record {
    Corvane::DOHandle object;
    Call call;
    ObjectCall objectCall;
    void* argument;
  };

  std::mutex mutex_;  // guards records_ between the keep-alive thread and the main thread
  std::vector<Record> records_;
};

}  // namespace zyn
