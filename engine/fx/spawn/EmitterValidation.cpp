/*
 * Revisits the live emitters a share at a time, waking each one and clearing a flag unless the
 * emitter is beyond all views. A cursor holds the pool index where the next call resumes, so
 * successive calls work round the whole list.
 */
#include "engine/fx/spawn/EmitterValidation.h"

#include "engine/fx/EmitterCulling.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/EmitterTimers.h"
#include "engine/fx/FXView.h"

namespace zyn {

namespace {

// The pool index the next sweep starts at; -1: the newest emitter. Main thread only.
int32_t g_cursor = -1;

void Visit(EmitterInstance& e) {
  WakeEmitter(e);
  const EmitterDefinition* d = e.definition;
  // The flag survives only if the definition is loaded and the measured distances put the emitter
  // out of range; with no usable definition it is cleared.
  bool keepMark = false;
  if (d != nullptr && HasData(*d) && IsLoaded(*d)) {
    const int32_t views = GetEffectsViewCount(0);
    MeasureViewDistances(e, &GetEffectsView(0), views);
    keepMark = IsBeyondAllViews(*d, e.viewDistances, views);
  }
  if (!keepMark) e.flags &= ~EmitterInstance::kFlagSecondSpare;
}

}  // namespace

void ValidateEmitters() {
  EmitterPool& pool = GetEmitterSystem().pool;
  const int32_t live = pool.LiveCount();
  if (live <= 0) return;
  // Rounded up, so a single live emitter still gets one visit.
  const int32_t visits = (live + kEmitterValidationFrames - 1) / kEmitterValidationFrames;
  EmitterInstance* e = nullptr;
  // The record may have been freed since the last call; the sweep then restarts at the head.
  if (g_cursor >= 0 && g_cursor < kEmitterPoolSize && pool.Record(g_cursor).IsAllocated()) e = &pool.Record(g_cursor);
  if (e == nullptr) e = pool.Head();
  for (int32_t n = 0; n < visits && e != nullptr; ++n) {
    Visit(*e);
    const int32_t next = e->links[kEmitterListAll].next;
    // Past the last emitter the walk wraps to the head.
    e = next >= 0 ? &pool.Record(next) : pool.Head();
  }
  g_cursor = e != nullptr ? e->poolIndex : -1;
}

void ResetEmitterValidation() { g_cursor = -1; }

}  // namespace zyn
