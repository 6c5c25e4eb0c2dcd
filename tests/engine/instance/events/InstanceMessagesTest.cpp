// Queries and messages reach the object component's handlers; the scratch ring holds answers.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/BaseQuery.h"
#include "engine/instance/BaseQueryParts.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// One handler call as it looked at that moment. The defaulted comparison covers all four members,
// and the payload is compared by address, not by content.
struct Delivery {
  Instance* instance;
  uint32_t id;
  const void* data;
  bool wasDisabled;
  bool operator==(const Delivery&) const = default;
};
// The handlers are plain function pointers without a context argument, so their record has to be
// global; SetUp empties it for each test.
std::vector<Delivery> g_deliveries;

// Reads kDisabled inside the call, which shows whether the instance was woken before its handler
// ran and not merely afterwards.
void RecordMessage(Instance* instance, uint32_t id, const void* data) {
  g_deliveries.push_back({instance, id, data, (instance->flags & Instance::kDisabled) != 0});
}

// The signature has no data argument, so the data is fetched through the static
// Instance::QueryData(). Query 6 with data pointing at 100 answers 106, and without data it
// answers 6.
uintptr_t AnswerWithData(Instance*, uint32_t queryId) {
  const void* data = Instance::QueryData();
  return queryId + (data != nullptr ? *static_cast<const uint32_t*>(data) : 0);
}

class InstanceMessagesTest : public testing::Test {
 protected:
  void SetUp() override { g_deliveries.clear(); }
  ::test::InstanceWorld world_;
};

TEST_F(InstanceMessagesTest, MessagesReachLiveInstancesAndWakeDisabledOnes) {
  Instance& door = world_.Add(1, &RecordMessage);
  door.flags |= Instance::kDisabled;
  int payload = 0;
  Instance::SendMessage(&door, 0x77, &payload);
  // Must be an ASSERT, since the lines below index the last two entries.
  ASSERT_GE(g_deliveries.size(), 2u);
  EXPECT_EQ(g_deliveries.back(), (Delivery{&door, 0x77, &payload, false})) << "enabled before the handler";
  EXPECT_EQ(g_deliveries[g_deliveries.size() - 2].id, MakeEventId("evActionReactivate")) << "and told so first";
  EXPECT_EQ(door.flags & Instance::kDisabled, 0);
  // Clearing the record leaves the now enabled door with a clean count, so a second reactivate
  // message would show up as 2.
  g_deliveries.clear();
  Instance::SendMessage(&door, 0x78, nullptr);
  EXPECT_EQ(g_deliveries.size(), 1u) << "an enabled instance is not told again";
}

TEST_F(InstanceMessagesTest, DyingInstancesAndInstancesWithoutHandlerGetNothing) {
  Instance& parent = world_.Add(1, &RecordMessage);
  Instance& child = world_.Add(2, &RecordMessage);
  Instance& mute = world_.Add(3);
  // The child itself is never queued. Being attached to a queued parent is what stops its
  // messages, so its cases turn on the parent's flags.
  child.parent = &parent;
  child.flags |= Instance::kAttached;
  // Starts disabled so that the last check can tell whether a message without a handler still woke
  // it.
  mute.flags |= Instance::kDisabled;
  parent.flags |= Instance::kQueuedForRemoval;
  const struct {
    const char* what;
    Instance* to;
    uint16_t parentExtra;
    size_t delivered;
  } cases[] = {
      {"a queued instance", &parent, 0, 0},
      {"the child of a queued parent", &child, 0, 0},
      {"a queued instance that accepts messages", &parent, Instance::kAcceptsMessagesWhileQueued, 1},
      {"the child, by its parent's bit", &child, Instance::kAcceptsMessagesWhileQueued, 1},
      {"no instance", nullptr, 0, 0},
      {"no handler", &mute, 0, 0},
  };
  // parentExtra is applied to the parent even when the message goes to the child.
  for (const auto& c : cases) {
    g_deliveries.clear();
    // The whole flag word is rewritten each round, so the accepting bit of one case does not leak
    // into the next while the queued bit stays set.
    parent.flags = static_cast<uint16_t>(Instance::kQueuedForRemoval | c.parentExtra);
    Instance::SendMessage(c.to, 5, nullptr);
    EXPECT_EQ(g_deliveries.size(), c.delivered) << c.what;
  }
  EXPECT_NE(mute.flags & Instance::kDisabled, 0) << "an undelivered message does not wake";
}

TEST_F(InstanceMessagesTest, QueriesAnswerThroughTheHandlerWithTheirDataOnlyForTheirDuration) {
  Instance& asked = world_.Add(1, nullptr, &AnswerWithData);
  Instance& silent = world_.Add(2);
  const uint32_t extra = 100;
  EXPECT_EQ(Instance::Query(&asked, 6), 6u);
  EXPECT_EQ(Instance::QueryWithData(&asked, 6, &extra), 106u);
  // The data pointer must be null again once the query returns, or a later query without data
  // would read this caller's local. The same is checked below for an instance with no handler,
  // where nothing is called but the pointer still must not remain.
  EXPECT_EQ(Instance::QueryData(), nullptr);
  EXPECT_EQ(Instance::Query(&silent, 6), 0u);
  EXPECT_EQ(Instance::QueryWithData(&silent, 6, &extra), 0u);
  EXPECT_EQ(Instance::QueryData(), nullptr);
  asked.flags |= Instance::kQueuedForRemoval;
  EXPECT_EQ(Instance::Query(&asked, 7), 7u) << "queued instances still answer";
}

TEST(QueryScratchBufferTest, BlocksAreRoundedAndWrapOnlyWhenTheyWouldPassTheEnd) {
  const uint8_t* start = QueryScratchBuffer::Start();
  // Move the cursor to 32 bytes before the end, whatever it was.
  QueryScratchBuffer::Alloc(QueryScratchBuffer::kSize - QueryScratchBuffer::CursorOffset());
  // The allocation above asked for all that was left, so the cursor now stands at kSize itself;
  // the wrap waits for the next request.
  ASSERT_EQ(QueryScratchBuffer::CursorOffset(), QueryScratchBuffer::kSize) << "an exact fit stays at the cursor";
  EXPECT_EQ(QueryScratchBuffer::Alloc(1), start) << "then wraps";
  EXPECT_EQ(QueryScratchBuffer::CursorOffset(), 16u) << "rounded to 16";
  // From 16, taking kSize - 48 bytes puts the cursor at kSize - 32, so that exactly 32 bytes are
  // left.
  QueryScratchBuffer::Alloc(QueryScratchBuffer::kSize - 16 - 32);
  EXPECT_EQ(QueryScratchBuffer::Alloc(32), start + QueryScratchBuffer::kSize - 32) << "exactly the rest";
  // The cursor was at the end, so this block wraps to the start and again leaves 32 bytes.
  QueryScratchBuffer::Alloc(QueryScratchBuffer::kSize - 32);
  EXPECT_EQ(QueryScratchBuffer::Alloc(33), start) << "one byte more than is left wraps";
  // The larger request is refused by its size before rounding: 65535 would round up to 65536 too,
  // yet it fits.
  EXPECT_TRUE(QueryScratchBuffer::Fits(65535));
  EXPECT_FALSE(QueryScratchBuffer::Fits(65536));
}

// Each result is read before the next push, because the buffer is a ring and later blocks may wrap
// onto earlier ones.
TEST(QueryScratchBufferTest, PushesCopyTheirValues) {
  const uintptr_t* pair = static_cast<const uintptr_t*>(QueryScratchBuffer::PushPair(5, 6));
  EXPECT_EQ(pair[0] + pair[1], 11u);
  const uint32_t* four = static_cast<const uint32_t*>(QueryScratchBuffer::PushWords4(1, 2, 3, 4));
  EXPECT_EQ(std::vector<uint32_t>(four, four + 4), (std::vector<uint32_t>{1, 2, 3, 4}));
  const float* xyz = static_cast<const float*>(QueryScratchBuffer::PushFloats3(1.0f, 2.0f, 3.0f));
  // Twelve bytes of floats still start on an aligned block.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(xyz) % QueryScratchBuffer::kAlignment, 0u);
  EXPECT_EQ(xyz[0] + xyz[1] + xyz[2], 6.0f);
  const uint32_t* words = static_cast<const uint32_t*>(
      QueryScratchBuffer::PushHandleRecord({4, 0xD0000009}, 7, 8));
  EXPECT_EQ(std::vector<uint32_t>(words, words + 4), (std::vector<uint32_t>{4, 0xD0000009, 7, 8}));
  const Vector3* v = static_cast<const Vector3*>(QueryScratchBuffer::PushVector({1, 2, 3, 0}));
  EXPECT_EQ(v->z, 3.0f);
  // A null matrix is passed on as null and not copied, so callers can hand over an optional
  // matrix.
  EXPECT_EQ(QueryScratchBuffer::PushMatrix(nullptr), nullptr);
  Matrix m = {};
  m.m[3][0] = 5.0f;
  const Matrix* copy = static_cast<const Matrix*>(QueryScratchBuffer::PushMatrix(&m));
  EXPECT_EQ(copy->m[3][0], 5.0f);
}

TEST(QueryScratchBufferTest, RecordsKeepTheirFieldOrderAndBlockSizes) {
  // Views a record as 32-bit words, which lets one comparison cover records that mix integers and
  // floats.
  const auto words = [](const void* record, size_t n) {
    const uint32_t* w = static_cast<const uint32_t*>(record);
    return std::vector<uint32_t>(w, w + n);
  };
  // Float fields are compared by bit pattern; converting them to integers would compare 1.0f as 1
  // instead of what is stored.
  const auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
  };
  // The last two arguments are stored swapped: 3, 4, 5 lands as 3, 5, 4. Code that reads the
  // record by offset depends on this order.
  EXPECT_EQ(words(QueryScratchBuffer::PushRecord20(1.0f, 2.0f, 3, 4, 5), 5),
            (std::vector<uint32_t>{bits(1.0f), bits(2.0f), 3, 5, 4}));
  // The float is the fourth argument but the first word of the record.
  EXPECT_EQ(words(QueryScratchBuffer::PushRecord24(1, 2, 3, 4.0f, 5, 6), 6),
            (std::vector<uint32_t>{bits(4.0f), 1, 2, 3, 5, 6}));
  // The seventh argument goes into the fourth word, after the first three, and the eighth word is
  // written as 0.
  EXPECT_EQ(words(QueryScratchBuffer::PushRecord48(1, 2, 3, 4, 5, 6, 7), 8),
            (std::vector<uint32_t>{bits(1), bits(2), bits(3), bits(7), bits(4), bits(5), bits(6), 0}));
  const uint32_t seven[7] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(words(QueryScratchBuffer::PushWords7(seven), 7), std::vector<uint32_t>(seven, seven + 7));
  const uint8_t* wv = static_cast<const uint8_t*>(QueryScratchBuffer::PushWordVector(9, {1, 2, 3, 0}));
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(wv), 9u);
  EXPECT_EQ(reinterpret_cast<const Vector3*>(wv + 16)->y, 2.0f) << "the vector at 16";
  // The second vector sits at byte 16 and the four words follow both vectors at byte 32, although
  // the arguments come in another order.
  const uint8_t* pair = static_cast<const uint8_t*>(QueryScratchBuffer::PushVectorPairRecord(1, 2, {3, 0, 0, 0}, 4, 5,
                                                                                             {6, 0, 0, 0}));
  EXPECT_EQ(reinterpret_cast<const Vector3*>(pair + 16)->x, 6.0f);
  EXPECT_EQ(words(pair + 32, 4), (std::vector<uint32_t>{1, 2, 4, 5}));
  // The leading fields are 16 bits wide, with the third and fourth arguments swapped: 3, 4 is
  // stored as 4, 3. The vector follows at byte 16 and the last argument at byte 32.
  const uint8_t* r64 = static_cast<const uint8_t*>(QueryScratchBuffer::PushRecord64(1, {7, 0, 0, 0}, 3, 4, 5, 6, 8));
  const uint16_t* halves = reinterpret_cast<const uint16_t*>(r64);
  EXPECT_EQ(std::vector<uint16_t>(halves, halves + 5), (std::vector<uint16_t>{1, 4, 3, 5, 6}));
  EXPECT_EQ(reinterpret_cast<const Vector3*>(r64 + 16)->x, 7.0f);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(r64 + 32), 8u);
}

TEST_F(InstanceMessagesTest, TheBaseQueryAnswersTheCommonIds) {
  Instance& crate = world_.Add(1);
  crate.position = {1, 2, 3, 0};
  crate.rotation = {0.5f, 0, 2, kEulerOrderDefault};
  EXPECT_EQ(BaseQuery(&crate, kQueryBaseFlags), 0x80000000u);
  // Answers share one integer type, so vectors come back as addresses to be cast; the rotation's
  // fourth lane holds its order and is left out of the comparison.
  const float* where = reinterpret_cast<const float*>(BaseQuery(&crate, kQueryPosition));
  EXPECT_EQ(std::vector<float>(where, where + 3), (std::vector<float>{1, 2, 3}));
  const float* turned = reinterpret_cast<const float*>(BaseQuery(&crate, kQueryRotation));
  EXPECT_EQ(std::vector<float>(turned, turned + 3), (std::vector<float>{0.5f, 0, 2}));
  // The cast widens -1 to the full pointer width; a 32-bit all-ones value would not match on a
  // 64-bit build.
  EXPECT_EQ(BaseQuery(&crate, kQueryNoneA), static_cast<uintptr_t>(-1));
  EXPECT_EQ(BaseQuery(&crate, kQueryNoneB), static_cast<uintptr_t>(-1));
  EXPECT_EQ(reinterpret_cast<const Vector3*>(BaseQuery(&crate, kQueryZeroVector))->y, 0.0f);
  EXPECT_EQ(BaseQuery(&crate, 2), 0u);
}

// Component answers of an animated instance with a transform and a save scratch buffer.
class AnimatedParts final : public BaseQueryParts {
 public:
  const Matrix* CurrentTransformMatrix(Instance&) override { return &matrix; }
  uint32_t LayerZeroAnimation(Instance&) override { return 42; }
  uint32_t LayerZeroPlayback(Instance&) override { return 0x3F000000; }
  // Keeps the requested size so that the test can check it, and returns a buffer of just those 8
  // bytes.
  void* SaveScratch(uint32_t bytes) override {
    askedBytes = bytes;
    return scratch;
  }
  Matrix matrix = {};
  uint8_t scratch[8] = {};
  uint32_t askedBytes = 0;
};

TEST_F(InstanceMessagesTest, TheBaseQueryAnswersFromOtherComponentsWhenTheyAreThere) {
  Instance& crate = world_.Add(1);
  // Nothing is installed in the parts slot by this test yet, and the query must answer 0 instead
  // of failing.
  EXPECT_EQ(BaseQuery(&crate, kQueryTransformMatrix), 0u) << "no transform";
  EXPECT_EQ(BaseQuery(&crate, kQueryLayerZeroAnimation), 0u);
  AnimatedParts parts;
  parts.matrix.m[3][1] = 5.0f;
  // Declared after the parts and so destroyed before them, which keeps the slot from pointing at a
  // dead object.
  ScopedService<BaseQueryParts> use{BaseQueryPartsSlot(), parts};
  const auto* copy = reinterpret_cast<const Matrix*>(BaseQuery(&crate, kQueryTransformMatrix));
  ASSERT_NE(copy, nullptr);
  // The caller gets its own copy, so writing through the answer does not change the component's
  // matrix.
  EXPECT_NE(copy, &parts.matrix) << "a copy in the scratch buffer";
  EXPECT_EQ(copy->m[3][1], 5.0f);
  EXPECT_EQ(BaseQuery(&crate, kQueryLayerZeroAnimation), 42u);
  EXPECT_EQ(BaseQuery(&crate, kQueryLayerZeroPlayback), 0x3F000000u);
  ObjectComponent& object = *GetObjectComponent(&crate);
  // Cleared explicitly, so the refusal does not depend on how the fixture creates the component.
  object.stateFlags &= ~ObjectComponent::kSavesToPool;
  EXPECT_EQ(BaseQuery(&crate, kQuerySaveScratch), 0u) << "not saved to the pool";
  object.stateFlags |= ObjectComponent::kSavesToPool;
  EXPECT_EQ(BaseQuery(&crate, kQuerySaveScratch), reinterpret_cast<uintptr_t>(parts.scratch));
  EXPECT_EQ(parts.askedBytes, 8u);
}

// A user-data record that counts its deletions.
struct CountedRecord : InstanceUserData {
  // Static because the records are gone by the time the count is read.
  static inline int deleted = 0;
  ~CountedRecord() override { ++deleted; }
};

TEST_F(InstanceMessagesTest, UserDataIsMadeOnceAndGoesWithTheInstance) {
  Instance& crate = world_.Add(1);
  UserDataComponent& data = GetOrCreateUserDataComponent(crate);
  EXPECT_EQ(&GetOrCreateUserDataComponent(crate), &data);
  EXPECT_EQ(data.owner, &crate);
  // The counter outlives single runs, so it is set back before the records are pushed.
  CountedRecord::deleted = 0;
  data.Push(new CountedRecord());
  data.Push(new CountedRecord());
  // The component took ownership on Push, so removing the instance deletes both records. After
  // this call neither `crate` nor `data` is used; only the static count is read.
  RemoveInstance(crate, RemovalKind::kGone, false);
  EXPECT_EQ(CountedRecord::deleted, 2);
}

}  // namespace
}  // namespace zyn
