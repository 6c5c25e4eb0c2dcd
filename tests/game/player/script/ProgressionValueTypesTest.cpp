// The progression script values: traits read their item (and keep their number without
// one), recipes answer their status and craft, numbers past the recipe count name no recipe,
// and collectibles format their discovery text and play, pause and stop their sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/statics/Service.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/values/ScriptValue.h"
#include "game/player/progression/CollectibleCatalog.h"
#include "game/player/progression/CraftRecipeRecord.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/regions/RegionData.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/script/ProgressionValueTypes.h"
#include "game/player/services/presentation/CollectibleSoundService.h"

namespace {

using zyn::BuiltNative;

// Byte offsets of the hand-built progression record's parts.
constexpr uint32_t kRecordSize = 2048;
// Offsets are laid out so the parts don't overlap: two traits of 144 bytes fill 256 to 543, two
// recipes of 56 bytes fill 576 to 687, and the loose data that tests point at starts at 1024.
// Raising a count or a size means checking these gaps again.
constexpr uint32_t kTraits = 256;
constexpr uint32_t kTraitCount = 2;
constexpr uint32_t kRecipes = 576;
constexpr uint32_t kRecipeCount = 2;
constexpr uint32_t kExtra = 1024;
constexpr uint32_t kTraitSize = 144;
constexpr uint32_t kRecipeSize = 56;

/// A progression record in the low game heap (its address words are real addresses), made
/// the current data for the test's life.
class ProgressionRecord {
 public:
  // Zeroes the block first, so a field that a test doesn't set reads as 0. Each table header then
  // gets its count, and its address word at kProgressionTableAddress from the header's start.
  ProgressionRecord() : bytes_(static_cast<uint8_t*>(zyn::ScriptAlloc(kRecordSize))) {
    memset(bytes_, 0, kRecordSize);
    Put32(zyn::kProgressionTraitTable, kTraitCount);
    Point(zyn::kProgressionTraitTable + zyn::kProgressionTableAddress, kTraits);
    Put32(zyn::kProgressionRecord56Table, kRecipeCount);
    Point(zyn::kProgressionRecord56Table + zyn::kProgressionTableAddress, kRecipes);
  }
  // The current data is replaced by an empty one before the block goes, so it never points at
  // freed memory.
  ~ProgressionRecord() {
    zyn::ProgressionData::SetCurrent(zyn::ProgressionData());
    zyn::ScriptFree(bytes_);
  }
  // Returns void because ASSERT_TRUE needs it. A record that fails the check is not made current.
  // The bytes are not copied: a test can go on writing through Put8 or Put32 after this call and
  // the natives see the change.
  void Use() {
    const zyn::ProgressionData data(bytes_, kRecordSize);
    ASSERT_TRUE(data.IsValid());
    zyn::ProgressionData::SetCurrent(data);
  }
  void Put32(uint32_t at, uint32_t word) { memcpy(bytes_ + at, &word, sizeof word); }
  void Put8(uint32_t at, uint8_t byte) { bytes_[at] = byte; }
  void Put16(uint32_t at, uint16_t half) { memcpy(bytes_ + at, &half, sizeof half); }
  // Stores the real 32-bit address of another place in the same block, which works only because
  // the block comes from ScriptAlloc, whose addresses fit Ptr32.
  void Point(uint32_t at, uint32_t target) { Put32(at, zyn::Ptr32<uint8_t>(bytes_ + target).Word()); }
  // Gives an offset into the record, not an address: Trait(1) is 256 + 144 = 400, and Recipe(1) is
  // 576 + 56 = 632.
  uint32_t Trait(uint32_t n) const { return kTraits + n * kTraitSize; }
  uint32_t Recipe(uint32_t n) const { return kRecipes + n * kRecipeSize; }

 private:
  uint8_t* bytes_;
};

/// A value of `words` words in the game heap, as script values live.
class Value {
 public:
  explicit Value(uint32_t words = 4) : bytes_(static_cast<uint8_t*>(zyn::ScriptAlloc(words * sizeof(uint32_t)))) {
    memset(bytes_, 0, words * sizeof(uint32_t));
  }
  // Frees the bytes only. A reference held by the value inside, such as a sound handle, has to be
  // given up through its native type's Destroy beforehand.
  ~Value() { zyn::ScriptFree(bytes_); }
  uint8_t* Bytes() { return bytes_; }
  uint32_t Word() const { return zyn::Ptr32<uint8_t>(bytes_).Word(); }

 private:
  uint8_t* bytes_;
};

// The registry row of a native type.
uint32_t RowOf(const char* className) {
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, className) == 0) return row;
  // ADD_FAILURE marks the test failed but lets it run on, so a row still has to be returned.
  ADD_FAILURE() << className;
  return 0;
}

zyn::NativeThunk NativeAt(std::span<const BuiltNative> natives, uint32_t position) {
  for (const BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native at " << position;
  return nullptr;
}

// Calls a native with int arguments; answers the result's first word (a byte result in its low byte).
uint32_t Call(std::span<const BuiltNative> natives, uint32_t position, void* self, std::vector<uint32_t> arguments = {}) {
  // All four words start at 0, so a native that writes one byte leaves the rest of the word clear.
  // Callers still mask byte results with 0xFF to compare only what the native promises.
  uint32_t result[4] = {0, 0, 0, 0};
  NativeAt(natives, position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
  return result[0];
}

// Calls a native with a text result and answers the text (the heap copy is freed).
std::string CallText(std::span<const BuiltNative> natives, uint32_t position, void* self) {
  // One word is enough, as the native answers a text by the 32-bit address of a heap copy.
  Value result(1);
  NativeAt(natives, position)(self, 0, nullptr, result.Bytes());
  auto* text = zyn::Ptr32<char>::FromWord(zyn::LoadWord(result.Bytes())).Get();
  // A null address turns into "(null)", so a test expecting "" also proves that the native
  // answered a real, empty text. The copy must be made before the text is freed.
  std::string copy = text != nullptr ? text : "(null)";
  zyn::ScriptFree(text);
  return copy;
}

TEST(PlayerTraitValueTest, ATraitReadsItsItemAndKeepsItsNumberWithoutOne) {
  ProgressionRecord record;
  const uint32_t item = record.Trait(1);
  record.Put32(item + 4, 5);    // kind: the line of object kind 5 (upgrade kind 0)
  record.Put32(item + 12, 77);  // first word
  record.Put32(item + 76, 9);
  // The count sits at +36 and the address of the 16-bit entries at +44.
  record.Put32(item + 36, 2);   // list: items 4 and 7
  record.Point(item + 44, kExtra);
  record.Put16(kExtra, 4);
  record.Put16(kExtra + 2, 7);
  // Upgrade kind 0's line (the third of the record's lists) is items 7, 4 and 3.
  record.Point(zyn::kProgressionUpgradeLists + 2 * zyn::kProgressionUpgradeStride, kExtra + 16);
  // The length of a line is a single byte at kProgressionUpgradeLength within its stride, hence
  // Put8 here against Put16 for the entries.
  record.Put8(zyn::kProgressionUpgradeLists + 2 * zyn::kProgressionUpgradeStride + zyn::kProgressionUpgradeLength, 3);
  record.Put16(kExtra + 16, 7);
  record.Put16(kExtra + 18, 4);
  record.Put16(kExtra + 20, 3);
  record.Put16(zyn::kProgressionSpecialTrait1, 7);
  record.Use();

  Value trait;
  zyn::StorePlayerTrait(trait.Bytes(), 1);
  const auto natives = zyn::PlayerTraitNatives();
  EXPECT_EQ(Call(natives, 0, trait.Bytes()), 1u);
  EXPECT_EQ(Call(natives, 3, trait.Bytes()), 77u);
  EXPECT_EQ(Call(natives, 11, trait.Bytes()), 9u);
  EXPECT_EQ(Call(natives, 13, trait.Bytes()) & 0xFF, 1u) << "item 7 is the first special trait";
  // Places in the line count from 1: in 7, 4, 3 item 7 is 1 and item 4 is 2. That leaves 0 free
  // for the trait without an item below.
  EXPECT_EQ(Call(natives, 14, trait.Bytes()) & 0xFF, 2u) << "item 4 stands second in its line";

  Value missing;
  // 300 is far past the two traits and also doesn't fit a byte, so reading 300 back shows that the
  // number is kept whole while the item's fields answer 0 or an empty text.
  zyn::StorePlayerTrait(missing.Bytes(), 300);
  EXPECT_EQ(Call(natives, 0, missing.Bytes()), 300u);
  EXPECT_EQ(Call(natives, 3, missing.Bytes()), 0u);
  EXPECT_EQ(Call(natives, 6, missing.Bytes()), 0u);
  EXPECT_EQ(Call(natives, 10, missing.Bytes()), 0u);
  EXPECT_EQ(Call(natives, 14, missing.Bytes()), 0u);
  EXPECT_EQ(CallText(natives, 1, missing.Bytes()), "");
}

/// Hears every event of one id with its float payload.
class FloatEvents final : public zyn::EventListener {
 public:
  // An immediate listener hears the event during the broadcast, which is why the tests can read
  // `heard` straight after the native returns.
  explicit FloatEvents(zyn::EventId id) : zyn::EventListener(id, nullptr, &Heard, 0, 0, kRegistered | kImmediate) {}
  std::vector<float> heard;

 private:
  // A static function, as the listener takes a plain function pointer; the object comes back as
  // the first argument and is cast to reach `heard`. An event without payload still adds an entry,
  // made from a default AGValue.
  static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
    zyn::AGValue value;
    if (const void* payload = msg->GetPayload()) memcpy(&value, payload, sizeof value);
    static_cast<FloatEvents*>(listener)->heard.push_back(value.AsFloat());
  }
};

class CraftRecipeValueTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the event system is ready when a test creates its listeners.
  CraftRecipeValueTest() { zyn::InitEventSystem(); }
  ProgressionRecord record;
  const std::span<const BuiltNative> natives = zyn::CraftRecipeNatives();
};

TEST_F(CraftRecipeValueTest, ARecipeWithoutRequirementsIsCraftableWithoutAPlayerOrSalvage) {
  const uint32_t recipe = record.Recipe(0);
  record.Put8(recipe + offsetof(zyn::CraftRecipeRecord, noRequirements), 1);
  record.Put32(recipe + offsetof(zyn::CraftRecipeRecord, salvageCost), 40);
  record.Use();
  Value value;
  zyn::StoreCraftRecipe(value.Bytes(), 0);
  EXPECT_EQ(Call(natives, 8, value.Bytes()), 1u);
  EXPECT_EQ(Call(natives, 2, value.Bytes()), 40u);
  // Without a player nothing else can be tested: the neutral 0.
  record.Put8(recipe + offsetof(zyn::CraftRecipeRecord, noRequirements), 0);
  // The flag was cleared after Use, with no second Use or StoreCraftRecipe: the value reads its
  // recipe from the record at each call, so the same value now gives a different answer.
  EXPECT_EQ(Call(natives, 8, value.Bytes()), 0u);
  EXPECT_EQ(Call(natives, 3, value.Bytes()), 0u);
}

TEST_F(CraftRecipeValueTest, CraftingWithoutAmmunitionOnlyBroadcastsTheCraftEvent) {
  const uint32_t recipe = record.Recipe(1);
  constexpr zyn::NameHash kCrafted("event", "ArrowCrafted");
  record.Put8(recipe + offsetof(zyn::CraftRecipeRecord, craftEvent), 1);
  // The recipe holds the address of the key, not the key itself. The key word lives at kExtra,
  // which lets the test change it later without touching the recipe.
  record.Point(recipe + offsetof(zyn::CraftRecipeRecord, craftEventId), kExtra);
  record.Put32(kExtra, kCrafted.Value());
  const float amount = 2.5f;
  uint32_t amountWord = 0;
  // The field is written as a word, so the float's bits are copied unchanged; a cast would turn
  // 2.5 into the integer 2.
  memcpy(&amountWord, &amount, sizeof amountWord);
  record.Put32(recipe + offsetof(zyn::CraftRecipeRecord, craftEventValue), amountWord);
  record.Use();
  // Both listeners must exist before the first craft, so that the fallback one can also show that
  // it heard nothing from it.
  FloatEvents crafted(kCrafted.Value());
  FloatEvents fallback(zyn::NameHash("event", nullptr).Value());
  Value value;
  zyn::StoreCraftRecipe(value.Bytes(), 1);
  EXPECT_EQ(Call(natives, 6, value.Bytes()) & 0xFF, 1u);
  Call(natives, 7, value.Bytes());
  EXPECT_EQ(crafted.heard, std::vector<float>{2.5f});
  // An event key of 0 stands for the default key.
  record.Put32(kExtra, 0);
  Call(natives, 7, value.Bytes());
  EXPECT_EQ(fallback.heard, std::vector<float>{2.5f});
  // Still one entry, so the second craft went out under the default key alone and not under both.
  EXPECT_EQ(crafted.heard.size(), 1u);
}

TEST_F(CraftRecipeValueTest, ANumberAtOrPastTheRecipeCountNamesNoRecipe) {
  record.Put16(record.Recipe(1), 0xFFFF);  // a name id the natives would pass on
  record.Put32(record.Recipe(1) + offsetof(zyn::CraftRecipeRecord, salvageCost), 12);
  record.Use();
  // Starts at 2, the first number past the end, where an off-by-one check would slip.
  for (const uint32_t n : {kRecipeCount, kRecipeCount + 1, 300u, zyn::kNoRecipeNumber}) {
    Value value;
    zyn::StoreCraftRecipe(value.Bytes(), n);
    // The check that tells most: the bytes after the last recipe are zeroed, so a wrongly accepted
    // number 2 would read a cost of 0 as well. A first word of 0 shows that no recipe was stored.
    EXPECT_EQ(zyn::LoadWord(value.Bytes()), 0u) << n;
    EXPECT_EQ(Call(natives, 2, value.Bytes()), 0u) << n;
    EXPECT_EQ(Call(natives, 8, value.Bytes()), 0u) << n;
    EXPECT_EQ(CallText(natives, 0, value.Bytes()), "") << n;
    // Crafting with no recipe has no result to compare; the call only has to return without
    // touching a record.
    Call(natives, 7, value.Bytes());
  }
  Value last;
  // The other side of the limit: number 1 is the last valid one and reads the cost of 12.
  zyn::StoreCraftRecipe(last.Bytes(), kRecipeCount - 1);
  EXPECT_EQ(Call(natives, 2, last.Bytes()), 12u);
}

TEST_F(CraftRecipeValueTest, ValuesBuiltFromDataReadTheirFirstHalfWord) {
  record.Put32(record.Recipe(1) + offsetof(zyn::CraftRecipeRecord, salvageCost), 12);
  record.Use();
  zyn::CraftRecipeNativeType type(RowOf("NtCraftRecipe"));
  Value value;
  // The low half 0x0001 names recipe 1. The high half 0xABCD is filler that must be ignored; taken
  // as a whole word the number would be far past the count and the cost would read 0.
  const uint32_t initial[] = {0xABCD0001u};
  type.Construct(value.Bytes(), initial);
  EXPECT_EQ(Call(natives, 2, value.Bytes()), 12u);
  // Constructing from null over the filled value must clear both words, leaving the same zero
  // first word as a number that names no recipe.
  type.Construct(value.Bytes(), nullptr);
  EXPECT_EQ(zyn::LoadWord(value.Bytes()), 0u);
  EXPECT_EQ(zyn::LoadWord(value.Bytes() + 4), 0u);
}

/// Sounds that keep their reference counts and states for the test to read.
class FakeSounds final : public zyn::CollectibleSoundService {
 public:
  struct Sound {
    uint32_t id;
    // Play hands its caller one reference, so a count of 0 later means that the value gave back
    // exactly what it held.
    int32_t references = 1;
    bool alive = true;
    bool paused = false;
    uint32_t rootState = 1;
    int32_t stopReason = 0;
  };
  // Handles are the index plus one: the first sound gets 1, and 0 stays free to mean no sound.
  // Entries are never removed, so a test can inspect a sound after its release.
  uint32_t Play(uint32_t soundId) override {
    sounds.push_back(Sound{soundId});
    return static_cast<uint32_t>(sounds.size());
  }
  void Retain(uint32_t handle) override {
    if (handle != 0) ++At(handle).references;
  }
  void Release(uint32_t handle) override {
    if (handle != 0) --At(handle).references;
  }
  bool IsAlive(uint32_t handle) override { return At(handle).alive; }
  // Stopping moves the root state from 1 to 5 but keeps the reference; the natives have to call
  // Release as well.
  void Stop(uint32_t handle, int32_t reason) override {
    At(handle).stopReason = reason;
    At(handle).rootState = 5;
  }
  void SetPaused(uint32_t handle, bool paused) override { At(handle).paused = paused; }
  uint32_t GetRootState(uint32_t handle) override { return At(handle).rootState; }
  // Handle 0 wraps to a huge index and at() throws, so a native that asks for the state of no
  // sound is caught. Retain and Release accept 0 and do nothing.
  Sound& At(uint32_t handle) { return sounds.at(handle - 1); }
  std::vector<Sound> sounds;
};

class PlayerCollectibleValueTest : public ::testing::Test {
 protected:
  PlayerCollectibleValueTest() : record_(static_cast<zyn::CollectibleRecord*>(zyn::ScriptAlloc(sizeof(zyn::CollectibleRecord)))) {
    memset(record_, 0, sizeof *record_);
    record_->firstSound = 31;
    record_->secondSound = 32;
    record_->id = 900;
    record_->region = 0x5150;
    zyn::StorePlayerCollectible(value.Bytes(), record_);
  }
  // Destroy comes first because it may release a sound still held, which needs the fake service
  // and the value's bytes; both are members and outlive this body.
  ~PlayerCollectibleValueTest() override {
    zyn::PlayerCollectibleNativeType(RowOf("NtPlayerCollectible")).Destroy(value.Bytes());
    zyn::ScriptFree(record_);
  }
  FakeSounds sounds;
  // Declared after `sounds`, so it is torn down first and the service slot stops naming the fake
  // before the fake is gone.
  zyn::ScopedService<zyn::CollectibleSoundService> useSounds{zyn::CollectibleSoundServiceSlot(), sounds};
  zyn::CollectibleRecord* record_;
  Value value;
  const std::span<const BuiltNative> natives = zyn::PlayerCollectibleNatives();
};

TEST_F(PlayerCollectibleValueTest, TheDiscoveryTextIsTheLocalisedLineASpaceAndTheRegionName) {
  zyn::RegionDataRecord regions[2] = {};
  // A region that doesn't match comes first, so the lookup has to go by key (0x5150) and not
  // simply take the first entry.
  regions[0].key = 0x4140;
  regions[1].key = 0x5150;
  regions[0].nameTextId = 3;
  regions[1].nameTextId = -1;  // read without a string table: the invalid-id text
  zyn::RegionManager::GetInstance().InitFromGameFlow(regions, 2);
  EXPECT_EQ(CallText(natives, 12, value.Bytes()), "INVALID STRING ID");
  // The least profile services localise a key as the key itself.
  EXPECT_EQ(CallText(natives, 13, value.Bytes()), "StatusMenu_CollectibleLocationDiscovered INVALID STRING ID");
  // The manager is a singleton that outlives the test, so its regions are removed before the local
  // array goes out of scope.
  zyn::RegionManager::GetInstance().Clear();
  Value none;
  EXPECT_EQ(CallText(natives, 13, none.Bytes()), "");
  EXPECT_EQ(CallText(natives, 12, none.Bytes()), "");
  // The id comes from the collectible's own record, so it still answers with the regions cleared.
  EXPECT_EQ(Call(natives, 11, value.Bytes()), 900u);
}

TEST_F(PlayerCollectibleValueTest, PlayPauseAndStopHoldOneSoundAtATime) {
  EXPECT_EQ(Call(natives, 10, value.Bytes()) & 0xFF, 1u) << "nothing held has ended";
  EXPECT_EQ(Call(natives, 6, value.Bytes()) & 0xFF, 1u);
  EXPECT_EQ(Call(natives, 10, value.Bytes()) & 0xFF, 0u);
  // The second clip stops the first and takes its place.
  EXPECT_EQ(Call(natives, 7, value.Bytes()) & 0xFF, 1u);
  ASSERT_EQ(sounds.sounds.size(), 2u);
  EXPECT_EQ(sounds.At(1).stopReason, zyn::CollectibleSoundService::kStopReason);
  // The value owned the only reference, so replacing the clip takes the count from 1 to 0; a stop
  // without a release would leave 1.
  EXPECT_EQ(sounds.At(1).references, 0);
  // A toggle pauses the playing sound, the next resumes it.
  Call(natives, 8, value.Bytes());
  EXPECT_TRUE(sounds.At(2).paused);
  Call(natives, 8, value.Bytes());
  EXPECT_FALSE(sounds.At(2).paused);
  Call(natives, 9, value.Bytes());
  EXPECT_EQ(sounds.At(2).references, 0);
  EXPECT_EQ(Call(natives, 10, value.Bytes()) & 0xFF, 1u) << "ended after a stop";
  // A toggle with nothing held starts the first clip again.
  Call(natives, 8, value.Bytes());
  ASSERT_EQ(sounds.sounds.size(), 3u);
  // The restart picks the first clip, 31, although 32 was the last one played.
  EXPECT_EQ(sounds.At(3).id, 31u);
}

TEST_F(PlayerCollectibleValueTest, CopiesShareTheSoundAndADeadSoundIsLetGo) {
  Call(natives, 6, value.Bytes());
  zyn::PlayerCollectibleNativeType type(RowOf("NtPlayerCollectible"));
  Value copy;
  // The copy takes a reference of its own, raising the count from 1 to 2, so either value can be
  // destroyed without cutting off the other.
  type.Assign(copy.Bytes(), value.Bytes());
  EXPECT_EQ(sounds.At(1).references, 2);
  EXPECT_EQ(zyn::CollectibleOf(copy.Bytes()), record_);
  type.Destroy(copy.Bytes());
  EXPECT_EQ(sounds.At(1).references, 1);
  sounds.At(1).alive = false;
  // Asking whether the sound has ended also changes the value: finding the sound dead, it drops
  // its reference, and the count goes from 1 to 0.
  EXPECT_EQ(Call(natives, 10, value.Bytes()) & 0xFF, 1u);
  EXPECT_EQ(sounds.At(1).references, 0);
  Value none;
  EXPECT_EQ(Call(natives, 6, none.Bytes()) & 0xFF, 0u) << "no record, no sound";
  // A sound id of 0 means that the record has no second clip, so play answers 0 even though the
  // record itself exists.
  record_->secondSound = 0;
  EXPECT_EQ(Call(natives, 7, value.Bytes()) & 0xFF, 0u);
}

}  // namespace
