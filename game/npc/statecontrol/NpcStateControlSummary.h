#pragma once
// What the NPCs' state controls and move orders have done this run, as the benchmark's closing
// summary logs it.
//
//   LogNpcStateControlSummary();   // "[NPC] state controls N, transitions T, ..."

#include <cstdint>

struct NpcStateControlCounts {
  uint32_t controls = 0;     ///< NPCs whose controller was built
  uint32_t transitions = 0;  ///< state changes after their starts
  uint32_t accepted = 0;     ///< transition requests accepted
  uint32_t refused = 0;
  uint32_t moveOrders = 0;   ///< orders handed to movers
  uint32_t suspended = 0;    ///< orders kept while a mover stood
};

/// The counts over the live NPCs.
NpcStateControlCounts CountNpcStateControls();
void LogNpcStateControlSummary();
