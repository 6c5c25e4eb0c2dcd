#pragma once
// The numbered slots of a kit instance's context, where the kit keeps its per-instance
// objects (the network object, the core, the object core ...). This program runs the
// root context, instance 0, alone.
//
//   class Core : public Corvane::PseudoSingleton {
//    public:
//     Core() : PseudoSingleton(kCoreSlot) { SetObject(this); }
//   };
//   Corvane::InstanceControl* control = Corvane::InstanceControl::GetInstance(kCoreSlot, 0);
//
// A slot holds one registration: a second one fails with 0xE000000F and stays
// unregistered.

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

class InstanceControl : public RootObject {
 public:
  /// Slots of a context.
  static constexpr uint32_t kSlotCount = 12;

  /// Registers in the slot of the context; on failure (0xE0000003 for a slot or context
  /// beyond the table, 0xE0000008 for a context not made, 0xE000000F for an occupied
  /// slot) the control stays unregistered.
  InstanceControl(uint32_t slot, uint32_t contextIndex);
  /// Frees the slot when registered.
  ~InstanceControl() override;
  InstanceControl(const InstanceControl&) = delete;
  InstanceControl& operator=(const InstanceControl&) = delete;

  /// The registration in the slot (null when free, or 0xE0000003 for a slot or context
  /// beyond the table).
  static InstanceControl* GetInstance(uint32_t slot, uint32_t contextIndex);

  bool IsRegistered() const { return registered_; }
  uint32_t GetSlot() const { return slot_; }
  uint32_t GetContextIndex() const { return contextIndex_; }
  /// The object the slot stands for, set by its owner after construction.
  void SetObject(void* object);
  void* GetObject() const { return object_; }

 private:
  uint32_t contextIndex_ = 0;
  uint32_t slot_ = 0;
  void* object_ = nullptr;
  bool registered_ = false;
};

/// A registration in the current instance's context.
/// The lock over the instance contexts and the core's creation and release.
CriticalSection& GetInstanceLock();

class PseudoSingleton : public InstanceControl {
 public:
  explicit PseudoSingleton(uint32_t slot);
};

}  // namespace Corvane
