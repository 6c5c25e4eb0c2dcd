// The unlockable bonus items and rewards: the unlockables data that the game-progress record
// names gives the tables' counts, the entries' numbers and texts, and the movie files that
// scripts queue (one at a time, names shorter than the queue's room, the folders cut); an
// index outside its table, data that leaves its block or no record at all answer 0 and "".
// The reward system reads the record's two reward values and a reward value its record; the
// system's reset clears the unlock progress of every player in memory.
#include "game/shell/scripts/values/UnlockableNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/sound/plex/SoundPlexData.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/shell/data/GameProgressRecord.h"
#include "game/shell/data/UnlockableMovieQueue.h"
#include "game/shell/data/UnlockablesData.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/NtSound.h"
#include "game/shell/scripts/values/RewardNatives.h"
#include "tests/engine/resource/RecordingSection.h"

namespace zyn::test {
namespace {

// handler_ answers for this section with the fixture's designData_, and the progress record names
// the block in it by the id below, so a lookup needs both to match.
constexpr uint32_t kDesignDataSection = 7;
constexpr uint32_t kUnlockablesId = 4711;

// The search goes by the position each entry carries, not by its place in the span, so the order
// of a native table doesn't matter. ADD_FAILURE records the miss without leaving the function,
// which is why a return follows it.
NativeThunk NativeOf(std::span<const BuiltNative> natives, uint16_t position) {
  for (const BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

/// The block's layout: the head, then the tables, then the texts.
struct Tables {
  // The head stands at the block's start, because the block is found by its id alone and the
  // head's pointers lead on to the tables.
  UnlockablesData head;
  UnlockableCinematicEntry cinematics[2];
  UnlockableCostumeEntry costumes[1];
  UnlockableMovieEntry movies[2];
  UnlockableMusicEntry music[1];
  // The texts come last, so that a text without a terminating zero in the last rows runs straight
  // to the end of the block. DataThatLeavesItsBlockIsNotRead depends on this order.
  char texts[6][32];
};

// Builds a complete unlockables block in a section of its own and makes it reachable through a
// progress record. Both the record and the movie queue are shared by the whole process, so the
// constructor keeps a copy of any earlier record and the destructor puts it back, and the queue is
// emptied at both ends. Tests may therefore drop the record or break the block without cleaning
// up.
class UnlockableNativesTest : public ::testing::Test {
 protected:
  UnlockableNativesTest() {
    // An empty saved_ means that no record was in force; the destructor then sets none again
    // instead of a zeroed one.
    if (const GameProgressRecord* kept = GetGameProgressRecord()) saved_.assign(1, *kept);
    GameProgressRecord progress;
    // The two reward values differ from each other and from 0, so a swapped field or a missing
    // record shows in the reward test.
    progress.firstValue = 31;
    progress.fifthValue = -4;
    progress.unlockablesDataId = kUnlockablesId;
    SetGameProgressRecord(&progress, sizeof progress);
    bool existed = false;
    designData_.AllocateTyped(kUnlockablesId, 0, 0, sizeof(Tables), &existed);
    tables_ = static_cast<Tables*>(designData_.GetData(static_cast<ResolveHandle>(kUnlockablesId)));
    // Whatever the lines below leave out stays null or 0, such as all texts of cinematics[0] and
    // the file of movies[0]; the tests use these as the empty cases. The cast marks the raw write
    // over a class type as intended.
    std::memset(static_cast<void*>(tables_), 0, sizeof(Tables));
    const char* const texts[] = {"Harbour", "The quay at dusk", "Dawn", "Movies\\Extras\\credits.bik", "Credits",
                                 "Roll"};
    for (uint32_t i = 0; i < 6; ++i) std::strcpy(tables_->texts[i], texts[i]);
    UnlockablesData& head = tables_->head;
    // The counts are 2, 1, 5, 2 and 1, in the order in which natives 0 to 4 of the system answer
    // them. The 5 has no table beside it, so it is a bare number that no bounds check covers.
    head = {2, tables_->cinematics, 1, tables_->costumes, 5, 2, tables_->movies, 1, tables_->music};
    tables_->cinematics[0].number = 10;
    tables_->cinematics[1].number = 11;
    // Only the second cinematic gets texts, so an index that is ignored or off by one gives ""
    // instead of "Harbour".
    tables_->cinematics[1].texts[0] = tables_->texts[0];
    tables_->cinematics[1].texts[1] = tables_->texts[1];
    tables_->cinematics[1].texts[2] = tables_->texts[2];
    tables_->costumes[0].number = 20;
    tables_->movies[0].number = 30;
    tables_->movies[1].number = 31;
    tables_->movies[1].file = tables_->texts[3];
    // texts[1] of this movie is left null between two set ones, so the test can see that a gap
    // answers "" and doesn't shift the third text.
    tables_->movies[1].texts[0] = tables_->texts[4];
    tables_->movies[1].texts[2] = tables_->texts[5];
    tables_->music[0].number = 40;
    designData_.Construct(static_cast<ResolveHandle>(kUnlockablesId), ResolveSectionRecord{});
    ClearUnlockableMovie();
  }
  ~UnlockableNativesTest() override {
    ClearUnlockableMovie();
    if (saved_.empty()) SetGameProgressRecord(nullptr, 0);
    else SetGameProgressRecord(saved_.data(), sizeof saved_[0]);
  }
  // The result starts as a pattern no test expects, so a native that writes nothing is not
  // mistaken for one that answers 0. One argument word is passed in each call, also to natives
  // whose test gives no argument.
  static int32_t Int(std::span<const BuiltNative> natives, uint16_t position, int32_t self, int32_t argument = 0) {
    int32_t result = 0x5A5A5A5A;
    const uint32_t word = static_cast<uint32_t>(argument);
    NativeOf(natives, position)(&self, 1, &word, &result);
    return result;
  }
  // The native answers with the 32-bit script address of a string that the caller must free. The
  // text is copied out before ScriptFree, and an empty answer goes the same way, so it too has to
  // be a string from the script heap.
  static std::string Text(std::span<const BuiltNative> natives, uint16_t position, int32_t self) {
    uint32_t result = 0;
    NativeOf(natives, position)(&self, 0, nullptr, &result);
    std::string text = reinterpret_cast<const char*>(ScriptAddress(result));
    ScriptFree(ScriptAddress(result));
    return text;
  }
  static void Call(std::span<const BuiltNative> natives, uint16_t position, int32_t self) {
    NativeOf(natives, position)(&self, 0, nullptr, nullptr);
  }
  /// Native 3 of a movie with the name.
  static void QueueNamed(const std::string& name) {
    // A native's argument is one 32-bit word, so the name has to lie in the script heap, where
    // Ptr32 can express its address. The extra byte holds the terminating zero.
    auto* text = static_cast<char*>(ScriptAlloc(name.size() + 1));
    std::memcpy(text, name.c_str(), name.size() + 1);
    const uint32_t word = Ptr32<char>(text).Word();
    // Index -1 names no entry, so a name that gets queued can only have come from the argument.
    int32_t self = -1;
    NativeOf(UnlockableMovieNatives(), 3)(&self, 1, &word, nullptr);
    // The name is freed before any test looks at the queue, so the comparisons hold only if the
    // queue keeps its own copy.
    ScriptFree(text);
  }

  DTPDataSection designData_;
  // Declared after designData_, and so destroyed before it: the handler never points at a section
  // that is gone.
  ScopedSectionHandler handler_{kDesignDataSection, &designData_};
  Tables* tables_ = nullptr;
  std::vector<GameProgressRecord> saved_;
};

TEST_F(UnlockableNativesTest, TheSystemCountsTheTablesAndTurnsIndicesIntoValues) {
  const int32_t counts[] = {2, 1, 5, 2, 1};
  for (uint16_t position = 0; position < 5; ++position)
    EXPECT_EQ(Int(UnlockablesSystemNatives(), position, 0), counts[position]) << position;
  // These natives hand the index back as it came. 7 lies beyond all the tables here, which shows
  // that the range is checked by the entry's own natives and not at this step.
  for (uint16_t position = 5; position <= 12; ++position)
    EXPECT_EQ(Int(UnlockablesSystemNatives(), position, 0, 7), 7) << position;
  // The block is still in its section; only the record that names it is gone, and that alone turns
  // the counts to 0. The destructor restores the earlier record.
  SetGameProgressRecord(nullptr, 0);
  for (uint16_t position = 0; position < 5; ++position)
    EXPECT_EQ(Int(UnlockablesSystemNatives(), position, 0), 0) << "without a record, " << position;
}

TEST_F(UnlockableNativesTest, TheSystemsResetClearsTheUnlockProgressOfEveryPlayerInMemory) {
  PlayerInfoList& infos = GetPlayerInfoList();
  PlayerInfo* first = nullptr;
  PlayerInfo* second = nullptr;
  // Two players are acquired, because a reset that stopped at the first one would pass with a
  // single player.
  ASSERT_EQ(infos.AcquireLocal(2, &first), PlayerInfoList::kAcquired);
  ASSERT_EQ(infos.AcquireLocal(3, &second), PlayerInfoList::kAcquired);
  PlayerTraitSetImage image{};
  // Each kind of progress gets a non-zero value, so a part that the reset forgets stays visible in
  // the comparison below.
  image.traits[9] = 1;
  image.collectibles.flags[9] = 1;
  image.collectibles.dataSet = 5;
  image.unlockCounter = 4;
  image.gainedCount = 1;
  image.classCounts[2] = 1;
  first->traits.LoadImage(image);
  second->traits.LoadImage(image);
  EXPECT_EQ(Int(UnlockablesSystemNatives(), 13, 0), 1);
  PlayerTraitSetImage expected{};
  expected.collectibles.dataSet = 5;  // the collectibles' data set is no progress
  // The whole image is compared as bytes, so a field added to it later is covered too: it must be
  // zero after the reset or be named in expected.
  EXPECT_EQ(std::memcmp(&first->traits.GetImage(), &expected, sizeof expected), 0);
  EXPECT_EQ(std::memcmp(&second->traits.GetImage(), &expected, sizeof expected), 0);
  // The player list outlives the test, so both entries are given back.
  infos.Release(first);
  infos.Release(second);
}

TEST_F(UnlockableNativesTest, EntriesAnswerTheirNumbersAndTextsAndNothingOutsideTheirTables) {
  struct Case {
    const char* name;
    std::span<const BuiltNative> natives;
    int32_t index;
    int32_t number;
  };
  // The valid indices are the last ones of their tables. With two cinematics, index 1 answers 11
  // and index 2 is the first one outside; -1 checks the lower end.
  const Case cases[] = {
      {"a cinematic", UnlockableCinematicNatives(), 1, 11}, {"a costume", UnlockableCostumeNatives(), 0, 20},
      {"a movie", UnlockableMovieNatives(), 1, 31},         {"music", UnlockableMusicNatives(), 0, 40},
      {"a cinematic past the end", UnlockableCinematicNatives(), 2, 0},
      {"a movie of index -1", UnlockableMovieNatives(), -1, 0},
      {"music past the end", UnlockableMusicNatives(), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the low byte counts as the flag: the other three may still hold the pattern that Int
    // puts there.
    EXPECT_EQ(Int(c.natives, 0, c.index) & 0xFF, 0) << "nothing is ever unlocked";
    EXPECT_EQ(Int(c.natives, 1, c.index), c.number);
  }
  // For a cinematic, native 2 gives texts[0] and native 4 gives texts[2]. A movie's texts start
  // two positions later, at native 4, because its natives 2 and 3 queue a movie.
  EXPECT_EQ(Text(UnlockableCinematicNatives(), 2, 1), "Harbour");
  EXPECT_EQ(Text(UnlockableCinematicNatives(), 4, 1), "Dawn");
  EXPECT_EQ(Text(UnlockableCinematicNatives(), 2, 0), "") << "an entry without texts";
  EXPECT_EQ(Text(UnlockableCinematicNatives(), 3, 5), "") << "an index outside the table";
  EXPECT_EQ(Text(UnlockableMovieNatives(), 4, 1), "Credits");
  EXPECT_EQ(Text(UnlockableMovieNatives(), 5, 1), "");
  EXPECT_EQ(Text(UnlockableMovieNatives(), 6, 1), "Roll");
}

TEST_F(UnlockableNativesTest, AMovieIsQueuedByItsFileWhileNoneWaitsAndByNameWhenItFits) {
  Call(UnlockableMovieNatives(), 2, -1);
  Call(UnlockableMovieNatives(), 2, 0);
  EXPECT_STREQ(PendingUnlockableMovie(), "") << "index -1 and an entry without a file queue nothing";
  Call(UnlockableMovieNatives(), 2, 1);
  EXPECT_STREQ(PendingUnlockableMovie(), "credits.bik") << "the folders before the last backslash are cut";
  QueueNamed("intro.bik");
  EXPECT_STREQ(PendingUnlockableMovie(), "credits.bik") << "one movie waits at a time";

  // The queue is emptied first; otherwise the waiting movie would be the reason for the refusal,
  // and the length would go untested.
  ClearUnlockableMovie();
  // With its terminating zero this name needs kUnlockableMovieNameSize + 1 bytes. It is refused
  // whole, not cut to fit; one character less is the longest name that goes in.
  QueueNamed(std::string(kUnlockableMovieNameSize, 'm'));
  EXPECT_STREQ(PendingUnlockableMovie(), "") << "a name that fills the room is refused";
  const std::string longest(kUnlockableMovieNameSize - 1, 'm');
  QueueNamed(longest);
  EXPECT_EQ(PendingUnlockableMovie(), longest);
}

TEST_F(UnlockableNativesTest, DataThatLeavesItsBlockIsNotRead) {
  // A thousand movie entries reach far past a block that has room for two. One bad table makes the
  // whole data unusable, so the cinematics, which would still fit, answer 0 as well.
  tables_->head.movieCount = 1000;
  EXPECT_EQ(FindUnlockablesData(), nullptr);
  EXPECT_EQ(Int(UnlockablesSystemNatives(), 0, 0), 0) << "no count of broken data is read";
  EXPECT_EQ(Int(UnlockableCinematicNatives(), 1, 1), 0);
  // With the count put right the data is found again, so the checks below concern single texts
  // only.
  tables_->head.movieCount = 2;
  // This is the address of the first byte after the block, the smallest one that is out of bounds.
  tables_->cinematics[1].texts[0] = Ptr32<const char>::FromWord(Ptr32<Tables>(tables_).Word() + sizeof(Tables));
  // cinematics[1].texts[2] points at this row. The rows after it are filled too, since a zero in
  // any of them would end the text inside the block.
  std::memset(tables_->texts[2], 'x', sizeof tables_->texts[2]);
  std::memset(tables_->texts[3], 'x', sizeof tables_->texts[3]);
  std::memset(tables_->texts[4], 'x', sizeof tables_->texts[4]);
  std::memset(tables_->texts[5], 'x', sizeof tables_->texts[5]);
  EXPECT_EQ(Text(UnlockableCinematicNatives(), 2, 1), "") << "a text past the block";
  EXPECT_EQ(Text(UnlockableCinematicNatives(), 4, 1), "") << "a text with no end inside the block";
  EXPECT_EQ(Int(UnlockableCinematicNatives(), 1, 1), 11) << "the tables themselves still fit";
}

TEST_F(UnlockableNativesTest, TheRewardSystemReadsTheRecordsRewardValuesAndARewardItsRecord) {
  EXPECT_EQ(Int(RewardSystemNatives(), 0, 0), 31);
  EXPECT_EQ(Int(RewardSystemNatives(), 1, 0), -4);
  SetGameProgressRecord(nullptr, 0);
  EXPECT_EQ(Int(RewardSystemNatives(), 0, 0), 0);
  EXPECT_EQ(Int(RewardSystemNatives(), 1, 0), 0);

  // The descriptor is made from a row number, so the row is looked up by its class name and
  // doesn't depend on the table's order.
  uint32_t row = 0;
  while (std::strcmp(NativeTypeRows()[row].className, "NtReward") != 0) ++row;
  RewardNativeType descriptor(row);
  auto* value = static_cast<RewardValue*>(ScriptAlloc(sizeof(RewardValue)));
  // The pattern makes sure that Construct writes both fields itself: fresh memory could happen to
  // hold a null record already.
  std::memset(static_cast<void*>(value), 0x5A, sizeof *value);
  descriptor.Construct(reinterpret_cast<uint8_t*>(value), nullptr);
  EXPECT_EQ(value->rewardId, -1);
  EXPECT_EQ(value->record.Get(), nullptr);
  // The initial value is a lone int32_t, so Construct may read no more than the id from it; a
  // record read from there would come from beyond it.
  const int32_t initial = 77;
  descriptor.Construct(reinterpret_cast<uint8_t*>(value), &initial);
  EXPECT_EQ(value->rewardId, 77) << "only the id is taken";
  for (uint16_t position : {0, 1}) {
    int32_t result = 0;
    NativeOf(RewardNatives(), position)(value, 0, nullptr, &result);
    EXPECT_EQ(result, -1) << "no record, " << position;
  }
  auto* record = static_cast<RewardRecord*>(ScriptAlloc(sizeof(RewardRecord)));
  *record = {12, 13};
  value->record = record;
  for (uint16_t position : {0, 1}) {
    int32_t result = 0;
    NativeOf(RewardNatives(), position)(value, 0, nullptr, &result);
    // Position 0 answers 12, the record's first number, and position 1 answers 13, its second.
    EXPECT_EQ(result, 12 + position);
  }
  ScriptFree(record);
  ScriptFree(value);
}

/// With the native types registered, so the music's sound value is made by the sound type.
class UnlockableMusicTest : public UnlockableNativesTest {
 protected:
  // The game's natives are installed before the script types are registered, and the destructor
  // undoes both in the opposite order, before the base fixture takes its data away.
  UnlockableMusicTest() {
    InstallGameNatives();
    RegisterNativeScriptTypes();
  }
  ~UnlockableMusicTest() override {
    UnregisterNativeScriptTypes();
    UninstallGameNatives();
  }
};

TEST_F(UnlockableMusicTest, MusicGivesASoundValueOnItsSoundAndOutsideItsTableLeavesTheResult) {
  auto* definition = static_cast<SoundDefinition*>(ScriptAlloc(sizeof(SoundDefinition)));
  std::memset(static_cast<void*>(definition), 0, sizeof *definition);
  definition->useCount = 1;  // the data's own use
  tables_->music[0].sound = Ptr32<SoundDefinition>(definition).Word();
  NativeScriptType* sound = GetScriptRegistry().FindNativeType(kGameScriptPackage, "sound");
  ASSERT_NE(sound, nullptr);
  uint8_t* cells[2] = {};
  for (uint8_t*& cell : cells) {
    cell = static_cast<uint8_t*>(ScriptAlloc(sizeof(uint32_t)));
    // Each cell must hold a constructed sound before the call, because the native replaces the
    // value in the result and doesn't treat it as raw memory.
    sound->Construct(cell, nullptr);
  }
  int32_t first = 0;
  int32_t outside = 1;
  // The two calls write to separate cells, so the sound of the first can't hide what the second
  // leaves behind.
  NativeOf(UnlockableMusicNatives(), 2)(&first, 0, nullptr, cells[0]);
  NativeOf(UnlockableMusicNatives(), 2)(&outside, 0, nullptr, cells[1]);
  ASSERT_NE(SoundOf(cells[0]), nullptr);
  EXPECT_EQ(SoundOf(cells[0])->Resource(), definition);
  EXPECT_EQ(definition->useCount, 2) << "the result cell holds one use, the replaced value none";
  ASSERT_NE(SoundOf(cells[1]), nullptr);
  EXPECT_EQ(SoundOf(cells[1])->Resource(), nullptr) << "no entry: the result keeps its empty sound";
  // Destroy gives up the cell's use of the sound, so it has to come before the memory is freed.
  // The count goes from 1 to 2 with the native's answer and back to 1 here; the definition is
  // freed only after that.
  for (uint8_t* cell : cells) {
    sound->Destroy(cell);
    ScriptFree(cell);
  }
  EXPECT_EQ(definition->useCount, 1);
  ScriptFree(definition);
}

}  // namespace
}  // namespace zyn::test
