/*
 * Turns a text of name and value pairs into a flat list of entries, then copies the ones it knows
 * into a GraphicsSettings record. LoadBenchmarkIni reads the whole file before anything is parsed,
 * so a failed read leaves the record as it was. Applying goes by name and not by position: the
 * order of lines in the file matters only between entries of the same name, and names nobody asks
 * for are ignored.
 */
#include "game/shell/settings/BenchmarkIni.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/system/MessageBox.h"

namespace zyn {
namespace {

constexpr int64_t kMinMipBias = -2;
constexpr int64_t kMaxMipBias = 2;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The equals sign counts as one more blank between name and value, so "A = 1", "A 1" and "A==1"
// all give the same entry.
bool IsSeparator(char c) { return IsBlank(c) || c == '='; }

// Parses an integer as C's %i does at text[*at]; false (nothing consumed) when none is there.
bool ParseInteger(const std::string& text, size_t* at, int32_t* value) {
  const char* start = text.c_str() + *at;
  char* end = nullptr;
  errno = 0;
  // Base 0 lets the prefix choose the radix: "10" is 10, "0x10" is 16 and "010" is 8.
  const long long parsed = strtoll(start, &end, 0);
  if (end == start) return false;
  *at += static_cast<size_t>(end - start);
  *value = static_cast<int32_t>(static_cast<uint32_t>(parsed));  // wraps as the 32-bit read does
  // The cast above keeps the low 32 bits, so 4294967295 is stored as -1.
  return true;
}

// The result points into the vector, so it holds only while the vector is left unchanged.
const BenchmarkIniEntry* Find(const std::vector<BenchmarkIniEntry>& entries, const char* name) {
  for (const BenchmarkIniEntry& entry : entries) {
    if (strcasecmp(entry.name.c_str(), name) == 0) return &entry;
  }
  return nullptr;
}

// A missing name leaves the field alone, so the preset or earlier value stands. The cast narrows
// to the field's type: 65537 for the 16-bit FullscreenWidth becomes 1.
template <typename T>
void Take(const std::vector<BenchmarkIniEntry>& entries, const char* name, T* field) {
  if (const BenchmarkIniEntry* entry = Find(entries, name)) *field = static_cast<T>(entry->value);
}

// Words parse as 0, so "Fullscreen = true" turns the flag off; only a nonzero number turns it on.
void TakeBool(const std::vector<BenchmarkIniEntry>& entries, const char* name, bool* field) {
  if (const BenchmarkIniEntry* entry = Find(entries, name)) *field = entry->value != 0;
}
}  // namespace

// Each round reads one name and its value. With "InputTrack = a.track FullscreenWidth = 1920" the
// first entry keeps "a.track" as text, the next is named "a.track" with the text
// "FullscreenWidth", and the third is FullscreenWidth with 1920. A word in a value's place
// therefore does not swallow the entry after it.
std::vector<BenchmarkIniEntry> ParseBenchmarkIni(const std::string& text) {
  std::vector<BenchmarkIniEntry> entries;
  size_t at = 0;
  const size_t size = text.size();
  while (at < size && IsBlank(text[at])) ++at;
  while (at < size) {
    const size_t nameStart = at;
    while (at < size && !IsSeparator(text[at]) && text[at] != '\0') ++at;
    const std::string name = text.substr(nameStart, std::min(at - nameStart, kBenchmarkIniNameLength));
    // The test is made wherever a name may start, so a comment can also follow a number on the
    // same line.
    if (name.compare(0, 2, "//") == 0) {
      while (at < size && text[at] != '\n') ++at;  // a comment runs to the end of its line
    } else {
      while (at < size && IsSeparator(text[at])) ++at;
      int32_t value = 0;
      std::string word;
      if (!ParseInteger(text, &at, &value)) {
        // The word is kept as the entry's text; it is still read as the next name after
        // it, as a word in a number's place always was.
        size_t wordEnd = at;
        while (wordEnd < size && !IsBlank(text[wordEnd]) && text[wordEnd] != '\0') ++wordEnd;
        word = text.substr(at, wordEnd - at);
      }
      // A round that starts on an equals sign or a null byte has an empty name and adds no entry.
      if (!name.empty()) entries.push_back(BenchmarkIniEntry{name, value, word});
    }
    // Whatever stopped the entry (a stray byte after a value, say) is skipped, so every
    // round moves on and the reading always ends.
    if (at < size && at == nameStart) ++at;
    while (at < size && IsBlank(text[at])) ++at;
  }
  return entries;
}

// The preset must come first because it replaces the whole quality block; single quality entries
// then change it. Without a QualityLevel entry the level stays kQualityCustom, which
// ApplyQualityPreset ignores.
void ApplyBenchmarkIni(const std::vector<BenchmarkIniEntry>& entries, GraphicsSettings* settings) {
  int32_t level = kQualityCustom;
  Take(entries, "QualityLevel", &level);
  settings->ApplyQualityPreset(level);

  settings->fullscreen = true;
  settings->exclusiveFullscreen = true;
  settings->vsyncMode = 0;
  TakeBool(entries, "Fullscreen", &settings->fullscreen);
  TakeBool(entries, "ExclusiveFullscreen", &settings->exclusiveFullscreen);
  Take(entries, "AspectRatio", &settings->aspectRatio);
  Take(entries, "VSyncMode", &settings->vsyncMode);
  Take(entries, "FullscreenWidth", &settings->fullscreenWidth);
  Take(entries, "FullscreenHeight", &settings->fullscreenHeight);
  Take(entries, "FullscreenRefreshRate", &settings->fullscreenRefreshRate);
  TakeBool(entries, "StereoEnabled", &settings->stereo);

  QualitySettings& quality = settings->quality;
  // The subtraction is done in 64 bits because 2 minus the lowest 32-bit value would overflow.
  if (const BenchmarkIniEntry* entry = Find(entries, "TextureQuality")) {
    // Quality 0 (bias 2) to 4 (bias -2); any other number the user wrote takes the nearest.
    quality.textureMipBias = static_cast<int32_t>(std::clamp<int64_t>(2 - int64_t{entry->value}, kMinMipBias,
                                                                      kMaxMipBias));
  }
  Take(entries, "BestTextureFilter", &quality.bestTextureFilter);
  Take(entries, "HairQuality", &quality.hairQuality);
  // As an unsigned number a negative value is huge, so one comparison catches both -1 and 4; both
  // give mode 1.
  if (const BenchmarkIniEntry* entry = Find(entries, "AntiAliasingMode")) {
    quality.antiAliasingMode = static_cast<uint32_t>(entry->value) > 3 ? 1 : entry->value;
  }
  if (const BenchmarkIniEntry* entry = Find(entries, "ShadowMode")) {
    quality.shadowMode = entry->value == 0 || entry->value == 2 ? entry->value : 1;
  }
  Take(entries, "ShadowResolution", &quality.shadowResolution);
  Take(entries, "SSAOMode", &quality.ssaoMode);
  Take(entries, "DOFQuality", &quality.dofQuality);
  Take(entries, "ReflectionQuality", &quality.reflectionQuality);
  // A number outside 0 to 4 is ignored here, not replaced, so the preset's scale stays.
  if (const BenchmarkIniEntry* entry = Find(entries, "LODBias")) {
    if (entry->value >= 0 && entry->value <= 4) quality.lodScale = entry->value;
  }
  TakeBool(entries, "EnablePostProcess", &quality.postProcess);
  TakeBool(entries, "EnableMotionBlur", &settings->motionBlur);
  TakeBool(entries, "EnableScreenEffects", &settings->screenEffects);
  TakeBool(entries, "EnableHighPrecisionRT", &quality.highPrecisionTargets);
  TakeBool(entries, "EnableTessellation", &quality.tessellation);
  // A numeric value has no text, so "InputTrack = 5" empties the track. The word ends at the first
  // blank, so a path is cut at a space.
  if (const BenchmarkIniEntry* entry = Find(entries, "InputTrack")) settings->inputTrack = entry->text;
}

bool LoadBenchmarkIni(const char* path, GraphicsSettings* settings) {
  if (path == nullptr || path[0] == '\0') return true;
  FILE* file = fopen(path, "r");
  if (file == nullptr) {
    char message[1024];
    snprintf(message, sizeof(message), "Can't open benchmark ini file \"%s\".", path);
    platform::ShowMessageBox("Error", message);
    return false;
  }
  std::string text;
  char chunk[4096];
  size_t read;
  while ((read = fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, read);
  // A zero from fread means either the end or an error; ferror tells them apart and has to be
  // asked before the stream is closed.
  const bool readWhole = ferror(file) == 0;
  fclose(file);
  if (!readWhole) {
    char message[1024];
    snprintf(message, sizeof(message), "Can't read benchmark ini file \"%s\".", path);
    platform::ShowMessageBox("Error", message);
    return false;
  }
  settings->benchmark = true;
  ApplyBenchmarkIni(ParseBenchmarkIni(text), settings);
  return true;
}

}  // namespace zyn
