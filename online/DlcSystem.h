#pragma once
// The downloadable-content system: created once at start-up, destroyed at shutdown. The
// least slice so far: it exists and knows no packs, so every kind of data comes from the
// game's defaults.
//
//   zyn::CreateDlcSystem();
//   ...
//   zyn::DestroyDlcSystem();

namespace zyn {

/// Creates the system (once).
void CreateDlcSystem();
/// Destroys it.
void DestroyDlcSystem();
/// True while it exists.
bool IsDlcSystemCreated();

}  // namespace zyn
