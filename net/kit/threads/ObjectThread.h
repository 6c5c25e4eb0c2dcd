#pragma once
// Kit threads: a named thread that runs one member function of an object.
//
//   Corvane::ObjectThread<Transport, void*> thread(u"Transport Thread", &Transport::Run, this, nullptr);
//   thread.Start();            // returns once the body has begun
//   ...
//   thread.Join(Corvane::ObjectThreadRoot::kInfinite);
//
// The thread is known by its id while it runs (GetCurrentKitThread), and its values of
// every thread variable are dropped as it ends. Priority and affinity are recorded; the
// operating system's scheduling is left as it is.

#include <atomic>
#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/text/String.h"

namespace platform {
class Thread;
}

namespace Corvane {

class ObjectThreadRoot : public RootObject {
 public:
  /// Join without a time limit.
  static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
  /// The priority new kit threads take (above normal).
  static constexpr int32_t kDefaultPriority = 1;

  explicit ObjectThreadRoot(const char16_t* name);
  ~ObjectThreadRoot() override;  // joins a thread still running (owners join first)
  ObjectThreadRoot(const ObjectThreadRoot&) = delete;
  ObjectThreadRoot& operator=(const ObjectThreadRoot&) = delete;

  /// Starts the thread and waits until its body has begun; false with 0xE000000E when a
  /// thread exists, with 0xE0000002 when the system refuses one.
  bool Start();
  /// Waits for the end of the thread, at most ms (kInfinite: no limit); false with
  /// 0xE000000C on time-out. True when no thread exists.
  bool Join(uint32_t ms);

  const String& GetName() const { return name_; }
  uint32_t GetThreadId() const { return threadId_.load(std::memory_order_acquire); }
  int32_t GetPriority() const { return priority_; }
  void SetPriority(int32_t priority) { priority_ = priority; }
  bool HasStarted() const { return started_.load(std::memory_order_acquire); }
  bool HasFinished() const { return finished_.load(std::memory_order_acquire); }

  /// The kit thread the caller runs on; null on any other thread.
  static ObjectThreadRoot* GetCurrentKitThread();
  /// Kit threads running now.
  static uint32_t GetRunningCount();
  /// The affinity mask kit threads record (0: none).
  static void SetAffinityMask(uint64_t mask);
  static uint64_t GetAffinityMask();

 protected:
  /// The thread's work.
  virtual void Body() = 0;
  /// Tells Start that the body has begun.
  void MarkStarted() { started_.store(true, std::memory_order_release); }

 private:
  static uint32_t Entry(void* self);

  String name_;
  platform::Thread* thread_ = nullptr;
  std::atomic<uint32_t> threadId_{0};
  int32_t priority_ = kDefaultPriority;
  bool startRequested_ = false;
  std::atomic<bool> started_{false};
  std::atomic<bool> finished_{false};
};

template <typename T, typename A>
class ObjectThread : public ObjectThreadRoot {
 public:
  using Member = void (T::*)(A);

  ObjectThread(const char16_t* name, Member member, T* object, A argument)
      : ObjectThreadRoot(name), member_(member), object_(object), argument_(argument) {}
  // Joined here, while the body it runs still exists.
  ~ObjectThread() override { Join(kInfinite); }

 protected:
  void Body() override {
    MarkStarted();
    (object_->*member_)(argument_);
  }

 private:
  Member member_;
  T* object_;
  A argument_;
};

}  // namespace Corvane
