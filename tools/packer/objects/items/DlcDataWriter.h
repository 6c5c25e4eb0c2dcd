#pragma once
// The record of a content pack's data object ("record dlc-data"): the tables the pack
// replaces and the game mode it applies to.
//
//   tables LOADOUTS ACHIEVEMENTS OUTFITS   object ids (0: the pack replaces none)
//   mode MODE                              13: every mode (the default)

#include <cstdint>
#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

struct DlcDataSource {
  uint16_t loadoutTable = 0;
  uint16_t achievementTable = 0;
  uint16_t outfitTable = 0;
  int32_t mode = 13;
};

bool ReadDlcDataLine(const std::string& keyword, std::istringstream& in, DlcDataSource* source, std::string* problem);
void WriteDlcDataRecord(const DlcDataSource& source, ObjectContents* object);

}  // namespace packer
