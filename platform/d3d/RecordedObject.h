#pragma once
// Base of every object the recording device hands out: a reference count that any thread
// may change, freeing the object when the last reference goes.

#include <atomic>
#include <cstdint>

namespace platform::d3d {

class RecordedObject {
 public:
  RecordedObject() = default;
  RecordedObject(const RecordedObject&) = delete;
  RecordedObject& operator=(const RecordedObject&) = delete;

  /// Adds a reference; returns the new count.
  uint32_t AddRef() {
    // Relaxed: a new reference is made from one the caller already holds.
    return references_.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  /// Adds a reference only while the count is still `expected` (non-zero); false when the
  /// count changed meanwhile. Lets a cache hand out an object whose last Release may race it.
  bool TryAddRef(uint32_t expected) {
    // Acquire: the object's state made before the other references were taken is visible.
    return expected != 0 && references_.compare_exchange_weak(expected, expected + 1, std::memory_order_acquire);
  }
  /// Drops a reference; the object is destroyed when the count reaches zero. Returns the new count.
  uint32_t Release();
  /// The current count (for tests).
  uint32_t GetReferenceCount() const { return references_.load(std::memory_order_relaxed); }

 protected:
  virtual ~RecordedObject() = default;
  /// Called once the count reached zero, before destruction (a cache may drop its entry).
  virtual void OnLastRelease() {}

 private:
  std::atomic<uint32_t> references_{1};
};

/// Releases a held object and clears the pointer; nothing for null.
template <typename T>
void SafeRelease(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace platform::d3d
