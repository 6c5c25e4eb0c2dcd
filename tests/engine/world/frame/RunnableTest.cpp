// Runnables: the holder's names, and loading a runnable file through the section loader;
// applying it to a level unit that arrives.
#include "engine/world/frame/Runnable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/units/UnitData.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/frame/RunnableServices.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/WorldLayer.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"
#include "tools/packer/units/RunnableWriter.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

TEST(RunnableTest, PushAndPopKeepTheDisplacedName) {
  RunnableHolder holder;
  Runnable::PushName(holder, "chapter1");
  EXPECT_STREQ(holder.previousName, "");  // an empty current name displaces nothing
  Runnable::PushName(holder, "chapter2");
  EXPECT_STREQ(holder.previousName, "chapter1");
  Runnable::PushName(holder, "");
  EXPECT_STREQ(holder.currentName, "");
  EXPECT_STREQ(holder.previousName, "chapter2");
  Runnable::PushName(holder, "");  // an empty current name keeps the previous one
  EXPECT_STREQ(holder.previousName, "chapter2");
  // Popping copies the previous name back but does not clear it, so both names are equal
  // afterwards.
  Runnable::PopName(holder);
  EXPECT_STREQ(holder.currentName, "chapter2");
  EXPECT_STREQ(holder.previousName, "chapter2");

  const std::string longName(400, 'n');
  Runnable::PushName(holder, longName.c_str());
  // A name that is too long is cut, not refused, and the last byte is kept for the terminator.
  EXPECT_EQ(std::strlen(holder.currentName), kRunnableNameSize - 1);
}

// A runnable file of the packer's that starts in unit 42 named `unitName`.
std::vector<uint8_t> RunnableFile(const char* unitName) {
  return packer::WriteRunnableFile({.unitId = 42, .unitName = unitName});
}

// Puts two runnable files into a memory file system under the paths that Load builds from the
// names "chapter1" and "chapter2". The holder starts out empty.
class RunnableLoadTest : public testing::Test {
 protected:
  RunnableLoadTest() {
    InitResolve("data\\");
    files.Add("data\\Design\\Runnables\\chapter1.drm", RunnableFile("den_chapter1"));
    files.Add("data\\Design\\Runnables\\chapter2.drm", RunnableFile("ridge_chapter2"));
  }
  ~RunnableLoadTest() override {
    // An empty name makes Load drop what the holder has. This runs in the destructor body, while
    // the file system members still exist.
    holder.currentName[0] = '\0';
    Runnable::Load(holder);  // releases what a failed check left loaded
  }

  test::MemoryFileSystem files;
  test::ScopedTopFileSystem top{&files};
  RunnableHolder holder;
};

TEST_F(RunnableLoadTest, LoadsTheNamedFileAndReleasesTheOneBefore) {
  EXPECT_STREQ(Runnable::GetUnitName(holder), "");  // nothing loaded yet
  Runnable::PushName(holder, "chapter1");
  ASSERT_TRUE(Runnable::Load(holder));
  // The name alone was pushed; Load adds the root, the folder and the extension, and reads the
  // file once.
  EXPECT_EQ(files.reads, (std::vector<std::string>{"data\\Design\\Runnables\\chapter1.drm"}));
  EXPECT_STREQ(Runnable::GetUnitName(holder), "den_chapter1");
  EXPECT_EQ(static_cast<const RunnableData*>(holder.data)->unitId, 42);

  Runnable::PushName(holder, "chapter2");
  ASSERT_TRUE(Runnable::Load(holder));
  EXPECT_STREQ(Runnable::GetUnitName(holder), "ridge_chapter2");
  // Loading another name gives up the earlier file, which can then no longer be found among the
  // resolve objects.
  EXPECT_EQ(FindResolveObject("data\\Design\\Runnables\\chapter1.drm"), nullptr);

  Runnable::PushName(holder, "");
  EXPECT_FALSE(Runnable::Load(holder));  // an empty name loads nothing and drops what was held
  EXPECT_EQ(holder.request, nullptr);
  EXPECT_STREQ(Runnable::GetUnitName(holder), "");
  EXPECT_EQ(FindResolveObject("data\\Design\\Runnables\\chapter2.drm"), nullptr);
}

// Writes one line per value as type, name, kind, owner and value, so "int 2 4 0 -7" is the integer
// -7 for name 2. The lines keep the order of the calls, on which the later value of a name
// depends.
class RecordingRunnableServices final : public RunnableServices {
 public:
  void SetBool(uint16_t name, uint32_t kind, uint32_t owner, bool value) override { Write("bool", name, kind, owner, value); }
  void SetInt(uint16_t name, uint32_t kind, uint32_t owner, int32_t value) override { Write("int", name, kind, owner, value); }
  void SetFloat(uint16_t name, uint32_t kind, uint32_t owner, float value) override {
    Write("float", name, kind, owner, value);
  }
  bool SubstitutesObjects() override { return chapterReplay; }
  // Adding 100 makes a substituted id easy to recognise: 14 becomes 114.
  uint16_t SubstituteObject(uint16_t objectId) override { return static_cast<uint16_t>(objectId + 100); }

  bool chapterReplay = false;
  std::vector<std::string> writes;

 private:
  template <typename T>
  void Write(const char* type, uint16_t name, uint32_t kind, uint32_t owner, T value) {
    // std::to_string turns a bool into 0 or 1 and a float into six decimals, hence "0.500000" in
    // the expected lines.
    writes.push_back(std::string(type) + " " + std::to_string(name) + " " + std::to_string(kind) + " " +
                     std::to_string(owner) + " " + std::to_string(value));
  }
};

constexpr int32_t kMeadowId = 42;

// A level unit with its own lists: object 13 barred, one global value.
packer::UnitSource Meadow() {
  packer::UnitSource unit;
  unit.unitId = kMeadowId;
  // Intro 601 comes second in this list, so a runnable that starts there should yield index 1.
  unit.intros = {{13, 600, -1, {0, 0, 0}, 0, 0, {}}, {14, 601, -1, {5, 0, 0}, 0, 0, {}}};
  unit.variables = packer::VariableListSource{.barredObjects = {{13, {}}}, .values = {{.name = 1, .kind = 0, .intValue = 1}}};
  return unit;
}

// Starts in the meadow at intro 601 with lists of its own.
packer::RunnableSource MeadowStart(uint16_t unitId) {
  packer::RunnableSource start{.unitId = unitId, .unitName = "meadow", .startIntroId = 601};
  // The list bars object 14, not 13 as the unit does, so the two lists can be told apart. Its ids
  // contain a 0 to show how an empty id is treated.
  start.variableList = packer::VariableListSource{
      .barredObjects = {{14, {14, 0, 20}}},
      .values = {{.name = 2, .kind = 1, .intValue = -7}, {.name = 3, .kind = 0, .intValue = 1, .owned = true, .owner = 9}}};
  // Kind 7 is there to be skipped, and name 2 repeats a name from the variable list with a new
  // value.
  start.valueList = std::vector<packer::VariableValueSource>{
      {.name = 4, .kind = 2, .floatValue = 0.5f}, {.name = 5, .kind = 7, .intValue = 3}, {.name = 2, .kind = 1, .intValue = 8}};
  return start;
}

class RunnableApplyTest : public RunnableLoadTest {
 protected:
  // Replaces the holder's runnable with one written from the given source. A failed ASSERT leaves
  // this helper but not the test that called it.
  void Start(const packer::RunnableSource& start) {
    files.Add("data\\Design\\Runnables\\meadow.drm", packer::WriteRunnableFile(start));
    Runnable::PushName(holder, "meadow");
    ASSERT_TRUE(Runnable::Load(holder));
    ASSERT_NE(Runnable::GetData(holder), nullptr);
  }
  // Reads through the unit's bytes on every call, so it shows the record as ApplyToUnit left it.
  UnitVariableRecord& Variables() { return *unit_.As<UnitData>(0)->settings->variables; }
  uint32_t UnitSize() const { return static_cast<uint32_t>(unit_.size()); }

  RecordingRunnableServices services_;
  ScopedService<RunnableServices> useServices_{RunnableServicesSlot(), services_};
  ::test::PlacedLayout unit_{packer::LayOutUnitData(Meadow())};
};

TEST_F(RunnableApplyTest, ARunnableStartingInTheUnitReplacesItsListsTakesItsStartAndWritesItsValuesInOrder) {
  Start(MeadowStart(kMeadowId));
  UnitData& meadow = *unit_.As<UnitData>(0);
  Runnable::ApplyToUnit(&holder, meadow, UnitSize());
  const RunnableData* data = Runnable::GetData(holder);
  // The pointers themselves are equal: the unit refers to lists inside the runnable's section and
  // has no copy, so the runnable must stay loaded while the unit uses them.
  EXPECT_EQ(Variables().currentList.Get(), data->variableList.Get());
  EXPECT_EQ(Variables().currentValues.Get(), data->valueList.Get());
  EXPECT_EQ(Variables().startIntroIndex, 1u);
  // The value with an owner is written with kind 5 and owner 9, the others with kind 4 and owner
  // 0.
  EXPECT_EQ(services_.writes, (std::vector<std::string>{"int 2 4 0 -7", "bool 3 5 9 1", "float 4 4 0 0.500000",
                                                         "int 2 4 0 8"}))
      << "the list's values, then the value list's; an unknown kind is skipped; the later value of a name wins";
}

TEST_F(RunnableApplyTest, ARunnableOfAnotherUnitReplacesTheListsButNotTheStart) {
  // Unit 43 does not match the meadow's 42, so intro 601 must not be taken although the meadow has
  // it.
  Start(MeadowStart(kMeadowId + 1));
  // Set to a known value that differs from the index 1 of intro 601, so that a wrongly taken start
  // would show.
  Variables().startIntroIndex = 0;
  Runnable::ApplyToUnit(&holder, *unit_.As<UnitData>(0), UnitSize());
  EXPECT_EQ(Variables().currentList.Get(), Runnable::GetData(holder)->variableList.Get());
  EXPECT_EQ(Variables().startIntroIndex, 0u);
}

TEST_F(RunnableApplyTest, WithoutARunnableTheUnitsOwnListsApply) {
  // Cleared first, so the comparison below can succeed only if ApplyToUnit sets the list again.
  Variables().currentList = nullptr;
  Runnable::ApplyToUnit(nullptr, *unit_.As<UnitData>(0), UnitSize());
  EXPECT_EQ(Variables().currentList.Get(), Variables().defaultList.Get());
  EXPECT_EQ(Variables().currentValues.Get(), nullptr);
  EXPECT_EQ(services_.writes, (std::vector<std::string>{"bool 1 4 0 1"}));
  Runnable::ApplyToUnit(&holder, *unit_.As<UnitData>(0), UnitSize());  // nothing loaded: the same
  // The log was not cleared, so the second call added one line of its own to the first.
  EXPECT_EQ(services_.writes.size(), 2u);
}

TEST_F(RunnableApplyTest, AChapterReplaySubstitutesTheListedObjectIds) {
  Start(MeadowStart(kMeadowId));
  // Set after loading and before applying, because the ids are substituted when the runnable is
  // applied.
  services_.chapterReplay = true;
  Runnable::ApplyToUnit(&holder, *unit_.As<UnitData>(0), UnitSize());
  const VariableObjectIds& ids = *Variables().currentList->objects.Get()[0].ids;
  EXPECT_EQ(ids.ids.Get()[0], 114);
  EXPECT_EQ(ids.ids.Get()[1], 0) << "an empty id stays empty";
  EXPECT_EQ(ids.ids.Get()[2], 120);
}

TEST_F(RunnableApplyTest, ARunnableWhoseListsLeaveItsSectionIsNotUsed) {
  Start(MeadowStart(kMeadowId));
  // Fetched before the count is changed, because GetData returns null afterwards.
  const RunnableData* data = Runnable::GetData(holder);
  // A million values cannot fit in the section. Start found the same data valid a moment ago, so
  // the lists are checked when they are asked for and not just at loading.
  data->variableList->globalCount = 1u << 20;
  EXPECT_EQ(Runnable::GetData(holder), nullptr);
  EXPECT_STREQ(Runnable::GetUnitName(holder), "");
  Runnable::ApplyToUnit(&holder, *unit_.As<UnitData>(0), UnitSize());
  EXPECT_EQ(Variables().currentList.Get(), Variables().defaultList.Get()) << "the unit's own lists apply";
}

TEST_F(RunnableApplyTest, SubstitutedIdsThatBreakTheListsOwnWordsWriteNoValue) {
  Start(MeadowStart(kMeadowId));
  services_.chapterReplay = true;
  VariableList& list = *Runnable::GetData(holder)->variableList;
  VariableObjectIds& ids = *list.objects.Get()[0].ids;
  // The list is still valid at this point, with one global value and an id array inside the
  // section. Substitution then turns the count from 1 into 1 + 100 = 101, as the 16-bit id covers
  // the low half of the count on a little-endian machine.
  ids.ids = reinterpret_cast<uint16_t*>(&list.globalCount);  // the id array lies over the count
  ids.count = 1;
  Runnable::ApplyToUnit(&holder, *unit_.As<UnitData>(0), UnitSize());
  EXPECT_EQ(list.globalCount, 101u) << "one global value, substituted as an id";
  // The list has to be checked again after substitution; the check made before it would still have
  // allowed 101 values to be read.
  EXPECT_TRUE(services_.writes.empty()) << "the list no longer holds together";
  EXPECT_EQ(Variables().startIntroIndex, 1u) << "the start was taken before";
}

// The level unit arrives the way the game takes it: its check, the current runnable applied,
// then the relocation's own check of the unit, whose current lists now lie in the runnable's
// section.
class LevelUnitWithRunnableTest : public RunnableApplyTest {
 protected:
  LevelUnitWithRunnableTest() { ::test::ClearStreamingWorld(); }
  // Runs before the base destructor releases the runnable, so the global holder gets its old
  // contents back while the data it shares with the fixture's holder is still loaded.
  ~LevelUnitWithRunnableTest() override {
    ::test::ClearStreamingWorld();
    *GetRunnableHolder() = saved_;
  }
  // The global holder is given a copy of the fixture's holder before the unit is requested,
  // because the arriving unit takes its runnable from there. The file request is then answered
  // from unit_, so Variables() shows the loaded unit.
  StreamUnit* Arrive() {
    *GetRunnableHolder() = holder;
    StreamUnit* slot = RequestStreamUnitLoad("meadow", nullptr, nullptr, false);
    ::test::DeliverUnitFile(requests_, 0, unit_);
    return slot;
  }

  // The comma sets the order: the holder is created first and then copied, so there is something
  // to save and to restore later.
  RunnableHolder saved_ = (CreateRunnableHolder(), *GetRunnableHolder());
  ::test::RecordingFileRequests requests_;
  ::test::SignalAndStateHooks hooks_;
  ::test::QuietGameNotifier notifier_;
  // These come after the objects they refer to and are therefore destroyed before them.
  ScopedService<UnitFileRequests> useRequests_{UnitFileRequestsSlot(), requests_};
  ScopedService<UnitRelocationHooks> useHooks_{UnitRelocationHooksSlot(), hooks_};
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

TEST_F(LevelUnitWithRunnableTest, ARunnableWithListsLoadsWithTheUnitAndWritesItsValues) {
  Start(MeadowStart(kMeadowId));
  const StreamUnit* slot = Arrive();
  ASSERT_NE(slot, nullptr);
  // Reaching the loaded state means that the relocation accepted list pointers that lie outside
  // the unit's own data.
  EXPECT_EQ(slot->GetState(), StreamUnit::kLoaded);
  EXPECT_EQ(FindStreamUnit(kMeadowId), slot);
  EXPECT_EQ(Variables().currentList.Get(), Runnable::GetData(holder)->variableList.Get());
  EXPECT_EQ(Variables().currentValues.Get(), Runnable::GetData(holder)->valueList.Get());
  EXPECT_EQ(Variables().startIntroIndex, 1u);
  EXPECT_EQ(services_.writes, (std::vector<std::string>{"int 2 4 0 -7", "bool 3 5 9 1", "float 4 4 0 0.500000",
                                                         "int 2 4 0 8"}));
  const UnitContents& contents = *unit_.As<UnitData>(0)->contents;
  // Bit 0x40 marks a barred object. The runnable's list replaces the unit's own and is not merged
  // with it, so 14 is barred and 13 is free.
  EXPECT_NE(contents.intros.Get()[1]->birthFlags & 0x40, 0) << "object 14, barred by the runnable's list";
  EXPECT_EQ(contents.intros.Get()[0]->birthFlags & 0x40, 0) << "object 13, barred only by the unit's own list";
}

}  // namespace
}  // namespace zyn
