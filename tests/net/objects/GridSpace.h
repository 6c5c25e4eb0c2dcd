#pragma once
// A duplication space for tests: classes that name it in their roles (viewers observe,
// markers are objects, boths are both, cells are cells), and a space that records every
// range and cell test it is asked. Objects read as "v1", "m5", "b2", "c1".

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/objects/spaces/DuplicationSpace.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {

constexpr uint32_t kGridSpaceId = 1001;
constexpr uint32_t kGridViewerClass = 31;
constexpr uint32_t kMarkerClass = 32;
constexpr uint32_t kBothClass = 33;
constexpr uint32_t kCellClass = 34;

/// A class that names the grid space in the roles of the mask (object 1, observer 2, cell 4).
class GridClass : public TestClass {
 public:
  GridClass(uint32_t classId, const char16_t* name, uint32_t roles) : TestClass(classId, name), roles_(roles) {}
  void GetDuplicationSpaces(uint32_t role, uint32_t* ids, uint32_t* count) override {
    *count = (roles_ & role) != 0 ? 1 : 0;
    if (ids != nullptr && *count == 1) ids[0] = kGridSpaceId;
  }

 private:
  uint32_t roles_;
};

/// Cells hear the sizes of their match's lists.
class CellObject : public TestObject {
 public:
  explicit CellObject(uint32_t classId) : TestObject(classId, nullptr) {}
  void OnCellMatch(uint32_t objects, uint32_t observers, uint32_t both) override {
    sizes.push_back({objects, observers, both});
  }
  std::vector<std::vector<uint32_t>> sizes;
};

class CellClass : public GridClass {
 public:
  CellClass() : GridClass(kCellClass, u"Cell", Corvane::DuplicationSpace::kRoleCell) {}
  DuplicatedObject* CreateObject() override { return new CellObject(kCellClass); }
};

/// "class:id" of an object, for readable pair lists.
inline std::string Name(DuplicatedObject& o) {
  static const std::map<uint32_t, std::string> kNames = {
      {kGridViewerClass, "v"}, {kMarkerClass, "m"}, {kBothClass, "b"}, {kCellClass, "c"}};
  return kNames.at(o.PeekHandle().GetClassId()) + std::to_string(o.PeekHandle().GetObjectId());
}

/// Records every range and cell test it is asked; in range unless the pair is listed out,
/// in a cell when the member is placed there.
class GridSpace : public Corvane::DuplicationSpace {
 public:
  GridSpace() { SetID(kGridSpaceId); }
  const char16_t* GetName() const override { return u"GridSpace"; }
  bool MatchesAllPairs() override { return allPairs; }
  bool IsInRange(DuplicatedObject& object, DuplicatedObject& observer, uint32_t flag) override {
    const std::string pair = Name(object) + "-" + Name(observer);
    ranges.push_back(pair);
    flags.push_back(flag);
    return outOfRange.count(pair) == 0;
  }
  bool IsInCell(DuplicatedObject& member, DuplicatedObject& cell, uint32_t flag) override {
    flags.push_back(flag);
    auto placed = cellOf.find(Name(member));
    return placed != cellOf.end() && placed->second == Name(cell);
  }
  void OnSessionCreated() override {}

  bool allPairs = false;
  std::set<std::string> outOfRange;
  std::map<std::string, std::string> cellOf;  // member -> cell
  std::vector<std::string> ranges;
  std::vector<uint32_t> flags;
};

}  // namespace objects_test
