#pragma once
// A one-line account of the world's triggers for the benchmark log: the registered planes,
// volumes and activators, and what the per-frame passes saw (instances coming into and going
// out of volumes, plane crossings).
//
//   zyn::LogTriggerSummary();

#include <string>

namespace zyn {

std::string TriggerSummaryText();
void LogTriggerSummary();

}  // namespace zyn
