/*
 * Works in two stages that meet in UnlockablesSource: readable lines are parsed into it one at a
 * time, then the whole source is laid out as one block. A caller picks out the lines with
 * IsUnlockablesLine and hands the rest of each to ReadUnlockablesLine. WriteUnlockablesData
 * reserves the head and every table first, then fills the entries and appends their texts. Entries
 * keep the order of their lines, and numbers are neither sorted nor checked for duplicates.
 */
#include "tools/packer/UnlockablesDataWriter.h"

#include <cstddef>

#include "game/shell/data/UnlockablesData.h"

namespace packer {
namespace {

// The bar separates texts and cannot be escaped, so no text can contain one.
constexpr char kTextBar = '|';

/// Points the word at the text, appended; an empty text leaves the word 0.
void PointText(ByteLayout& out, uint32_t word, const std::string& text) {
  if (!text.empty()) out.Point(word, out.AppendText(text));
}

// Writes the count and, for a table with entries, reserves it and points the head at it. An empty
// table has no pointer written and returns 0, which is harmless because the loops that would use
// the offset then run zero times.
template <typename Entry>
uint32_t AppendTable(ByteLayout& out, size_t count, uint32_t countWord, uint32_t pointerWord) {
  out.Put<uint32_t>(countWord, static_cast<uint32_t>(count));
  if (count == 0) return 0;
  const uint32_t table = out.Append(count * sizeof(Entry));
  out.Point(pointerWord, table);
  return table;
}

// Returns false so that a parser can set the problem and leave in one statement.
bool Refuse(std::string* problem, const char* what) {
  *problem = what;
  return false;
}

/// The rest of the line split at the bars into exactly `count` texts (leading blanks dropped).
bool ReadTexts(std::istringstream& words, std::string* texts, size_t count) {
  std::string rest;
  std::getline(words >> std::ws, rest);
  size_t from = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t bar = rest.find(kTextBar, from);
    const bool last = i + 1 == count;
    // The last text must have no bar after it and every earlier one must have one, which makes the
    // count exact. For three texts "a||c" gives "a", "" and "c", while "a|b" and "a|b|c|d" are
    // both refused.
    if (last != (bar == std::string::npos)) return false;
    texts[i] = rest.substr(from, last ? std::string::npos : bar - from);
    // After the last text bar is npos and this wraps to 0, but the loop ends before it is used.
    from = bar + 1;
  }
  return true;
}

}  // namespace

ByteLayout WriteUnlockablesData(const UnlockablesSource& source) {
  using zyn::UnlockablesData;
  ByteLayout out;
  // The head comes first so that it sits at offset 0 of the block.
  const uint32_t head = out.Append(sizeof(UnlockablesData));
  const uint32_t cinematics =
      AppendTable<zyn::UnlockableCinematicEntry>(out, source.cinematics.size(), head + offsetof(UnlockablesData, cinematicCount),
                                                 head + offsetof(UnlockablesData, cinematics));
  const uint32_t costumes =
      AppendTable<zyn::UnlockableCostumeEntry>(out, source.costumes.size(), head + offsetof(UnlockablesData, costumeCount),
                                               head + offsetof(UnlockablesData, costumes));
  out.Put<uint32_t>(head + offsetof(UnlockablesData, furtherCount), source.furtherCount);
  const uint32_t movies =
      AppendTable<zyn::UnlockableMovieEntry>(out, source.movies.size(), head + offsetof(UnlockablesData, movieCount),
                                             head + offsetof(UnlockablesData, movies));
  const uint32_t music =
      AppendTable<zyn::UnlockableMusicEntry>(out, source.music.size(), head + offsetof(UnlockablesData, musicCount),
                                             head + offsetof(UnlockablesData, music));
  for (size_t i = 0; i < source.costumes.size(); ++i) {
    // A costume entry is written as just its number, at the start of the entry.
    out.Put<int32_t>(costumes + static_cast<uint32_t>(i * sizeof(zyn::UnlockableCostumeEntry)), source.costumes[i]);
  }
  for (size_t i = 0; i < source.music.size(); ++i) {
    const uint32_t at = music + static_cast<uint32_t>(i * sizeof(zyn::UnlockableMusicEntry));
    out.Put<int32_t>(at + offsetof(zyn::UnlockableMusicEntry, number), source.music[i].number);
    out.Put<uint32_t>(at + offsetof(zyn::UnlockableMusicEntry, sound), source.music[i].sound);
  }
  // The texts follow the tables.
  for (size_t i = 0; i < source.cinematics.size(); ++i) {
    const uint32_t at = cinematics + static_cast<uint32_t>(i * sizeof(zyn::UnlockableCinematicEntry));
    out.Put<int32_t>(at + offsetof(zyn::UnlockableCinematicEntry, number), source.cinematics[i].number);
    for (uint32_t t = 0; t < 3; ++t) {
      // The text pointers are consecutive 4-byte words, so text 2 has its word 8 bytes after text
      // 0.
      PointText(out, at + static_cast<uint32_t>(offsetof(zyn::UnlockableCinematicEntry, texts)) + 4 * t,
                source.cinematics[i].texts[t]);
    }
  }
  for (size_t i = 0; i < source.movies.size(); ++i) {
    const uint32_t at = movies + static_cast<uint32_t>(i * sizeof(zyn::UnlockableMovieEntry));
    out.Put<int32_t>(at + offsetof(zyn::UnlockableMovieEntry, number), source.movies[i].number);
    PointText(out, at + offsetof(zyn::UnlockableMovieEntry, file), source.movies[i].file);
    for (uint32_t t = 0; t < 3; ++t) {
      PointText(out, at + static_cast<uint32_t>(offsetof(zyn::UnlockableMovieEntry, texts)) + 4 * t,
                source.movies[i].texts[t]);
    }
  }
  return out;
}

// These keys must match the branches of ReadUnlockablesLine; a key added to only one of the two is
// either never offered to the parser or refused by it.
bool IsUnlockablesLine(const std::string& key) {
  return key == "unlockable-cinematic" || key == "unlockable-costume" || key == "unlockable-further" ||
         key == "unlockable-movie" || key == "unlockable-music";
}

// Each branch parses into locals and touches the source only once the whole line is accepted, so a
// refused line leaves the source unchanged.
bool ReadUnlockablesLine(const std::string& key, std::istringstream& words, UnlockablesSource* source,
                         std::string* problem) {
  // Catches a surplus word: "unlockable-costume 5 6" is refused because reading into this succeeds
  // after the number.
  std::string extra;
  if (key == "unlockable-cinematic") {
    UnlockableCinematicSource cinematic;
    if (!(words >> cinematic.number) || !ReadTexts(words, cinematic.texts, 3))
      return Refuse(problem, "expected unlockable-cinematic NUMBER TEXT|TEXT|TEXT");
    source->cinematics.push_back(cinematic);
    return true;
  }
  if (key == "unlockable-movie") {
    UnlockableMovieSource movie;
    // The file and the three texts are split as four parts of one list, so the file name may
    // contain blanks but no bar.
    std::string parts[4];
    if (!(words >> movie.number) || !ReadTexts(words, parts, 4))
      return Refuse(problem, "expected unlockable-movie NUMBER FILE|TEXT|TEXT|TEXT");
    movie.file = parts[0];
    for (uint32_t t = 0; t < 3; ++t) movie.texts[t] = parts[t + 1];
    source->movies.push_back(movie);
    return true;
  }
  if (key == "unlockable-costume") {
    int32_t number = 0;
    if (!(words >> number) || (words >> extra)) return Refuse(problem, "expected unlockable-costume NUMBER");
    source->costumes.push_back(number);
    return true;
  }
  if (key == "unlockable-further") {
    uint32_t count = 0;
    if (!(words >> count) || (words >> extra)) return Refuse(problem, "expected unlockable-further COUNT");
    // This is a single value, not a list: a later line replaces the count of an earlier one.
    source->furtherCount = count;
    return true;
  }
  if (key == "unlockable-music") {
    UnlockableMusicSource music;
    if (!(words >> music.number >> music.sound) || (words >> extra))
      return Refuse(problem, "expected unlockable-music NUMBER SOUND-ID");
    source->music.push_back(music);
    return true;
  }
  return Refuse(problem, "not an unlockables line");
}

}  // namespace packer
