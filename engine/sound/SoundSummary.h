#pragma once
// The sound system's closing line for the log: the output, its rate and speaker mode, the
// mix table's entries, the waves and bytes in memory, the kit pool's use, the blocks mixed, the
// sounds started and playing, the most voices at once, and the streams opened and read.
//
//   zyn::LogSoundSummary();   // before the kit goes down

#include <string>

namespace zyn {

/// The line as logged.
std::string SoundSummaryLine();
void LogSoundSummary();

}  // namespace zyn
