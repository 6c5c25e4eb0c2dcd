#pragma once
// A script thread that follows one record (a sensor, a vibration ...) through a weak
// reference: it steps while the record lives and ends once the record is gone. It cannot be
// paused; a subclass says what one step does with the record.
//
//   class SensorThread final : public zyn::FollowingThread<Sensor> {
//     using FollowingThread::FollowingThread;
//     void Update(float) override { if (Sensor* s = Followed()) s->Poll(); }
//   };

#include <cstddef>

#include "engine/core/refcount/WeakRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/execution/ScriptThread.h"

namespace zyn {

template <class Record>
class FollowingThread : public ScriptThread {
 public:
  explicit FollowingThread(Record* record) : record_(WeakRef::Acquire(record)) {}
  ~FollowingThread() override { WeakRef::Release(record_); }
  FollowingThread(const FollowingThread&) = delete;
  FollowingThread& operator=(const FollowingThread&) = delete;
  // Threads live in the script heap, as the records they follow.
  static void* operator new(size_t size) { return ScriptAlloc(size); }
  static void operator delete(void* block) { ScriptFree(block); }
  void DeleteThis() override { delete this; }

  bool IsAlive() const override { return Followed() != nullptr; }
  void Detach() override {}
  bool IsPausable() const override { return false; }
  void Pause() override {}
  void Resume() override {}

 protected:
  /// The record while it lives; null once it is gone (the reference is then let go).
  Record* Followed() const { return static_cast<Record*>(WeakRef::Resolve(record_)); }

 private:
  mutable WeakRefProxy* record_;
};

}  // namespace zyn
