#pragma once
// The process-wide state of NVIDIA's driver library: initialised at most once (the first
// device made on an NVIDIA adapter), unloaded at shutdown.

namespace zyn {

/// Initialises the library on the first call (logged); true while it is loaded.
bool InitializeNvApiOnce();
bool IsNvApiLoaded();
/// Unloads it when it was loaded; a later initialisation tries again.
void UnloadNvApi();

}  // namespace zyn
