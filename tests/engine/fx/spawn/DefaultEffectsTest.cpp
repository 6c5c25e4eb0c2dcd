/*
 * Builds object effect lists in memory and starts them through StartDefaultEffects to see which
 * entry runs and what it spawns. EffectList encodes the entries, an object points at the encoded
 * words, and an instance born with that object supplies the component. A recording handler leaves
 * the entry it was handed in g_handed, while the built-in handlers are judged by the effects or
 * emitters left alive. The handler registry and g_handed are shared by the tests, so the fixture
 * sets them up anew and takes its own handler out at the end.
 */
#include "engine/fx/spawn/DefaultEffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/resource/DTPDataSection.h"
#include "tests/engine/fx/process/EmitterFixture.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

constexpr uint32_t kDefaultSetId = 7400;
constexpr uint32_t kDefaultEffectId = 7401;
constexpr uint32_t kSecondEffectId = 7402;
// The next number, 10, is used below as a type without a handler, so it must stay unregistered.
constexpr uint8_t kTestHandler = 9;

/// An object effect list built entry by entry (16-bit words, ended by the end word).
struct EffectList {
  std::vector<uint16_t> words;

  /// An entry of the handler type, event type in bits 4-9, with the body's 32-bit words.
  EffectList& Entry(uint8_t handler, const std::vector<uint32_t>& body = {}, uint16_t eventType = 0,
                    bool disabled = false) {
    // The size field counts 32-bit body words, not the 16-bit words of the list: a body of {7} has
    // size 1 although it takes two list words.
    auto header = static_cast<uint16_t>((body.size() << FragmentCommandHead::kBodyWordsShift) |
                                        (uint32_t{eventType} << FragmentCommandHead::kSubTypeShift));
    if (disabled) header |= FragmentCommandHead::kDisabled;
    // Each entry has four 16-bit words before its body, with the handler type in the third.
    words.insert(words.end(), {header, 0, handler, 0});
    // The low half goes first so that a little-endian read of the two halves gives the word back:
    // 0xABCD is stored as 0xABCD, 0.
    for (uint32_t word : body)
      words.insert(words.end(), {static_cast<uint16_t>(word), static_cast<uint16_t>(word >> 16)});
    return *this;
  }
  // Call it once, after the last entry: another call appends a second end word, and growing the
  // vector can move the words the returned pointer refers to.
  const uint16_t* Ended() {
    words.push_back(FragmentCommandHead::kEnd);
    return words.data();
  }
};

/// The body words of whole effect references.
std::vector<uint32_t> ReferenceWords(const std::vector<EffectReference>& references) {
  std::vector<uint32_t> words(references.size() * sizeof(EffectReference) / 4);
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!references.empty()) std::memcpy(words.data(), static_cast<const void*>(references.data()), words.size() * 4);
  return words;
}

EffectReference FXInstanceReference(int32_t id) {
  EffectReference r;
  r.kind = EffectReference::kFXInstance;
  // The id's bits are copied as they are, with no conversion to the type of the field.
  std::memcpy(&r.second, &id, sizeof id);
  return r;
}

// The handler a test registers: what it was handed.
const FragmentCommandHead* g_handed = nullptr;
int32_t RecordHandler(FXComponent&, const FragmentCommandHead& entry) {
  // This keeps the entry's address and not a copy, so a test must read it while its EffectList is
  // still alive.
  g_handed = &entry;
  // An arbitrary nonzero result: seeing 42 come out of StartDefaultEffects shows that the
  // handler's own result is passed on.
  return 42;
}

class DefaultEffectsTest : public SpawnTest {
 protected:
  DefaultEffectsTest() {
    InstallDefaultEffectHandlers();
    RegisterDefaultEffectHandler(kTestHandler, &RecordHandler);
    g_handed = nullptr;
    object_.defaultEffectSet = set_;
    // The command waits at frame 5, so the first update, which covers frame 0, does not finish the
    // effect and it can still be counted.
    PlaceEffect(kDefaultEffectId, {{.frame = 5}});
    PlaceEffect(kSecondEffectId, {{.frame = 5}});
  }
  ~DefaultEffectsTest() override { RegisterDefaultEffectHandler(kTestHandler, nullptr); }

  /// Starts the default effects of an instance whose object carries the list.
  int32_t Start(EffectList& list, bool force = false) {
    // The list is hooked up before the instance is born and stays owned by the caller, who must
    // keep it alive during the start.
    object_.effectList = list.Ended();
    Instance& instance = Born(1, &object_);
    return StartDefaultEffects(FXComponent::Of(&instance), &object_, force);
  }
  static uint32_t LiveEffects() {
    uint32_t count = 0;
    for (EffectInstance* e = GetEffectList(); e != nullptr; e = e->next) ++count;
    return count;
  }

  EffectSetRecord* set_ = PlaceSet(kDefaultSetId);
  ObjectData object_;
};

TEST_F(DefaultEffectsTest, TheFirstEnabledBirthEntryRunsAloneAndGivesItsHandlersResult) {
  EffectList list;
  // The entries fail or pass in turn: {1} has event type 3, {2} is disabled, {7} is an enabled
  // birth entry and runs, and {8} would also qualify but comes too late.
  list.Entry(kTestHandler, {1}, 3).Entry(kTestHandler, {2}, 0, true).Entry(kTestHandler, {7}).Entry(kTestHandler, {8});
  EXPECT_EQ(Start(list), 42);
  ASSERT_NE(g_handed, nullptr);
  EXPECT_EQ(g_handed->Body()[0], 7u);  // not the other event's, not the disabled one, not the next
}

TEST_F(DefaultEffectsTest, AnObjectThatAsksOnRequestStartsOnlyWhenForced) {
  object_.flagWord = kDefaultEffectsOnRequest;
  EffectList list;
  list.Entry(kTestHandler);
  EXPECT_EQ(Start(list), 0);
  EXPECT_EQ(g_handed, nullptr);
  Instance& instance = Born(2, &object_);
  EXPECT_EQ(StartDefaultEffects(FXComponent::Of(&instance), &object_, true), 42);
}

TEST_F(DefaultEffectsTest, NothingRunsWithoutAListAHandlerOrABirthEntry) {
  EffectList none;
  EXPECT_EQ(Start(none), 0);
  EffectList unknown;
  // The entry is an enabled birth entry, so the missing handler alone makes the result 0.
  unknown.Entry(kTestHandler + 1);
  EXPECT_EQ(Start(unknown), 0);
  EffectList later;
  later.Entry(kTestHandler, {}, 5);
  EXPECT_EQ(Start(later), 0);
  EXPECT_EQ(g_handed, nullptr);
  // Forcing does not help without a component: the null is answered with 0.
  EXPECT_EQ(StartDefaultEffects(nullptr, &object_, true), 0);
}

TEST_F(DefaultEffectsTest, TheReferenceHandlerSpawnsEachWholeReferenceOfItsBody) {
  std::vector<uint32_t> body =
      ReferenceWords({FXInstanceReference(kDefaultEffectId), FXInstanceReference(kSecondEffectId)});
  // The handler gets two whole references plus one word, and the body's length decides how many
  // are read.
  body.push_back(0xABCD);  // a part of a reference: ignored
  EffectList list;
  list.Entry(DefaultEffectEntry::kEffectReferences, body);
  Start(list);
  ASSERT_EQ(LiveEffects(), 2u);
  std::vector<int32_t> ids;
  for (EffectInstance* e = GetEffectList(); e != nullptr; e = e->next)
    ids.push_back(static_cast<FXInstance*>(e)->effectId);
  // New effects go to the front of the list, so the second reference's effect is met first.
  EXPECT_EQ(ids, (std::vector<int32_t>{static_cast<int32_t>(kSecondEffectId), static_cast<int32_t>(kDefaultEffectId)}));
}

TEST_F(DefaultEffectsTest, RegisteringAgainReplacesAndNullRemoves) {
  EXPECT_EQ(FindDefaultEffectHandler(kTestHandler), &RecordHandler);
  EXPECT_TRUE(RegisterDefaultEffectHandler(kTestHandler, nullptr));
  EXPECT_EQ(FindDefaultEffectHandler(kTestHandler), nullptr);
  EXPECT_NE(FindDefaultEffectHandler(DefaultEffectEntry::kEffectReferences), nullptr);
  EXPECT_NE(FindDefaultEffectHandler(DefaultEffectEntry::kEveryEmitter), nullptr);
}

TEST_F(DefaultEffectsTest, AFragmentSpawnShorterThanAReferenceSpawnsNothing) {
  Instance& instance = Born(1, &object_);
  const EffectReference reference = FXInstanceReference(kDefaultEffectId);
  uint32_t body[sizeof(EffectReference) / 4];
  std::memcpy(body, static_cast<const void*>(&reference), sizeof body);
  FragmentEffectContext context;
  // The size is in bytes, so this is one 32-bit word short of a reference and is refused whole.
  SpawnFragmentEffect(body, sizeof body - 4, context, instance, &object_);
  EXPECT_EQ(LiveEffects(), 0u);
  // The flag declares the position valid, and it arrives in the spawned effect as kPosition in its
  // parameters.
  context.flags = FragmentEffectContext::kHasPosition;
  context.position = {1.0f, 2.0f, 3.0f, 0.0f};
  SpawnFragmentEffect(body, sizeof body, context, instance, &object_);
  ASSERT_EQ(LiveEffects(), 1u);
  const auto* fx = static_cast<FXInstance*>(GetEffectList());
  EXPECT_TRUE(fx->params.Has(EffectSpawnParams::kPosition));
  EXPECT_EQ(fx->params.position.z, 3.0f);
}

class EveryEmitterTest : public EmitterFixture {
 protected:
  EveryEmitterTest() {
    InstallDefaultEffectHandlers();
    FXComponentTable().Construct("FXComponentArray");
    object_.defaultEffectSet = static_cast<const EffectSetRecord*>(FindDTPData(kSetId));
  }
  // The forced drain runs in the destructor's body, while world_ and object_ still exist.
  ~EveryEmitterTest() override { DrainEffectRequests(true); }

  ::test::InstanceWorld world_;
  ObjectData object_;
};

TEST_F(EveryEmitterTest, StartsAnEmitterForEachRecordOfTheComponentsSet) {
  EffectList list;
  object_.effectList = list.Entry(DefaultEffectEntry::kEveryEmitter).Ended();
  Instance& instance = world_.Add(5);
  // The instance comes from a plain world and not from Born, so its object data is set by hand
  // before the component is made.
  instance.objectData = &object_;
  FXComponent* fx = CreateFXComponent(instance, nullptr, &object_);
  EXPECT_EQ(StartDefaultEffects(fx, &object_, false), 1);
  // The fixture's set holds one record, hence a result of 1 and one live emitter.
  ASSERT_EQ(GetEmitterSystem().pool.LiveCount(), 1);
  EXPECT_EQ(GetEmitterSystem().pool.Head()->owner.uniqueId, instance.handle.uniqueId);
  // The emitter belongs to an instance of world_, so it is released before that world is
  // destroyed.
  ReleaseEmittersOf(&instance, true);
}

}  // namespace
}  // namespace zyn::test
