#pragma once
// Kit globals with one value per kit instance. Instance 0 reads the main value; the other
// instances read an array that exists only while more than one instance does (this
// program runs instance 0 alone).
//
//   static Corvane::PseudoGlobalVariable<uint16_t> gDefaultPort(9103);
//   uint16_t port = gDefaultPort.Get();
//
// Every variable joins the process-wide list when made and leaves it when destroyed.

#include <cstdint>
#include <new>

#include "net/kit/memory/MemoryManager.h"
#include "net/kit/memory/RootObject.h"

namespace Corvane {

/// Kit instances that per-instance values are allocated for (1 unless more are made).
uint32_t GetKitInstanceCount();
void SetKitInstanceCount(uint32_t count);
/// The instance the calling code runs for (always 0 in this program).
uint32_t GetCurrentKitInstance();

class PseudoGlobalVariableRoot : public RootObject {
 public:
  PseudoGlobalVariableRoot() = default;
  PseudoGlobalVariableRoot(const PseudoGlobalVariableRoot&) = delete;
  PseudoGlobalVariableRoot& operator=(const PseudoGlobalVariableRoot&) = delete;

  /// One value per kit instance, each the default; false when the block cannot be had.
  virtual bool AllocateInstances() = 0;
  virtual void FreeInstances() = 0;
  /// Sets one instance's value to the default.
  virtual void ResetInstance(uint32_t index) = 0;
  PseudoGlobalVariableRoot* GetNext() const { return next_; }
  void SetNext(PseudoGlobalVariableRoot* next) { next_ = next; }

 private:
  PseudoGlobalVariableRoot* next_ = nullptr;
};

/// The process-wide list of per-instance variables.
class PseudoGlobalVariableList {
 public:
  /// Links the variable behind the last one.
  static void Add(PseudoGlobalVariableRoot* variable);
  /// Unlinks the variable; one not in the list is left alone.
  static void Remove(PseudoGlobalVariableRoot* variable);
  static PseudoGlobalVariableRoot* GetHead();
  static uint32_t GetCount();
};

template <typename T>
class PseudoGlobalVariable : public PseudoGlobalVariableRoot {
 public:
  explicit PseudoGlobalVariable(const T& defaultValue = T()) : main_(defaultValue), default_(defaultValue) {
    PseudoGlobalVariableList::Add(this);
    if (GetKitInstanceCount() > 1) AllocateInstances();
  }
  ~PseudoGlobalVariable() override {
    FreeInstances();
    PseudoGlobalVariableList::Remove(this);
  }

  /// The current instance's value.
  T& Get() { return At(GetCurrentKitInstance()); }
  /// One instance's value (instance 0: the main value; another without its array: the
  /// main value too).
  T& At(uint32_t instance) {
    if (instance == 0 || values_ == nullptr || instance >= count_) return main_;
    return values_[instance];
  }
  const T& GetDefault() const { return default_; }
  bool HasInstanceValues() const { return values_ != nullptr; }

  bool AllocateInstances() override {
    FreeInstances();
    const uint32_t count = GetKitInstanceCount();
    void* block = MemoryManager::Allocate(MemoryManager::GetDefault(), sizeof(T) * count);
    if (block == nullptr) return false;
    values_ = static_cast<T*>(block);
    for (uint32_t i = 0; i < count; ++i) new (&values_[i]) T(default_);
    count_ = count;
    return true;
  }
  void FreeInstances() override {
    if (values_ == nullptr) return;
    for (uint32_t i = 0; i < count_; ++i) values_[i].~T();
    MemoryManager::Free(MemoryManager::GetDefault(), values_);
    values_ = nullptr;
    count_ = 0;
  }
  void ResetInstance(uint32_t index) override { At(index) = default_; }

 private:
  T* values_ = nullptr;
  uint32_t count_ = 0;
  T main_;
  T default_;
};

}  // namespace Corvane
