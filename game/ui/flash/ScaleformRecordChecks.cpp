/*
 * Walks the stored Flash records and confirms that whatever their pointer words name lies within
 * the section's bytes. The checks nest: a bank runs the movie check on its records and its font
 * movie, and the font check on its configuration. In each of them a structure is proved to be
 * inside before its fields are read, and an array before its elements are, so the order of the
 * tests matters. The movie data reader does the same for a flat resource, by offsets instead of
 * pointers. The checks keep no state and stop at the first failure.
 */
#include "game/ui/flash/ScaleformRecordChecks.h"

#include <cstring>

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {
namespace {

constexpr uint32_t kMovieDataAlignment = 4;

// An empty array passes whatever its pointer word holds, so callers must not follow the pointer
// when the count is 0. A non-zero count with a null word fails.
template <class T>
bool ArrayInside(Ptr32<const T> word, uint64_t count, const void* section, uint32_t size) {
  if (count == 0) return true;
  return word.Word() != 0 && ElementsInsideSection(word.Get(), count, section, size);
}

// For optional texts: null passes here, so code that uses the field later still has to test for
// null.
bool TextOrNullInside(Ptr32<const char> word, const void* section, uint32_t size) {
  return word.Word() == 0 || TextInsideSection(word.Get(), section, size);
}

}  // namespace

bool ScaleformMovieDescInside(const ScaleformMovieDesc& r, const void* section, uint32_t size) {
  if (!ElementsInsideSection(&r, 1, section, size)) return false;
  // The name is the one text of the record that must be present; the script prefixes, root path
  // and localisation keys may be null.
  if (r.name.Word() == 0 || !TextInsideSection(r.name.Get(), section, size)) return false;
  if (r.layer >= kScaleformLayerCount) return false;
  if (!ArrayInside(r.soundIds, r.soundCount, section, size)) return false;
  if (!ArrayInside(r.imageReferences, r.imageReferenceCount, section, size)) return false;
  if (!ArrayInside(r.scriptEntries, r.scriptEntryCount, section, size)) return false;
  for (uint32_t i = 0; i < r.scriptEntryCount; ++i) {
    const ScaleformScriptEntry& entry = r.scriptEntries.Get()[i];
    if (!TextOrNullInside(entry.pathPrefix, section, size) || !TextOrNullInside(entry.methodPrefix, section, size))
      return false;
  }
  if (!TextOrNullInside(r.rootPath, section, size)) return false;
  // The table is optional, and its own bytes must be proved inside before its count and entries
  // are read.
  if (r.materialTable.Word() != 0) {
    if (!ElementsInsideSection(r.materialTable.Get(), 1, section, size)) return false;
    const ScaleformMaterialTable& table = *r.materialTable.Get();
    if (!ArrayInside(table.entries, table.count, section, size)) return false;
  }
  if (!ArrayInside(r.localization, r.localizationCount, section, size)) return false;
  for (uint32_t i = 0; i < r.localizationCount; ++i)
    if (!TextOrNullInside(r.localization.Get()[i].key, section, size)) return false;
  return true;
}

bool ScaleformFontConfigurationInside(const ScaleformFontConfiguration& config, const void* section, uint32_t size) {
  if (!ElementsInsideSection(&config, 1, section, size)) return false;
  if (!ArrayInside(config.entries, config.entryCount, section, size)) return false;
  for (uint32_t i = 0; i < config.entryCount; ++i) {
    const ScaleformFontEntry& entry = config.entries.Get()[i];
    if (!ArrayInside(entry.mappings, entry.mappingCount, section, size)) return false;
    for (uint32_t m = 0; m < entry.mappingCount; ++m) {
      const ScaleformFontMapping& mapping = entry.mappings.Get()[m];
      if (mapping.name.Word() == 0 || mapping.mappedName.Word() == 0) return false;
      if (!TextInsideSection(mapping.name.Get(), section, size) ||
          !TextInsideSection(mapping.mappedName.Get(), section, size))
        return false;
    }
  }
  return true;
}

bool ScaleformUiBankInside(const ScaleformUiBank& bank, const void* section, uint32_t size) {
  if (!ElementsInsideSection(&bank, 1, section, size)) return false;
  if (!ArrayInside(bank.movies, bank.movieCount, section, size)) return false;
  for (uint32_t i = 0; i < bank.movieCount; ++i)
    if (!ScaleformMovieDescInside(bank.movies.Get()[i], section, size)) return false;
  if (bank.fontConfiguration.Word() != 0 &&
      !ScaleformFontConfigurationInside(*bank.fontConfiguration.Get(), section, size))
    return false;
  return bank.fontMovie.Word() == 0 || ScaleformMovieDescInside(*bank.fontMovie.Get(), section, size);
}

// The layout is a 4-byte length, the movie padded to 4 bytes, a 4-byte count, then the name
// entries. The output is emptied first and filled last, so a failed read leaves it empty. The
// results point into the caller's bytes, which must outlive them.
bool ReadScaleformMovieData(const void* data, uint32_t size, ScaleformMovieData* out) {
  *out = ScaleformMovieData{};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr || size < sizeof(uint32_t)) return false;
  uint32_t length;
  std::memcpy(&length, bytes, sizeof(length));
  // A length of 5 pads to 8, which puts the count at byte 12 and the names at 16. The sum is
  // 64-bit because a length near the 32-bit limit would wrap to a small offset and pass the test
  // below.
  const uint64_t padded = (static_cast<uint64_t>(length) + kMovieDataAlignment - 1) / kMovieDataAlignment * kMovieDataAlignment;
  const uint64_t countAt = sizeof(uint32_t) + padded;
  if (countAt + sizeof(uint32_t) > size) return false;
  uint32_t count;
  std::memcpy(&count, bytes + countAt, sizeof(count));
  const uint64_t namesAt = countAt + sizeof(uint32_t);
  // The subtraction cannot go below zero, since the test above showed that the count itself ends
  // within the size.
  if (static_cast<uint64_t>(count) * sizeof(ScaleformMovieNameEntry) > size - namesAt) return false;
  const auto* names = reinterpret_cast<const ScaleformMovieNameEntry*>(bytes + namesAt);
  // Each name must end within its own fixed field, or reading it as text would run on into the
  // next entry.
  for (uint32_t i = 0; i < count; ++i)
    if (std::memchr(names[i].name, '\0', sizeof(names[i].name)) == nullptr) return false;
  out->movie = bytes + sizeof(uint32_t);
  out->movieLength = length;
  out->names = names;
  out->nameCount = count;
  return true;
}

}  // namespace zyn
