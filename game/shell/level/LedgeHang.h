#pragma once
// The benchmark's ledge: the first ledge the player hangs from by play (her first controller's
// hang state with her target markup held). Each frame counts the hang and shimmy states entered
// and the frames spent in them; at the benchmark's end one log line gives the ledge's carrier,
// those counts, where along it she last was and the clearances the shimmy measured there.
//
//   StartLedgeHang();   // the level start
//   UpdateLedgeHang();  // each frame, after the physics
//   LogLedgeHang();     // the benchmark's end

#include <cstdint>

namespace zyn {

void StartLedgeHang();
void UpdateLedgeHang();
void LogLedgeHang();

}  // namespace zyn
