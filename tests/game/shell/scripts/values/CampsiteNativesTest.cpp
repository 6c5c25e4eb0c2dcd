// Campsites and regions: a campsite value names the last camp of the game-flow data with its
// id (none without one or without the data), answers the registry's charted state, its
// flags, texts and map position, and without a camp gives the empty answers; a region value
// compares and sets its key, 0 meaning the default key.
#include "game/shell/scripts/values/CampsiteNatives.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <tuple>

#include "engine/core/statics/Service.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/CampRecord.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tools/packer/archives/BankWriters.h"

namespace zyn::test {
namespace {

// Walks the native type rows until the class name matches and gives that row's number. The match
// alone ends the loop, so the name has to be one the table holds.
uint32_t CampRowOf(const char* className) {
  uint32_t row = 0;
  while (std::strcmp(NativeTypeRows()[row].className, className) != 0) ++row;
  return row;
}

// Matches on the position stored with each native, so the order of the rows in the span does not
// matter. A position nobody holds marks the test as failed and gives null.
NativeThunk CampNative(std::span<const BuiltNative> natives, uint16_t position) {
  for (const BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

/// Knows one camp id, charted or not.
class OneCampRegistry final : public BaseCampRegistry {
 public:
  void Build(CampTable) override {}
  void Clear() override {}
  void ResetStates() override {}
  const CampRecord* FindCampRecordByNumber(int32_t) override { return nullptr; }
  // Hands out the address of the member itself, so a test can change the entry's id or state
  // between two calls and the next lookup sees it.
  BaseCampEntry* FindEntry(uint32_t campId) override { return campId == entry.campId ? &entry : nullptr; }
  uint32_t EntryCount() override { return 1; }
  uint32_t CurrentBaseCamp() override { return 0; }
  void SetCurrentBaseCamp(uint32_t) override {}
  uint32_t ForwardBaseCamp() override { return 0; }
  void SetForwardBaseCamp(uint32_t) override {}
  uint32_t GetSavedSize() override { return 0; }
  void Save(uint8_t*, uint32_t) override {}
  bool Load(const uint8_t*, uint32_t) override { return false; }
  BaseCampEntry entry;
};

class CampsiteNativesTest : public ObjectTest {
 protected:
  // The id 7 in the object list, the id of the packed object and the one the destructor looks up
  // have to agree. The list is read before the object is added, and the flow is forgotten before
  // loading so that nothing from an earlier load remains.
  CampsiteNativesTest() {
    AddObjectList("1\n7,GlobalGameFlow\n");
    ReadObjectList();
    packer::GameFlowSource flow;
    flow.modes.emplace_back();
    // The first and third camps share id 9 but differ in map position and latitude, so an answer
    // shows which of the two was picked. Camp 12 between them is the one with the crypt flag.
    for (const auto& [id, x, latitude] : {std::tuple{9u, 0.25f, "N41.2"}, std::tuple{12u, 0.5f, "-"},
                                           std::tuple{9u, 0.75f, "S3.5"}}) {
      packer::CampSource camp;
      camp.campId = id;
      camp.mapX = x;
      camp.latitude = latitude;
      camp.crypt = id == 12;
      flow.camps.push_back(camp);
    }
    packer::ObjectContents object;
    object.objectId = 7;
    packer::WriteGameFlowRecord(flow, &object);
    AddObject("GlobalGameFlow", object);
    ForgetGlobalGameFlow();
    LoadGlobalGameFlow();
  }
  // The loaded flow is state outside the fixture. The resident check lets this run when the object
  // is already gone, and forgetting twice has to work, since one test forgets the flow itself.
  ~CampsiteNativesTest() override {
    if (ObjectRecord* flow = IsObjectResident(7)) ReleaseResidentObject(flow);
    ForgetGlobalGameFlow();
  }
  // Builds a campsite value from an id the way an initial value would. The filler would show
  // through in any byte that Construct left unwritten.
  uint32_t Campsite(uint32_t id) {
    uint32_t value = 0xCDCDCDCDu;
    descriptor.Construct(reinterpret_cast<uint8_t*>(&value), &id);
    return value;
  }
  // Calls a native without arguments. The filler is not 0, so an answer of 0 proves that the
  // native wrote it; yes-or-no answers are masked to their low byte by the callers because the
  // bytes above may still hold filler.
  uint32_t Call(uint32_t self, uint16_t position) {
    uint32_t result = 0xEEEEEEEEu;
    CampNative(CampsiteNatives(), position)(&self, 0, nullptr, &result);
    return result;
  }
  // The answer is a script word for a string block that the caller has to free. The text is copied
  // out first, as the pointer is dead after ScriptFree; the empty answer is a block like any
  // other.
  std::string Text(uint32_t self, uint16_t position) {
    uint32_t result = 0;
    CampNative(CampsiteNatives(), position)(&self, 0, nullptr, &result);
    std::string text = reinterpret_cast<const char*>(ScriptAddress(result));
    ScriptFree(ScriptAddress(result));
    return text;
  }

  CampsiteNativeType descriptor{CampRowOf("NtCampsite")};
  OneCampRegistry registry;
  // Declared after the registry, so it is destroyed first and the service slot lets go of the
  // registry while that still exists.
  ScopedService<BaseCampRegistry> useRegistry{BaseCampRegistrySlot(), registry};
};

TEST_F(CampsiteNativesTest, AnIdTwoCampsShareNamesTheLaterOne) {
  const uint32_t camp = Campsite(9);
  ASSERT_NE(CampOf(&camp), nullptr);
  EXPECT_EQ(CampOf(&camp), &GetGameFlowCamps().records[2]);
  // The record at index 2 answers 3, one more than its index, which leaves 0 free to mean no camp.
  EXPECT_EQ(Call(camp, 0), 3u);
  // The float comes back as raw bits in the result word. 0.75 belongs to the third record; the
  // first one with id 9 would give 0.25.
  EXPECT_EQ(::test::WordFloat(Call(camp, 10)), 0.75f);
  EXPECT_EQ(Text(camp, 8), "S3.5");
  EXPECT_EQ(Text(camp, 9), "") << "a camp without a longitude";
  EXPECT_EQ(Call(camp, 3) & 0xFF, 0u);
  EXPECT_EQ(Call(Campsite(12), 3) & 0xFF, 1u) << "the flag at 72";
  // The answer is the address of a block inside the record, as a script word, so it is compared
  // with the record's own address plus the offset and not by content.
  EXPECT_EQ(Call(camp, 12), Ptr32<const uint8_t>(reinterpret_cast<const uint8_t*>(CampOf(&camp)) + kCampBlockOffset).Word());
}

TEST_F(CampsiteNativesTest, TheRegistryChartsCampsItKnows) {
  const uint32_t camp = Campsite(12);
  EXPECT_EQ(Call(camp, 1) & 0xFF, 0u) << "a camp the registry does not know";
  // The value was built before the registry knew the camp, and its answer still changes below: the
  // charted state is asked for on each call and is not kept in the value.
  registry.entry.campId = 12;
  EXPECT_EQ(Call(camp, 1) & 0xFF, 0u) << "known but not charted";
  registry.entry.state = kCampCharted;
  EXPECT_EQ(Call(camp, 1) & 0xFF, 1u);
}

TEST_F(CampsiteNativesTest, WithoutACampEveryNativeGivesItsEmptyAnswer) {
  // Two ways to have no camp: an id that none of the three records carries, and a value word of 0.
  for (const uint32_t empty : {Campsite(77), 0u}) {
    EXPECT_EQ(CampOf(&empty), nullptr);
    for (uint16_t position : {1, 2, 3}) EXPECT_EQ(Call(empty, position) & 0xFF, 0u) << position;
    EXPECT_EQ(Call(empty, 4), 0u) << "no object";
    for (uint16_t position : {6, 7}) EXPECT_EQ(static_cast<int32_t>(Call(empty, position)), -1) << position;
    for (uint16_t position : {5, 8, 9}) EXPECT_EQ(Text(empty, position), "") << position;
    EXPECT_EQ(Call(empty, 11), 0u);
    EXPECT_EQ(Call(empty, 12), 0u);
  }
  ForgetGlobalGameFlow();
  // CampOf wants the address of a value, so the array gives the fresh one a place to live until
  // the end of the expression. Id 9 was found before the flow was forgotten.
  EXPECT_EQ(CampOf(std::array<uint32_t, 1>{Campsite(9)}.data()), nullptr) << "the data is not loaded";
  EXPECT_EQ(Call(0, 0), 0u);
}

TEST(RegionIdNativesTest, KeysCompareAndZeroSetsTheDefaultKey) {
  uint32_t region = 0x1234u;
  auto* other = static_cast<uint32_t*>(ScriptAlloc(sizeof(uint32_t)));  // where script words may point
  *other = 0x1234u;
  // Neither 0 nor 1, so a result left alone can be told from both answers.
  uint8_t same = 0xEE;
  CampNative(RegionIdNatives(), 0)(&region, 0, nullptr, &same);
  EXPECT_EQ(same, 0xEE) << "no argument leaves the result";
  // Equality takes the address of the other value as a script word, while the natives at 1 and 2
  // take the key itself.
  const uint32_t otherWord = Ptr32<uint32_t>(other).Word();
  CampNative(RegionIdNatives(), 0)(&region, 1, &otherWord, &same);
  EXPECT_EQ(same, 1);
  ScriptFree(other);
  const uint32_t zero = 0;
  CampNative(RegionIdNatives(), 2)(&region, 1, &zero, nullptr);
  EXPECT_EQ(region, DefaultRegionKey());
  // Setting 0 stored the default key, so comparing with a plain 0 now fails: the comparison does
  // not translate 0 as the setter does.
  CampNative(RegionIdNatives(), 1)(&region, 1, &zero, &same);
  EXPECT_EQ(same, 0) << "the default key is not 0";
  const uint32_t key = 0xBEEF;
  CampNative(RegionIdNatives(), 2)(&region, 1, &key, nullptr);
  int32_t read = 0;
  CampNative(RegionIdNatives(), 3)(&region, 0, nullptr, &read);
  EXPECT_EQ(read, 0xBEEF);
}

}  // namespace
}  // namespace zyn::test
