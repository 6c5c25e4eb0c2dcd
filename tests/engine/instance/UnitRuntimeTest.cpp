/*
 * Checks how UnitRuntime groups a unit's intro and IMF records by part, finds intros by id, keeps
 * one bit per IMF record for its state, and refuses lists that do not fit their section. The tests
 * write records with the packer, place the bytes through PlacedLists and pass the resulting
 * UnitRecordLists to Create. Creation also writes each IMF record's bit index into the placed
 * data, so the tests inspect the records as well as the runtime. Lookups and part arrivals take
 * the lists again, so the PlacedLists must outlive those calls.
 */
#include "engine/instance/units/UnitRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/componentcore/PartMask.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitRecordsWriter.h"

namespace zyn {
namespace {

// A unit's lists written by the packer and placed as the section loader leaves them.
struct PlacedLists {
  PlacedLists(const std::vector<packer::IntroSource>& intros, const std::vector<packer::ImfSource>& imfs)
      : at(packer::AppendUnitRecordLists(layout, intros, imfs)), placed(layout) {
    Refresh();
  }
  // Turns the packer's offsets into pointers into the placed bytes and takes the whole placed
  // buffer as the section, so the records start out within bounds until a test changes them.
  void Refresh() {
    lists.intros = placed.As<const Ptr32<IntroRecord>>(at.introList);
    lists.introCount = at.introCount;
    lists.imfs = placed.As<const Ptr32<UnitImfRecord>>(at.imfList);
    lists.imfCount = at.imfCount;
    lists.section = placed.data();
    lists.sectionSize = static_cast<uint32_t>(placed.size());
  }
  IntroRecord& Intro(uint32_t i) const { return *lists.intros[i]; }
  UnitImfRecord& Imf(uint32_t i) const { return *lists.imfs[i]; }

  // Members initialise in declaration order: the packer fills layout while at is initialised, so
  // placed must come after at or it would be built from a layout without records.
  packer::ByteLayout layout;
  packer::UnitRecordListOffsets at;
  ::test::PlacedLayout placed;
  UnitRecordLists lists;
};

std::unique_ptr<UnitRuntime> Create(const UnitRecordLists& lists, std::string* message = nullptr) {
  char error[160] = {};
  auto runtime = UnitRuntime::Create(lists, false, error, sizeof error);
  if (message != nullptr) *message = error;
  return runtime;
}

TEST(UnitRuntimeTest, PartRangesAndTheSortedIntroIndex) {
  PlacedLists unit({{1, 500, -1}, {2, 20, -1}, {3, 910, 0}, {4, 7, 0}, {5, 64, 2}},
                   {{-1, "rock.imf", 0}, {1, "", 3}, {1, "tree.imf", 0}});
  std::unique_ptr<UnitRuntime> runtime = Create(unit.lists);
  ASSERT_NE(runtime, nullptr);

  // Ranges are indexed by part + 1 because part -1 holds the unit's own records. The intros' parts
  // -1, -1, 0, 0, 2 give first/count 0/2, 2/2 and 4/1, and a part without intros reads 0/0.
  const struct {
    int32_t part;
    uint32_t first, count;
  } introRanges[] = {{-1, 0, 2}, {0, 2, 2}, {1, 0, 0}, {2, 4, 1}, {126, 0, 0}};
  for (const auto& c : introRanges) {
    EXPECT_EQ(runtime->introRange[c.part + 1].first, c.first) << c.part;
    EXPECT_EQ(runtime->introRange[c.part + 1].count, c.count) << c.part;
  }
  EXPECT_EQ(runtime->imfRange[0].count, 1u);
  EXPECT_EQ(runtime->imfRange[2].first, 1u);
  EXPECT_EQ(runtime->imfRange[2].count, 2u);
  EXPECT_EQ(runtime->partLoaded[0], 1);
  EXPECT_EQ(runtime->partLoaded[1], 0);

  for (uint32_t i = 0; i < unit.lists.introCount; ++i) {
    EXPECT_EQ(runtime->FindIntro(unit.lists, unit.Intro(i).uniqueId), &unit.Intro(i));
  }
  // Id 8 falls between the present ids 7 and 20, and 911 lies just past the highest, 910, so both
  // a gap and the end of the sorted index are tried.
  EXPECT_EQ(runtime->FindIntro(unit.lists, 8), nullptr);
  EXPECT_EQ(runtime->FindIntro(unit.lists, 911), nullptr);

  for (uint32_t i = 0; i < unit.lists.imfCount; ++i) EXPECT_EQ(unit.Imf(i).bitIndex, i);
  EXPECT_TRUE(UnitRuntime::TestBit(runtime->imfNamed, 0));
  EXPECT_FALSE(UnitRuntime::TestBit(runtime->imfNamed, 1));
  EXPECT_TRUE(UnitRuntime::TestBit(runtime->imfFlagged, 1));
  EXPECT_FALSE(UnitRuntime::TestBit(runtime->imfReady, 0));  // no model loaded yet
}

TEST(UnitRuntimeTest, AUnitWithoutRecordsHasEmptyRanges) {
  PlacedLists unit({}, {});
  std::unique_ptr<UnitRuntime> runtime = Create(unit.lists);
  ASSERT_NE(runtime, nullptr);
  for (const UnitRuntime::PartRange& range : runtime->introRange) EXPECT_EQ(range.count, 0u);
  for (const UnitRuntime::PartRange& range : runtime->imfRange) EXPECT_EQ(range.count, 0u);
  EXPECT_EQ(runtime->FindIntro(unit.lists, 0), nullptr);
}

TEST(UnitRuntimeTest, APartsDataArrivingReadiesItsDrawableModelsOnly) {
  PlacedLists unit({}, {{-1, "a.imf"}, {3, "b.imf"}, {3, "c.imf"}, {4, "d.imf"}});
  std::unique_ptr<UnitRuntime> runtime = Create(unit.lists);
  ASSERT_NE(runtime, nullptr);
  // Loaded models live on the heap, as the model streaming leaves them.
  auto drawable = std::make_unique<uint32_t>(kImfModelKindDrawable);
  auto otherKind = std::make_unique<uint32_t>(3);
  // The models are set after Create, so the ready bits checked below can come only from
  // OnPartDataArrived.
  unit.Imf(1).loadedModel = drawable.get();
  unit.Imf(2).loadedModel = otherKind.get();
  unit.Imf(3).loadedModel = drawable.get();

  runtime->OnPartDataArrived(unit.lists, 3);
  EXPECT_EQ(runtime->partLoaded[4], 1);
  EXPECT_TRUE(UnitRuntime::TestBit(runtime->imfReady, 1));
  EXPECT_FALSE(UnitRuntime::TestBit(runtime->imfReady, 2));
  EXPECT_FALSE(UnitRuntime::TestBit(runtime->imfReady, 3));  // another part
}

TEST(UnitRuntimeTest, ListsRecordsAndPartsOutsideTheDataAreRefused) {
  struct Case {
    const char* what;
    std::function<void(PlacedLists&)> spoil;
  };
  const Case cases[] = {
      {"intro 1", [](PlacedLists& u) {  // the section ends inside the second intro
         // The second intro starts inside the section but ends beyond it, so checking only a
         // record's start would let it through.
         u.lists.sectionSize = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(&u.Intro(1)) - u.lists.section) + 100;
       }},
      {"part of intro", [](PlacedLists& u) { u.Intro(1).part = kHighestPart + 1; }},
      {"part of intro", [](PlacedLists& u) { u.Intro(0).part = -2; }},
      {"part of IMF record", [](PlacedLists& u) { u.Imf(0).part = 200; }},
      {"intro list", [](PlacedLists& u) { u.lists.introCount = 1000; }},
      {"intro count", [](PlacedLists& u) { u.lists.introCount = 0x10000; }},
      {"IMF list", [](PlacedLists& u) { u.lists.imfs = u.lists.imfs + 1000000; }},
      {"intro 0", [](PlacedLists& u) {
         // An intro pointer one byte off its record: misaligned.
         auto* words = const_cast<Ptr32<IntroRecord>*>(u.lists.intros);
         words[0] = reinterpret_cast<IntroRecord*>(reinterpret_cast<uint8_t*>(words[0].Get()) + 1);
       }},
      {"model data of IMF record", [](PlacedLists& u) {
         // The kind is the drawable one, so the refusal has to come from where the data lies and
         // not from what it holds.
         static uint32_t outside = kImfModelKindDrawable;
         u.Imf(0).loadedModel = &outside;
       }},
      {"model data of IMF record 0", [](PlacedLists& u) {
         // Record 1 overlaps record 0 so that writing its bit index lands on record 0's
         // model pointer: what was checked before the write no longer holds.
         auto* words = const_cast<Ptr32<UnitImfRecord>*>(u.lists.imfs);
         // If bitIndex were at offset 16 and loadedModel at 8, record 1 would start 8 bytes before
         // record 0, and its bitIndex would fall on record 0's byte 8, the model pointer.
         words[1] = reinterpret_cast<UnitImfRecord*>(reinterpret_cast<uint8_t*>(words[0].Get()) -
                                                     (offsetof(UnitImfRecord, bitIndex) -
                                                      offsetof(UnitImfRecord, loadedModel)));
       }},
  };
  for (const Case& c : cases) {
    PlacedLists unit({{1, 10, -1}, {2, 11, 0}}, {{-1, "a.imf"}, {0, ""}});
    c.spoil(unit);
    std::string message;
    EXPECT_EQ(Create(unit.lists, &message), nullptr) << c.what;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace zyn
