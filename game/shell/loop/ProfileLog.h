#pragma once
// The main job's line about the current profile: where it came from, its version, the
// changes of its single-player set (the counters since the last upload) and the player
// info of slot 0 with its trait count.
//
//   zyn::LogCurrentProfile("read from profile.dat");

namespace zyn {

/// Logs the current profile (nothing is made: without one the line says so).
void LogCurrentProfile(const char* event);

}  // namespace zyn
