#pragma once
// One log line of what the per-frame instance passes did over a run (the main job writes
// it at the end of its run).
//
//   zyn::LogInstanceFrameSummary();
//   // "Instance frame: 812 passes, 3248 object updates (4.0 a pass), 12 transform rebuilds,
//   //  4 drawables synced"

#include <string>

namespace zyn {

/// The summary line.
std::string InstanceFrameSummaryText();
/// Logs the summary line.
void LogInstanceFrameSummary();

}  // namespace zyn
