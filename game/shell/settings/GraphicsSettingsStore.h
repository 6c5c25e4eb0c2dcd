#pragma once
// Keeps the graphics settings between runs, one value per field under the key
// "SOFTWARE\Orrelund\Vallorn\Graphics" of the settings file, and lists the quality
// settings as text for the benchmark results.
//
//   platform::SettingsFile store(platform::SettingsFile::DefaultPath());
//   bool found = zyn::LoadGraphicsSettings(store, zyn::kGraphicsSettingsKey, iniPath, &settings);
//   ...
//   zyn::SaveGraphicsSettings(store, zyn::kGraphicsSettingsKey, settings);
//
// Loading resets the record to its defaults first, keeps defaults for values that are
// missing or of the wrong type, and clamps the values that have limits. Stored values are
// untrusted: nothing read can put a field outside what the game handles.

#include <string>

#include "game/shell/settings/GraphicsSettings.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {

/// The key of the graphics values.
constexpr const char* kGraphicsSettingsKey = "SOFTWARE\\Orrelund\\Vallorn\\Graphics";

/// Loads the record from the key, then applies the benchmark ini (when a path is given).
/// False when the key does not exist: the record then holds the defaults (and the ini).
/// `benchmarkIniFailed` (optional out) is set when a named ini could not be read.
bool LoadGraphicsSettings(const platform::SettingsFile& store, const char* key, const char* benchmarkIniPath,
                          GraphicsSettings* settings, bool* benchmarkIniFailed = nullptr);
/// Writes every stored value of the record; nothing during a timed benchmark run
/// (benchmark flag without the loop flag). False when the file could not be written.
bool SaveGraphicsSettings(platform::SettingsFile& store, const char* key, const GraphicsSettings& settings);
/// Appends "Quality settings:" and one "Name = value" line per listed setting.
void AppendQualitySettingsText(const GraphicsSettings& settings, std::string* text);

}  // namespace zyn
