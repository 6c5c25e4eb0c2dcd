#pragma once
// One value in memory shared with the processes forked after it is made: anonymous shared
// pages, so a counter a child writes is the one its parent and its siblings read.

#include <sys/mman.h>

#include <new>

namespace prudp_bench {

template <class T>
class SharedMapping {
 public:
  SharedMapping() {
    void* pages = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    value_ = pages == MAP_FAILED ? nullptr : new (pages) T();
  }
  ~SharedMapping() {
    if (value_ == nullptr) return;
    value_->~T();
    munmap(value_, sizeof(T));
  }
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;

  bool IsMapped() const { return value_ != nullptr; }
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  T* value_ = nullptr;
};

}  // namespace prudp_bench
