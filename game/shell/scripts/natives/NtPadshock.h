#pragma once
// Script vibration values: a value is one counted reference to a vibration record that
// names a library effect (or one of the raw motor commands "shock", "shock0", "shock1") for
// one controller. Its thread watches a named effect and, when it has ended, raises the
// owning object's vibration-ended event once; scripts may also wait on the effect.
//
//   zyn::InstallNativeDescriptor("NtPadshock", &zyn::NewHeapDescriptor<zyn::PadshockNativeType>);
//   for (const zyn::BuiltNative& native : zyn::PadshockNatives()) ...

#include <cstdint>
#include <span>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/script/natives/events/FollowingThread.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class NtPadshockThread;
struct WeakRefProxy;

class NtPadshockInst final : public RCObject {
 public:
  /// The values of an initialiser, or the defaults (no name, controller 0, all 1.0); the
  /// thread is made and handed to the script manager.
  NtPadshockInst(const char* name, int32_t controller, const float (&parameters)[5]);
  ~NtPadshockInst() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// Sends a raw command, or starts the named effect (see the natives).
  void Play();
  /// The owner (a pinned collector slot, 0: none).
  void SetOwner(uint32_t tableIndex);
  uint32_t Owner() const { return owner_; }
  /// The thread's step: reports the end of a named effect once.
  void Watch();
  const char* Name() const { return name_ != nullptr ? name_ : ""; }

  uint32_t effect = 0;  ///< the playing library effect's id, 0: none
  int32_t controller = 0;
  float duration = 1.0f;
  float p1 = 1.0f, p2 = 1.0f, p3 = 1.0f, p4 = 1.0f;
  uint8_t playing = 0;

 private:
  char* name_ = nullptr;
  RCObjectRef<NtPadshockThread> thread_;
  uint32_t owner_ = 0;
};

class NtPadshockThread final : public FollowingThread<NtPadshockInst> {
 public:
  using FollowingThread::FollowingThread;
  void Update(float timeStep) override;
};

/// Waits while the vibration's current effect plays.
class NtPadshockSequence final : public ScriptSequence {
 public:
  explicit NtPadshockSequence(NtPadshockInst* shock) : shock_(shock) {}
  const char* GetTypeName() const override { return "NtPadshockSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
  RCObjectRef<NtPadshockInst> shock_;
};

class PadshockNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The vibration a value refers to, or null.
NtPadshockInst* PadshockOf(const uint8_t* value);
/// The natives of "padshock", by position.
std::span<const BuiltNative> PadshockNatives();

}  // namespace zyn
