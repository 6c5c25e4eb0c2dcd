/*
 * Enters the names of a symbol file into the symbol manager under the ids the file gives them, and
 * counts what was entered and what clashed.
 */
#include "engine/script/SymbolFile.h"

#include "engine/core/log/Log.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/resource/SymbolIdReader.h"

namespace zyn {

SymbolFileResult LoadSymbolFile(const char* path) {
  SymbolFileResult result;
  SymbolIdReader reader;
  reader.Read(path);
  SymbolManager& symbols = GetSymbolManager();
  for (uint32_t id = 1; id <= reader.GetLargestId(); ++id) {
    const char* name = reader.GetName(id);
    // An id without a name is a gap in the file and counts neither as entered nor as a conflict.
    if (name[0] == '\0') continue;
    if (symbols.AddFixedAt(static_cast<uint16_t>(id), name)) {
      ++result.entered;
    } else {
      ++result.conflicts;
    }
  }
  Log("[Script] %u symbol names from %s", result.entered, path);
  // A file whose names all clash did yield names, so it is not suspicious.
  if (result.entered == 0 && result.conflicts == 0) {
    // Every id the data bakes in would then name nothing: worth a line of its own.
    result.suspicious = true;
    Log("[Script] Suspicious: %s yields no symbol names (missing, empty, cut short or not a symbol file)", path);
  }
  if (result.conflicts != 0) Log("[Script] %u symbol names of %s left out: id or name taken", result.conflicts, path);
  return result;
}

}  // namespace zyn
