#pragma once
// Values kept per thread, keyed by the operating system's thread id, and the registry
// that knows every such variable so a thread's values can be dropped when it ends and
// all values at process exit.
//
//   static Corvane::ThreadVariable<uint32_t> depth(0, Corvane::kStaticThreadVariable);
//   ++depth.Get();                                       // this thread's value
//   ...
//   Corvane::ThreadVariableRegistry::ReleaseCurrentThread();  // as a kit thread ends

#include <cstdint>
#include <map>

#include "net/kit/memory/RootObject.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

/// The operating system's id of the calling thread, the key of every thread variable.
uint32_t GetCurrentThreadID();

class ThreadVariableRoot : public RootObject {
 public:
  /// Joins the registry (while it is alive).
  ThreadVariableRoot();
  /// Leaves the registry (while it is alive).
  ~ThreadVariableRoot() override;
  ThreadVariableRoot(const ThreadVariableRoot&) = delete;
  ThreadVariableRoot& operator=(const ThreadVariableRoot&) = delete;

  /// Drops every thread's value.
  virtual void Clear() = 0;
  /// Drops the calling thread's value.
  virtual void DropCurrentThread() = 0;

  ThreadVariableRoot* GetNext() const { return next_; }

 private:
  friend class ThreadVariableRegistry;
  ThreadVariableRoot* next_ = nullptr;
  ThreadVariableRoot* previous_ = nullptr;
  bool linked_ = false;
};

/// The process-wide list of thread variables.
class ThreadVariableRegistry {
 public:
  /// Links a variable at the end (nothing once teardown has begun).
  static void Add(ThreadVariableRoot* variable);
  /// Unlinks a variable (nothing once teardown has begun).
  static void Remove(ThreadVariableRoot* variable);
  /// Drops every value of every variable.
  static void ClearAllVariables();
  /// Drops the calling thread's value of every variable.
  static void ReleaseCurrentThread();
  /// Variables linked now.
  static uint32_t GetCount();
  /// True from the registry's first use until teardown at process exit begins.
  static bool IsAlive();
};

/// Marks a thread variable that lives for the whole process: it makes the value of the
/// thread that builds it (the program's main thread) at once.
struct StaticThreadVariable {};
inline constexpr StaticThreadVariable kStaticThreadVariable{};

template <typename T>
class ThreadVariable : public ThreadVariableRoot {
 public:
  explicit ThreadVariable(const T& defaultValue = T()) : default_(defaultValue) {}
  ThreadVariable(const T& defaultValue, StaticThreadVariable) : default_(defaultValue) { Get(); }

  /// The calling thread's value, made from the default on first use.
  T& Get() {
    ScopedCS hold(lock_);
    return values_.try_emplace(GetCurrentThreadID(), default_).first->second;
  }
  /// Threads holding a value now.
  size_t GetThreadCount() {
    ScopedCS hold(lock_);
    return values_.size();
  }

  void Clear() override {
    ScopedCS hold(lock_);
    values_.clear();
  }
  void DropCurrentThread() override {
    ScopedCS hold(lock_);
    values_.erase(GetCurrentThreadID());
  }

 private:
  T default_;
  CriticalSection lock_{0};
  std::map<uint32_t, T> values_;
};

}  // namespace Corvane
