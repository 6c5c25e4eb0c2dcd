// The use entry's load check: every list it names must lie inside the section it came in,
// names included; records of other kinds are not read as use entries. And a list's entry is
// clamped to the last one.
#include "game/components/interact/InteractUseEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/components/interact/CarryInteraction.h"
#include "game/components/interact/InteractData.h"

namespace {

using UseRecord = zyn::InteractUseEntry;

// A section: the record, then room for its lists (on the game heap: a low address).
class UseEntryChecksTest : public ::testing::Test {
 protected:
  // The section is zero-filled, so each list starts out empty. The vector is never resized, so
  // pointers stored in the record keep pointing into it.
  UseEntryChecksTest() : section(sizeof(UseRecord) + kListBytes, 0) { Record().kind = UseRecord::kUsePlace; }
  UseRecord& Record() { return *reinterpret_cast<UseRecord*>(section.data()); }
  const zyn::InteractionRecord& AsRecord() { return *reinterpret_cast<const zyn::InteractionRecord*>(section.data()); }
  // Offsets count from the end of the record, so offset 0 is the first byte after it and the lists
  // of one test must be kept apart by hand.
  template <typename T>
  T* ListAt(size_t offset) {
    return reinterpret_cast<T*>(section.data() + sizeof(UseRecord) + offset);
  }
  // No fault is a null pointer, turned into an empty string here so that tests can compare text in
  // both cases.
  std::string Fault() {
    const char* fault = zyn::UseEntryFault(AsRecord(), section.data(), section.size());
    return fault != nullptr ? fault : "";
  }

  static constexpr size_t kListBytes = 128;
  std::vector<uint8_t> section;
};

TEST_F(UseEntryChecksTest, ListsInsideTheSectionFitAndOnesBeyondItAreNamed) {
  EXPECT_EQ(Fault(), "") << "no lists";
  int32_t* ids = ListAt<int32_t>(0);
  ids[0] = 372;
  ids[1] = 374;
  Record().useAnimations = {2, ids};
  Record().pointCount = 1;
  // The two ids take 8 bytes, so offset 16 keeps the point clear of them.
  Record().points = ListAt<zyn::InteractUsePoint>(16);
  EXPECT_EQ(Fault(), "");
  // Each case spoils one thing. 1000 ids would need 4000 bytes where 128 are available, and a list
  // moved 40 ids on begins 160 bytes after the record, already past the end.
  struct Case {
    const char* what;
    void (*spoil)(UseRecord&);
    const char* fault;
  } const cases[] = {
      {"a use list longer than the section", [](UseRecord& r) { r.useAnimations.count = 1000; },
       "interact data: a use entry's animations lie outside the section"},
      {"a turret list beyond it", [](UseRecord& r) { r.secondaryAnimations = {2, r.useAnimations.ids.Get() + 40}; },
       "interact data: a use entry's animations lie outside the section"},
      {"too many points", [](UseRecord& r) { r.pointCount = 100; },
       "interact data: a use entry's points lie outside the section"},
      {"conditions beyond it", [](UseRecord& r) {
         r.conditionCount = 50;
         r.conditions = reinterpret_cast<const zyn::StoredUseCondition*>(r.points.Get());
       },
       "interact data: a use entry's conditions lie outside the section"},
  };
  for (const Case& c : cases) {
    // The whole record is saved and put back, because a fault left over from one case could be
    // reported in place of the next one's.
    const UseRecord kept = Record();
    c.spoil(Record());
    EXPECT_EQ(Fault(), c.fault) << c.what;
    Record() = kept;
  }
}

TEST_F(UseEntryChecksTest, AConditionsNameMustLieInsideTheSectionToo) {
  char* name = ListAt<char>(96);
  // Five bytes include the terminator, so the name takes offsets 96 to 100 of the 128.
  std::memcpy(name, "flag", 5);
  auto* condition = ListAt<zyn::StoredUseCondition>(0);
  condition->name = name;
  Record().conditionCount = 1;
  Record().conditions = condition;
  EXPECT_EQ(Fault(), "");
  static const char kOutside[] = "outside";
  // The condition itself stays inside the section and only its name leaves it, so the fault shows
  // that the check follows the name pointer.
  condition->name = kOutside;
  EXPECT_EQ(Fault(), "interact data: a use entry's conditions lie outside the section");
}

TEST_F(UseEntryChecksTest, OtherKindsAreNoUseEntriesAndListEntriesAreClamped) {
  // This count would be a fault in a use entry, as the section cannot hold 1000 ids. No fault for
  // the other kinds therefore shows that the kind is tested before the lists.
  Record().useAnimations.count = 1000;
  for (const uint32_t kind : {UseRecord::kAttackMarker, zyn::kCarryInteractionId}) {
    Record().kind = kind;
    EXPECT_EQ(zyn::UseEntryOf(&AsRecord()), nullptr) << kind;
    EXPECT_EQ(Fault(), "") << "not read as a use entry: " << kind;
  }
  for (const uint32_t kind : {UseRecord::kTurret, UseRecord::kUsePlace}) {
    Record().kind = kind;
    EXPECT_NE(zyn::UseEntryOf(&AsRecord()), nullptr) << kind;
  }
  int32_t* ids = ListAt<int32_t>(0);
  ids[0] = 11;
  ids[1] = 12;
  const zyn::InteractIdList list{2, ids};
  EXPECT_EQ(list.At(0), 11);
  // Index 5 of a list of two is clamped to 1, giving 12. The empty list below has no last entry to
  // clamp to and yields 0 without reading its null pointer.
  EXPECT_EQ(list.At(5), 12) << "beyond the list: the last";
  EXPECT_EQ((zyn::InteractIdList{0, nullptr}).At(0), 0) << "empty: none";
}

}  // namespace
