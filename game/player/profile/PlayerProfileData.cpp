/*
 * Resets, copies, loads and saves the fixed-layout profile structs, and keeps a separate copy that
 * tracks what the online services hold. Local data is saved as raw bytes, so the object in memory
 * and the saved image have the same layout. An online update runs in order: PrepareUpdate takes
 * the local counters and a snapshot, WriteKindChanges turns them into text, and FinishUpdate
 * merges or drops the snapshot. After a failed upload, PutCountersBack returns the increments to
 * the local data.
 */
#include "game/player/profile/PlayerProfileData.h"

#include <cstring>

#include "engine/core/random/Random.h"

namespace zyn {
namespace profile_data {

// Reset values of the options (a new local data object).
constexpr uint8_t kResetBits1 = 1u << 1;                // vibration on
constexpr uint8_t kResetBits2 = (1u << 1) | (1u << 5);  // button hints, ranked preference
constexpr uint8_t kTelemetryBit = 1u << 4;
// The remainder runs from 0 to 100, and 25 of those 101 values count as sampled. The fixed draw
// 100 that the default constructor passes leaves remainder 100, so it does not sample.
constexpr uint32_t kTelemetryDrawModulo = 101;
constexpr uint32_t kTelemetryDrawBelow = 25;  // one profile in four samples damage
constexpr int32_t kResetDifficulty = 1;
constexpr int32_t kResetAimSensitivity = 5;
constexpr int32_t kResetSaveSlot = 1;
constexpr int32_t kResetMatchMode = 6;
constexpr float kResetVolume = 128.0f;
constexpr float kResetBrightness = 0.5f;
constexpr float kResetContrast = 0.5f;
constexpr float kResetScreenSize = 0.85f;
constexpr float kResetMouseSensitivity = 5.0f;
constexpr int16_t kNoDisplayChoice = -1;
constexpr int32_t kNoChapter = -1;

}  // namespace profile_data

void LoadoutBlock::Reset() {
  memset(this, 0, sizeof *this);
  memset(primaryUpgrades, kNoUpgrade, sizeof primaryUpgrades);
  memset(secondaryUpgrades, kNoUpgrade, sizeof secondaryUpgrades);
  for (uint32_t i = 0; i < kLoadoutSlots; ++i) {
    boosters[i] = kNoLoadoutItem;
    relics[i] = kNoLoadoutItem;
  }
}

bool LoadoutBlock::SameAs(const LoadoutBlock& other) const {
  return team == other.team && memcmp(characters, other.characters, sizeof characters) == 0 &&
         memcmp(primary, other.primary, sizeof primary) == 0 && memcmp(secondary, other.secondary, sizeof secondary) == 0 &&
         memcmp(thrown, other.thrown, sizeof thrown) == 0 &&
         memcmp(primaryUpgrades, other.primaryUpgrades, sizeof primaryUpgrades) == 0 &&
         memcmp(secondaryUpgrades, other.secondaryUpgrades, sizeof secondaryUpgrades) == 0 &&
         memcmp(selectedLoadout, other.selectedLoadout, sizeof selectedLoadout) == 0 &&
         memcmp(boosters, other.boosters, sizeof boosters) == 0 && memcmp(relics, other.relics, sizeof relics) == 0 &&
         memcmp(seenIds, other.seenIds, sizeof seenIds) == 0 &&
         memcmp(seenCategories, other.seenCategories, sizeof seenCategories) == 0;
}

uint32_t LoadoutBlock::ValidSelection(uint32_t side) const {
  const int8_t selected = selectedLoadout[side];
  // LoadImage takes this byte as saved, so its range is checked here: 4 stays 4, while 5 or -1
  // gives 0. The side itself is not checked and must be 0 or 1.
  return selected >= 0 && selected < static_cast<int8_t>(kLoadoutsPerSide) ? static_cast<uint32_t>(selected) : 0;
}

PlayerProfileData::PlayerProfileData() {
  memset(head, 0, sizeof head);
  loadout.Reset();
}

void PlayerProfileData::CopyFrom(const PlayerProfileData& other) {
  if (&other == this) return;
  loadout = other.loadout;
  set0 = other.set0;
  set1 = other.set1;
  set2 = other.set2;
  set4 = other.set4;
  set5 = other.set5;
  set3 = other.set3;
  set6 = other.set6;
  set7 = other.set7;
  set8 = other.set8;
}

// Sets 0 to 7 keep their values, so counters that still wait for an upload survive a reset;
// ResetKind is the way to clear them.
void PlayerProfileData::Reset() {
  loadout.Reset();
  set8.Reset();
}

// List index and set number differ in the middle: index 3 is set 4, index 4 is set 5 and index 5
// is set 3. Entries stand for the members themselves, so a reset through the list changes this
// object.
void PlayerProfileData::ListSets(BaseServerDataSet (&list)[kServerSetCount]) {
  list[0] = BaseServerDataSet(set0);
  list[1] = BaseServerDataSet(set1);
  list[2] = BaseServerDataSet(set2);
  list[3] = BaseServerDataSet(set4);
  list[4] = BaseServerDataSet(set5);
  list[5] = BaseServerDataSet(set3);
  list[6] = BaseServerDataSet(set6);
  list[7] = BaseServerDataSet(set7);
  list[8] = BaseServerDataSet(set8);
}

void PlayerProfileData::ResetKind(int kind) {
  BaseServerDataSet list[kServerSetCount];
  ListSets(list);
  ::zyn::ResetKind(list, kServerSetCount, kind);
}

void LocalPlayerProfileData::Reset() { Reset(GlobalRandom().Next()); }

void LocalPlayerProfileData::Reset(uint32_t draw) {
  using namespace profile_data;
  base.Reset();
  // Every table and field after the shared part is cleared, then the reset values go in.
  uint8_t* tail = reinterpret_cast<uint8_t*>(this) + offsetof(LocalPlayerProfileData, version);
  // The clear starts at version because the base must keep the sets its own reset spares. By the
  // asserted offsets it covers 9016 - 3664 = 5352 bytes, padding and reserved blocks included.
  memset(tail, 0, sizeof *this - offsetof(LocalPlayerProfileData, version));
  version = kVersion;
  ProfileOptions& o = options;
  o.bits1 = kResetBits1;
  // A draw of 125 leaves remainder 24 and sets the bit; 126 leaves 25 and keeps it clear.
  o.bits2 = kResetBits2 | (draw % kTelemetryDrawModulo < kTelemetryDrawBelow ? kTelemetryBit : 0);
  o.difficulty = kResetDifficulty;
  o.effectsVolume = o.secondVolume = o.musicVolume = kResetVolume;
  o.gamepadAimSensitivity = kResetAimSensitivity;
  o.saveSlot = kResetSaveSlot;
  o.secondSaveSlot = kResetSaveSlot;
  o.brightness = kResetBrightness;
  o.contrast = kResetContrast;
  o.screenSize = kResetScreenSize;
  o.displayChoice1 = o.displayChoice2 = kNoDisplayChoice;
  o.highestChapter = kNoChapter;
  o.matchMode = kResetMatchMode;
  o.mouseSensitivity = o.mouseAimSensitivity = kResetMouseSensitivity;
  o.voiceChatVolume = 0.0f;  // stored as 1 - volume: full volume
}

void LocalPlayerProfileData::CopyFrom(const LocalPlayerProfileData& other) {
  // memcpy must not be given overlapping ranges, so a copy onto itself has to stop here.
  if (&other == this) return;
  base.CopyFrom(other.base);
  const size_t tail = offsetof(LocalPlayerProfileData, version);
  memcpy(reinterpret_cast<uint8_t*>(this) + tail, reinterpret_cast<const uint8_t*>(&other) + tail, sizeof *this - tail);
}

bool LocalPlayerProfileData::LoadImage(const uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size < sizeof(LocalPlayerProfileData)) return false;
  uint32_t savedVersion = 0;
  // The version is copied out because bytes need not be aligned for a uint32_t. It is tested
  // before anything is overwritten, so a refusal leaves the object as it was.
  memcpy(&savedVersion, bytes + offsetof(LocalPlayerProfileData, version), sizeof savedVersion);
  if (savedVersion != kVersion) return false;
  // Every field is a plain number, so any bytes make a valid image; the head and the type
  // slots are not taken from the file.
  memcpy(static_cast<void*>(this), bytes, sizeof *this);
  memset(base.head, 0, sizeof base.head);
  base.set0.typeSlot = base.set1.typeSlot = base.set2.typeSlot = base.set3.typeSlot = 0;
  base.set4.typeSlot = base.set5.typeSlot = base.set6.typeSlot = base.set7.typeSlot = base.set8.typeSlot = 0;
  return true;
}

bool LocalPlayerProfileData::WriteImage(uint8_t* bytes, uint32_t size) const {
  if (bytes == nullptr || size < sizeof(LocalPlayerProfileData)) return false;
  // The raw copy relies on the head and type slots already being 0 in memory; nothing is cleared
  // on the way out.
  memcpy(bytes, static_cast<const void*>(this), sizeof *this);
  return true;
}

// The list entries refer to this object's own data_, so each constructor builds the list anew and
// the class forbids copying.
OnlinePlayerProfileData::OnlinePlayerProfileData(const PlayerProfileData& other) : data_(other) { BuildList(); }

OnlinePlayerProfileData::OnlinePlayerProfileData(const ServerEntity& entity) {
  BuildList();
  ReadServerSets(sets_, kServerSetCount, entity);
}

void OnlinePlayerProfileData::PrepareUpdate(const PlayerProfileData& local) {
  // Assigning, not adding, makes these sets hold just the increments of this upload, which
  // PutCountersBack can then hand back whole.
  data_.set0.AssignFrom(local.set0);
  data_.set1.AssignFrom(local.set1);
  data_.set2.AssignFrom(local.set2);
  data_.set3.AssignFrom(local.set3);
  snapshot_ = std::make_unique<Snapshot>();
  snapshot_->set4 = local.set4;
  snapshot_->set5 = local.set5;
  snapshot_->set6 = local.set6;
  snapshot_->set7 = local.set7;
  snapshot_->set8 = local.set8;
}

bool OnlinePlayerProfileData::WriteKindChanges(std::string& text, int kind) const {
  // Each writer takes this flag and returns it, so it carries from set to set whether a separator
  // is due and ends up as the result.
  bool separator = false;
  switch (kind) {
    case kServerKindCounters:
      for (const BaseServerDataSet& set : sets_)
        if (set.GetKind() == kServerKindCounters) separator = set.WriteNonDefault(text, separator);
      return separator;
    case kServerKindProfile:
      if (snapshot_ == nullptr) return false;
      separator = data_.set6.WriteChanged(text, snapshot_->set6, separator);
      separator = data_.set7.WriteChanged(text, snapshot_->set7, separator);
      return data_.set8.WriteChanged(text, snapshot_->set8, separator);
    case kServerKindFlags:
      if (snapshot_ == nullptr) return false;
      separator = data_.set4.WriteChanged(text, snapshot_->set4, separator);
      return data_.set5.WriteChanged(text, snapshot_->set5, separator);
    default:
      return false;
  }
}

void OnlinePlayerProfileData::FinishUpdate(bool succeeded) {
  if (succeeded && snapshot_ != nullptr) {
    data_.set6.AssignFrom(snapshot_->set6);
    data_.set7.AssignFrom(snapshot_->set7);
    data_.set8.AssignFrom(snapshot_->set8);
    // Flags are merged, not replaced: bits 0101 here and 0110 in the snapshot give 0111, so a bit
    // this copy already has is not lost.
    data_.set4.OrFrom(snapshot_->set4);
    data_.set5.OrFrom(snapshot_->set5);
  }
  snapshot_.reset();
}

// Adding keeps whatever the target has counted since: 3 there and 5 here make 8. The reset comes
// last, as a second call would otherwise add the same increments again.
void OnlinePlayerProfileData::PutCountersBack(PlayerProfileData& target) {
  target.set0.AddFrom(data_.set0);
  target.set1.AddFrom(data_.set1);
  target.set2.AddFrom(data_.set2);
  target.set3.AddFrom(data_.set3);
  ResetKind(kServerKindCounters);
}

}  // namespace zyn
