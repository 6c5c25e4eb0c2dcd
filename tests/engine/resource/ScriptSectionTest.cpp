// Script sections: script types per id through weak references, loaded and linked when
// their file is in, found by id and by type name through the base-type chain.
#include "engine/script/types/ScriptSection.h"

#include "tests/engine/resource/ResolveTestSupport.h"

namespace zyn::test {
namespace {

// Fixture for sections of type 8. The constructor installs the script handlers and makes the two
// type names; the destructor takes out the type 8 handler and the pending-link step, so that
// neither is left behind for the next test in the process.
class ScriptSectionTest : public ResolveTest {
 protected:
  ScriptSectionTest() {
    InstallScriptSections();
    Symbol::FromName(actor, "ScriptTestActor", true);
    Symbol::FromName(hero, "ScriptTestHero", true);
  }
  ~ScriptSectionTest() override {
    SetResolveSection(8, nullptr);
    SetResolvePendingLinkStep(nullptr);
  }

  // A type record: version, name symbol, link order; the base type named by resource id
  // through a resource-pointer relocation of the word at 24, and listed as the record's one
  // referenced type (count at 94, the entry at 96).
  static packer::SectionFileSection Type(uint32_t id, const Symbol& name, uint8_t linkOrder, uint32_t baseId = 0,
                                         uint32_t version = ScriptType::kRecordVersion) {
    constexpr uint32_t kReferencedEntry = 96;
    packer::SectionFileSection section;
    section.type = 8;
    section.id = id;
    section.data.assign(100, 0);
    memcpy(&section.data[0], &version, 4);
    const uint16_t symbol = name.Id();
    memcpy(&section.data[ScriptType::kNameOffset], &symbol, 2);
    section.data[ScriptType::kLinkOrderOffset] = linkOrder;
    if (baseId != 0) {
      const uint16_t one = 1;
      memcpy(&section.data[kReferencedEntry - 2], &one, 2);
      // The same id goes into both words and each gets its own relocation, so after loading both
      // hold the address of the base type. Word indices count four-byte words: the entry at byte
      // 96 is word 96 / 4 = 24.
      for (uint32_t offset : {ScriptType::kBaseTypeOffset, kReferencedEntry}) {
        memcpy(&section.data[offset], &baseId, 4);
        section.relocations.resourcePointers.push_back({.wordIndex = offset / 4, .sectionType = 8});
      }
      section.relocations.internalPointers.push_back({.offset = ScriptType::kReferencedTypesOffset, .target = kReferencedEntry});
    }
    return section;
  }

  Symbol actor;
  Symbol hero;
};

TEST_F(ScriptSectionTest, TypesAreLoadedLinkedAndFoundThroughTheirBases) {
  packer::SectionFileContents file;
  file.sections = {Type(100, actor, 2), Type(101, hero, 1, 100)};
  Add("types", file);
  ResolveObject* types = Load("types");
  files.Sync();

  ScriptType* base = ScriptSection::FindResource(100);
  ScriptType* derived = ScriptSection::FindResource(101);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(derived, nullptr);
  EXPECT_TRUE(base->IsLoaded());
  EXPECT_EQ(base->Id(), 100u);
  EXPECT_EQ(derived->BaseType(), base);  // the relocated word holds the base type
  EXPECT_EQ(GetResolveSection(8)->GetBase(101), derived->Record());
  EXPECT_EQ(base->LinkState(), ScriptType::kLinked);
  EXPECT_EQ(derived->LinkState(), ScriptType::kLinked);
  EXPECT_FALSE(ScriptSystem::IsPending(base));

  // Taken before the lookups: a lookup by name that kept its reference to the actor symbol would
  // leave the count one higher at the end of a round.
  const uint16_t actorReferences = GetSymbolManager().Count(actor.Id());
  struct Case {
    uint32_t id;
    const Symbol* name;
    ScriptType* expected;
  };
  const Symbol none;
  // The search runs from the type found by id towards its bases. Type 101 is a hero built on an
  // actor, so both names find it; 100 is an actor without a base, so hero gives null. The default
  // Symbol sets no condition on the type, and 102 is not in the file, so it gives null under a
  // valid name too.
  const Case cases[] = {
      {101, &actor, derived}, {101, &hero, derived}, {100, &hero, nullptr},
      {100, &none, base},     {102, &actor, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptSection::FindResourceOfType(c.id, *c.name), c.expected) << c.id;
    EXPECT_EQ(GetSymbolManager().Count(actor.Id()), actorReferences) << "the name's reference is given back";
  }
  ResolveRelease(&types);
}

TEST_F(ScriptSectionTest, TypeNamedByTwoFilesIsSharedUntilBothLetGo) {
  packer::SectionFileContents first;
  first.sections = {Type(100, actor, 0)};
  packer::SectionFileContents second = first;
  // Byte 90 marks the second copy. Type leaves it 0, so reading 0 from the shared record shows
  // that the bytes came from the first file.
  second.sections[0].data[90] = 0x5A;  // skipped: the type exists
  Add("a", first);
  Add("b", second);
  ResolveObject* a = Load("a");
  ResolveObject* b = Load("b");
  files.Sync();
  ScriptType* type = ScriptSection::FindResource(100);
  ASSERT_NE(type, nullptr);
  ResolveSection& scripts = *GetResolveSection(8);
  EXPECT_EQ(scripts.GetUseCount(100), 2);
  EXPECT_EQ(type->Record()[90], 0);
  EXPECT_EQ(scripts.GetData(100), type);

  ResolveRelease(&a);
  EXPECT_EQ(ScriptSection::FindResource(100), type);
  ResolveRelease(&b);
  EXPECT_EQ(ScriptSection::FindResource(100), nullptr);
  EXPECT_EQ(scripts.Find(100), kNoResolveHandle);
  EXPECT_EQ(scripts.GetUseCountOrZero(100), 0);
  EXPECT_EQ(scripts.GetData(100), nullptr);
}

TEST_F(ScriptSectionTest, AnotherHolderKeepsTheTypeFindableAfterItsFileLetsGo) {
  packer::SectionFileContents file;
  file.sections = {Type(100, actor, 0)};
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  // A strong reference of its own beside the file's. The section does not keep the type alive, so
  // the lookup turns null as soon as held lets go.
  RCObjectRef<ScriptType> held(ScriptSection::FindResource(100));
  ResolveRelease(&a);
  EXPECT_EQ(ScriptSection::FindResource(100), held.Get());
  held = nullptr;
  EXPECT_EQ(ScriptSection::FindResource(100), nullptr);
}

TEST_F(ScriptSectionTest, ReleasedTypeLeavesTheLinkQueue) {
  // Without a link step the loaded type stays in the queue; the installed step would have linked
  // it by the end of Sync, as in the first test.
  SetResolvePendingLinkStep(nullptr);
  packer::SectionFileContents file;
  file.sections = {Type(100, actor, 0)};
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  ScriptType* type = ScriptSection::FindResource(100);
  EXPECT_TRUE(ScriptSystem::IsPending(type));
  // The file's reference is the last one, so this release ends the type, which has to leave the
  // queue before LinkPending below works through it.
  ResolveRelease(&a);
  EXPECT_FALSE(ScriptSystem::IsPending(type));
  ScriptSystem::LinkPending();  // nothing dangling is linked
}

TEST_F(ScriptSectionTest, TypeCutOffWhileReadingIsForgotten) {
  packer::SectionFileContents file;
  file.sections = {Type(100, actor, 0), RenderSection(1, TestBytes(4000, 0))};
  // At 3000 bytes the type needs three pieces of 1000, so the two updates below leave it partly
  // read.
  file.sections[0].data.resize(3000);
  Add("a", file);
  files.pieceSize = 1000;
  ResolveObject* a = Load("a");
  files.Update();
  files.Update();
  EXPECT_EQ(ResolveRelease(&a), nullptr);
  files.Sync();
  EXPECT_EQ(ScriptSection::FindResource(100), nullptr);
  EXPECT_EQ(GetResolveSection(8)->Find(100), kNoResolveHandle);
}

TEST_F(ScriptSectionTest, RecordsWithBrokenBasesOrCutShortAreRefused) {
  packer::SectionFileContents file;
  file.sections = {Type(100, actor, 0, 100), Type(101, hero, 0), Type(102, hero, 0)};  // 100 is its own base
  const uint32_t stray = 0x1230;  // never relocated, not a listed type
  memcpy(&file.sections[1].data[ScriptType::kBaseTypeOffset], &stray, 4);
  file.sections[2].data.resize(40);  // shorter than the fixed fields
  Add("broken", file);
  ResolveObject* broken = Load("broken");
  files.Sync();
  // A refused record still has a ScriptType that is found by id, but it is inert: unverified,
  // without a base, unlinked, and no match even for its own name.
  for (uint32_t id : {100u, 101u, 102u}) {
    ScriptType* refused = ScriptSection::FindResource(id);
    ASSERT_NE(refused, nullptr) << id;
    EXPECT_FALSE(refused->IsVerified()) << id;
    EXPECT_EQ(refused->BaseType(), nullptr) << id;
    EXPECT_EQ(refused->LinkState(), 0) << id;
    EXPECT_FALSE(refused->IsA(actor.Id()) || refused->IsA(hero.Id())) << id;
  }
  ResolveRelease(&broken);
}

TEST_F(ScriptSectionTest, WrongVersionIsFatal) {
  struct Case {
    const char* name;
    uint32_t version;
    uint32_t size;
    const char* message;
  };
  // The first row has a wrong version in a whole word. The second has the right version, but at 3
  // bytes the section ends inside the four-byte word, and that must give the same message.
  const Case cases[] = {
      {"version", 3, 96, "Invalid script type version; try rebuilding resources"},
      {"no version word", ScriptType::kRecordVersion, 3, "Invalid script type version; try rebuilding resources"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          packer::SectionFileContents file;
          file.sections = {Type(100, actor, 0, 0, c.version)};
          file.sections[0].data.resize(c.size);
          Add("bad", file);
          Load("bad");
          files.Sync();
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.name;
  }
}

}  // namespace
}  // namespace zyn::test
