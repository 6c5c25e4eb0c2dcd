#include "game/shell/startup/CommandLine.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "game/shell/startup/Benchmark.h"

namespace zyn {
namespace {
constexpr const char* kBenchmarkIniOption = "-benchmarkini";
// The simulated hair of the benchmark run without an ini.
constexpr int32_t kBenchmarkHairQuality = 1;

struct StoreLanguage {
  const char* name;
  int32_t language;
};
constexpr StoreLanguage kStoreLanguages[] = {
    {"english", 0}, {"french", 1},  {"german", 2}, {"italian", 3}, {"spanish", 4},  {"japanese", 5},  {"brazilian", 6},
    {"polish", 7},  {"russian", 9}, {"czech", 10}, {"dutch", 11},  {"arabic", 13}, {"koreana", 14}, {"tchinese", 15},
};
}  // namespace

void LowerCommandLine(char* line) {
  for (; *line != '\0'; ++line) *line = static_cast<char>(tolower(static_cast<unsigned char>(*line)));
}

bool HasOption(const char* line, const char* option) { return strstr(line, option) != nullptr; }

void ReadBenchmarkIniPath(const char* line, char* path, size_t capacity) {
  if (capacity == 0) return;
  path[0] = '\0';
  // Read before the line is lowered: paths here are case-sensitive.
  const char* option = strcasestr(line, kBenchmarkIniOption);
  if (option == nullptr) return;
  const char* at = option + strlen(kBenchmarkIniOption);
  // "-benchmarkini=path" is the spelling most tools use: the '=' separates as a blank does.
  const size_t leadLength = strspn(at, "\" \t=");
  const bool quoted = memchr(at, '"', leadLength) != nullptr;
  at += leadLength;
  // A path needs the separating run: an option followed directly by a letter has none.
  const size_t length = leadLength == 0 ? 0 : strcspn(at, quoted ? "\"" : " \t");
  const char* source = length == 0 ? kNoBenchmarkIniPath : at;
  const size_t sourceLength = length == 0 ? strlen(kNoBenchmarkIniPath) : length;
  const size_t kept = sourceLength < capacity - 1 ? sourceLength : capacity - 1;
  memcpy(path, source, kept);
  path[kept] = '\0';
}

void ApplyCommandLineSwitches(const char* line, GraphicsSettings* settings, ProcessValues* values) {
  const bool benchmarkOption = !HasOption(line, kBenchmarkIniOption) && HasOption(line, "-benchmark");
  if (benchmarkOption) {
    // A timed run never stores its settings (SaveGraphicsSettings), so these hold for it alone.
    settings->quality.hairQuality = kBenchmarkHairQuality;
    settings->quality.tessellation = true;
  }
  if (benchmarkOption || settings->benchmark) {
    settings->benchmark = true;
    if (HasOption(line, "-loop")) {
      SetBenchmarkLoop(true);
      settings->loop = true;
    }
    if (HasOption(line, "-dxdiag")) SetBenchmarkDxDiag(true);
    SetBenchmarkRun(true);
  }
  if (HasOption(line, "-relaunchmce")) values->relaunchMediaCenter = true;
  if (HasOption(line, "-nolauncher")) values->noLauncher = true;
}

int32_t MapStoreLanguage(const char* name) {
  if (name == nullptr) return 0;
  for (const StoreLanguage& entry : kStoreLanguages) {
    if (strcasecmp(entry.name, name) == 0) return entry.language;
  }
  return 0;
}

}  // namespace zyn
