// Level model entries as the loader keeps them in the shader library section: the model
// word relocated to the loaded render model, broken entries refused once with a reason,
// released entries gone, and the shell's services answering through them.
#include <cstddef>
#include <cstring>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/render/world/ImfModelResourceLookup.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/models/ImfModelEntryWriter.h"

namespace zyn::test {
namespace {

constexpr uint32_t kTreeModel = 0x1201;
constexpr uint32_t kTreeKey = 0x5101;
// The collision list directly follows the entry in the section's data, so this is also the offset
// of the list's count.
constexpr uint32_t kEntrySize = sizeof(ImfModelResourceEntry);

class ImfModelResourceLookupTest : public ResolveTest {
 protected:
  // The null device is made the global one before the render sections are installed and a file is
  // loaded. The destructor puts the earlier device back while device_ is still alive, so the
  // global does not point at a dead object.
  ImfModelResourceLookupTest() {
    previousDevice_ = g_renderDevice;
    g_renderDevice = &device_;
    InstallRenderSections();
  }
  ~ImfModelResourceLookupTest() override {
    g_renderDevice = previousDevice_;
    InitResolve("data\\");
  }

  /// A file with the tree's render model (unless `withModel` is false) and the entries.
  ResolveObject* LoadEntries(const std::vector<packer::SectionFileSection>& entries, bool withModel = true) {
    packer::SectionFileContents file;
    if (withModel) {
      packer::SectionFileSection& model = file.sections.emplace_back();
      model.type = packer::kRenderModelSectionType;
      model.id = kTreeModel;
      model.subType = kRenderResourceModel;
      model.data = TestBytes(32, 0);
    }
    file.sections.insert(file.sections.end(), entries.begin(), entries.end());
    // Section 0 is the render model when there is one and otherwise the first entry, so without a
    // model the entry list must not be empty.
    file.primary = 0;
    Add("trees", file);
    ResolveObject* loaded = Load("trees");
    files.Sync();
    return loaded;
  }

  // A valid entry to start from; the tests for broken entries damage copies of it. The two
  // collision materials give a list of two items without meshes, and every key refers to the same
  // model.
  static packer::ImfModelEntrySource Tree(uint32_t key = kTreeKey) {
    packer::ImfModelEntrySource tree;
    tree.key = key;
    tree.model = kTreeModel;
    tree.fixedKind = 3;
    tree.lodMode = 1;
    tree.centre = {1.0f, 2.0f, 3.0f, 0.0f};
    tree.lods[0] = {0.0f, 0.0f, 80.0f, 100.0f};
    tree.collisionMaterials = {-1, 7};
    return tree;
  }

 private:
  NullRenderDevice device_;
  CommonRenderDevice* previousDevice_;
};

TEST_F(ImfModelResourceLookupTest, AnEntryNamesItsLoadedModelAndKeepsItsFields) {
  ResolveObject* file = LoadEntries({packer::WriteImfModelEntrySection(Tree())});
  const ImfModelResourceEntry* entry = FindImfModelResourceEntry(kTreeKey);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->model.Get(), GetResolveSection(packer::kRenderModelSectionType)->GetData(kTreeModel));
  // The comparison above would also hold if both sides were null, so the model is checked on its
  // own.
  EXPECT_NE(entry->model.Get(), nullptr);
  EXPECT_EQ(entry->fixedKind, 3);
  EXPECT_EQ(entry->lodMode, 1);
  EXPECT_EQ(entry->centre[2], 3.0f);
  EXPECT_EQ(entry->lods[0].fadeOutEnd, 100.0f);
  ASSERT_NE(entry->collision.Get(), nullptr);
  ASSERT_EQ(entry->collision->count, 2u);
  EXPECT_EQ(entry->collision->items[1].materialId, 7);
  EXPECT_EQ(entry->collision->items[1].mesh.Get(), nullptr);
  // Entries share the section with shader libraries, so the same key must not come back as a
  // library, and the entry's address must not pass as a live one.
  EXPECT_EQ(GetResolveSection(9)->GetData(kTreeKey), nullptr) << "no library word may name an entry";
  EXPECT_FALSE(IsLiveShaderLibrary(static_cast<const ShaderLibrary*>(static_cast<const void*>(entry))));

  ImfRenderServices& least = GetImfRenderServices();
  // The services wrap a plain set: model lookups are answered from the loaded entries, while the
  // view's level factor comes from the wrapped set.
  ImfModelResourceServices services(least);
  EXPECT_EQ(services.FindModelResource(kTreeKey), entry);
  EXPECT_EQ(services.FindModelResource(kTreeKey + 1), nullptr);
  EXPECT_EQ(services.ViewLodFactor(), least.ViewLodFactor());

  // The entry goes with its file, so the pointer must not be read from here on; the key is looked
  // up again instead.
  ResolveRelease(&file);
  EXPECT_EQ(FindImfModelResourceEntry(kTreeKey), nullptr) << "released with its file";
}

// A model word whose relocation finds no loaded model becomes null, and the entry stays usable.
// That differs from a word with no relocation at all, which keeps its raw id and is refused in the
// test below.
TEST_F(ImfModelResourceLookupTest, AnEntryWhoseModelIsNotLoadedHasNoModel) {
  ResolveObject* file = LoadEntries({packer::WriteImfModelEntrySection(Tree())}, /*withModel=*/false);
  const ImfModelResourceEntry* entry = FindImfModelResourceEntry(kTreeKey);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->model.Get(), nullptr);
  ResolveRelease(&file);
}

TEST_F(ImfModelResourceLookupTest, BrokenEntriesAreRefused) {
  packer::SectionFileSection shortEntry = packer::WriteImfModelEntrySection(Tree(1));
  shortEntry.data.resize(kEntrySize - 4);
  // The cut also removes the collision list, so the relocation that points to it would have no
  // target left.
  shortEntry.relocations = {};

  packer::SectionFileSection strayModel = packer::WriteImfModelEntrySection(Tree(2));
  strayModel.relocations.resourcePointers.clear();  // the word keeps the id, which is no model's address

  packer::SectionFileSection longList = packer::WriteImfModelEntrySection(Tree(3));
  const uint32_t tooMany = 1000;
  // The count now claims 1000 items while the data still ends after two.
  memcpy(longList.data.data() + kEntrySize, &tooMany, sizeof(tooMany));

  packer::SectionFileSection outsideList = packer::WriteImfModelEntrySection(Tree(4));
  outsideList.relocations.internalPointers.clear();  // an offset read as an address
  const uint32_t offset = kEntrySize;
  memcpy(outsideList.data.data() + offsetof(ImfModelResourceEntry, collision), &offset, sizeof(offset));

  // All five entries share one file, so this also shows that a broken entry neither stops the load
  // nor spoils the good one.
  ResolveObject* file = LoadEntries({shortEntry, strayModel, longList, outsideList,
                                     packer::WriteImfModelEntrySection(Tree(5))});
  for (uint32_t key : {1u, 2u, 3u, 4u}) {
    ShaderLibDataEntry data;
    // The raw data is still found under its key; it is the entry lookup that refuses it. The
    // verdict is reached through a pointer, so the copy fetched before the lookup shows what the
    // lookup stored. The second lookup then has to refuse the entry from that verdict.
    ASSERT_TRUE(FindShaderLibDataEntry(key, &data)) << key;
    EXPECT_NE(CheckImfModelResourceEntry(data), nullptr) << key;
    EXPECT_EQ(FindImfModelResourceEntry(key), nullptr) << key;
    EXPECT_EQ(*data.verdict, ShaderLibSection::kDataBroken) << "checked once: " << key;
    EXPECT_EQ(FindImfModelResourceEntry(key), nullptr) << key;
  }
  EXPECT_NE(FindImfModelResourceEntry(5), nullptr) << "its neighbours' faults are not its own";
  ResolveRelease(&file);
}

}  // namespace
}  // namespace zyn::test
