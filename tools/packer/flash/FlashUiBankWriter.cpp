/*
 * Parses the source line by line into a bank id, a font configuration and a list of movies, then
 * lays out the bank and wraps everything in a section file. Nothing is written until the whole
 * text has parsed, so a failure leaves `bytes` as it was and sets `error`. Each movie is used
 * twice: its record goes into the bank, and its header and body become a data section whose id is
 * the record's dataId.
 */
#include "tools/packer/flash/FlashUiBankWriter.h"

#include <cstddef>
#include <cstring>
#include <sstream>

#include "engine/resource/SectionFormat.h"
#include "game/ui/flash/ScaleformManager.h"
#include "tools/packer/archives/SectionFileWriter.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/ScaleformRecordWriter.h"

namespace packer {
namespace {

// One parsed movie. `font` decides where the record goes: into the bank's movie array, or behind
// the separate fontMovie pointer.
struct MovieEntry {
  ScaleformMovieSource record;
  FlashMovieHeader header;
  std::string body;
  bool font = false;
};

// Reads the words after "movie". The stream is checked after each option, so "layer" without a
// number gives "bad value of 'layer'"; running out of words between options just ends the loop. A
// frame count must fit 16 bits: "frames 70000" fails the same way.
bool ReadMovieLine(std::istringstream& tokens, MovieEntry* movie, std::string* problem) {
  if (!(tokens >> movie->record.name >> movie->record.desc.dataId)) return (*problem = "expected movie NAME DATA-ID", false);
  std::string word;
  while (tokens >> word) {
    if (word == "font") {
      movie->font = true;
    } else if (word == "root") {
      tokens >> movie->record.rootPath;
    } else if (word == "layer") {
      tokens >> movie->record.desc.layer;
    } else if (word == "draworder") {
      tokens >> movie->record.desc.drawOrder;
    } else if (word == "frames") {
      tokens >> movie->header.frameCount;
    } else if (word == "rate") {
      tokens >> movie->header.frameRate;
    } else if (word == "fade") {
      tokens >> movie->record.desc.fadeOutTime;
    } else {
      return (*problem = "unknown movie option '" + word + "'", false);
    }
    if (tokens.fail()) return (*problem = "bad value of '" + word + "'", false);
  }
  return true;
}

}  // namespace

bool ConvertFlashUiSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                          std::string* error) {
  uint32_t bankId = 0;
  ScaleformFontConfigurationSource fonts;
  bool haveFonts = false;
  std::vector<MovieEntry> movies;
  // Points into `movies`, which may reallocate when it grows. That is harmless because a movie
  // line is only parsed while `open` is null.
  MovieEntry* open = nullptr;
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  auto fail = [&](const std::string& problem) { return (*error = name + ":" + std::to_string(number) + ": " + problem, false); };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream tokens(line);
    std::string word;
    // Inside a movie, lines are kept verbatim, blank ones and those starting with '#' included. A
    // line whose first word is "end" closes the movie, so no body line can begin with that word.
    if (open != nullptr) {
      if ((tokens >> word) && word == "end") {
        open = nullptr;
      } else {
        open->body += line + "\n";
      }
      continue;
    }
    if (!(tokens >> word) || word[0] == '#') continue;
    std::string problem;
    if (word == "bank") {
      if (!(tokens >> bankId)) return fail("expected bank ID");
    } else if (word == "fonts") {
      haveFonts = true;
      if (!(tokens >> fonts.maxSlotHeight >> fonts.slotPadding >> fonts.textureHeight >> fonts.textureWidth >>
            fonts.glyphCacheValue))
        return fail("expected fonts SLOT-HEIGHT PADDING TEX-HEIGHT TEX-WIDTH GLYPH-VALUE");
    } else if (word == "fontentry") {
      ScaleformFontEntrySource entry;
      if (!(tokens >> entry.language >> entry.objectId)) return fail("expected fontentry LANGUAGE OBJECT-ID");
      fonts.entries.push_back(entry);
    } else if (word == "map") {
      ScaleformFontMappingSource mapping;
      // Read as a 32-bit number because >> into a uint8_t takes a character: "1" would be stored
      // as 49.
      uint32_t style = 0;
      // A map line belongs to the latest fontentry, so there must be one.
      if (fonts.entries.empty()) return fail("map before any fontentry");
      if (!(tokens >> mapping.name >> mapping.mappedName >> style)) return fail("expected map NAME MAPPED-NAME STYLE");
      mapping.style = static_cast<uint8_t>(style);
      fonts.entries.back().mappings.push_back(mapping);
    } else if (word == "movie") {
      MovieEntry& movie = movies.emplace_back();
      if (!ReadMovieLine(tokens, &movie, &problem)) return fail(problem);
      if (movie.record.desc.layer >= zyn::ScaleformManager::kLayerCount) return fail("layer out of range");
      open = &movie;
    } else {
      return fail("unknown entry '" + word + "'");
    }
  }
  if (open != nullptr) return fail("movie " + open->record.name + " has no end");
  // 0 doubles as "not given", so an explicit "bank 0" is refused too.
  if (bankId == 0) return (*error = name + ": no bank id", false);

  ByteLayout bank;
  const uint32_t header = bank.Append(sizeof(zyn::ScaleformUiBank), true);
  // The font movie is left out of the array and of movieCount. If several movies are marked font,
  // the last one is pointed at.
  std::vector<const MovieEntry*> listed;
  const MovieEntry* fontMovie = nullptr;
  for (const MovieEntry& movie : movies) {
    if (movie.font) {
      fontMovie = &movie;
    } else {
      listed.push_back(&movie);
    }
  }
  bank.Put<uint32_t>(header + offsetof(zyn::ScaleformUiBank, movieCount), static_cast<uint32_t>(listed.size()));
  if (!listed.empty()) {
    // All slots are reserved in one block first; the names and paths the records point at are
    // appended behind it, which keeps the array contiguous.
    const uint32_t array = bank.Append(listed.size() * sizeof(zyn::ScaleformMovieDesc), true);
    for (size_t i = 0; i < listed.size(); ++i)
      WriteScaleformMovieDescAt(bank, array + static_cast<uint32_t>(i * sizeof(zyn::ScaleformMovieDesc)), listed[i]->record);
    bank.Point(header + offsetof(zyn::ScaleformUiBank, movies), array);
  }
  if (haveFonts) bank.Point(header + offsetof(zyn::ScaleformUiBank, fontConfiguration), AppendScaleformFontConfiguration(bank, fonts));
  if (fontMovie != nullptr) bank.Point(header + offsetof(zyn::ScaleformUiBank, fontMovie), AppendScaleformMovieDesc(bank, fontMovie->record));

  SectionFileContents file;
  // Index of the bank's section, which has to be the first one added below.
  file.primary = 0;
  file.aligned = true;
  SectionFileSection& primary = file.sections.emplace_back();
  primary.type = zyn::kDesignDataSectionType;
  primary.id = bankId;
  primary.data = bank.bytes;
  // The layout's pointer words become the section's internal relocations, as offsets within the
  // bank's bytes.
  for (const RecordPointer& pointer : bank.pointers) primary.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  // Every movie gets a data section here, the font movie included, in source order.
  for (const MovieEntry& movie : movies) {
    SectionFileSection& data = file.sections.emplace_back();
    data.type = zyn::kDesignDataSectionType;
    data.id = movie.record.desc.dataId;
    data.subType = static_cast<uint8_t>(zyn::ScaleformManager::kMovieResourceType);
    data.data = WriteScaleformMovieData(WriteFlashMovie(movie.header, movie.body), {});
  }
  *bytes = WriteSectionFile(file);
  return true;
}

}  // namespace packer
