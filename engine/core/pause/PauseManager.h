#pragma once
// Decides whether the game is paused from its pause requesters and holds, and tells its
// listeners about every change. Main thread only.
//
//   zyn::PauseManager::Create();
//   zyn::GetPauseManager()->AddListener(&gameListener);   // told every event code
//   zyn::GetPauseManager()->AddRequest(&menu);            // 4, then at Update: 1 (paused)
//   zyn::GetPauseManager()->RemoveRequest(&menu);         // 8, then at Update: 2 (resumed)
//
// A hold (a level load, say) freezes the paused state in both directions until the last
// hold goes. Listeners, requesters and holds are one-argument callbacks given the code;
// a null one may be added and is never invoked.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/containers/Array.h"

namespace zyn {

/// The pause event codes.
enum PauseEvent : uint32_t {
  kPauseEventPaused = 1,
  kPauseEventResumed = 2,
  kPauseEventRequesterAdded = 4,
  kPauseEventRequesterRemoved = 8,
  kPauseEventHoldAdded = 16,
  kPauseEventLastHoldRemoved = 32,
  kPauseEventReset = 64,
  kPauseEventNotARequester = 128,
};

class PauseManager {
 public:
  using Object = CallbackBase1P<void, unsigned int>;

  /// Creates the manager unless it exists; returns it, or null when it existed.
  static PauseManager* Create();
  /// True once created.
  static bool Exists();
  /// Destroys the manager (tests and exit).
  static void Destroy();

  /// Adds a listener; told every event code.
  void AddListener(Object* object);
  /// Adds a requester and notifies 4.
  void AddRequest(Object* object);
  /// Moves a requester to the released ones and notifies 8; notifies 128 for an object
  /// that is not a requester.
  void RemoveRequest(Object* object);
  /// Adds a hold and notifies 16.
  void AddHold(Object* object);
  /// Removes a hold; notifies 32 when none is left.
  void RemoveHold(Object* object);
  /// Pauses or resumes as the requesters say, unless a hold exists.
  void Update();
  /// Notifies 64, drops requesters, released requesters and holds, and is not paused.
  void Reset();

  /// True while paused.
  bool IsPaused() const { return paused_ != 0; }
  /// True while a hold exists.
  bool HasHolds() const { return !holds_.IsEmpty(); }
  /// True while any requester asks for the pause.
  bool HasRequesters() const { return requesters_.Count() != 0; }

 private:
  void Notify(uint32_t code);

  Array<Object*> requesters_;
  Array<Object*> releasedRequesters_;
  Array<Object*> holds_;
  Array<Object*> listeners_;
  uint8_t paused_ = 0;
};

/// The pause manager, or null before Create.
PauseManager* GetPauseManager();

}  // namespace zyn
