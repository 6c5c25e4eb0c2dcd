#pragma once
// A network operation that takes several frames: registered with the network manager, which
// starts it, polls it once a frame and, when it has finished, calls its completion callback
// (in the next step of its lists) and deletes it when asked to.
//
//   class ProbeTask final : public zyn::NetTask {
//     uint32_t Start() override { ...; return kResultRunning; }
//     uint32_t Poll() override { return done ? kResultSuccess : kResultRunning; }
//   };
//   auto* task = new ProbeTask;  task->SetCallback(&onProbed_);
//   zyn::StartTask(task);                     // serial: after the tasks before it
//
// Status: Init → Pending (registered) → InProgress (started) → CallbackPending → Done.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"

namespace zyn {

class NetTask {
 public:
  enum Status : uint32_t {
    kStatusInit = 0,
    kStatusPending = 1,
    kStatusInProgress = 2,
    kStatusCallbackPending = 3,
    kStatusDone = 4,
  };
  enum Result : uint32_t { kResultRunning = 0, kResultSuccess = 1, kResultFailure = 2 };
  using Completion = CallbackBase1P<void, NetTask*>;
  static constexpr int32_t kNoId = -1;
  /// Characters of the debug line at most (terminator included).
  static constexpr uint32_t kDebugTextBytes = 256;

  NetTask() = default;
  virtual ~NetTask() = default;
  NetTask(const NetTask&) = delete;
  NetTask& operator=(const NetTask&) = delete;

  /// Adds the task to the network manager; true when it was given an id (in `outId` when
  /// that is not null).
  virtual bool Register(int32_t* outId, bool serial);
  /// No task here can be cancelled.
  virtual bool CancelTask() { return false; }
  virtual const char* GetName() const { return "NetTask"; }
  /// "<id> (<seconds run>) - <name> - <status>" drawn as a debug text line at (x, y).
  virtual void DebugLine(int32_t x, int32_t& y);
  /// The first step; a result other than kResultRunning finishes the task at once.
  virtual uint32_t Start() { return kResultRunning; }
  /// A step of each frame after the start.
  virtual uint32_t Poll() { return kResultRunning; }
  virtual void OnCompleted(uint32_t /*result*/) {}
  /// Calls the completion callback with the task.
  virtual void NotifyCompleted();

  /// The network manager's steps: the start, a poll, the completion.
  void StepStart();
  void StepPoll();

  void SetCallback(Completion* callback) { callback_ = callback; }
  Completion* GetCallback() const { return callback_; }
  uint32_t GetStatus() const { return status_; }
  void SetStatus(uint32_t status) { status_ = status; }
  uint32_t GetResult() const { return result_; }
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  bool DeletesWhenDone() const { return deleteWhenDone_; }
  void SetDeleteWhenDone(bool deletes) { deleteWhenDone_ = deletes; }
  /// Seconds the task has run so far.
  double GetRunSeconds() const;
  const char* GetDebugText() const { return debugText_; }
  uintptr_t owner = 0;

  /// The status's text in the debug line.
  static const char* StatusText(uint32_t status);

 private:
  void Complete(uint32_t result);

  Completion* callback_ = nullptr;
  uint32_t status_ = kStatusInit;
  uint32_t result_ = kResultRunning;
  int32_t id_ = kNoId;
  bool deleteWhenDone_ = true;
  bool timing_ = false;
  uint64_t runTicks_ = 0;
  uint64_t startTicks_ = 0;
  char debugText_[kDebugTextBytes] = {};
};

/// Registers the task in the serial list.
bool StartTask(NetTask* task);
/// StartTask, deleting the task when no list takes it (no network manager).
bool StartTaskOrDelete(NetTask* task);

}  // namespace zyn
