/*
 * Serialises Flash UI records into a ByteLayout. The pattern is the same throughout: reserve a
 * fixed-size record or array, fill its plain fields, then append the texts and nested arrays and
 * point the record's words at them. Positions are kept as offsets, not addresses, so they stay
 * valid while the layout grows. WriteScaleformMovieData differs: it builds a resource of its own,
 * with counts and inline names instead of pointers.
 */
#include "tools/packer/flash/ScaleformRecordWriter.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace packer {
namespace {

constexpr int32_t kDefaultFadeTime = -1;

// Appends `text` and makes the pointer word at offset `word` refer to it.
void PointAtText(ByteLayout& layout, uint32_t word, const std::string& text) { layout.Point(word, layout.AppendText(text)); }

}  // namespace

zyn::ScaleformMovieDesc ScaleformMovieSource::DefaultDesc() {
  zyn::ScaleformMovieDesc desc;
  // Everything not set below is zero: pointers, counts, layer, draw order and player filter among
  // them.
  std::memset(&desc, 0, sizeof(desc));
  desc.scaleX = desc.scaleY = desc.scaleZ = 1.0f;
  desc.scaleMode = 1;
  desc.fadeOutTime = kDefaultFadeTime;
  desc.nearScale = desc.farScale = 1.0f;
  return desc;
}

uint32_t AppendScaleformMovieDesc(ByteLayout& layout, const ScaleformMovieSource& source) {
  const uint32_t at = layout.Append(sizeof(zyn::ScaleformMovieDesc), true);
  WriteScaleformMovieDescAt(layout, at, source);
  return at;
}

// Expects the slot at `at` to be reserved already, which lets callers place records inside larger
// arrays.
void WriteScaleformMovieDescAt(ByteLayout& layout, uint32_t at, const ScaleformMovieSource& source) {
  zyn::ScaleformMovieDesc desc = source.desc;
  // The words in `desc` are addresses of this process and mean nothing in a file, so all are
  // cleared. Those with a list in `source` are pointed again below; image references, material
  // table and layout record stay null.
  desc.name = nullptr;
  desc.soundIds = nullptr;
  desc.scriptEntries = nullptr;
  desc.rootPath = nullptr;
  desc.localization = nullptr;
  desc.imageReferences = nullptr;
  desc.imageReferenceCount = 0;
  desc.materialTable = nullptr;
  desc.layoutRecord = nullptr;
  // Counts come from the lists, whatever `desc` held, so they match the arrays written below.
  desc.soundCount = static_cast<uint32_t>(source.soundIds.size());
  desc.scriptEntryCount = static_cast<uint32_t>(source.scripts.size());
  desc.localizationCount = static_cast<uint32_t>(source.localization.size());
  // Put covers the whole record, pointer words included, so it has to come before the Point calls.
  layout.Put(at, desc);

  // The name is pointed at even when empty, while an empty root path leaves its word null.
  PointAtText(layout, at + offsetof(zyn::ScaleformMovieDesc, name), source.name);
  if (!source.rootPath.empty()) PointAtText(layout, at + offsetof(zyn::ScaleformMovieDesc, rootPath), source.rootPath);
  if (!source.soundIds.empty())
    layout.Point(at + offsetof(zyn::ScaleformMovieDesc, soundIds), layout.AppendArray(source.soundIds));
  if (!source.scripts.empty()) {
    // The whole array is reserved before any prefix text is appended; otherwise text would land
    // between the entries and break the fixed stride.
    const uint32_t entries = layout.Append(source.scripts.size() * sizeof(zyn::ScaleformScriptEntry));
    layout.Point(at + offsetof(zyn::ScaleformMovieDesc, scriptEntries), entries);
    for (size_t i = 0; i < source.scripts.size(); ++i) {
      const uint32_t entry = entries + static_cast<uint32_t>(i * sizeof(zyn::ScaleformScriptEntry));
      layout.Put<uint32_t>(entry + offsetof(zyn::ScaleformScriptEntry, scriptResourceId), source.scripts[i].scriptResourceId);
      layout.Put<uint8_t>(entry + offsetof(zyn::ScaleformScriptEntry, notStarted), source.scripts[i].notStarted ? 1 : 0);
      PointAtText(layout, entry + offsetof(zyn::ScaleformScriptEntry, pathPrefix), source.scripts[i].pathPrefix);
      PointAtText(layout, entry + offsetof(zyn::ScaleformScriptEntry, methodPrefix), source.scripts[i].methodPrefix);
    }
  }
  if (!source.localization.empty()) {
    const uint32_t entries = layout.Append(source.localization.size() * sizeof(zyn::ScaleformLocalizationEntry));
    layout.Point(at + offsetof(zyn::ScaleformMovieDesc, localization), entries);
    for (size_t i = 0; i < source.localization.size(); ++i) {
      const uint32_t entry = entries + static_cast<uint32_t>(i * sizeof(zyn::ScaleformLocalizationEntry));
      // The number sits at the start of the entry, hence no offsetof.
      layout.Put<int16_t>(entry, source.localization[i].first);
      PointAtText(layout, entry + offsetof(zyn::ScaleformLocalizationEntry, key), source.localization[i].second);
    }
  }
}

// Writes three levels: the configuration points at its entries, and each entry at its own
// mappings, whose names are texts. Each array is reserved in full before anything it refers to.
uint32_t AppendScaleformFontConfiguration(ByteLayout& layout, const ScaleformFontConfigurationSource& source) {
  const uint32_t at = layout.Append(sizeof(zyn::ScaleformFontConfiguration));
  layout.Put<uint32_t>(at + offsetof(zyn::ScaleformFontConfiguration, entryCount), static_cast<uint32_t>(source.entries.size()));
  layout.Put<uint32_t>(at + offsetof(zyn::ScaleformFontConfiguration, maxSlotHeight), source.maxSlotHeight);
  layout.Put<uint32_t>(at + offsetof(zyn::ScaleformFontConfiguration, slotPadding), source.slotPadding);
  layout.Put<uint32_t>(at + offsetof(zyn::ScaleformFontConfiguration, textureHeight), source.textureHeight);
  layout.Put<uint32_t>(at + offsetof(zyn::ScaleformFontConfiguration, textureWidth), source.textureWidth);
  layout.Put<uint32_t>(at + offsetof(zyn::ScaleformFontConfiguration, glyphCacheValue), source.glyphCacheValue);
  // Without entries the count is 0 and the entries word is never pointed.
  if (source.entries.empty()) return at;
  const uint32_t entries = layout.Append(source.entries.size() * sizeof(zyn::ScaleformFontEntry));
  layout.Point(at + offsetof(zyn::ScaleformFontConfiguration, entries), entries);
  for (size_t i = 0; i < source.entries.size(); ++i) {
    const ScaleformFontEntrySource& e = source.entries[i];
    const uint32_t entry = entries + static_cast<uint32_t>(i * sizeof(zyn::ScaleformFontEntry));
    layout.Put<uint32_t>(entry + offsetof(zyn::ScaleformFontEntry, language), e.language);
    layout.Put<uint16_t>(entry + offsetof(zyn::ScaleformFontEntry, objectId), e.objectId);
    layout.Put<uint32_t>(entry + offsetof(zyn::ScaleformFontEntry, mappingCount), static_cast<uint32_t>(e.mappings.size()));
    // Likewise, an entry without mappings keeps a zero count and no pointer.
    if (e.mappings.empty()) continue;
    const uint32_t mappings = layout.Append(e.mappings.size() * sizeof(zyn::ScaleformFontMapping));
    layout.Point(entry + offsetof(zyn::ScaleformFontEntry, mappings), mappings);
    for (size_t m = 0; m < e.mappings.size(); ++m) {
      const uint32_t mapping = mappings + static_cast<uint32_t>(m * sizeof(zyn::ScaleformFontMapping));
      PointAtText(layout, mapping + offsetof(zyn::ScaleformFontMapping, name), e.mappings[m].name);
      PointAtText(layout, mapping + offsetof(zyn::ScaleformFontMapping, mappedName), e.mappings[m].mappedName);
      layout.Put<uint8_t>(mapping + offsetof(zyn::ScaleformFontMapping, style), e.mappings[m].style);
    }
  }
  return at;
}

std::vector<uint8_t> WriteScaleformMovieData(const std::vector<uint8_t>& movie,
                                             const std::vector<std::pair<std::string, uint32_t>>& names) {
  ByteLayout layout;
  const uint32_t lengthAt = layout.Append(sizeof(uint32_t));
  // The exact size, without padding: a 10-byte movie stores 10, its bytes run from offset 4 to 13,
  // and the name count follows at 16.
  layout.Put<uint32_t>(lengthAt, static_cast<uint32_t>(movie.size()));
  layout.AppendArray(movie);
  const uint32_t countAt = layout.Append(sizeof(uint32_t));
  // Written even when there are no names, so the resource then ends with a zero count.
  layout.Put<uint32_t>(countAt, static_cast<uint32_t>(names.size()));
  for (const auto& [name, value] : names) {
    // A name as long as the field is refused as well, since the last byte must stay zero. The
    // zeroed entry below supplies that terminator and clears the unused tail.
    if (name.size() >= sizeof(zyn::ScaleformMovieNameEntry::name)) throw std::runtime_error("movie data name too long: " + name);
    zyn::ScaleformMovieNameEntry entry{};
    std::memcpy(entry.name, name.c_str(), name.size());
    entry.value = value;
    layout.Put(layout.Append(sizeof(entry)), entry);
  }
  return layout.bytes;
}

}  // namespace packer
