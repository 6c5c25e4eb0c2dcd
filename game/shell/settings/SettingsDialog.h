#pragma once
// The graphics settings dialog over a settings record: the settings editor drawn as a
// list of rows in a small window (Up and Down choose a row, Left and Right change it,
// Enter confirms, Escape cancels).
//
//   if (zyn::ShowGraphicsSettingsDialog(&settings)) SaveShellGraphicsSettings();
//
// A timed benchmark run answers "confirmed" without showing anything; without a display
// the dialog answers "cancelled" and logs why, so a start-up that needs it ends cleanly
// instead of waiting for a player who cannot answer.

#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Runs the dialog on a copy; true (and the copy handed back) when it is confirmed.
bool ShowGraphicsSettingsDialog(GraphicsSettings* settings);

}  // namespace zyn
