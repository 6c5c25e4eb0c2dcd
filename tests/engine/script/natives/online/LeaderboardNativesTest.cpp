// Leaderboard reads from scripts: a value's read goes to the ranking services with its board,
// kind and range (refused while the online layer exists and nobody is signed in); the
// finished result is kept in place of the last, its rows counted to the owning game object,
// appended as entry values that read the rank, the score's low 32 bits and the name, and its
// users' pages opened by index. Before a read, after a replacement, for an index outside the
// rows, for an array of another type and for a destroyed value nothing is read, appended,
// opened or delivered.
#include "engine/script/natives/online/LeaderboardNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "engine/script/natives/online/OnlineLayer.h"
#include "engine/script/natives/online/ScriptRankingServices.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

// Both ids must equal the type numbers written in Types(): Array() looks the entry type up by the
// first, and GameObject() creates its object from the second.
constexpr uint32_t kEntryTypeId = 7971;
constexpr uint32_t kOwnerTypeId = 7972;
constexpr int32_t kTaskId = 7;
// The sum is 4294967301, whose high word is 1 and low word 5. A score read at full width would
// give "4294967301", so the expected "5" proves the cut to 32 bits.
constexpr int64_t kScoreAboveLowWord = (int64_t{1} << 32) + 5;

// Byte offset of "heard" inside the object's members. It must stay equal to the 4 in the type's
// "member int heard 4" line, because the event writes and Heard() reads through this constant.
constexpr uint32_t kHeardOffset = 4;
// Differs from every number the event is expected to deliver here (2 for two rows, -1 for no
// result), so an event that never ran can't pass for one that did.
constexpr int32_t kNothingHeard = -100;

// The entry type, and a game base whose leaderboard-result event keeps the number it hears.
std::string Types() {
  std::string text = R"(
type leaderboardentry 7971
  package game "code/game/script/game/game"
  nativevalue
end
type corebase 7973
  package core "code/game/script/core/core"
end
type gamebase 7972
  package game "code/game/script/game/game"
  base 7973
  membersize 8
  member int heard 4
  handler OnLeaderboardResult
)";
  // The event is found by its position among the methods, so exactly kLeaderboardResultEvent empty
  // methods must come before it. One more or fewer would put another method at that position.
  for (uint32_t k = 0; k < kLeaderboardResultEvent; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  // The body takes the member's address, loads the rows argument and stores it there. It
  // overwrites and doesn't add, so after several results the member shows the last one only.
  return text + "  method OnLeaderboardResult handler 0 locals 8\n    arg int rows 4\n    member.addr " +
         std::to_string(kHeardOffset) + "\n    local.w 4\n    store.w\n    ret\n  endmethod\nend\n";
}

// Starts every read as task kTaskId and keeps its listener until the test delivers.
class RecordingRanking final : public ScriptRankingServices {
 public:
  int32_t StartLeaderboardRead(const ScriptLeaderboardQuery& query, ScriptLeaderboardListener& listener) override {
    // The query is copied, while the listener is kept as a plain pointer that this class does not
    // own. A later read from another value takes the listener's place.
    queries.push_back(query);
    this->listener = &listener;
    return kTaskId;
  }
  void CancelLeaderboardReads(ScriptLeaderboardListener& cancelled) override {
    // Clears the pointer only for the listener being cancelled, so destroying one value can't
    // silence a read that another value started.
    if (listener == &cancelled) listener = nullptr;
  }
  void OpenUserPage(uint64_t userId) override { opened.push_back(userId); }
  void Deliver(bool succeeded, std::vector<ScriptLeaderboardRow> rows) {
    // Without a listener the assertion records a failure and leaves Deliver, before the pointer is
    // used. The listener stays set after a delivery, which lets a test deliver again without a new
    // read.
    ASSERT_NE(listener, nullptr);
    auto result = std::make_unique<ScriptLeaderboardResult>();
    result->succeeded = succeeded;
    result->rows = std::move(rows);
    // Ownership of the result passes to the listener, so the recorder keeps nothing of it.
    listener->OnLeaderboardResult(std::move(result));
  }
  std::vector<ScriptLeaderboardQuery> queries;
  std::vector<uint64_t> opened;
  ScriptLeaderboardListener* listener = nullptr;
};

// An online layer that exists, signed in or not.
class SignInLayer final : public ScriptOnlineLayer {
 public:
  bool Exists() override { return true; }
  // Starts false, so a test must set the flag before a read can pass while this layer is
  // installed.
  bool IsSignedIn() override { return signedIn; }
  void RaisePendingRequestFlag() override {}
  bool SendMetricsSelfTest() override { return false; }
  bool StartMessageRefresh() override { return false; }
  void EndMessageRefresh() override {}
  void MessageServiceThirdOperation() override {}
  RCObjectRef<OnlineFriendRecord> FindOnlineFriend(const char*) override { return {}; }
  bool ListOnlineFriends(uint32_t, uint32_t, const char*, OnlineFriendList*) override { return false; }
  void SendMessage(const char*, const char*, ScriptObject* const*, uint32_t, uint32_t*) override {}
  bool FindRequest(uint32_t, OnlineRequestState*) override { return false; }
  void CloseRequest(uint32_t) override {}
  void SetNotifications(bool) override {}
  const char* ProfileName() override { return nullptr; }
  const char* ProfileIdText() override { return nullptr; }
  bool signedIn = false;
};

std::vector<ScriptLeaderboardRow> TwoRows() {
  // Each row is rank, score, user id and name. User ids 99 and 123 differ from the ranks 4 and 5,
  // so opening a page by the wrong field would show.
  return {{4, kScoreAboveLowWord, 99, "Ada"}, {5, 17, 123, "Bo"}};
}

class LeaderboardNativesTest : public ::test::ScriptTypeTest {
 protected:
  // The comma makes the registration run before Assemble, whose source declares a native value
  // type and a handler of the native game base.
  LeaderboardNativesTest() : types_((RegisterNativeScriptTypes(), Assemble(Types()))) {
    // ScriptAlloc gives a raw block, and Construct turns it into a value. From then on it needs
    // one Destroy before ScriptFree.
    value_ = static_cast<uint8_t*>(ScriptAlloc(sizeof(LeaderboardsValue)));
    descriptor_.Construct(value_, nullptr);
  }
  ~LeaderboardNativesTest() override {
    // The value goes first, while the recorder is still installed to take its cancellation. The
    // held references are dropped before the collection, so that the objects can be collected
    // while types_ still exists; members are destroyed only after this body.
    descriptor_.Destroy(value_);
    ScriptFree(value_);
    held_.clear();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }

  int32_t Read(int32_t board, int32_t kind, int32_t first, int32_t count, uint16_t position = 0) {
    const uint32_t arguments[] = {static_cast<uint32_t>(board), static_cast<uint32_t>(kind),
                                  static_cast<uint32_t>(first), static_cast<uint32_t>(count)};
    // The filler is neither -1 nor kTaskId, so a native that wrote no result would fail the
    // comparison.
    int32_t result = 0x5A5A5A5A;
    ::test::NativeAt(LeaderboardsNatives(), position)(value_, 4, arguments, &result);
    return result;
  }
  int32_t Int(uint16_t position, std::vector<uint32_t> arguments = {}) {
    int32_t result = 0x5A5A5A5A;
    ::test::NativeAt(LeaderboardsNatives(), position)(value_, static_cast<uint32_t>(arguments.size()),
                                                      arguments.data(), &result);
    return result;
  }
  // Only the low byte is tested. If the native writes a single byte for false, the filled word
  // becomes 0x5A5A5A00, which is nonzero as a whole but 0 under the mask.
  bool Succeeded() { return (Int(3) & 0xFF) != 0; }
  /// A new array of entry values (or of integers), held for the test.
  ScriptDynArrayImpl* Array(bool ofEntries) {
    TypeDescriptor element{};
    element.typeWord = static_cast<uint32_t>(ofEntries ? ValueKind::kNativeValue : ValueKind::kInt);
    // An entry element needs its type beside the kind word. An integer is described by its kind
    // alone, so its pointer stays null.
    if (ofEntries) element.pointer = Ptr32<void>(types_.Find(kEntryTypeId));
    held_.emplace_back(ScriptDynArrayImpl::Create(&element));
    return static_cast<ScriptDynArrayImpl*>(held_.back().Get());
  }
  int32_t Append(ScriptDynArrayImpl* array) { return Int(4, {Ptr32<ScriptDynArrayImpl>(array).Word()}); }
  /// An entry native on the entry value at that address.
  static std::string EntryText(uint8_t* entry, uint16_t position) {
    uint32_t result = 0;
    ::test::NativeAt(LeaderboardEntryNatives(), position)(entry, 0, nullptr, &result);
    std::string text = reinterpret_cast<const char*>(ScriptAddress(result));
    // The native hands over a string block that the caller has to free, so the text is copied into
    // a std::string first.
    ScriptFree(ScriptAddress(result));
    return text;
  }
  /// A game object that has heard nothing yet.
  ScriptObject* GameObject() {
    held_.emplace_back(types_.Find(kOwnerTypeId)->CreateObject());
    auto* object = static_cast<ScriptObject*>(held_.back().Get());
    if (object->Members() != nullptr) std::memcpy(object->Members() + kHeardOffset, &kNothingHeard, sizeof kNothingHeard);
    return object;
  }
  static int32_t Heard(ScriptObject* object) {
    int32_t heard = 0;
    std::memcpy(&heard, object->Members() + kHeardOffset, sizeof heard);
    return heard;
  }

  RecordingRanking ranking_;
  // Held in an optional so that a test can take the recorder out early. It is declared after
  // ranking_ and so goes before it, and the slot can't be left pointing at a destroyed recorder.
  std::optional<ScopedService<ScriptRankingServices>> useRanking_{std::in_place, ScriptRankingServicesSlot(), ranking_};
  ::test::LoadedScriptTypes types_;
  LeaderboardsNativeType descriptor_{::test::NativeRowOf("NtLeaderboards")};
  uint8_t* value_ = nullptr;
  std::vector<GCObjectRef> held_;
};

TEST_F(LeaderboardNativesTest, BeforeAnyReadNothingIsCountedAppendedOrOpened) {
  // -1 means that no result is kept, unlike 0, which is the count of a kept result without rows.
  EXPECT_EQ(Int(2), -1);
  EXPECT_FALSE(Succeeded());
  ScriptDynArrayImpl* entries = Array(true);
  EXPECT_EQ(Append(entries), 0);
  EXPECT_EQ(entries->Count(), 0u);
  Int(5, {0});
  EXPECT_TRUE(ranking_.opened.empty());
}

TEST_F(LeaderboardNativesTest, AReadIsAskedForAndItsResultKeptWithItsRows) {
  EXPECT_EQ(Read(3, ScriptLeaderboardQuery::kAroundUser, 0, 10), kTaskId);
  EXPECT_EQ(Read(4, ScriptLeaderboardQuery::kGlobalRange, 1, 10, 1), kTaskId) << "native 1 is the same read";
  ASSERT_EQ(ranking_.queries.size(), 2u);
  EXPECT_EQ(ranking_.queries[0].board, 3);
  EXPECT_EQ(ranking_.queries[0].kind, ScriptLeaderboardQuery::kAroundUser);
  EXPECT_EQ(ranking_.queries[0].count, 10);
  EXPECT_EQ(ranking_.queries[1].first, 1);
  EXPECT_EQ(Int(2), -1) << "nothing is kept while the read runs";

  ranking_.Deliver(true, TwoRows());
  EXPECT_EQ(Int(2), 2);
  EXPECT_TRUE(Succeeded());
  ScriptDynArrayImpl* entries = Array(true);
  EXPECT_EQ(Append(entries), 2);
  ASSERT_EQ(entries->Count(), 2u);
  EXPECT_EQ(EntryText(entries->At(0), 0), "4");
  EXPECT_EQ(EntryText(entries->At(0), 1), "5") << "the low 32 bits of 2^32 + 5";
  EXPECT_EQ(EntryText(entries->At(0), 2), "Ada");
  EXPECT_EQ(EntryText(entries->At(1), 2), "Bo");

  // Index 1 is the second row, whose user id is 123. The index 0xFFFFFFFF is -1 when read as
  // signed, so it would slip past a check of the upper bound alone.
  Int(5, {1});
  for (const uint32_t outside : {2u, 0xFFFFFFFFu}) Int(5, {outside});
  EXPECT_EQ(ranking_.opened, std::vector<uint64_t>{123}) << "only an index inside the rows opens a page";
}

TEST_F(LeaderboardNativesTest, ANewResultReplacesTheLastAndItsEntriesReadAsNoRow) {
  Read(3, ScriptLeaderboardQuery::kFriends, 0, 0);
  ranking_.Deliver(true, TwoRows());
  ScriptDynArrayImpl* entries = Array(true);
  Append(entries);
  // This second delivery closes the result whose rows the entries in the array still name. Those
  // entries remain in the array but must read as empty text.
  ranking_.Deliver(false, {});
  EXPECT_EQ(Int(2), 0);
  EXPECT_FALSE(Succeeded()) << "the failed read is the one kept";
  EXPECT_EQ(EntryText(entries->At(0), 0), "") << "a row of the closed result";
  EXPECT_EQ(EntryText(entries->At(1), 2), "");
  uint32_t nullEntry = 0;
  EXPECT_EQ(EntryText(reinterpret_cast<uint8_t*>(&nullEntry), 1), "") << "an entry no read filled";

  ranking_.Deliver(true, TwoRows());
  ScriptDynArrayImpl* kept = Array(true);
  ASSERT_EQ(Append(kept), 2);
  // An entry value is one word that names a row. Four bytes further on still lies inside a live
  // row, so a mere range check would accept it; only a word that matches a row's start may read.
  uint32_t midRow = LoadWord(kept->At(0)) + 4;
  EXPECT_EQ(EntryText(reinterpret_cast<uint8_t*>(&midRow), 2), "") << "a word inside a kept row, not at its start";
  EXPECT_EQ(EntryText(kept->At(1), 2), "Bo");
}

TEST_F(LeaderboardNativesTest, EntriesGoOnlyIntoAnArrayOfEntries) {
  Read(3, ScriptLeaderboardQuery::kFriends, 0, 0);
  ranking_.Deliver(true, TwoRows());
  ScriptDynArrayImpl* numbers = Array(false);
  EXPECT_EQ(Append(numbers), 0);
  EXPECT_EQ(numbers->Count(), 0u);
  EXPECT_EQ(Int(4, {0}), 0) << "no array";
}

TEST_F(LeaderboardNativesTest, NobodySignedInToAnOnlineLayerReadsNothing) {
  SignInLayer layer;
  ScopedService<ScriptOnlineLayer> useLayer(ScriptOnlineLayerSlot(), layer);
  EXPECT_EQ(Read(3, ScriptLeaderboardQuery::kFriends, 0, 0), -1);
  // The refusal comes before the ranking services are asked, so the recorder sees no query at all.
  EXPECT_TRUE(ranking_.queries.empty());
  layer.signedIn = true;
  EXPECT_EQ(Read(3, ScriptLeaderboardQuery::kFriends, 0, 0), kTaskId);
}

TEST_F(LeaderboardNativesTest, TheLeastServicesHaveNoBoard) {
  // Takes the recorder out of the slot, so the read meets whatever stands there without it and
  // gets -1 in place of a task id.
  useRanking_.reset();
  EXPECT_EQ(Read(3, ScriptLeaderboardQuery::kFriends, 0, 0), -1);
  EXPECT_EQ(Int(2), -1);
}

TEST_F(LeaderboardNativesTest, ADestroyedValueHearsNoMoreAndACopyTakesNoResult) {
  Read(3, ScriptLeaderboardQuery::kFriends, 0, 0);
  ranking_.Deliver(true, TwoRows());
  auto* copy = static_cast<uint8_t*>(ScriptAlloc(sizeof(LeaderboardsValue)));
  descriptor_.Construct(copy, nullptr);
  descriptor_.Assign(copy, value_);
  EXPECT_EQ(ReadLeaderboardsValue(copy).result, 0u) << "the result stays with its own value";
  ::test::NativeAt(LeaderboardsNatives(), 0)(copy, 0, nullptr, nullptr);
  // The copy has just started a read of its own, so the recorder's listener is now the copy's and
  // no longer that of value_.
  ASSERT_NE(ranking_.listener, nullptr);
  descriptor_.Destroy(copy);
  EXPECT_EQ(ranking_.listener, nullptr) << "its reads were cancelled";
  // The block is still allocated here, since Destroy ends the value without freeing its memory.
  // That is why the cleared reader can be checked before ScriptFree.
  EXPECT_EQ(ReadLeaderboardsValue(copy).reader, 0u);
  ScriptFree(copy);
  EXPECT_EQ(Int(2), 2) << "the other value keeps its own result";
}

TEST_F(LeaderboardNativesTest, TheOwningGameObjectHearsEachResultsRows) {
  descriptor_.Attach(value_, nullptr, nullptr);
  EXPECT_EQ(ReadLeaderboardsValue(value_).owner, 0u) << "no owner";
  ScriptObject* owner = GameObject();
  // The event can only reach an object of the native game base, so a type source that produced
  // another class fails here and not as a missing number below.
  ASSERT_NE(dynamic_cast<NsGameBase*>(owner), nullptr);
  ASSERT_NE(owner->Members(), nullptr);
  descriptor_.Attach(value_, owner, nullptr);
  EXPECT_EQ(ReadLeaderboardsValue(value_).owner, Ptr32<ScriptObject>(owner).Word());
  Read(3, ScriptLeaderboardQuery::kFriends, 0, 0);
  ranking_.Deliver(true, TwoRows());
  EXPECT_EQ(Heard(owner), 2);
  // A null result drops the kept one and is still announced: the owner's member goes from 2 to -1,
  // and the row count returns to -1 as before any read.
  ranking_.listener->OnLeaderboardResult(nullptr);
  EXPECT_EQ(Heard(owner), -1) << "a read that ended without a result";
  EXPECT_EQ(Int(2), -1);
}

}  // namespace
}  // namespace zyn::test
