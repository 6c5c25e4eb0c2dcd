#pragma once
// What a stream asks of the game as it plays: its event list of timed script events run over
// the time just played and at its start and stop, and the Flash UI manager's full-screen-menu
// flag that letterboxes a few named cinematics. The game installs its own; the least hooks
// run no events and set no flag.
//
//   zyn::GetStreamEventHooks().RunEvents(events, from, to);   // times in 1/30 s
//
// Main thread only.

#include "engine/core/statics/Service.h"

namespace zyn {

class StreamEventHooks {
 public:
  virtual ~StreamEventHooks() = default;
  /// Runs the events of the list (null: none) timed in [from, to) frames of 1/30 s.
  virtual void RunEvents(const void* eventList, float from, float to) = 0;
  /// Runs the list's events of the stream's start, and of its stop.
  virtual void RunStartEvents(const void* eventList) = 0;
  virtual void RunStopEvents(const void* eventList) = 0;
  /// Sets the full-screen-menu flag for this frame (the letterbox band shows).
  virtual void SetFullScreenMenuFlag() = 0;
};

class LeastStreamEventHooks final : public StreamEventHooks {
 public:
  void RunEvents(const void*, float, float) override {}
  void RunStartEvents(const void*) override {}
  void RunStopEvents(const void*) override {}
  void SetFullScreenMenuFlag() override {}
};

ServiceSlot<StreamEventHooks>& StreamEventHooksSlot();
inline StreamEventHooks& GetStreamEventHooks() { return StreamEventHooksSlot().Get(); }

}  // namespace zyn
