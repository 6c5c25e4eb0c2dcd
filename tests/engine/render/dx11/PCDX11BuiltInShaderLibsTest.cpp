/*
 * Checks the shader section linked into the program and the 46 libraries made from it. The first
 * test walks the raw tables and counts groups and distinct programs. The next ones build the
 * libraries through a device manager's shader manager and compare entry counts, sharing by key,
 * feature levels and laziness with the constants below. The last test damages a copy of the
 * section in one place per case and expects a log line, no libraries and no shader references.
 * Counts here depend on one another, so a library added to the section changes several of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "engine/core/log/Log.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"
#include "platform/d3d/ShaderContainer.h"
#include "platform/threads/Thread.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

// Entries and shaders of each built-in library, in build order.
struct LibraryCounts {
  // An entry may be empty, so a library can have more entries than shaders, such as 16 against 2.
  uint32_t entries;
  uint32_t shaders;
};
// Row i describes library i + 1. The shader column adds up to the 95 table references checked
// further down.
constexpr LibraryCounts kLibraryCounts[kBuiltInLibraryCount] = {
    {8, 6}, {8, 6}, {16, 2}, {16, 2}, {16, 2}, {32, 3}, {8, 5}, {1, 1}, {1, 1}, {1, 1}, {4, 3}, {1, 1},
    {1, 1}, {8, 6}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 1}, {1, 1}, {4, 3}, {1, 1}, {1, 1}, {2, 2},
    {2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
    {1, 1}, {8, 6}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {8, 6}, {16, 6}};
constexpr uint32_t kFirstLevel11Library = 19;  // 1-based: 19-44 need feature level 11_0
constexpr uint32_t kLastLevel11Library = 44;
// Libraries 27 to 38 lie inside the level 11 range, so on a lesser device they are missing
// altogether rather than lazy.
constexpr uint32_t kHairFirst = 27;
constexpr uint32_t kHairLast = 38;
// Programs the 46 libraries name, and those of the eager libraries (HairQuality not 1).
constexpr int32_t kDistinctPrograms = 72;
// The other 72 - 40 = 32 programs wait for their first use when the hair libraries are lazy.
constexpr uint32_t kDistinctEagerPrograms = 40;

uint32_t StageOf(PCDX11ShaderKind kind) {
  using platform::d3d::ShaderStage;
  switch (kind) {
    case PCDX11ShaderKind::Pixel: return static_cast<uint32_t>(ShaderStage::Pixel);
    case PCDX11ShaderKind::Vertex: return static_cast<uint32_t>(ShaderStage::Vertex);
    case PCDX11ShaderKind::Hull: return static_cast<uint32_t>(ShaderStage::Hull);
    case PCDX11ShaderKind::Domain: return static_cast<uint32_t>(ShaderStage::Domain);
    case PCDX11ShaderKind::Compute: return static_cast<uint32_t>(ShaderStage::Compute);
    case PCDX11ShaderKind::Geometry: return static_cast<uint32_t>(ShaderStage::Geometry);
  }
  // Reached only for a value outside the enumeration; the stage count equals no real stage, so a
  // comparison with it fails.
  return platform::d3d::kShaderStageCount;
}

const PCDX11ShaderLib* LibraryOf(const PCDX11BuiltInShaderLibs& libraries, uint32_t index) {
  const BuiltInLibraryRow& row = kBuiltInLibraryRows[index];
  // The error-material slot is shared by a pixel and a vertex row, so the slot alone cannot tell
  // them apart and the kind word decides. A library that was not built comes back as null.
  if (row.slot != kErrorMaterialSlot) return libraries.GetLibrary(row.slot);
  return row.kindWord == kShaderLibPixel ? libraries.GetErrorPixelLibrary() : libraries.GetErrorVertexLibrary();
}

uint32_t ShaderCount(const PCDX11ShaderTable& table) {
  uint32_t count = 0;
  // Counts filled entries, not distinct shaders: one shader named by six entries counts six times.
  for (uint32_t e = 0; e < table.GetEntryCount(); ++e) count += table.GetShader(e) != nullptr;
  return count;
}

// Sums the references that table entries hold over all shader kinds. It must return to 0 once the
// libraries let go.
int32_t TotalReferences(PCDX11ShaderManager& shaders) {
  int32_t total = 0;
  for (int kind = 0; kind < kPCDX11ShaderKindCount; ++kind) {
    total += shaders.Counters(static_cast<PCDX11ShaderKind>(kind)).tableReferences;
  }
  return total;
}

using PCDX11BuiltInShaderLibsTest = FullHdMachineTest;

TEST(BuiltInShaderSectionTest, TheLinkedSectionHoldsEveryTableAndProgram) {
  const std::span<const uint8_t> section = BuiltInShaderSectionBytes();
  BuiltInShaderSectionView view;
  std::string reason;
  // The walk below reads offsets without checking them itself, so it must not start unless the
  // reader has accepted the section.
  ASSERT_TRUE(ReadBuiltInShaderSection(section.data(), section.size(), &view, &reason)) << reason;
  uint32_t perGroup[kBuiltInShaderGroupCount] = {};
  std::set<uint64_t> d3d11Keys;
  std::set<uint64_t> d3d9Keys;
  for (uint32_t t = 0; t < view.tableCount; ++t) {
    const BuiltInShaderTableRecord& table = view.tables[t];
    ++perGroup[table.group];
    const uint8_t* blob = view.Blob(t);
    // A blob starts with the byte length of its offset list and its own size, and the list follows
    // at byte 8. A length of 32 therefore means eight entries, in bytes 8 to 39.
    uint32_t offsetBytes;
    std::memcpy(&offsetBytes, blob, 4);
    for (uint32_t e = 0; e < offsetBytes / 4; ++e) {
      int32_t offset;
      std::memcpy(&offset, blob + 8 + e * 4, 4);
      // A negative offset marks an empty entry.
      if (offset < 0) continue;
      uint32_t recordBytes;
      uint64_t key;
      // A record has its byte count at 4, its 64-bit key at 8 and the shader container from 16 on.
      // The count includes those first 16 bytes, so they are taken off for the container. Copying
      // with memcpy avoids any demand on alignment.
      std::memcpy(&recordBytes, blob + offset + 4, 4);
      std::memcpy(&key, blob + offset + 8, 8);
      platform::d3d::ShaderContainerView container;
      ASSERT_TRUE(platform::d3d::ReadShaderContainer(blob + offset + 16, recordBytes - 16, &container))
          << "table " << t << " entry " << e;
      PCDX11ShaderKind kind;
      ASSERT_TRUE(ShaderKindOfLibrary(table.kindWord, &kind));
      // Shader models below 4 belong to Direct3D 9. The check on the group relies on the Direct3D
      // 9 groups coming after the others in the enumeration.
      const bool d3d9 = container.header->modelMajor < 4;
      (d3d9 ? d3d9Keys : d3d11Keys).insert(key);
      EXPECT_EQ(d3d9, table.group >= static_cast<uint32_t>(BuiltInShaderGroup::D3D9Library)) << "table " << t;
    }
  }
  EXPECT_EQ(perGroup[static_cast<int>(BuiltInShaderGroup::Library)], kBuiltInLibraryCount);
  EXPECT_EQ(perGroup[static_cast<int>(BuiltInShaderGroup::Device)], 10u);  // four vertex and six pixel tables
  EXPECT_EQ(perGroup[static_cast<int>(BuiltInShaderGroup::D3D9Library)], 9u);
  EXPECT_EQ(perGroup[static_cast<int>(BuiltInShaderGroup::D3D9Device)], 9u);
  EXPECT_EQ(perGroup[static_cast<int>(BuiltInShaderGroup::D3D9Downsample)], 1u);
  // The sets swallow repeated keys, so these are numbers of different programs, not of filled
  // entries.
  EXPECT_EQ(d3d11Keys.size(), 88u);
  EXPECT_EQ(d3d9Keys.size(), 47u);
}

TEST_F(PCDX11BuiltInShaderLibsTest, EveryLibraryLoadsWithItsEntriesAndShaders) {
  PCDX11DeviceManager manager(Settings());
  ASSERT_TRUE(manager.Init(0, Settings()));
  // What the manager's own start-up makes on the worker is not the libraries' to count.
  while (!manager.GetWorker().IsIdle()) platform::SleepMs(1);
  // Taken after the worker has gone idle; a creation still under way would be counted among the
  // libraries' own.
  const uint32_t madeBefore = manager.GetWorker().GetCreationCount();
  // Declared after the manager and so destroyed before it, while the shader manager its tables
  // refer to still exists.
  PCDX11BuiltInShaderLibs libraries;
  // Hair quality 0 leaves the hair libraries lazy, which is why fewer programs are created below
  // than are named.
  ASSERT_TRUE(CreateBuiltInResources(&libraries, BuiltInShaderSectionBytes(), manager.GetShaderManager(),
                                     platform::d3d::kFeatureLevel11_0, 0));
  EXPECT_EQ(libraries.GetBuiltCount(), kBuiltInLibraryCount);
  int32_t shaders = 0;
  for (uint32_t i = 0; i < kBuiltInLibraryCount; ++i) {
    const PCDX11ShaderLib* library = LibraryOf(libraries, i);
    ASSERT_NE(library, nullptr) << "library " << i + 1;
    ASSERT_NE(library->GetTable(), nullptr) << "library " << i + 1;
    EXPECT_EQ(library->GetTable()->GetEntryCount(), kLibraryCounts[i].entries) << "library " << i + 1;
    EXPECT_EQ(ShaderCount(*library->GetTable()), kLibraryCounts[i].shaders) << "library " << i + 1;
    shaders += static_cast<int32_t>(kLibraryCounts[i].shaders);
  }
  // Each filled entry holds one reference, so the total equals the sum of the shader column even
  // where entries share a program.
  EXPECT_EQ(TotalReferences(*manager.GetShaderManager()), shaders);
  EXPECT_EQ(shaders, 95);
  int32_t distinct = 0;
  for (int kind = 0; kind < kPCDX11ShaderKindCount; ++kind) {
    distinct += manager.GetShaderManager()->Counters(static_cast<PCDX11ShaderKind>(kind)).distinctObjects;
  }
  EXPECT_EQ(distinct, kDistinctPrograms);
  // Eager shaders are made on the worker and can be bound; lazy ones wait for their first use.
  for (uint32_t i = 0; i < kBuiltInLibraryCount; ++i) {
    const PCDX11ShaderTable& table = *LibraryOf(libraries, i)->GetTable();
    for (uint32_t e = 0; e < table.GetEntryCount(); ++e) {
      PCDX11Shader* shader = table.GetShader(e);
      if (shader == nullptr || shader->IsLazy()) continue;
      ASSERT_NE(shader->GetD3DShader(), nullptr) << "library " << i + 1 << " entry " << e;
      EXPECT_EQ(shader->GetD3DShader()->Container().header->stage, StageOf(table.Kind())) << "library " << i + 1;
    }
  }
  // The loop above has seen a Direct3D object for each eager shader, so the count has settled by
  // now. It matches the distinct programs, which shows that a shared program is created once.
  EXPECT_EQ(manager.GetWorker().GetCreationCount() - madeBefore, kDistinctEagerPrograms);
  libraries.Release();
  EXPECT_EQ(TotalReferences(*manager.GetShaderManager()), 0);
}

TEST_F(PCDX11BuiltInShaderLibsTest, EntriesNamingOneProgramShareItsShaderByKey) {
  PCDX11DeviceManager manager(Settings());
  PCDX11BuiltInShaderLibs libraries;
  // The manager has not been initialised here: sharing is decided by key while the tables are
  // built and needs no created shader.
  ASSERT_TRUE(libraries.Build(BuiltInShaderSectionBytes(), manager.GetShaderManager(),
                              platform::d3d::kFeatureLevel11_0, 0));
  const PCDX11ShaderTable& errorPixel = *libraries.GetErrorPixelLibrary()->GetTable();
  for (uint32_t e = 1; e < 6; ++e) EXPECT_EQ(errorPixel.GetShader(e), errorPixel.GetShader(0)) << "entry " << e;
  // One reference for each of the six entries. A seventh would mean that some other table names
  // the same program.
  EXPECT_EQ(errorPixel.GetShader(0)->references, 6);
  const PCDX11ShaderTable& errorVertex = *libraries.GetErrorVertexLibrary()->GetTable();
  EXPECT_NE(errorVertex.GetShader(0), errorVertex.GetShader(1)) << "the plain and the skinned program";
  EXPECT_EQ(errorVertex.GetShader(0), errorVertex.GetShader(4));
  // Across libraries: the 8 x 8 depth pass sits in libraries 21 and 23.
  EXPECT_EQ(libraries.GetLibrary(20)->GetTable()->GetShader(3), libraries.GetLibrary(22)->GetTable()->GetShader(0));
  const ShaderKindCounters& pixel = manager.GetShaderManager()->Counters(PCDX11ShaderKind::Pixel);
  // Fewer objects than references means that at least one pixel program is shared.
  EXPECT_LT(pixel.distinctObjects, pixel.tableReferences);
}

TEST_F(PCDX11BuiltInShaderLibsTest, Level11LibrariesAreLeftOutOnLesserDevicesAndHairIsLazyUnlessAsked) {
  // Quality 1 makes the hair shaders eager, while 0 and 2 leave them lazy. In the 10_1 case the
  // laziness value is not looked at, because the hair libraries are missing there.
  struct Case {
    uint32_t featureLevel;
    int32_t hairQuality;
    bool level11Built;
    bool hairLazy;
  } cases[] = {{platform::d3d::kFeatureLevel10_1, 1, false, false},
               {platform::d3d::kFeatureLevel11_0, 1, true, false},
               {platform::d3d::kFeatureLevel11_0, 2, true, true},
               {platform::d3d::kFeatureLevel11_0, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << std::hex << c.featureLevel << std::dec << ", hair " << c.hairQuality);
    PCDX11DeviceManager manager(Settings());
    PCDX11BuiltInShaderLibs libraries;
    // Leaving libraries out on a lesser device counts as success, so the build returns true in all
    // four cases.
    ASSERT_TRUE(libraries.Build(BuiltInShaderSectionBytes(), manager.GetShaderManager(), c.featureLevel,
                                c.hairQuality));
    for (uint32_t i = 0; i < kBuiltInLibraryCount; ++i) {
      const uint32_t number = i + 1;
      const bool level11 = number >= kFirstLevel11Library && number <= kLastLevel11Library;
      const PCDX11ShaderLib* library = LibraryOf(libraries, i);
      EXPECT_EQ(library != nullptr, !level11 || c.level11Built) << "library " << number;
      // The null test comes first, since a library that was left out has no table to ask.
      if (library == nullptr || number < kHairFirst || number > kHairLast) continue;
      EXPECT_EQ(library->GetTable()->GetShader(0)->IsLazy(), c.hairLazy) << "library " << number;
    }
    // Libraries 19 to 44 are 26 in number, which leaves 20 of the 46.
    EXPECT_EQ(libraries.GetBuiltCount(), c.level11Built ? kBuiltInLibraryCount : kBuiltInLibraryCount - 26);
  }
}

// Words, so that the reader's alignment holds.
std::vector<uint32_t> SectionCopy() {
  const std::span<const uint8_t> section = BuiltInShaderSectionBytes();
  // The section's size has to be a multiple of 4; otherwise the division would round down and the
  // copy would run past the vector.
  std::vector<uint32_t> words(section.size() / 4);
  std::memcpy(words.data(), section.data(), section.size());
  return words;
}

TEST_F(PCDX11BuiltInShaderLibsTest, ADamagedSectionIsRefusedWithALogLineAndNothingMade) {
  // Both sizes are compile-time constants, so the lambdas below can use them without capturing
  // anything.
  constexpr size_t kRecordWords = sizeof(BuiltInShaderTableRecord) / 4;
  constexpr size_t kHeaderWords = sizeof(BuiltInShaderSectionHeader) / 4;
  struct Case {
    const char* name;
    // The words are changed in place, while the size is what gets reported to the reader, so a
    // case can shorten the section without touching its contents. In the header, word 0 is the
    // magic, word 2 the total size and word 3 the table count. In a table record, word 0 is the
    // group, word 1 the kind and word 2 the blob's byte offset from the start of the section.
    std::function<void(std::vector<uint32_t>&, size_t*)> damage;
    const char* reason;
  } cases[] = {
      {"wrong magic", [](std::vector<uint32_t>& w, size_t*) { w[0] = 0; }, "wrong magic"},
      {"cut short", [](std::vector<uint32_t>&, size_t* size) { *size -= 4; }, "its total does not fit"},
      {"too many tables", [](std::vector<uint32_t>& w, size_t*) { w[3] = 0x10000000u; },
       "its table records do not fit"},
      {"a blob outside", [](std::vector<uint32_t>& w, size_t*) { w[kHeaderWords + 2] = w[2]; },
       "table 0: its blob lies outside the section"},
      {"a size word that disagrees",
       [](std::vector<uint32_t>& w, size_t*) { ++w[w[kHeaderWords + 2] / 4 + 1]; },
       "table 0: its blob size disagrees with the record"},
      {"an unknown kind", [](std::vector<uint32_t>& w, size_t*) { w[kHeaderWords + 1] = 7; }, "table 0: unknown kind"},
      {"a library of the wrong kind",
       [](std::vector<uint32_t>& w, size_t*) { w[kHeaderWords + 1] = kShaderLibVertex; },
       "library 1 is of kind 2, not 1"},
      {"a library missing",
       [](std::vector<uint32_t>& w, size_t*) {
         // Record 45 is the forty-sixth library. Moved to another group it is still a valid table,
         // so only the count of libraries can give the damage away.
         w[kHeaderWords + 45 * kRecordWords] = static_cast<uint32_t>(BuiltInShaderGroup::Device);
       },
       "45 libraries, not 46"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::test::TempFolder folder;
    ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
    // Opened after the state folder is redirected, so each case writes to a log of its own and
    // cannot find a line left by an earlier one.
    OpenLog();
    std::vector<uint32_t> words = SectionCopy();
    size_t size = words.size() * 4;
    c.damage(words, &size);
    {
      // The inner scope ends the libraries and the manager before the log is closed.
      PCDX11DeviceManager manager(Settings());
      PCDX11BuiltInShaderLibs libraries;
      EXPECT_FALSE(CreateBuiltInResources(&libraries, {reinterpret_cast<const uint8_t*>(words.data()), size},
                                          manager.GetShaderManager(), platform::d3d::kFeatureLevel11_0, 0));
      EXPECT_EQ(libraries.GetBuiltCount(), 0u);
      EXPECT_EQ(TotalReferences(*manager.GetShaderManager()), 0);
      // The manager was not initialised, so its worker has made nothing of its own and the count
      // can be compared with 0 directly.
      EXPECT_EQ(manager.GetWorker().GetCreationCount(), 0u);
    }
    char path[4096];
    // The path is asked for while the log is open; the file is read after closing, when the line
    // has been written out.
    ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
    CloseLog();
    const std::string expected = std::string("[Render] The built-in shader section is damaged (") + c.reason +
                                 "): no built-in shader libraries were made";
    EXPECT_NE(::test::ReadFile(path).find(expected), std::string::npos) << ::test::ReadFile(path);
  }
}

}  // namespace
}  // namespace zyn
