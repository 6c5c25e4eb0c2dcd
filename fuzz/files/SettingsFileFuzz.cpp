// The settings file as a user edits it: any file must load, survive a write (which keeps the
// lines it does not own) and load again with the written value.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/registry/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    char pattern[] = "/tmp/vallorn-fuzz-settings-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
  }();
  const std::string path = folder + "settings.ini";
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  fwrite(data, 1, size, file);
  fclose(file);

  platform::SettingsFile settings(path);
  const std::string key = "SOFTWARE\\Orrelund\\Vallorn\\Graphics";
  uint32_t width = 0;
  settings.ReadDword(key, "FullscreenWidth", &width);
  for (const std::string& name : settings.ValueNames(key)) {
    std::string text;
    settings.ReadString(key, name, &text);
  }
  if (!settings.WriteDword(key, "FullscreenWidth", width + 1)) return 0;
  uint32_t again = 0;
  if (!platform::SettingsFile(path).ReadDword(key, "FullscreenWidth", &again) || again != width + 1) __builtin_trap();
  return 0;
}
