// The symbol-file loader: the file's names become fixed symbols under the file's ids, and
// ids or names the table already uses keep their meaning.
#include "engine/script/types/SymbolFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/symbols/Symbol.h"
#include "engine/file/FileSystemStack.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/script/SymbolIdsWriter.h"

namespace zyn {
namespace {

class SymbolFileTest : public testing::Test {
 protected:
  SymbolFileTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.Path());
    MountBaseFileSystems();
    SetFileSystem(GetNativeFileSystem());
  }
  ~SymbolFileTest() override {
    ShutdownFileSystems();
    std::filesystem::current_path(previous_);
  }
  void Write(const std::vector<packer::SymbolIdEntry>& entries) {
    std::ofstream(folder.Path() + "/symbol.ids", std::ios::binary) << packer::WriteSymbolIds(entries);
  }

  ::test::TempFolder folder;
  SymbolManager& symbols = GetSymbolManager();

 private:
  std::filesystem::path previous_;
};

TEST_F(SymbolFileTest, NamesBecomeFixedSymbolsUnderTheFileIds) {
  Write({{40001, "sf_door"}, {40002, "zplacement_sf"}, {40003, "sf_lamp"}});
  const SymbolFileResult result = LoadSymbolFile("symbol.ids");
  EXPECT_EQ(result.entered, 2u);
  EXPECT_EQ(result.conflicts, 0u);
  EXPECT_EQ(symbols.Find("sf_door"), 40001);
  EXPECT_EQ(symbols.Find("sf_lamp"), 40003);
  EXPECT_EQ(symbols.Find("zplacement_sf"), 0);  // placements are not entered

  {
    Symbol door;
    Symbol::FromName(door, "sf_door", false);
    EXPECT_EQ(door.Id(), 40001);
  }
  EXPECT_STREQ(symbols.Name(40001), "sf_door");  // fixed: the last reference does not remove it

  const SymbolFileResult again = LoadSymbolFile("symbol.ids");  // a restart loads the same file
  EXPECT_EQ(again.entered, 2u);
  EXPECT_EQ(again.conflicts, 0u);

  EXPECT_EQ(LoadSymbolFile("missing.ids").entered, 0u);
}

TEST_F(SymbolFileTest, AFileThatYieldsNoNamesIsSuspicious) {
  for (const std::string& bytes : {std::string(), std::string("not a symbol file"), std::string(3, '\0')}) {
    std::ofstream(folder.Path() + "/symbol.ids", std::ios::binary) << bytes;
    const SymbolFileResult result = LoadSymbolFile("symbol.ids");
    EXPECT_EQ(result.entered, 0u) << bytes.size();
    EXPECT_TRUE(result.suspicious) << bytes.size();
  }
  EXPECT_TRUE(LoadSymbolFile("missing.ids").suspicious);
  Write({{40001, "sf_door"}});
  EXPECT_FALSE(LoadSymbolFile("symbol.ids").suspicious);
}

TEST_F(SymbolFileTest, IdsAndNamesInUseKeepTheirMeaning) {
  Symbol runtime;
  Symbol::FromName(runtime, "sf_runtime", true);
  const uint16_t runtimeId = runtime.Id();
  ASSERT_NE(runtimeId, 0);
  struct Case {
    uint16_t id;
    const char* name;
    bool entered;
  };
  const Case cases[] = {
      {runtimeId, "sf_other", false},    // the id holds another name
      {41000, "sf_runtime", false},      // the name sits under another id
      {runtimeId, "sf_runtime", true},   // the same name at the same id: now fixed
      {0, "sf_zero", false},             // id 0 is no symbol
  };
  for (const Case& c : cases) {
    EXPECT_EQ(symbols.AddFixedAt(c.id, c.name), c.entered) << c.id << " " << c.name;
  }
  EXPECT_STREQ(symbols.Name(runtimeId), "sf_runtime");
  EXPECT_EQ(symbols.Name(41000), nullptr);
  EXPECT_EQ(symbols.Find("sf_other"), 0);

  Write({{runtimeId, "sf_other"}, {41001, "sf_runtime"}, {41002, "sf_new"}});
  const SymbolFileResult result = LoadSymbolFile("symbol.ids");
  EXPECT_EQ(result.entered, 1u);
  EXPECT_EQ(result.conflicts, 2u);
  EXPECT_EQ(symbols.Find("sf_new"), 41002);
}

}  // namespace
}  // namespace zyn
