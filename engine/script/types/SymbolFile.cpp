#include "engine/script/types/SymbolFile.h"

#include "engine/core/log/Log.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/resource/SymbolIdReader.h"

namespace zyn {
namespace {

class ReaderNames final : public SymbolNameSource {
 public:
  explicit ReaderNames(SymbolIdReader& reader) : reader_(reader) {}
  uint32_t LargestId() override { return reader_.GetLargestId(); }
  const char* NameOf(uint32_t id) override { return reader_.GetName(id); }

 private:
  SymbolIdReader& reader_;
};

}  // namespace

SymbolFileResult LoadSymbolFile(const char* path) {
  SymbolManager& symbols = GetSymbolManager();
  symbols.AddTableRef();  // the loader's own hold on the table
  SymbolIdReader reader;
  reader.Read(path);
  ReaderNames names(reader);
  const SymbolFileLoad load = symbols.LoadNames(names);
  SymbolFileResult result{.entered = load.entered, .conflicts = load.conflicts + load.outOfRange};
  Log("[Script] %u symbol names from %s", result.entered, path);
  if (result.entered == 0 && result.conflicts == 0) {
    // Every id the data bakes in would then name nothing: worth a line of its own.
    result.suspicious = true;
    Log("[Script] Suspicious: %s yields no symbol names (missing, empty, cut short or not a symbol file)", path);
  }
  if (result.conflicts != 0) Log("[Script] %u symbol names of %s left out: id or name taken", result.conflicts, path);
  return result;
}

}  // namespace zyn
