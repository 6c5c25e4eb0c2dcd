#pragma once
// The start-up's command-line options. Every option is found as a substring anywhere in
// the lower-cased line: there is no tokenizer, so "-benchmark" is also found inside
// "-benchmarkini" (which is why it counts only when "-benchmarkini" is absent).
//
//   zyn::LowerCommandLine(line);
//   zyn::ReadBenchmarkIniPath(line, values.benchmarkIniPath, sizeof(values.benchmarkIniPath));
//   ... load the settings (which reads the ini) ...
//   zyn::ApplyCommandLineSwitches(line, &settings, &values);

#include <cstddef>
#include <cstdint>

#include "game/shell/settings/GraphicsSettings.h"
#include "game/shell/startup/ProcessValues.h"

namespace zyn {

/// The path given for "-benchmarkini" with nothing usable after it.
constexpr const char* kNoBenchmarkIniPath = "no filename specified";

/// Lower-cases the line in place.
void LowerCommandLine(char* line);
/// True when the option occurs anywhere in the line.
bool HasOption(const char* line, const char* option);
/// Reads the path after "-benchmarkini" (any case) into path (cut to capacity), from the
/// line as given, so the path keeps its case: after the run of blanks, tabs, '=' and
/// quotes that follows the option, up to the next quote when the run held
/// one, else up to the next blank or tab. An empty path becomes kNoBenchmarkIniPath.
/// Without the option the path is empty.
void ReadBenchmarkIniPath(const char* line, char* path, size_t capacity);
/// Applies "-benchmark" (or a benchmark flag the ini set), "-loop", "-dxdiag",
/// "-relaunchmce" and "-nolauncher". A benchmark run without an ini runs the sample level
/// with simulated hair ("HairQuality" 1) and tessellation (the water's wave particles) on,
/// whatever is stored, so that it exercises every part of the renderer; an ini says all
/// itself.
void ApplyCommandLineSwitches(const char* line, GraphicsSettings* settings, ProcessValues* values);
/// The language of the store's language name (0 for names not in the table and for none).
int32_t MapStoreLanguage(const char* name);

}  // namespace zyn
