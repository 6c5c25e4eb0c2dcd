#pragma once
// The network line of the program's log at exit: the station's role, the communication
// layer's state, the pending objects, the network tasks and the replicated objects by class.
//
//   char line[512];
//   zyn::FormatNetSummary(line, sizeof line);
//   // "[Net] role offline, layer state 4 (inactive), pending objects 0, tasks 0,
//   //  replicated objects 0"

#include <cstddef>

namespace zyn {

/// Writes the line (cut to the buffer); "[Net] no network manager" before one exists.
void FormatNetSummary(char* buffer, size_t size);

}  // namespace zyn
