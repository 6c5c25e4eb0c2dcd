/*
 * Arranges mix groups in a tree and mirrors them onto the kit's channel groups, each with its own
 * chain of effect units. A group may have no kit group; its channels and its descendants' kit
 * groups then attach to the nearest ancestor that has one. Effects come in two kinds: those added
 * from a block are listed in effects_ under an id, while inserted ones are found by type by
 * walking the unit chain. Tag bits in each unit's user data guide that walk. Without a running kit
 * the tree links still work, but no units are made.
 */
#include "engine/sound/SoundMixGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound/LoudnessMeter.h"
#include "engine/sound/SoundSystem.h"

namespace zyn {

namespace {

constexpr uint32_t kMusicFlag = 1;  // the low flag byte: name the kit group "music"
constexpr uintptr_t kUnitTagMask = 3;  // user-word bits 0 and 1: an effect of ours
constexpr uintptr_t kUnitChainEnd = 6;  // bits 1 and 2 end the walk

// Null until the sound system is initialised, which callers take as the sign to do no kit work.
SoundKit* Kit() {
  SoundSystemState& state = GetSoundSystem();
  return state.initialised ? state.kit : nullptr;
}

// The kit's user-data pointer carries tag bits here, not an address, so it must not be
// dereferenced.
uintptr_t UserWord(KitDsp* unit) {
  void* data = nullptr;
  unit->GetUserData(&data);
  return reinterpret_cast<uintptr_t>(data);
}

void SetUserWord(KitDsp* unit, uintptr_t word) { unit->SetUserData(reinterpret_cast<void*>(word)); }

// Copying the bytes avoids any alignment demand on the block.
float FloatAt(const uint8_t* block, uint32_t offset) {
  float value;
  memcpy(&value, block + offset, 4);
  return value;
}

// Joins the unit's input to its outputs and takes it out.
void Unlink(KitDsp* unit) {
  unit->Remove();
  unit->Release();
}

}  // namespace

// One lock shared by the meters of every group. It is not recursive, so a caller holding it must
// not call GetLevel or AddToMeter.
std::mutex& AudioCriticalSection() {
  static std::mutex lock;
  return lock;
}

KitDsp* CreateEffectUnit(const SoundEffectBlock& block) {
  // Indexed by the block's kind. Entry 0 is a placeholder that the check below refuses, leaving
  // kinds 1 to 12.
  static constexpr int32_t kTypes[] = {0,
                                       kKitDspChorus,
                                       kKitDspCompressor,
                                       kKitDspDistortion,
                                       kKitDspEcho,
                                       kKitDspParamEq,
                                       kKitDspFlange,
                                       kKitDspHighpass,
                                       kKitDspLowpass,
                                       kKitDspNormalize,
                                       kKitDspPitchShift,
                                       kKitDspReverb,
                                       kKitDspLowpassSimple};
  SoundKit* kit = Kit();
  if (kit == nullptr || block.kind == 0 || block.kind >= std::size(kTypes)) return nullptr;
  KitDsp* unit = nullptr;
  if (kit->CreateDspByType(kTypes[block.kind], &unit) != kKitOk) return nullptr;
  // Tagged before anyone links it, so a chain walk can recognise the unit.
  SetUserWord(unit, SoundMixGroup::kUnitEffect);
  ApplyEffectParameters(unit, block);
  return unit;
}

// Maps a block's packed fields to the unit's parameter numbers, which often come in another order
// or scale. A block without parameters leaves the unit's settings as they are.
void ApplyEffectParameters(KitDsp* unit, const SoundEffectBlock& block) {
  const uint8_t* p = block.parameters.Get();
  if (p == nullptr) return;
  // Takes an index of a float, whereas u16 and byte take offsets in bytes.
  auto f = [&](uint32_t n) { return FloatAt(p, n * 4); };
  auto u16 = [&](uint32_t offset) {
    uint16_t value;
    memcpy(&value, p + offset, 2);
    return static_cast<float>(value);
  };
  auto byte = [&](uint32_t offset) { return static_cast<float>(p[offset]); };
  switch (block.kind) {
    // Float 0 goes to parameter 4 times 1000, so 0.04 becomes 40. Floats 1 to 3 fill parameters 5
    // to 7, and floats 4 to 7 fill parameters 0 to 3.
    case 1:
      unit->SetParameter(4, f(0) * 1000.0f);
      for (int32_t i = 1; i < 4; ++i) unit->SetParameter(4 + i, f(static_cast<uint32_t>(i)));
      for (int32_t i = 0; i < 4; ++i) unit->SetParameter(i, f(4 + static_cast<uint32_t>(i)));
      break;
    case 2:
      for (int32_t i = 0; i < 3; ++i) unit->SetParameter(i, f(static_cast<uint32_t>(i)));
      unit->SetParameter(3, f(3) * 100.0f);
      break;
    case 3: unit->SetParameter(0, f(0)); break;
    // The byte at offset 16 lies behind the four floats but belongs to parameter 2, which shifts
    // floats 2 and 3 to parameters 3 and 4.
    case 4:
      unit->SetParameter(0, f(0) * 1000.0f);
      unit->SetParameter(1, f(1));
      unit->SetParameter(2, byte(16));
      unit->SetParameter(3, f(2));
      unit->SetParameter(4, f(3));
      break;
    case 5:
      for (int32_t i = 0; i < 3; ++i) unit->SetParameter(i, f(static_cast<uint32_t>(i)));
      break;
    // The two pairs swap places: floats 0 and 1 set parameters 2 and 3, floats 2 and 3 set
    // parameters 0 and 1.
    case 6:
      unit->SetParameter(2, f(0));
      unit->SetParameter(3, f(1));
      unit->SetParameter(0, f(2));
      unit->SetParameter(1, f(3));
      break;
    case 7:
    case 8:
      unit->SetParameter(0, f(0));
      unit->SetParameter(1, f(1));
      break;
    case 9:
      unit->SetParameter(0, f(0) * 1000.0f);
      unit->SetParameter(1, f(1));
      unit->SetParameter(2, f(2));
      break;
    // Eight packed bytes: a float at 0, a 16-bit value at 4, then single bytes at 6 and 7.
    case 10:
      unit->SetParameter(0, f(0));
      unit->SetParameter(1, u16(4));
      unit->SetParameter(2, byte(6));
      unit->SetParameter(3, byte(7));
      break;
    // Five floats take 20 bytes, so the last parameter is the byte at offset 20.
    case 11:
      for (int32_t i = 0; i < 5; ++i) unit->SetParameter(i, f(static_cast<uint32_t>(i)));
      unit->SetParameter(5, byte(20));
      break;
    case 12: unit->SetParameter(0, f(0)); break;
    default: break;
  }
}

SoundMixGroup::~SoundMixGroup() {
  if (IsLive()) Release();
}

// Links the group under its parent and, unless the index is -1, gives it a kit group. With index
// -1 it stays a plain tree node until AddEffect needs a kit group.
void SoundMixGroup::Init(SoundMixGroup* parent, const char* name, int64_t index, uint32_t flags) {
  children_.clear();
  effects_.clear();
  index_ = index;
  if (Kit() != nullptr) {
    // The parent is set first because CreateKitGroup climbs from it to find where to attach.
    if (parent != nullptr) SetParent(parent);
    if (index != -1) CreateKitGroup(name, flags);
  } else {
    parent_ = parent;
    if (parent != nullptr) parent->children_.push_back(this);
  }
  marker_ = kMarker;
  std::lock_guard<std::mutex> hold(AudioCriticalSection());
  memset(meterSums_, 0, sizeof(meterSums_));
  memset(meterCounts_, 0, sizeof(meterCounts_));
}

void SoundMixGroup::CreateKitGroup(const char* name, uint32_t flags) {
  SoundKit* kit = Kit();
  if (kit == nullptr || kitGroup_ != nullptr) return;
  const char* groupName = (flags & 0xFF) == kMusicFlag ? "music" : name;
  if (kit->CreateChannelGroup(groupName, &kitGroup_) != kKitOk) return;
  KitDsp* head = nullptr;
  kitGroup_->GetDspHead(&head);
  SetUserWord(head, flags | kUnitHead);
  KitChannelGroup* above = nullptr;
  // Climbs past ancestors that have no kit group; if none has one, the group goes under the master
  // group.
  for (SoundMixGroup* up = parent_; up != nullptr && above == nullptr; up = up->parent_) above = up->kitGroup_;
  if (above == nullptr) kit->GetMasterChannelGroup(&above);
  above->AddGroup(kitGroup_);
}

// Moves the group in the tree and, if it has a kit group, in the kit as well. A null parent puts
// the kit group under the master group.
void SoundMixGroup::SetParent(SoundMixGroup* parent) {
  if (parent == parent_) return;
  LeaveParent();
  parent_ = parent;
  if (parent != nullptr && std::find(parent->children_.begin(), parent->children_.end(), this) == parent->children_.end()) {
    parent->children_.push_back(this);
  }
  if (kitGroup_ == nullptr) return;
  // The kit group moves: its effect units are made anew under the new parent.
  for (Effect& effect : effects_) {
    Unlink(effect.unit);
    effect.unit = nullptr;
  }
  KitChannelGroup* above = nullptr;
  for (SoundMixGroup* up = parent_; up != nullptr && above == nullptr; up = up->parent_) above = up->kitGroup_;
  if (above == nullptr && Kit() != nullptr) Kit()->GetMasterChannelGroup(&above);
  if (above != nullptr) above->AddGroup(kitGroup_);
  for (Effect& effect : effects_) {
    // Rebuilt from the stored block, so the block must still be valid whenever the group moves.
    effect.unit = CreateEffectUnit(*effect.block);
    if (effect.unit != nullptr) AddUnitToKitGroup(effect.unit);
  }
}

void SoundMixGroup::LeaveParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

// Detaches the group from everything and frees its kit objects. Children lose just their parent
// link; their kit groups are not moved here. A second call finds nothing left to free.
void SoundMixGroup::Release() {
  for (SoundMixGroup* child : children_) child->parent_ = nullptr;
  children_.clear();
  // Units go before the kit group that holds them.
  ReleaseHeadUnit();
  marker_ = 0;
  LeaveParent();
  for (Effect& effect : effects_) {
    if (effect.unit != nullptr) Unlink(effect.unit);
  }
  effects_.clear();
  if (kitGroup_ != nullptr && Kit() != nullptr) kitGroup_->Release();
  kitGroup_ = nullptr;
}

// Sends the channel to the nearest kit group, starting with this group's own. If there is none up
// to the root, the channel keeps its current group but is still remembered.
void SoundMixGroup::RouteChannel(KitChannel channel) {
  for (SoundMixGroup* group = this; group != nullptr; group = group->parent_) {
    if (group->kitGroup_ != nullptr) {
      channel.SetChannelGroup(group->kitGroup_);
      break;
    }
  }
  lastChannel_ = channel;
}

void SoundMixGroup::AddUnitToKitGroup(KitDsp* unit) { kitGroup_->AddDsp(unit, nullptr); }

// Returns an id from 1 up, or 0 on failure. The block pointer is kept and read again later, so the
// block must outlive the effect.
int32_t SoundMixGroup::AddEffect(const SoundEffectBlock* block) {
  SoundKit* kit = Kit();
  if (kit == nullptr || block == nullptr) return 0;
  // A group made with index -1 gets its kit group here, because effects need one to sit on.
  if (kitGroup_ == nullptr) {
    if (kit->CreateChannelGroup("SoundEffect", &kitGroup_) != kKitOk) return 0;
    KitDsp* head = nullptr;
    kitGroup_->GetDspHead(&head);
    // With every bit set, FindEffectUnit neither returns this unit nor stops at it.
    SetUserWord(head, static_cast<uintptr_t>(-1));
    KitChannelGroup* above = nullptr;
    for (SoundMixGroup* up = parent_; up != nullptr && above == nullptr; up = up->parent_) above = up->kitGroup_;
    if (above == nullptr) kit->GetMasterChannelGroup(&above);
    above->AddGroup(kitGroup_);
  }
  KitDsp* unit = CreateEffectUnit(*block);
  if (unit == nullptr) return 0;
  int32_t id = 1;
  // One above the highest id in use: 1 and 3 give 4. Ids are unique among current effects, but
  // removing the highest makes its id available again.
  for (const Effect& effect : effects_) id = std::max(id, effect.id + 1);
  effects_.push_back({id, unit, block});
  AddUnitToKitGroup(unit);
  return id;
}

// An unknown id changes nothing.
void SoundMixGroup::RemoveEffect(int32_t id) {
  for (size_t i = 0; i < effects_.size(); ++i) {
    if (effects_[i].id != id) continue;
    if (effects_[i].unit != nullptr) Unlink(effects_[i].unit);
    effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Null may mean an unknown id or an entry whose unit could not be made.
KitDsp* SoundMixGroup::EffectUnit(int32_t id) const {
  for (const Effect& effect : effects_) {
    if (effect.id == id) return effect.unit;
  }
  return nullptr;
}

void SoundMixGroup::ChangeEffect(const SoundEffectBlock* block, bool structural) {
  if (!structural) {
    for (Effect& effect : effects_) {
      // Compared by address, so several entries sharing one block are handled together.
      if (effect.block != block) continue;
      if (effect.unit != nullptr) Unlink(effect.unit);
      effect.unit = CreateEffectUnit(*block);
      if (effect.unit != nullptr && kitGroup_ != nullptr) AddUnitToKitGroup(effect.unit);
    }
  }
  // Covers the whole list, so effects using other blocks are refreshed from their own data too.
  for (Effect& effect : effects_) {
    if (effect.unit != nullptr) ApplyEffectParameters(effect.unit, *effect.block);
  }
}

bool SoundMixGroup::CreateHeadUnit() {
  SoundKit* kit = Kit();
  // Checked before the kit, so repeated calls succeed without adding a second unit.
  if (headUnit_ != nullptr) return true;
  if (kit == nullptr || kitGroup_ == nullptr) return false;
  if (kit->CreateDspByType(kKitDspMixer, &headUnit_) != kKitOk) return false;
  SetUserWord(headUnit_, kUnitHead);
  kitGroup_->AddDsp(headUnit_, nullptr);
  return true;
}

// On success the group owns the unit, and ReleaseHeadUnit will free it; on false it remains the
// caller's.
bool SoundMixGroup::AttachHeadUnit(KitDsp* unit) {
  if (headUnit_ != nullptr || kitGroup_ == nullptr || unit == nullptr) return false;
  headUnit_ = unit;
  kitGroup_->AddDsp(headUnit_, nullptr);
  return true;
}

void SoundMixGroup::ReleaseHeadUnit() {
  if (headUnit_ == nullptr) return;
  // The meter is told while the pointer still names a live unit.
  ForgetLoudnessMeter(headUnit_);
  if (Kit() != nullptr) Unlink(headUnit_);
  headUnit_ = nullptr;
}

// Root mean square over the bands, weighted by samples: sums 2 and 6 with 100 samples each give
// sqrt(8 / 200) = 0.2. Without samples it returns 0 and avoids the division.
float SoundMixGroup::GetLevel() {
  std::lock_guard<std::mutex> hold(AudioCriticalSection());
  float sum = 0.0f;
  uint32_t count = 0;
  for (uint32_t i = 0; i < kMeterBands; ++i) {
    sum += meterSums_[i];
    count += meterCounts_[i];
  }
  return count == 0 ? 0.0f : std::sqrt(sum / static_cast<float>(count));
}

// Treats the bands as a ring: each entry replaces the oldest, and the index wraps to 0 after the
// last band.
void SoundMixGroup::RecordMeterEntry(float sumOfSquares, uint32_t samples) {
  meterSums_[meterNext_] = sumOfSquares;
  meterCounts_[meterNext_] = samples;
  meterNext_ = (meterNext_ + 1) % kMeterBands;
}

// Adds to the band instead of replacing it; a band out of range is dropped.
void SoundMixGroup::AddToMeter(uint32_t band, float sumOfSquares, uint32_t samples) {
  if (band >= kMeterBands) return;
  std::lock_guard<std::mutex> hold(AudioCriticalSection());
  meterSums_[band] += sumOfSquares;
  meterCounts_[band] += samples;
}

KitDsp* SoundMixGroup::ChainStart() const {
  if (kitGroup_ == nullptr) return nullptr;
  KitDsp* head = nullptr;
  kitGroup_->GetDspHead(&head);
  return head;
}

KitDsp* SoundMixGroup::FindEffectUnit(int32_t dspType) {
  // Down the chain through each unit's first input; a head or group unit ends it.
  KitDsp* unit = ChainStart();
  if (unit == nullptr) return nullptr;
  // The search begins below the head, and the guard stops it after 64 units.
  unit->GetInput(0, &unit, nullptr);
  for (int32_t guard = 0; unit != nullptr && guard < 64; ++guard) {
    const uintptr_t word = UserWord(unit);
    int32_t type = 0;
    unit->GetType(&type);
    // The word's low three bits decide: 1, 2, 3 or 5 can match by type, 4 ends the search, and 0,
    // 6 or 7 are stepped over.
    if ((word & kUnitTagMask) != 0 && (word & kUnitChainEnd) != kUnitChainEnd && type == dspType) return unit;
    if ((word & kUnitChainEnd) != 0 && (word & kUnitTagMask) == 0) return nullptr;
    KitDsp* next = nullptr;
    if (unit->GetInput(0, &next, nullptr) != kKitOk) return nullptr;
    unit = next;
  }
  return nullptr;
}

// Places one unit of a type in the chain. If the type is found already, that unit is returned
// untouched and the position and parameters are ignored. New units are not listed in effects_; the
// methods below find them by type.
KitDsp* SoundMixGroup::InsertEffect(int32_t dspType, int32_t position, const float* parameters) {
  SoundKit* kit = Kit();
  if (kit == nullptr || kitGroup_ == nullptr) return nullptr;
  if (KitDsp* found = FindEffectUnit(dspType)) return found;
  KitDsp* unit = nullptr;
  if (kit->CreateDspByType(dspType, &unit) != kKitOk) return nullptr;
  SetUserWord(unit, kUnitTable);
  // After the position-th unit of the chain (the head, or the extra head unit, for 0).
  KitDsp* after = headUnit_ != nullptr ? headUnit_ : ChainStart();
  // A position past the end settles on the last unit. For head, A, B, position 1 stops at A and
  // yields head, A, new unit, B.
  for (int32_t i = 0; i < position && after != nullptr; ++i) {
    KitDsp* next = nullptr;
    if (after->GetInput(0, &next, nullptr) != kKitOk || next == nullptr) break;
    after = next;
  }
  KitDsp* below = nullptr;
  after->GetInput(0, &below, nullptr);
  // The old link is cut first, so that the signal from below passes through the new unit alone.
  // Just the first input is rerouted.
  if (below != nullptr) after->DisconnectFrom(below);
  after->AddInput(unit, nullptr);
  if (below != nullptr) unit->AddInput(below, nullptr);
  // The unit is linked by hand, not through AddDsp, so it is switched on explicitly.
  unit->SetActive(true);
  int32_t count = 0;
  unit->GetNumParameters(&count);
  // The array must hold as many floats as the unit has parameters; null leaves its settings
  // unchanged.
  for (int32_t i = 0; parameters != nullptr && i < count; ++i) unit->SetParameter(i, parameters[i]);
  return unit;
}

// False means the chain has no such unit.
bool SoundMixGroup::RemoveEffectUnit(int32_t dspType) {
  KitDsp* unit = FindEffectUnit(dspType);
  if (unit == nullptr) return false;
  Unlink(unit);
  return true;
}

// False covers both a missing unit and a parameter the kit refuses.
bool SoundMixGroup::SetEffectParameter(int32_t dspType, int32_t index, float value) {
  KitDsp* unit = FindEffectUnit(dspType);
  return unit != nullptr && unit->SetParameter(index, value) == kKitOk;
}

bool SoundMixGroup::SetEffectBypass(int32_t dspType, bool bypass) {
  KitDsp* unit = FindEffectUnit(dspType);
  if (unit == nullptr || (UserWord(unit) & kUnitTagMask) == 0) return false;
  // Unlike removal, bypassing keeps the unit linked in the chain.
  return unit->SetBypass(bypass) == kKitOk;
}

}  // namespace zyn
