// The sample data's script classes against the native type table: every native position of a
// native type that the sample script declares is a native method there, so registration binds
// each of them and the start-up log names none as missing.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/script/ScriptAssembler.h"
#include "tools/packer/script/SymbolIdsWriter.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Reads the whole file with its bytes unchanged. A file that cannot be opened gives an empty
// string and no error here, so callers have to check what they make of the text.
std::string SampleText(const std::string& relative) {
  std::ifstream in(std::string(VALLORN_SAMPLE_DATA_DIR) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Both the package path and the type name must match, as either alone may be shared. Null names
// are turned away before strcmp, and a type without a row gives null.
const NativeTypeRow* RowOf(const TypeRecord& record) {
  const char* path = record.packagePath.Get();
  const char* name = record.typeName.Get();
  if (path == nullptr || name == nullptr) return nullptr;
  for (const NativeTypeRow& row : NativeTypeRows())
    if (strcmp(row.packagePath, path) == 0 && strcmp(row.typeName, name) == 0) return &row;
  return nullptr;
}

class SampleScriptNativesTest : public ::test::ScriptTypeTest {
 protected:
  SampleScriptNativesTest() {
    std::vector<packer::SymbolIdEntry> entries;
    std::string error;
    // A constructor cannot use the fatal ASSERT macros, which return from the function. A parse
    // failure is recorded here and the set-up carries on.
    EXPECT_TRUE(packer::ParseSymbolIdsSource(SampleText("symbols/game.symbols.txt"), "game.symbols.txt", &entries, &error))
        << error;
    for (const packer::SymbolIdEntry& entry : entries) sampleIds[entry.name] = static_cast<uint16_t>(entry.id);
    RegisterNativeScriptTypes();
  }
  ~SampleScriptNativesTest() override {
    // Collects while the native types are still registered.
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }

  std::map<std::string, uint16_t> sampleIds;
};

TEST_F(SampleScriptNativesTest, EveryNativePositionOfTheSampleNativeTypesIsANativeMethod) {
  std::vector<packer::SectionFileSection> sections;
  std::string error;
  // Resolves names from the sample's own symbol list. An unknown name returns false and leaves
  // `*id` alone.
  const packer::ScriptSymbols byName = [this](const std::string& name, uint16_t* id) {
    const auto found = sampleIds.find(name);
    if (found == sampleIds.end()) return false;
    *id = found->second;
    return true;
  };
  ASSERT_TRUE(packer::AssembleScript(SampleText("scripts/bench.script.txt"), "bench.script.txt", byName, &sections, &error))
      << error;
  LoadedScriptTypes types(sections);
  uint32_t nativeTypes = 0;
  for (const packer::SectionFileSection& section : sections) {
    const ScriptType* type = types.Find(section.id);
    // Fatal, because the type is dereferenced just below.
    ASSERT_NE(type, nullptr) << "section " << section.id << " is accepted";
    const NativeTypeRow* row = RowOf(type->View());
    // Types with no row in the native table have no positions to check and are passed over.
    if (row == nullptr) continue;
    ++nativeTypes;
    SCOPED_TRACE(row->typeName);
    uint16_t positions[kMaxNativesPerType];
    // The buffer has room for the largest number of natives per type; the return value tells how
    // many entries were filled.
    const uint32_t count = NativePositions(*row, positions);
    for (uint32_t i = 0; i < count; ++i) {
      // The range check must stop the test, since the next line indexes the method table with the
      // same position.
      ASSERT_LT(positions[i], type->View().methods.Count());
      EXPECT_TRUE(type->View().methods[positions[i]].IsNative()) << "position " << positions[i];
    }
  }
  // Without this floor the test would pass even if no section matched a row and the inner loop
  // never ran.
  EXPECT_GE(nativeTypes, 7u) << "the bases and value types the sample classes use";
}

}  // namespace
}  // namespace zyn::test
