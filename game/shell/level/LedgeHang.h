#pragma once
// The benchmark's ledge: at the level start the low wall's ledge south of the player's start
// becomes her pending ledge markup, so the reattach of her first controller's hang state
// (entry 130) moves her onto it; her shimmy state steps along it. Each frame counts the hang
// and shimmy states entered and the frames spent in them; at the benchmark's end one log line
// gives the ledge, those counts, where along it she last was and the clearances the shimmy
// measured there.
//
//   StartLedgeHang();   // the level start
//   UpdateLedgeHang();  // each frame, after the physics
//   LogLedgeHang();     // the benchmark's end

#include <cstdint>

namespace zyn {

/// The unit's low wall ledge (type 1, a grab ledge).
inline constexpr int16_t kQuayLedgeMarkup = 4750;

void StartLedgeHang();
void UpdateLedgeHang();
void LogLedgeHang();

}  // namespace zyn
