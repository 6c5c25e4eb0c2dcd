// A unit source converted by the packer is a section file the loader reads: its primary
// section is the unit's root record with the version word and the unit's id in place.

#include <string>
#include <vector>

#include "engine/instance/units/UnitData.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/PackToolConverters.h"

namespace zyn::test {
namespace {

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class UnitFileTest : public ResolveTest {};

TEST_F(UnitFileTest, AConvertedUnitLoadsWithItsVersionAndId) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertSource("units/oceanvista.unit.txt", Text("# the unit\n\nid 10\n"), &bytes, &error))
      << error;
  files.Add("data\\oceanvista.drm", bytes);

  void* primary = nullptr;
  ResolveRequest request{.path = "data\\oceanvista.drm", .primaryOut = &primary};
  ResolveObject* unit = ResolveLoad(request);
  files.Sync();
  ASSERT_TRUE(IsResolveLoaded(unit));
  ASSERT_NE(primary, nullptr);
  const auto* head = static_cast<const UnitData*>(primary);
  EXPECT_EQ(head->version, kUnitDataVersion);
  EXPECT_EQ(head->unitId, 10);
  ResolveRelease(&unit);
}

TEST_F(UnitFileTest, ABrokenUnitSourceNamesItsLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"id\n", "u.unit.txt:1: expected id N"},
      {"id ten\n", "u.unit.txt:1: expected id N"},
      {"id -4\n", "u.unit.txt:1: expected id N"},
      {"id 2147483648\n", "u.unit.txt:1: expected id N"},
      {"name den\n", "u.unit.txt:1: expected id N"},
      {"id 3 4\n", "u.unit.txt:1: expected id N"},
      {"id 3\n# again\nid 4\n", "u.unit.txt:3: id given twice"},
      {"# nothing\n", "u.unit.txt: no id line"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(packer::ConvertSource("u.unit.txt", Text(c.source), &bytes, &error)) << c.source;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
  }
}

}  // namespace
}  // namespace zyn::test
