#pragma once
// The benchmark ini: a text file of "Name = value" entries that switches benchmark mode
// on and sets the graphics settings for the run.
//
//   // QualityLevel = 4       <- a comment, to the end of its line
//   QualityLevel = 0x2
//   FullscreenWidth = 1920
//
//   zyn::LoadBenchmarkIni("bench.ini", &settings);
//
// Names are at most 31 characters (longer ones are cut and match nothing) and compare
// case-insensitively; the first entry of a name wins. Values are integers in C notation
// (decimal, 0x hexadecimal, leading-0 octal); a value that does not parse is 0, and is kept
// as the word written there for the entries that take a text:
//
//   InputTrack = input\mytrack.track   <- the input track the run plays (under the data folder)

#include <string>
#include <vector>

#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Longest name kept, in characters.
constexpr size_t kBenchmarkIniNameLength = 31;

struct BenchmarkIniEntry {
  std::string name;
  int32_t value;
  std::string text;  ///< the word written as the value when it is not a number
};

/// Splits the ini text into its entries, in file order, comments dropped.
std::vector<BenchmarkIniEntry> ParseBenchmarkIni(const std::string& text);
/// Applies parsed entries: "QualityLevel" 0 to 4 first, then full screen, exclusive full
/// screen and no v-sync unless given, then every other known entry ("InputTrack" by its text).
void ApplyBenchmarkIni(const std::vector<BenchmarkIniEntry>& entries, GraphicsSettings* settings);
/// Reads and applies the file and sets the benchmark flag. Nothing (true) for a null or
/// empty path; a file that cannot be opened or read shows "Can't open benchmark ini file"
/// (or "Can't read ..."), changes nothing and returns false.
bool LoadBenchmarkIni(const char* path, GraphicsSettings* settings);

}  // namespace zyn
