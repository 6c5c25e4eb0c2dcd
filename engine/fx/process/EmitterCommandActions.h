#pragma once
// The drain's actions that run the emitter code of this library on the main thread: deferred
// emissions, restarted emission, the emitter's surface probes and the stream unit a job asked for.
//
//   zyn::InstallEmitterCommandActions();   // before the first drain (the first pass does it)

namespace zyn {

void InstallEmitterCommandActions();

}  // namespace zyn
