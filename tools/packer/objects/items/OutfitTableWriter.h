#pragma once
// The statements of an object source's outfit table ("record outfits", see ObjectSources.h):
//   outfit OBJECT INDEX VARIANT...   the variants of outfit index INDEX of object OBJECT, each
//                                    OUTFIT or OUTFIT/ALTERNATE (the object ids whose model the
//                                    wearer takes); an object's indexes come in order from 0
// The table is OutfitTable.h's layout.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/outfit/OutfitTable.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

struct OutfitEntrySource {
  uint32_t objectId = 0;
  std::vector<std::vector<zyn::OutfitVariant>> indexes;  ///< per outfit index, its variants
};

struct OutfitTableSource {
  std::vector<OutfitEntrySource> entries;
};

/// Applies one statement above; false with `problem` set when it is malformed, out of order or
/// unknown.
bool ReadOutfitTableLine(const std::string& keyword, std::istringstream& in, OutfitTableSource* source,
                         std::string* problem);
/// The table into the object's record.
void WriteOutfitTableRecord(const OutfitTableSource& source, ObjectContents* object);

}  // namespace packer
