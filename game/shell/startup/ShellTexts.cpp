/*
 * Looks a shell text up in the localized string table first and falls back to a small built-in
 * English table when the lookup answers with one of its two error texts. Either way the caller
 * gets its own copy as a std::string.
 */
#include "game/shell/startup/ShellTexts.h"

#include <cstring>

#include "engine/file/LocalizedText.h"

namespace zyn {
namespace {
struct BuiltInText {
  int32_t key;
  const char* text;
};
// Keys 10 and 20 have no entry. Entries 25 and 26 are printf formats that each take three
// floating-point values, in different orders: min, max, average for 25 and current, min, max for
// 26.
constexpr BuiltInText kBuiltInShellTexts[] = {
    {0, "Vallorn"},
    {1, "Details"},
    {2, "Vallorn has encountered a problem and needs to close."},
    {3, "Show details"},
    {4, "Hide details"},
    {5, "Parental controls do not allow this game to run."},
    {6, "Vallorn is already running."},
    {7, "No usable graphics device was found. Graphics devices are not available in a remote session."},
    {8, "No usable graphics device was found."},
    {9, "This processor does not support the instructions Vallorn needs."},
    {11, "This operating system is too old to run Vallorn."},
    {12, "The game window or the graphics device could not be created. Please check the graphics settings."},
    {13, "No input device was found."},
    {14, "A graphics debug runtime is installed; the game may run slowly."},
    {15, "The graphics device was lost. Please check the graphics settings."},
    {16, "Play"},
    {17, "Graphics Settings"},
    {18, "Vintrel Edition Content"},
    {19, "Support"},
    {21, "Videos"},
    {22, "News"},
    {23, "Web Site"},
    {24, "Quit"},
    {25, "Benchmark results\nMin FPS: %.1f\nMax FPS: %.1f\nAverage FPS: %.1f"},
    {26, "FPS: %.1f (min %.1f, max %.1f)"},
};
}  // namespace

std::string GetShellText(int32_t key) {
  const char* text = GetLocalizedStringForDisplay(key);
  // A failed lookup is recognised by the content of the returned text, so both error texts have to
  // be compared before the text may be shown.
  if (strcmp(text, kOutOfTableRangeText) != 0 && strcmp(text, kInvalidStringIdText) != 0) return text;
  // Matched by key and not by position, because the gaps in the numbering shift the entries: key
  // 11 sits at index 10 and key 21 at index 19.
  for (const BuiltInText& entry : kBuiltInShellTexts) {
    if (entry.key == key) return entry.text;
  }
  return "";
}

}  // namespace zyn
