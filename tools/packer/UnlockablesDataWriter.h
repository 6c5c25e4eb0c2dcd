#pragma once
// Writes the unlockables data (design data) in the layout the game reads
// (game/shell/data/UnlockablesData.h): the head with each table's count and pointer, the
// tables, then the texts, every pointer a word of the block (a relocation). Readable lines
// fill the source, one bonus item each:
//
//   unlockable-cinematic NUMBER TEXT|TEXT|TEXT
//   unlockable-costume NUMBER
//   unlockable-further COUNT
//   unlockable-movie NUMBER FILE|TEXT|TEXT|TEXT        (FILE with '\' between folders)
//   unlockable-music NUMBER SOUND-ID
//
// An empty text between bars stays without a text (the entry's word 0).
//
//   packer::UnlockablesSource source;
//   std::istringstream words("11 Harbour|The quay at dusk|Dawn");
//   packer::ReadUnlockablesLine("unlockable-cinematic", words, &source, &problem);
//   packer::ByteLayout layout = packer::WriteUnlockablesData(source);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct UnlockableCinematicSource {
  int32_t number = 0;
  std::string texts[3];
};

struct UnlockableMovieSource {
  int32_t number = 0;
  std::string file;
  std::string texts[3];
};

struct UnlockableMusicSource {
  int32_t number = 0;
  uint32_t sound = 0;
};

struct UnlockablesSource {
  std::vector<UnlockableCinematicSource> cinematics;
  std::vector<int32_t> costumes;
  uint32_t furtherCount = 0;
  std::vector<UnlockableMovieSource> movies;
  std::vector<UnlockableMusicSource> music;
};

ByteLayout WriteUnlockablesData(const UnlockablesSource& source);

/// True when the key is one of the unlockables' lines.
bool IsUnlockablesLine(const std::string& key);
/// Reads the rest of one line (after its key) into the source; false with `problem` for a
/// line that is not one.
bool ReadUnlockablesLine(const std::string& key, std::istringstream& words, UnlockablesSource* source,
                         std::string* problem);

}  // namespace packer
