#pragma once
// The script system's symbol-file loader: enters the design names of "symbol.ids" into the
// symbol table as fixed symbols under the file's own ids, in id order, so that ids baked
// into the data name the same symbols at run time. Ids the file leaves unnamed, and after
// the first file the 3000 ids past its end, stay spare (SymbolManager::LoadNames).
//
//   char path[256];  zyn::MakeDataFolderPath(path, sizeof path, "symbol.ids");
//   zyn::LoadSymbolFile(path);                      // a missing file enters nothing

#include <cstdint>

namespace zyn {

/// What a load entered and what it had to leave out.
struct SymbolFileResult {
  uint32_t entered = 0;   ///< names now fixed under their file ids
  uint32_t conflicts = 0; ///< names whose id holds another name, that already sit under another
                          ///< id, or whose id is beyond the last the table holds
  bool suspicious = false; ///< the file yields no names at all: missing, empty or broken (logged)
};

/// Reads the file through the top file system and enters its names.
SymbolFileResult LoadSymbolFile(const char* path);

}  // namespace zyn
