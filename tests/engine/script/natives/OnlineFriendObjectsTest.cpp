// The online objects the scripts get for friends: the friend search by name and the list
// query hand out objects of the online base type holding the friends' records, which the
// friend values read and which the collector releases with the objects; no friend, no
// layer, no loaded type or an array that cannot hold them give nothing. A message value
// follows the request its send made: pending, answered and closed requests, and requests the
// service does not list.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/online/OnlineLayer.h"
#include "engine/script/natives/online/OnlineNatives.h"
#include "engine/script/natives/online/OnlineObjects.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptObject.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

// Calls the online natives by position, as a script would, against a fake online layer that knows
// a few friends and a table of requests. Friends it hands out add to the layer's gone count when
// destroyed, which lets the tests follow a record from the layer into a collected script object,
// through friend values, and out again at a collection. Message values are plain request numbers
// whose state is asked of the layer at each call. The fixture installs the layer and assembles a
// small online base type, since without that type no object can be made.
constexpr uint32_t kFindOnlineObject = 6;
constexpr uint32_t kNoOnlineObject = 7;
constexpr uint32_t kListQuery = 8;
constexpr uint32_t kFriendEquals = 0;
constexpr uint32_t kFriendName = 1;
constexpr uint32_t kFriendId = 2;

constexpr const char* kOnlineBase = R"(
type olbase 7962
  package game "code/game/script/game/game"
)";

// The text above is left without its closing line so that twelve empty methods, N0 to N11, can be
// added before the end.
std::string OnlineBaseSource() {
  std::string text = kOnlineBase;
  for (int k = 0; k < 12; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  return text + "end\n";
}

// A friend whose going the test sees.
class CountedFriend final : public OnlineFriendRecord {
 public:
  // Keeps the pointers without copying the texts, so they must outlive the friend; the layer
  // passes string literals. The counter belongs to the layer, which must also still exist when the
  // last friend goes.
  CountedFriend(const char* name, const char* id, int* gone) : name_(name), id_(id), gone_(gone) {}
  ~CountedFriend() override { ++*gone_; }
  const char* Name() const override { return name_; }
  const char* IdText() const override { return id_; }
  bool SameId(const OnlineFriendRecord& other) const override { return strcmp(id_, other.IdText()) == 0; }

 private:
  const char* name_;
  const char* id_;
  int* gone_;
};

// Knows one friend, "Ada"; records the names asked for.
class OneFriendLayer final : public ScriptOnlineLayer {
 public:
  bool Exists() override { return present; }
  bool IsSignedIn() override { return true; }
  void RaisePendingRequestFlag() override {}
  bool SendMetricsSelfTest() override { return false; }
  bool StartMessageRefresh() override { return false; }
  void EndMessageRefresh() override {}
  void MessageServiceThirdOperation() override {}
  RCObjectRef<OnlineFriendRecord> FindOnlineFriend(const char* name) override {
    // Noted before the answer is chosen, so a name that finds nothing is recorded too, and an
    // unchanged text proves that the layer was not asked.
    asked += std::string(name) + ";";
    return RCObjectRef<OnlineFriendRecord>(strcmp(name, "Ada") == 0 ? new CountedFriend("Ada", "76561", &gone) : nullptr);
  }
  // Three friends, the filter ignored.
  bool ListOnlineFriends(uint32_t first, uint32_t count, const char* filter, OnlineFriendList* list) override {
    static const char* const kNames[] = {"Ada", "Bo", "Cy"};
    static const char* const kIds[] = {"1", "2", "3"};
    asked += std::string(filter) + ";";
    // A first index past the last friend is a failure, not an empty list. Otherwise the loop stops
    // at the third friend or after count: first 1 with count 5 gives indexes 1 and 2.
    if (first >= 3) return false;
    for (uint32_t i = first; i < 3 && i < first + count; ++i) list->emplace_back(new CountedFriend(kNames[i], kIds[i], &gone));
    return true;
  }
  void SendMessage(const char*, const char*, ScriptObject* const*, uint32_t, uint32_t*) override {}
  bool FindRequest(uint32_t request, OnlineRequestState* state) override {
    const auto listed = requests.find(request);
    // An unlisted request leaves the state untouched, so a caller may use it only after true.
    if (listed == requests.end()) return false;
    *state = listed->second;
    return true;
  }
  // Closing is only recorded. The request stays in the table, so a closed request still reads as
  // answered while the layer is present.
  void CloseRequest(uint32_t request) override { closed.push_back(request); }
  void SetNotifications(bool) override {}
  const char* ProfileName() override { return "Me"; }
  const char* ProfileIdText() override { return "1"; }
  std::string asked;
  int gone = 0;
  bool present = true;
  std::map<uint32_t, OnlineRequestState> requests;
  std::vector<uint32_t> closed;
};

class OnlineFriendObjectsTest : public ::test::ScriptTypeTest {
 protected:
  // The comma operator registers the native script types first and then assembles the source,
  // within the one initializer of types_.
  OnlineFriendObjectsTest() : types_((RegisterNativeScriptTypes(), Assemble(OnlineBaseSource()))) {}
  // The collection runs while the native types are still registered and before the members go,
  // because friends released by it still write to the layer's count.
  ~OnlineFriendObjectsTest() override {
    for (char* text : texts_) ScriptFree(text);
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  // Natives receive texts as 32-bit script addresses, so the text is copied into script memory.
  // The copy stays valid until teardown frees it.
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(ScriptAlloc(strlen(text) + 1));
    strcpy(copy, text);
    texts_.push_back(copy);
    return Ptr32<char>(copy).Word();
  }
  /// Native 6 with the name: the object it answers, or null.
  ScriptObject* Find(const char* name) {
    const uint32_t argument = Text(name);
    // Starts with all bits set, so a null answer has to be written by the native and cannot be
    // left over from here.
    uint32_t result = 0xFFFFFFFFu;
    ::test::NativeAt(OnlineBaseNatives(), kFindOnlineObject)(nullptr, 1, &argument, &result);
    return Ptr32<ScriptObject>::FromWord(result).Get();
  }
  /// Native 8 into the array: how many it appended.
  int32_t List(int32_t first, int32_t count, ScriptDynArrayImpl* array) {
    // Negative numbers go through as their 32-bit pattern, so -1 is passed as 0xFFFFFFFF.
    const uint32_t arguments[4] = {static_cast<uint32_t>(first), static_cast<uint32_t>(count), Text("*"),
                                   Ptr32<ScriptDynArrayImpl>(array).Word()};
    // No query answers -1 in these tests, so a result left unwritten cannot pass for 0 appended.
    int32_t result = -1;
    ::test::NativeAt(OnlineBaseNatives(), kListQuery)(nullptr, 4, arguments, &result);
    return result;
  }
  // The element descriptor decides what the array can hold: a value kind, and for object
  // references the type too. Integers pass no type.
  static ScriptDynArrayImpl* ArrayOf(ValueKind kind, ScriptType* type) {
    TypeDescriptor element{};
    element.typeWord = static_cast<uint32_t>(kind);
    element.pointer = Ptr32<void>(type);
    return ScriptDynArrayImpl::Create(&element);
  }
  static const char* NameAt(const ScriptDynArrayImpl& array, uint32_t i) {
    uint32_t word = 0;
    // An element is the 32-bit address of an object. One that is null, of another class or without
    // a friend gives a text that fails the comparison instead of a crash.
    memcpy(&word, array.At(i), sizeof word);
    auto* object = dynamic_cast<NsOLBase*>(Ptr32<ScriptObject>::FromWord(word).Get());
    return object != nullptr && object->onlineFriend ? object->onlineFriend->Name() : "<none>";
  }
  /// A friend value in the game heap, as a script holds one.
  uint8_t* FriendValue() {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(sizeof(uint32_t)));
    // Teardown frees this memory as it frees the texts, without calling Destroy. A test whose
    // value holds a reference must therefore destroy it itself, or the friend's count never
    // reaches zero.
    texts_.push_back(reinterpret_cast<char*>(value));
    friendType_->Construct(value, nullptr);
    return value;
  }
  /// A friend value's text native.
  static std::string FriendText(uint32_t position, uint8_t* value) {
    uint32_t result = 0;
    ::test::NativeAt(OnlineFriendNatives(), position)(value, 0, nullptr, &result);
    const uint8_t* text = ScriptAddress(result);
    // Copied before the script memory is freed, as the native's text is the caller's to release.
    std::string answer = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    ScriptFree(text != nullptr ? const_cast<uint8_t*>(text) : nullptr);
    return answer;
  }

  // Declared before the members that use it, so it is destroyed after them.
  OneFriendLayer layer_;
  ScopedService<ScriptOnlineLayer> useLayer_{ScriptOnlineLayerSlot(), layer_};
  ::test::LoadedScriptTypes types_;
  RCObjectRef<NativeScriptType> friendType_{NewTableNativeType(::test::NativeRowOf("NtOLFriend"))};
  std::vector<char*> texts_;
};

TEST_F(OnlineFriendObjectsTest, TheFoundFriendIsAnOnlineObjectWhoseRecordTheFriendValuesReadAndTheCollectorReleases) {
  const uint32_t before = gc.GetLiveCount();
  // The reference keeps the object alive across collections until the test lets go of it.
  GCObjectRef held(Find("Ada"));
  auto* object = dynamic_cast<NsOLBase*>(held.Get());
  ASSERT_NE(object, nullptr) << "an object of the online base type";
  EXPECT_EQ(object->Type(), types_.Find(7962));
  ASSERT_TRUE(object->onlineFriend);
  EXPECT_EQ(CountOnlineObjects(), 1u) << "it is listed like every online object, so it hears the notices";

  // A friend value the script fills from the object's record, and a copy of it.
  uint8_t* record = FriendValue();
  const uint32_t recordWord = Ptr32<OnlineFriendRecord>(object->onlineFriend.Get()).Word();
  // Copies the bare address, so no reference is counted for this value. That is why it is zeroed
  // below and not destroyed: a Destroy would drop a reference that belongs to the object.
  memcpy(record, &recordWord, sizeof recordWord);
  uint8_t* value = FriendValue();
  friendType_->Assign(value, record);
  memset(record, 0, sizeof recordWord);  // the object's own reference, not the value's
  EXPECT_EQ(FriendText(kFriendName, value), "Ada");
  EXPECT_EQ(FriendText(kFriendId, value), "76561");
  uint8_t* copy = FriendValue();
  friendType_->Assign(copy, value);
  uint32_t same = 0;
  const uint32_t other = Ptr32<uint8_t>(copy).Word();
  ::test::NativeAt(OnlineFriendNatives(), kFriendEquals)(value, 1, &other, &same);
  // Only the low byte is looked at, because the answer is a one-byte truth value.
  EXPECT_EQ(same & 0xFFu, 1u);
  friendType_->Destroy(copy);
  friendType_->Destroy(value);
  // Both values have released their references by now, so a count still at 0 means that the object
  // holds one of its own.
  EXPECT_EQ(layer_.gone, 0) << "the object still holds the friend";

  held = GCObjectRef();
  gc.FullCollect();
  EXPECT_EQ(gc.GetLiveCount(), before);
  EXPECT_EQ(layer_.gone, 1) << "the friend goes with the last object holding it";
  EXPECT_EQ(CountOnlineObjects(), 0u);
}

TEST_F(OnlineFriendObjectsTest, TheListQueryAppendsTheFriendsFromTheFirstIndexAsOnlineObjects) {
  const uint32_t before = gc.GetLiveCount();
  GCObjectRef held(ArrayOf(ValueKind::kObjectReference, types_.Find(7962)));
  auto* friends = static_cast<ScriptDynArrayImpl*>(held.Get());
  // Three friends less the one skipped leave two, although five were asked for.
  EXPECT_EQ(List(1, 5, friends), 2) << "as many as are left from the first index";
  ASSERT_EQ(friends->Count(), 2u);
  EXPECT_STREQ(NameAt(*friends, 0), "Bo");
  EXPECT_STREQ(NameAt(*friends, 1), "Cy");
  EXPECT_EQ(List(0, 1, friends), 1) << "appended after what the array held";
  EXPECT_STREQ(NameAt(*friends, 2), "Ada");
  EXPECT_EQ(layer_.asked, "*;*;") << "the text goes to the layer as the filter";
  EXPECT_EQ(List(3, 5, friends), 0) << "none past the last";
  // These calls check the answer, and the count below checks that nothing was appended.
  EXPECT_EQ(List(-1, 5, friends), 0);
  EXPECT_EQ(List(0, 0, friends), 0);
  EXPECT_EQ(friends->Count(), 3u);
  EXPECT_EQ(CountOnlineObjects(), 3u);
  // The test holds only the array, so the collector has to reach the three objects through its
  // elements.
  gc.FullCollect();
  EXPECT_EQ(layer_.gone, 0) << "the array keeps its objects";

  GCObjectRef numbers(ArrayOf(ValueKind::kInt, nullptr));
  EXPECT_EQ(List(0, 3, static_cast<ScriptDynArrayImpl*>(numbers.Get())), 0) << "no objects in an array of integers";
  EXPECT_EQ(static_cast<ScriptDynArrayImpl*>(numbers.Get())->Count(), 0u);
  EXPECT_EQ(List(0, 3, nullptr), 0);

  held = GCObjectRef();
  numbers = GCObjectRef();
  gc.FullCollect();
  EXPECT_EQ(gc.GetLiveCount(), before);
  // Three friends were made, two by the first query and one by the second. The calls with the
  // integer array and the null array add none to this count, so the array was refused before the
  // layer made any friends.
  EXPECT_EQ(layer_.gone, 3) << "every friend goes with its object";
}

TEST_F(OnlineFriendObjectsTest, NoFriendNoLayerOrNoOnlineTypeAnswerNull) {
  const uint32_t before = gc.GetLiveCount();
  EXPECT_EQ(Find("Nobody"), nullptr);
  EXPECT_EQ(layer_.asked, "Nobody;");
  {
    uint32_t result = 0xFFFFFFFFu;
    ::test::NativeAt(OnlineBaseNatives(), kNoOnlineObject)(nullptr, 0, nullptr, &result);
    EXPECT_EQ(result, 0u);
  }
  // The layer stays installed and only reports itself absent, so the native has to ask Exists
  // before it searches.
  layer_.present = false;
  EXPECT_EQ(Find("Ada"), nullptr);
  EXPECT_EQ(layer_.asked, "Nobody;") << "no layer is asked when there is none";
  layer_.present = true;
  // Comes last because the type is not loaded again. The search still finds a friend here, but no
  // object can take it over.
  types_.Release(7962);
  EXPECT_EQ(Find("Ada"), nullptr) << "without the online base type no object is made";
  EXPECT_EQ(layer_.gone, 1) << "and the friend found is let go";
  EXPECT_EQ(gc.GetLiveCount(), before);
}

TEST_F(OnlineFriendObjectsTest, AMessageValueReportsItsRequestAsTheServiceListsIt) {
  constexpr uint32_t kPending = 11;
  constexpr uint32_t kAnswered = 12;
  constexpr uint32_t kFailed = 13;
  constexpr uint32_t kUnlisted = 14;
  // The first field is the status and the second the result. The 5 on a pending request must not
  // show: the table below expects -1 until the request is finished.
  layer_.requests[kPending] = {OnlineRequestState::kOnlineRequestPending, 5};
  layer_.requests[kAnswered] = {0, 42};
  layer_.requests[kFailed] = {0, -1};
  // Two message values side by side. The calls use the first, and the second serves as the other
  // operand of the comparison.
  auto* message = static_cast<uint32_t*>(ScriptAlloc(2 * sizeof(uint32_t)));
  const auto call = [&](uint32_t request, uint32_t position) {
    message[0] = request;
    // 99 is not expected by any case, so an unwritten answer shows. The answered test is masked by
    // its caller because it writes a single byte.
    int32_t result = 99;
    ::test::NativeAt(OnlineMessageNatives(), position)(message, 0, nullptr, &result);
    return result;
  };
  constexpr uint32_t kWord = 1, kStatus = 2, kAnsweredTest = 3, kResult = 4, kClose = 5;
  struct Case {
    const char* name;
    uint32_t request;
    int32_t status;
    uint8_t answered;
    int32_t result;
  };
  // An unlisted request reads just like a pending one, status -6 and result -1. Status 0 alone
  // does not mean answered: the third case has finished, but its result of -1 counts as no answer.
  const Case cases[] = {
      {"pending", kPending, -6, 0, -1},
      {"answered", kAnswered, 0, 1, 42},
      {"finished without an answer", kFailed, 0, 0, -1},
      {"not listed", kUnlisted, -6, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(c.request, kWord), static_cast<int32_t>(c.request));
    EXPECT_EQ(call(c.request, kStatus), c.status);
    EXPECT_EQ(call(c.request, kAnsweredTest) & 0xFF, c.answered);
    EXPECT_EQ(call(c.request, kResult), c.result);
  }

  // Closing does two things, clearing the value and telling the layer. For a pending request only
  // the first happens.
  call(kPending, kClose);
  EXPECT_TRUE(layer_.closed.empty()) << "a pending request is not closed";
  EXPECT_EQ(message[0], 0u) << "but the value lets it go";
  call(kAnswered, kClose);
  ASSERT_EQ(layer_.closed.size(), 1u);
  EXPECT_EQ(layer_.closed[0], kAnswered);

  message[0] = kAnswered;
  message[1] = kAnswered;
  uint8_t same = 7;
  // The other operand is passed as the address of the value, not as its request number.
  const uint32_t other = Ptr32<uint32_t>(message + 1).Word();
  ::test::NativeAt(OnlineMessageNatives(), 0)(message, 1, &other, &same);
  EXPECT_EQ(same, 1);
  same = 7;
  ::test::NativeAt(OnlineMessageNatives(), 0)(message, 0, nullptr, &same);
  EXPECT_EQ(same, 7) << "no argument leaves the result";

  // The answered request is still in the table, so the pending status below comes from the missing
  // layer alone.
  layer_.present = false;
  EXPECT_EQ(call(kAnswered, kStatus), -6) << "without a layer every request reads pending";
  EXPECT_EQ(call(kAnswered, kResult), -1);
  call(kAnswered, kClose);
  // Differs from the pending case above, where the value was cleared: here it keeps its request
  // and could be closed once a layer is back.
  EXPECT_EQ(message[0], kAnswered) << "without a layer closing does nothing";
  EXPECT_EQ(layer_.closed.size(), 1u);
  ScriptFree(message);
}

}  // namespace
}  // namespace zyn::test
