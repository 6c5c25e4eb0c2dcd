#pragma once
// A host allocator for the library's tests: over malloc, counting live blocks and
// remembering each request's size and tag; can be told to refuse from the Nth request on.
// Installed for its lifetime.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "online/feldra/core/Allocation.h"
#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"

namespace feldra_test {

class CountingAllocator : public Feldra::IAllocator {
 public:
  struct Request {
    uint32_t size;
    std::string tag;  // "" for a null tag
  };

  CountingAllocator() : previous_(Feldra::GetAllocator()) { Feldra::SetAllocator(this); }
  ~CountingAllocator() override { Feldra::SetAllocator(previous_); }

  void* Allocate(uint32_t size, const char* tag) override {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({size, tag ? tag : ""});
    if (refuseFrom_ && requests_.size() >= refuseFrom_) return nullptr;
    void* block = std::malloc(size ? size : 1);
    live_[block] = size;
    return block;
  }
  void* Reallocate(void* block, uint32_t size, const char* tag) override {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({size, tag ? tag : ""});
    void* moved = std::realloc(block, size ? size : 1);
    if (!moved) return nullptr;
    live_.erase(block);
    live_[moved] = size;
    return moved;
  }
  void Free(void* block) override {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.erase(block);
    std::free(block);
  }

  /// Refuses the `n`th request from now and every one after it (0: refuse none).
  void RefuseFrom(size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuseFrom_ = n ? requests_.size() + n : 0;
  }
  size_t LiveBlocks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_.size();
  }
  std::vector<Request> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  Feldra::IAllocator* previous_;
  mutable std::mutex mutex_;
  std::map<void*, uint32_t> live_;
  std::vector<Request> requests_;
  size_t refuseFrom_ = 0;
};

/// The error context lives for the process and keeps memory from the allocator it was made
/// under: tests that start the library make it first, under an allocator kept as long, so
/// their own allocator's count of live blocks is theirs alone.
inline void MakeErrorContextForTheProcess() {
  static const bool made = [] {
    Feldra::IAllocator* current = Feldra::GetAllocator();
    new CountingAllocator;  // never destroyed: the context's memory comes from it
    Feldra::ZErrorContext::Get();
    Feldra::SetAllocator(current);
    return true;
  }();
  (void)made;
}

/// The calling thread's last-error record is made on its first error and kept for the
/// process: tests that count their blocks while errors are set make it first, likewise.
inline void MakeThreadErrorRecord() {
  MakeErrorContextForTheProcess();
  thread_local const bool made = [] {
    Feldra::IAllocator* current = Feldra::GetAllocator();
    new CountingAllocator;  // never destroyed: the record's memory comes from it
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultUnknown);
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);
    Feldra::SetAllocator(current);
    return true;
  }();
  (void)made;
}

}  // namespace feldra_test
