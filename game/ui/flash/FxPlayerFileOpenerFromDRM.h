#pragma once
// The kit's file opener: serves ".gfx" movies straight from their movie data resources. A URL
// becomes a movie name ("file://Menus/Sub/../Main.GFX" → "menus\main"), the manager finds the
// data resource of that name, and the kit reads a memory file over its bytes (not copied).

#include <cstdint>
#include <unordered_map>

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class ScaleformManager;

class FxPlayerFileOpenerFromDRM final : public flashkit::FileOpener {
 public:
  static constexpr uint32_t kMaxName = 255;

  explicit FxPlayerFileOpenerFromDRM(const ScaleformManager& manager);

  /// A memory file over the movie's bytes, or null when no checked data has the name.
  flashkit::File* OpenFile(const char* url) override;

  /// The name table of the last opened file: Crc32 of a name to its value.
  const std::unordered_map<uint32_t, uint32_t>& NameTable() const { return names_; }
  uint32_t EntryCount() const { return entryCount_; }
  /// The name table's value of a key (the texture resource an image name shows), inserting
  /// 0 (no texture) for a key not present.
  uint32_t TextureOf(uint32_t key) { return names_[key]; }

  /// The movie name of a URL, into out (lower case, "\"-joined, ".gfx" cut); see OpenFile.
  static void MovieNameOfUrl(const char* url, char (&out)[kMaxName + 1]);

 private:
  const ScaleformManager& manager_;
  uint32_t entryCount_ = 0;
  std::unordered_map<uint32_t, uint32_t> names_;
};

}  // namespace zyn
