#pragma once
// The sound system's closing line for the log: the output, its rate and speaker mode, the
// mix table's entries, the waves and bytes in memory, the kit pool's use, the blocks mixed, the
// sounds started and playing, the most voices at once, the streams opened and read, and what
// left the kit's output stage: its peak, samples at full scale and frames its limiter turned
// down.
//
//   zyn::LogSoundSummary();   // before the kit goes down

#include <string>

#include "platform/sound/SoundKit.h"

namespace zyn {

/// "output peak 0.512 (-5.8 dBFS), 0 clipped samples, 0 frames limited".
std::string OutputMeterText(const KitOutputMeter& meter);

/// The line as logged.
std::string SoundSummaryLine();
void LogSoundSummary();

}  // namespace zyn
