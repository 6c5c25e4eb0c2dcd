// Broken section files stop the program with a message naming the file; nothing is
// written outside a section first.
#include <functional>

#include "tests/engine/resource/ResolveTestSupport.h"
#include "tests/support/Bytes.h"

namespace zyn::test {
namespace {

using Corrupt = std::function<void(packer::SectionFileContents&, std::vector<uint8_t>&)>;

// One way to break a file. corrupt is called twice, first with the contents and an empty byte
// vector, then with the written bytes. message is a regular expression searched for in the child
// process's error output, hence the escapes in the ParentName row.
struct BrokenCase {
  const char* name;
  Corrupt corrupt;
  const char* message;
};

// The rows below count on this shape: a primary of 32 bytes, a second section of 16, no names and
// no relocations. The header takes 32 bytes and the two records 20 each, so what follows the
// records starts at 32 + 2 * 20 = 72.
packer::SectionFileContents GoodFile() {
  packer::SectionFileContents file;
  file.primary = 0;
  packer::SectionFileSection section;
  section.type = 0;
  section.data.assign(32, 0);
  file.sections = {section, RenderSection(7, TestBytes(16, 0))};
  return file;
}

using ::test::SetWord;

class SectionFileErrorTest : public ResolveTest, public ::testing::WithParamInterface<BrokenCase> {};

// Changes to the contents must come before WriteSectionFile and changes to the bytes after it, so
// one callback serves both passes. A row that patches bytes tests for the empty vector and skips
// the first pass; what the second pass does to the contents no longer reaches the bytes.
TEST_P(SectionFileErrorTest, IsFatalAndNamesTheFile) {
  const BrokenCase& broken = GetParam();
  EXPECT_EXIT(
      {
        packer::SectionFileContents file = GoodFile();
        std::vector<uint8_t> unused;
        broken.corrupt(file, unused);
        std::vector<uint8_t> bytes = packer::WriteSectionFile(file);
        broken.corrupt(file, bytes);
        files.Add("data\\broken.drm", bytes);
        files.pieceSize = 7;
        Load("broken");
        files.Sync();
      },
      ::testing::ExitedWithCode(1), broken.message);
}

// Several values lie just past a limit. In the 32-byte section a four-byte word at 29 would end at
// 33, target 33 is one past the permitted end at 32, and word 8 starts at byte 32. Cross-section
// target 17 is beyond the 16 bytes of section 1, and with two sections index 2 does not exist. The
// version message prints hexadecimal: 21 appears as 15.
const BrokenCase kBrokenCases[] = {
    {"Version", [](auto&, auto& b) { if (!b.empty()) SetWord(b, 0, 21); },
     "Wrong DRM version data 15, code 16\nrebuild of data.broken.drm needed"},
    {"InternalOffsetPastSection",
     [](auto& f, auto&) { f.sections[0].relocations.internalPointers = {{.offset = 29, .target = 0}}; },
     "data.broken.drm is broken: relocation outside its section"},
    {"InternalTargetPastSection",
     [](auto& f, auto&) { f.sections[0].relocations.internalPointers = {{.offset = 0, .target = 33}}; },
     "relocation target outside its section"},
    {"CrossSectionIndex",
     [](auto& f, auto&) { f.sections[0].relocations.crossSection = {{.section = 2, .wordIndex = 0, .targetOffset = 0}}; },
     "relocation names a missing section"},
    {"CrossSectionTarget",
     [](auto& f, auto&) { f.sections[0].relocations.crossSection = {{.section = 1, .wordIndex = 0, .targetOffset = 17}}; },
     "relocation target outside its section"},
    {"ResourceWordIndex",
     [](auto& f, auto&) { f.sections[0].relocations.resourcePointers = {{.wordIndex = 8, .sectionType = 12}}; },
     "relocation outside its section"},
    {"ResourceTypeWithoutHandler",
     [](auto& f, auto&) { f.sections[0].relocations.resourceIds = {{.wordIndex = 0, .sectionType = 3}}; },
     "section type without a handler"},
    {"ShortIdType",
     [](auto& f, auto&) { f.sections[0].relocations.shortResourceIds = {{.sectionType = 200, .highHalf = 0, .offset = 0}}; },
     "section type without a handler"},
    {"CountsPastBlock", [](auto& f, auto& b) {
       // forceBlock has the writer put out a block although the section has no relocations, so
       // that there is a count to patch at 72 + 12 = 84.
       f.sections[0].relocations.forceBlock = true;
       if (!b.empty()) SetWord(b, 32 + 2 * 20 + 12, 1);  // one resource id in a block of counts only
     },
     "relocation counts exceed the relocation block"},
    {"SectionType4", [](auto& f, auto&) { f.sections[1].type = 4; }, "section type without a handler"},
    {"SectionType14", [](auto& f, auto&) { f.sections[1].type = 14; }, "section type without a handler"},
    {"NameListPastEnd", [](auto&, auto& b) { if (!b.empty()) SetWord(b, 4, 100000); },
     "records and name lists run past the end of the file"},
    {"SectionCountPastEnd", [](auto&, auto& b) { if (!b.empty()) SetWord(b, 24, 0x10000000); },
     "records and name lists run past the end of the file"},
    {"PrimaryIndex", [](auto& f, auto&) { f.primary = 2; }, "primary section index outside the file"},
    {"UnterminatedName", [](auto& f, auto& b) {
       f.followUps = {"x"};
       // The list "x" takes bytes 72 and 73; overwriting 73 removes its NUL.
       if (!b.empty()) b[32 + 2 * 20 + 1] = 'y';
     },
     "name list without its final NUL"},
    {"UnterminatedDependencyBehindNoFollowUps", [](auto& f, auto& b) {
       f.dependencies = {"x"};
       // With no follow-ups the dependency list starts at 72 as well, so the same byte is its
       // terminator.
       if (!b.empty()) b[32 + 2 * 20 + 1] = 'y';
     },
     "name list without its final NUL"},
    {"Truncated", [](auto&, auto& b) { if (!b.empty()) b.resize(b.size() - 3); }, "sections run past the end of the file"},
    {"SectionSizePastEnd", [](auto&, auto& b) { if (!b.empty()) SetWord(b, 32 + 20, 0x7FFFFFF0); },
     "sections run past the end of the file"},
    {"ParentName", [](auto& f, auto&) { f.dependencies = {"..\\secret"}; }, "names \\.\\.\\\\secret outside the data root"},
    {"AbsoluteName", [](auto& f, auto&) { f.followUps = {"/etc/passwd"}; }, "names /etc/passwd outside the data root"},
    {"DriveName", [](auto& f, auto&) { f.dependencies = {"c:\\x"}; }, "outside the data root"},
};

INSTANTIATE_TEST_SUITE_P(Broken, SectionFileErrorTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Loading a asks for b, b for c, and c for a, which is still waiting for its own dependencies. The
// cycle shows at that last step, which is why the message names c and a and leaves out b.
TEST_F(ResolveTest, DependencyCycleIsFatal) {
  EXPECT_EXIT(
      {
        packer::SectionFileContents a = GoodFile();
        a.dependencies = {"b"};
        packer::SectionFileContents b = GoodFile();
        b.dependencies = {"c"};
        packer::SectionFileContents c = GoodFile();
        c.dependencies = {"a"};
        Add("a", a);
        Add("b", b);
        Add("c", c);
        Load("a");
        files.Sync();
      },
      ::testing::ExitedWithCode(1), "Section files data.c.drm and data.a.drm depend on each other");
}

}  // namespace
}  // namespace zyn::test
