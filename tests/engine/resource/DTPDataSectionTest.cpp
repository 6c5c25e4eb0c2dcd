// Design data: blocks shared by id, visible through FindDTPData once constructed, and the
// resource-type handlers told of each step.
#include "engine/resource/DTPDataSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"

namespace zyn::test {
namespace {

class RecordingResourceType : public ResourceTypeHandler {
 public:
  void OnLoaded(uint32_t id) override {
    calls.push_back("OnLoaded " + std::to_string(id));
    uint32_t size = 0;
    // A pointer or a non-zero size would each count as visible. The flag starts out true, so the
    // test's EXPECT_FALSE also fails when OnLoaded never ran.
    visibleWhenLoaded = FindDTPData(id, &size) != nullptr || size != 0;
  }
  void OnConstruct(uint32_t id) override {
    calls.push_back("OnConstruct " + std::to_string(id));
    constructedData = FindDTPData(id);
  }
  void OnRelease(uint32_t id) override { calls.push_back("OnRelease " + std::to_string(id)); }

  std::vector<std::string> calls;
  bool visibleWhenLoaded = true;
  void* constructedData = nullptr;
};

class DTPDataTest : public ResolveTest {
 protected:
  // The constructor body runs after the members are built and the destructor body before they go,
  // so the registration for 60 lies within resourceType's lifetime.
  DTPDataTest() { SetResourceTypeHandler(60, &resourceType, 1); }
  ~DTPDataTest() override { SetResourceTypeHandler(60, nullptr, 0); }

  // Type 7 routes the section to designData and subtype 60 to resourceType; both numbers have to
  // match the registrations in this fixture.
  static packer::SectionFileSection Design(uint32_t id, std::vector<uint8_t> data, uint16_t param = 9,
                                           uint32_t mask = 0xFFFFFFFFu) {
    packer::SectionFileSection section;
    section.type = 7;
    section.id = id;
    section.subType = 60;
    section.param = param;
    section.data = std::move(data);
    section.languageMask = mask;
    return section;
  }

  DTPDataSection designData;  // the real handler in place of the fixture's recording one
  // Declared after designData so that it is destroyed first, while the handler it points to is
  // still alive.
  ScopedSectionHandler realDesignData{7, &designData};
  RecordingResourceType resourceType;
};

// Two files carry the same id 5. The second load only adds a use, so each callback comes once, and
// releasing a leaves the block to b.
TEST_F(DTPDataTest, BlocksAreSharedAndVisibleOnceConstructed) {
  packer::SectionFileContents file;
  file.primary = 0;
  file.sections = {Design(5, TestBytes(40, 1))};
  Add("a", file);
  Add("b", file);
  ResolveObject* a = Load("a");
  files.Sync();
  ResolveObject* b = Load("b");
  files.Sync();
  EXPECT_FALSE(resourceType.visibleWhenLoaded);
  ASSERT_NE(resourceType.constructedData, nullptr);
  EXPECT_EQ(FindDTPData(5), resourceType.constructedData);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(FindDTPData(5)), static_cast<uint8_t*>(FindDTPData(5)) + 40),
            TestBytes(40, 1));
  EXPECT_EQ(designData.GetUseCount(5), 2);
  EXPECT_EQ(designData.GetParam(5), 9);
  EXPECT_GE(designData.GetSize(5), 40u);
  EXPECT_EQ(designData.GetRecordSize(5), 40u) << "the record's bytes, whatever block holds them";
  EXPECT_EQ(designData.Find(6), kNoResolveHandle);
  uint32_t size = 0;
  FindDTPData(5, &size);
  EXPECT_EQ(size, 40u) << "what readers check a record against";
  // size still holds 40 from the lookup before, so the 0 checked next shows that a miss writes the
  // size too.
  EXPECT_EQ(FindDTPData(6, &size), nullptr);
  EXPECT_EQ(size, 0u);
  ResolveRelease(&a);
  EXPECT_TRUE(HasDTPData(5));
  ResolveRelease(&b);
  EXPECT_FALSE(HasDTPData(5));
  EXPECT_EQ(FindDTPData(5, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(resourceType.calls, (std::vector<std::string>{"OnLoaded 5", "OnConstruct 5", "OnRelease 5"}));
}

// Both sections have id 5 but different masks, so the language picks one. No Sync follows the
// change: the new block has to be in place when SetResolveLanguage returns. The expected calls
// also fix the order, OnRelease of the old block before OnLoaded of the new one.
TEST_F(DTPDataTest, LanguageChangeReplacesTheBlockUnderItsId) {
  packer::SectionFileContents file;
  file.sections = {Design(5, TestBytes(8, 1), 1, 0x1), Design(5, TestBytes(24, 2), 2, 0x2)};
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  SetResolveLanguage(0x2, 0);
  EXPECT_EQ(designData.GetParam(5), 2);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(FindDTPData(5)), static_cast<uint8_t*>(FindDTPData(5)) + 24),
            TestBytes(24, 2));
  EXPECT_EQ(designData.GetUseCount(5), 1);
  EXPECT_EQ(designData.GetRecordSize(5), 24u) << "the new record's";
  ResolveRelease(&a);
  EXPECT_FALSE(HasDTPData(5));
  EXPECT_EQ(resourceType.calls, (std::vector<std::string>{"OnLoaded 5", "OnConstruct 5", "OnRelease 5", "OnLoaded 5",
                                                          "OnConstruct 5", "OnRelease 5"}));
  SetResolveLanguage(0x1, 0);
}

// Two updates offer at most 200 bytes of a file whose block needs 5000, so the release comes
// mid-read. Not even OnRelease is sent, since OnLoaded never was.
TEST_F(DTPDataTest, CutOffReadFreesWithoutTellingTheResourceType) {
  packer::SectionFileContents file;
  file.sections = {Design(5, TestBytes(5000, 1))};
  Add("a", file);
  files.pieceSize = 100;
  ResolveObject* a = Load("a");
  files.Update();
  files.Update();
  ResolveRelease(&a);
  files.Sync();
  EXPECT_FALSE(HasDTPData(5));
  EXPECT_TRUE(resourceType.calls.empty());
}

}  // namespace
}  // namespace zyn::test
