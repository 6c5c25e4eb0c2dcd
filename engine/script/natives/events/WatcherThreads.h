#pragma once
// Watchers that script natives leave running: the animated thread, which waits for the
// animation of an instance object's instance to end and then raises the object's animation
// event (instance method 81) and tells every dispatcher; and the wait for a referenced
// object to be loaded.
//
//   zyn::StartAnimatedThread(owner, animationWords);   // a copy of the played value
//   ScriptSequence* wait = new zyn::ScriptObjectRefIsNotLoadedSequence(objectId);

#include <cstdint>

#include "engine/script/values/ScriptSequence.h"
#include "engine/script/execution/ScriptThread.h"

namespace zyn {

class ScriptObject;

class NtAnimatedThread final : public ScriptThread {
 public:
  /// Watches the owner's instance; keeps a copy of the played animation value's two words,
  /// since the value may be a local of a call that has returned by the time it ends.
  NtAnimatedThread(ScriptObject* owner, const uint32_t (&animation)[2]);
  /// Lets the owner go.
  ~NtAnimatedThread() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// Once the animation has ended: detaches, raises method 81 with the value, then the
  /// dispatchers' animation broadcast.
  void Update(float timeStep) override;
  /// Running, the owner alive and bound to an instance.
  bool IsAlive() const override;
  void Detach() override { running_ = 0; }
  bool IsPausable() const override { return false; }
  void Pause() override {}
  void Resume() override {}

 private:
  ScriptObject* Owner() const;

  uint32_t owner_ = 0;  ///< pinned collector slot
  uint32_t animation_[2];
  uint8_t running_ = 1;
};

/// Makes the thread and hands it to the script manager.
void StartAnimatedThread(ScriptObject* owner, const uint32_t (&animation)[2]);

/// Pending until the object is resident and loaded.
class ScriptObjectRefIsNotLoadedSequence final : public ScriptSequence {
 public:
  explicit ScriptObjectRefIsNotLoadedSequence(uint32_t objectId) : objectId_(objectId) {}
  /// Gives back a held use of the object.
  ~ScriptObjectRefIsNotLoadedSequence() override;
  const char* GetTypeName() const override { return "ScriptObjectRefIsNotLoadedSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}
  /// The wait holds one use of the object, given back when it goes.
  void Hold() { hold_ = 1; }

 private:
  bool active_ = true;
  uint32_t objectId_;
  uint32_t hold_ = 0;
};

}  // namespace zyn
