#pragma once
// The sound system's closing line for the log: the output, its rate and speaker mode, the
// mix table's entries, the waves and bytes in memory, the kit pool's use, the blocks mixed, the
// sounds started and playing, and the most voices at once.
//
//   zyn::LogSoundSummary();   // before the kit goes down

#include <string>

namespace zyn {

/// The line as logged.
std::string SoundSummaryLine();
void LogSoundSummary();

}  // namespace zyn
