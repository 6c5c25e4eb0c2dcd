// The options and progress fields of the profile: one getter and one setter dispatch keyed
// by option number for the option screens, the setters that apply an option to the game at
// once, the defaults of a new profile and the pass that applies every option after a load.
#include <algorithm>
#include <cstring>

#include "game/player/records/PlayerTraitSet.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {
namespace profile_options {

// Option bits 1.
constexpr uint32_t kPadInvertY = 0;
constexpr uint32_t kVibration = 1;
constexpr uint32_t kCalibrated = 2;
constexpr uint32_t kDisplayOption = 3;
constexpr uint32_t kSubtitles = 4;
constexpr uint32_t kMouseInvertY = 5;
constexpr uint32_t kSmoothing = 6;
constexpr uint32_t kAimMode = 7;
// Option bits 2.
constexpr uint32_t kRunMode = 0;
constexpr uint32_t kButtonHints = 1;
constexpr uint32_t kSocialSharing = 2;
constexpr uint32_t kMembersPrompt = 3;
// Option bits 3.
constexpr uint32_t kPadInvertX = 0;
constexpr uint32_t kPadInvertAimY = 1;
constexpr uint32_t kPadInvertAimX = 2;
constexpr uint32_t kMouseInvertX = 3;
constexpr uint32_t kMouseInvertAimY = 4;
constexpr uint32_t kMouseInvertAimX = 5;
constexpr uint32_t kPushToTalk = 6;
// The breadcrumb byte's bit.
constexpr uint32_t kBreadcrumb = 0;

constexpr int32_t kDifficulties = 3;
constexpr int32_t kDefaultDifficulty = 1;
// Used by SetDifficulty, which in this state stores a new difficulty without adding to the change
// count.
constexpr int32_t kDifficultyUncountedState = 3;  // the top-level state that does not count changes
constexpr int32_t kDefaultAimSensitivity = 5;
constexpr int32_t kMinAimSensitivity = 0;
constexpr int32_t kMaxAimSensitivity = 10;
constexpr int32_t kDefaultSaveSlot = 1;
constexpr float kDefaultBrightness = 1.0f;
constexpr float kDefaultContrast = 0.5f;
constexpr float kDefaultMouseSensitivity = 5.0f;
constexpr float kDefaultVolume = 128.0f;
constexpr float kMaxVolume = 128.0f;
constexpr float kMouseRateStep = 0.0001f;  // a rate is (value + 1) x this
constexpr float kAimScaleUp = 0.3f;        // per level above 5
constexpr float kAimScaleDown = 0.125f;    // per level below 5
constexpr uint32_t kRumblePad = 0;
constexpr uint32_t kRumbleStrength = 180;
constexpr uint32_t kRumbleLength = 15;
constexpr int32_t kNoLanguage = -1;
constexpr uint32_t kBusMusic = 0;
constexpr uint32_t kBusEffects = 1;
constexpr uint32_t kBusSecond = 2;
constexpr uint32_t kContentAnnouncements = 128;
constexpr uint32_t kTraits = 256;
constexpr uint32_t kChainSlots = 4;
// The item kind of each chain slot: slot 0 takes kind 14, slot 1 kind 2, slot 2 kind 0 and slot 3
// kind 1. The saved weaponChain values use the same slots, so a new order here would give saved
// progress to other chains.
constexpr uint32_t kChainKinds[kChainSlots] = {14, 2, 0, 1};
constexpr uint32_t kContentFlagBits = 32;
// An earlier profile version kept the mouse sensitivities as whole numbers 1..10.
constexpr uint32_t kOldSensitivityMin = 1;
constexpr uint32_t kOldSensitivityMax = 10;

// Ties an option number to the byte and bit that hold it. GetOption answers from this table before
// it looks at anything else, while SetOption uses it last, for options that need no more than the
// bit stored.
struct BitOption {
  uint32_t number;
  uint8_t ProfileOptions::*field;
  uint32_t bit;
  bool inverse;   // the option is the bit's inverse
  bool fallback;  // the getter's answer without local data
};
constexpr BitOption kBitOptions[] = {
    {kProfileOptionSubtitles, &ProfileOptions::bits1, kSubtitles, false, false},
    {kProfileOptionVoiceAlwaysSend, &ProfileOptions::bits3, kPushToTalk, true, true},
    {kProfileOptionMouseInvertY, &ProfileOptions::bits1, kMouseInvertY, false, false},
    {kProfileOptionMouseInvertX, &ProfileOptions::bits3, kMouseInvertX, false, false},
    {kProfileOptionMouseInvertAimY, &ProfileOptions::bits3, kMouseInvertAimY, false, false},
    {kProfileOptionMouseInvertAimX, &ProfileOptions::bits3, kMouseInvertAimX, false, false},
    {kProfileOptionMouseSmoothing, &ProfileOptions::bits1, kSmoothing, false, false},
    {kProfileOptionAimMode, &ProfileOptions::bits1, kAimMode, false, false},
    {kProfileOptionRunMode, &ProfileOptions::bits2, kRunMode, false, false},
    {kProfileOptionShowButtonHints, &ProfileOptions::bits2, kButtonHints, false, true},
    {kProfileOptionPadInvertY, &ProfileOptions::bits1, kPadInvertY, false, false},
    {kProfileOptionPadInvertX, &ProfileOptions::bits3, kPadInvertX, false, false},
    {kProfileOptionPadInvertAimY, &ProfileOptions::bits3, kPadInvertAimY, false, false},
    {kProfileOptionPadInvertAimX, &ProfileOptions::bits3, kPadInvertAimX, false, false},
    {kProfileOptionVibration, &ProfileOptions::bits1, kVibration, false, true},
};

const BitOption* FindBitOption(uint32_t number) {
  for (const BitOption& option : kBitOptions)
    if (option.number == number) return &option;
  return nullptr;
}

// The added 1 keeps the rate above zero at value 0: value 0 gives 0.0001 and the default 5 gives
// 0.0006.
float MouseRate(float value) { return (value + 1.0f) * kMouseRateStep; }

// A screen's value as a whole number; NaN and values past the 32-bit range give 0 and the
// range's ends.
int32_t ToWhole(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  // NaN is the one value not equal to itself. It has to be caught first, as clamp would let it
  // through and converting it to an integer is undefined.
  if (!(value == value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

// A stored sensitivity: its bits read as a whole number 1..10 come from an earlier version.
float ConvertOldSensitivity(float stored) {
  // Copies the bits without converting them. An old 5 has the bit pattern 5, which as a float is a
  // tiny number near zero, and becomes 5.0. A real 5.0 has a bit pattern far above 10 and is kept,
  // as is 0.0 with its pattern of 0.
  uint32_t bits = 0;
  memcpy(&bits, &stored, sizeof bits);
  return bits >= kOldSensitivityMin && bits <= kOldSensitivityMax ? static_cast<float>(bits) : stored;
}

}  // namespace profile_options

bool PlayerProfile::OptionBit(uint8_t ProfileOptions::*field, uint32_t bit, bool fallback) const {
  // Without local data the caller's fallback is the answer, so each getter picks its own default
  // here.
  if (local_ == nullptr) return fallback;
  return ((local_->options.*field >> bit) & 1u) != 0;
}

void PlayerProfile::SetOptionBit(uint8_t ProfileOptions::*field, uint32_t bit, bool on) {
  if (local_ == nullptr) return;
  uint8_t& bits = local_->options.*field;
  // The mask is worked out in unsigned int and cast back to the byte. The other seven bits keep
  // their values, which matters because unrelated options share a byte.
  bits = static_cast<uint8_t>(on ? bits | (1u << bit) : bits & ~(1u << bit));
}

float PlayerProfile::GetOption(uint32_t option) {
  using namespace profile_options;
  if (const BitOption* bit = FindBitOption(option)) {
    // The table's fallback is the option's answer, not the bit's, so for an inverse option it is
    // turned round here and back again below. Without local data kProfileOptionVoiceAlwaysSend
    // passes false, gets false and answers 1.
    const bool value = OptionBit(bit->field, bit->bit, bit->inverse ? !bit->fallback : bit->fallback);
    return (bit->inverse ? !value : value) ? 1.0f : 0.0f;
  }
  const ProfileOptions* o = local_ != nullptr ? &local_->options : nullptr;
  switch (option) {
    case kProfileOptionDifficulty:
      return static_cast<float>(GetDifficulty());
    case kProfileOptionTextLanguage:
      return static_cast<float>(GetProfileServices().GetCurrentLanguage());
    case kProfileOptionSfxVolume:
      return o != nullptr ? o->effectsVolume : kDefaultVolume;
    case kProfileOptionMusicVolume:
      return o != nullptr ? o->musicVolume : kDefaultVolume;
    case kProfileOptionVoiceVolume:
      return GetVoiceChatVolume();
    case kProfileOptionMouseSensitivity:
      return o != nullptr ? o->mouseSensitivity : kDefaultMouseSensitivity;
    case kProfileOptionMouseAimSensitivity:
      return o != nullptr ? o->mouseAimSensitivity : kDefaultMouseSensitivity;
    case kProfileOptionPadAimSensitivity:
      return static_cast<float>(o != nullptr ? o->gamepadAimSensitivity : kDefaultAimSensitivity);
    default:
      return 0.0f;
  }
}

// Options that the game must hear about at once go to their own setters. The rest reach the bit
// table at the end, where nothing but the stored bit changes. A number found in neither place,
// such as kProfileOptionTextLanguage, is ignored.
void PlayerProfile::SetOption(uint32_t option, float value) {
  using namespace profile_options;
  const bool on = value != 0.0f;
  switch (option) {
    case kProfileOptionDifficulty: SetDifficulty(ToWhole(value)); return;
    case kProfileOptionSubtitles: SetSubtitles(on); return;
    case kProfileOptionSfxVolume:
    case kProfileOptionMusicVolume: SetVolume(option, value); return;
    case kProfileOptionVoiceVolume: SetVoiceChatVolume(value); return;
    case kProfileOptionMouseSensitivity: SetMouseSensitivity(value); return;
    case kProfileOptionMouseAimSensitivity: SetMouseAimSensitivity(value); return;
    case kProfileOptionMouseSmoothing: SetMouseSmoothing(on); return;
    case kProfileOptionRunMode: SetRunMode(on); return;
    case kProfileOptionShowButtonHints: SetShowButtonHints(on); return;
    case kProfileOptionVibration: SetVibration(on, false); return;
    case kProfileOptionPadAimSensitivity: SetGamepadAimSensitivity(ToWhole(value)); return;
    default: break;
  }
  if (const BitOption* bit = FindBitOption(option)) SetOptionBit(bit->field, bit->bit, bit->inverse ? !on : on);
}

// Repairs as it reads: a stored difficulty outside 0 to 2 is replaced by 1 in the profile itself,
// not just in the answer.
int32_t PlayerProfile::GetDifficulty() {
  using namespace profile_options;
  if (local_ == nullptr) return kDefaultDifficulty;
  int32_t& stored = local_->options.difficulty;
  if (stored < 0 || stored >= kDifficulties) stored = kDefaultDifficulty;
  return stored;
}

void PlayerProfile::SetDifficulty(int32_t difficulty) {
  using namespace profile_options;
  if (difficulty < 0 || difficulty >= kDifficulties) difficulty = kDefaultDifficulty;
  ProfileServices& game = GetProfileServices();
  if (local_ != nullptr) {
    // Compared before the new value is stored, so that setting the same difficulty again is not
    // counted as a change.
    if (local_->options.difficulty != difficulty && game.GetTopStateNumber() != kDifficultyUncountedState) {
      local_->base.set2.values[kBzDiff] += 1;
      local_->base.set2.changed = 1;
    }
    local_->options.difficulty = difficulty;
  }
  // Runs without local data too, so the game follows the choice when there is no profile to keep
  // it in.
  game.SetDifficulty(difficulty);
}

void PlayerProfile::CountNewGame(int32_t difficulty) {
  // The statistics' first three values count the new games of each difficulty.
  if (local_ == nullptr || difficulty < 0 || difficulty >= profile_options::kDifficulties) return;
  local_->base.set2.values[difficulty] += 1;
  local_->base.set2.changed = 1;
}

void PlayerProfile::SetVibration(bool on, bool preview) {
  using namespace profile_options;
  // Read before the bit is written; afterwards the old state would be gone, and the preview rumble
  // is meant for a change from off to on.
  const bool was = GetVibration();
  SetOptionBit(&ProfileOptions::bits1, kVibration, on);
  ProfileServices& game = GetProfileServices();
  game.SetVibration(on);
  if (on && !was && preview) game.PadRumble(kRumblePad, kRumbleStrength, kRumbleLength);
}

void PlayerProfile::SetSubtitles(bool on) {
  using namespace profile_options;
  SetOptionBit(&ProfileOptions::bits1, kSubtitles, on);
  ProfileServices& game = GetProfileServices();
  // One value carries both facts: a language turns subtitles on, and kNoLanguage turns them off.
  game.SetSubtitleLanguage(on ? game.GetCurrentLanguage() : kNoLanguage);
}

void PlayerProfile::SetRunMode(bool on) {
  SetOptionBit(&ProfileOptions::bits2, profile_options::kRunMode, on);
  // The game's flag has the opposite sense of the stored bit.
  GetProfileServices().SetRunFlag(!on);
}

void PlayerProfile::SetShowButtonHints(bool on) {
  if (local_ == nullptr) return;
  SetOptionBit(&ProfileOptions::bits2, profile_options::kButtonHints, on);
  GetProfileServices().SetButtonHints(on);
}

void PlayerProfile::SetMouseSmoothing(bool on) {
  if (local_ == nullptr) return;
  SetOptionBit(&ProfileOptions::bits1, profile_options::kSmoothing, on);
  GetProfileServices().SetMouseSmoothing(on);
}

void PlayerProfile::SetGamepadAimSensitivity(int32_t level) {
  using namespace profile_options;
  // The level picks an entry of the player's sensitivity table: one from a broken save is
  // kept to the levels there are.
  level = std::clamp(level, kMinAimSensitivity, kMaxAimSensitivity);
  if (local_ != nullptr) local_->options.gamepadAimSensitivity = level;
  ProfileServices& game = GetProfileServices();
  float scale = 0.0f;
  // The player's own table comes first. Without an entry the scale is worked out around 1.0 at
  // level 5, with a bigger step above than below: level 10 gives 1 + 5 x 0.3 = 2.5, and level 0
  // gives 1 - 5 x 0.125 = 0.375.
  if (!game.GetPlayerAimScale(level, &scale)) {
    scale = level > kDefaultAimSensitivity ? 1.0f + static_cast<float>(level - kDefaultAimSensitivity) * kAimScaleUp
                                           : 1.0f - static_cast<float>(kDefaultAimSensitivity - level) * kAimScaleDown;
  }
  game.SetAimScale(scale);
}

void PlayerProfile::SetContrast(float contrast) {
  if (local_ != nullptr) local_->options.contrast = contrast;
  GetProfileServices().SetContrast(contrast);
}

float PlayerProfile::GetContrast() const {
  return local_ != nullptr ? local_->options.contrast : profile_options::kDefaultContrast;
}

bool PlayerProfile::IsCalibrated() const { return OptionBit(&ProfileOptions::bits1, profile_options::kCalibrated, false); }

void PlayerProfile::SetCalibrated(bool calibrated) {
  SetOptionBit(&ProfileOptions::bits1, profile_options::kCalibrated, calibrated);
}

bool PlayerProfile::IsMembersPromptDone() const {
  return OptionBit(&ProfileOptions::bits2, profile_options::kMembersPrompt, false);
}

void PlayerProfile::SetMembersPromptDone() { SetOptionBit(&ProfileOptions::bits2, profile_options::kMembersPrompt, true); }

bool PlayerProfile::GetShareEnabled() const {
  return OptionBit(&ProfileOptions::bits2, profile_options::kSocialSharing, false);
}

void PlayerProfile::SetShareEnabled(bool on) { SetOptionBit(&ProfileOptions::bits2, profile_options::kSocialSharing, on); }

bool PlayerProfile::GetBreadcrumbFlag() const {
  return OptionBit(&ProfileOptions::breadcrumbs, profile_options::kBreadcrumb, false);
}

int32_t PlayerProfile::GetSaveSlot() const {
  return local_ != nullptr ? local_->options.saveSlot : profile_options::kDefaultSaveSlot;
}

void PlayerProfile::SetSaveSlot(int32_t slot) {
  if (local_ != nullptr) local_->options.saveSlot = slot;
}

int32_t PlayerProfile::GetSecondSaveSlot() const {
  return local_ != nullptr ? local_->options.secondSaveSlot : profile_options::kDefaultSaveSlot;
}

// Sets one of three volumes and its bus. Any option number other than the effects and music ones
// means the second volume, which is why the reset and apply passes call this with 0. Without local
// data nothing is stored, but the bus gain is still set.
void PlayerProfile::SetVolume(uint32_t option, float volume) {
  using namespace profile_options;
  volume = std::clamp(volume, 0.0f, kMaxVolume);
  float* field = nullptr;
  uint32_t bus = kBusSecond;
  if (option == kProfileOptionSfxVolume) {
    bus = kBusEffects;
    if (local_ != nullptr) field = &local_->options.effectsVolume;
  } else if (option == kProfileOptionMusicVolume) {
    bus = kBusMusic;
    if (local_ != nullptr) field = &local_->options.musicVolume;
  } else if (local_ != nullptr) {
    field = &local_->options.secondVolume;
  }
  if (field != nullptr) *field = volume;
  // Volumes are stored from 0 to 128 and the bus takes 0 to 1, so 64 gives a gain of 0.5.
  GetProfileServices().SetBusGain(bus, volume / kMaxVolume);
}

void PlayerProfile::SetMouseSensitivity(float value) {
  if (local_ == nullptr) return;
  local_->options.mouseSensitivity = value;
  GetProfileServices().SetMouseRate(profile_options::MouseRate(value));
}

void PlayerProfile::SetMouseAimSensitivity(float value) {
  if (local_ == nullptr) return;
  local_->options.mouseAimSensitivity = value;
  GetProfileServices().SetMouseAimRate(profile_options::MouseRate(value));
}

float PlayerProfile::GetBrightness() const {
  return local_ != nullptr ? local_->options.brightness : profile_options::kDefaultBrightness;
}

void PlayerProfile::SetBrightness(float brightness) {
  if (local_ != nullptr) local_->options.brightness = brightness;
}

bool PlayerProfile::GetDisplayOption() const {
  return OptionBit(&ProfileOptions::bits1, profile_options::kDisplayOption, true);
}

void PlayerProfile::SetDisplayOption(bool on) { SetOptionBit(&ProfileOptions::bits1, profile_options::kDisplayOption, on); }

void PlayerProfile::SetScreenSize(float size) {
  if (local_ == nullptr) return;
  const bool changed = local_->options.screenSize != size;
  local_->options.screenSize = size;
  // The new size is stored before this call, and setting the same size again does not cause an
  // update.
  if (changed) GetProfileServices().UpdateScreenInfo();
}

float PlayerProfile::GetVoiceChatVolume() const {
  if (local_ == nullptr) return 1.0f;
  // The stored value is a reduction and not a volume: 0 means full volume and 0.75 reads as 0.25.
  // SetVoiceChatVolume turns it round the same way, so the two must be changed together. A zeroed
  // field therefore means full volume.
  return 1.0f - std::clamp(local_->options.voiceChatVolume, 0.0f, 1.0f);
}

void PlayerProfile::SetVoiceChatVolume(float volume) {
  if (local_ != nullptr) local_->options.voiceChatVolume = 1.0f - std::clamp(volume, 0.0f, 1.0f);
}

bool PlayerProfile::IsContentAnnounced(uint32_t entry) const {
  // Without data, or past the last entry, content counts as announced, so a caller that announces
  // what is still unannounced stays quiet.
  if (local_ == nullptr || entry >= profile_options::kContentAnnouncements) return true;
  return local_->options.contentAnnounced[entry] != 0;
}

void PlayerProfile::SetContentAnnounced(uint32_t entry) {
  if (local_ != nullptr && entry < profile_options::kContentAnnouncements) local_->options.contentAnnounced[entry] = 1;
}

void PlayerProfile::MarkTraitGained(uint32_t trait) {
  // A trait already marked returns here, which saves a needless save request when it is gained
  // again.
  if (local_ == nullptr || trait >= profile_options::kTraits || local_->options.gainedTraits[trait] != 0) return;
  local_->options.gainedTraits[trait] = 1;
  GetProfileServices().RequestProfileSave(false);
}

bool PlayerProfile::IsTraitGained(uint32_t trait) const {
  return local_ != nullptr && trait < profile_options::kTraits && local_->options.gainedTraits[trait] != 0;
}

// Gives the marked traits to a player object from the profile. It reads the marks and does not
// change them, so it can be run for each new player object.
void PlayerProfile::ReapplyTraits(PlayerInfo& info) const {
  if (local_ == nullptr) return;
  for (uint32_t trait = 0; trait < profile_options::kTraits; ++trait)
    if (local_->options.gainedTraits[trait] != 0) info.traits.Gain(trait);
}

// Moves the saved stage of a weapon chain up to the given item. The item kind picks the slot and
// the item's place in that slot's id list is the stage. An item that is not in the list changes
// nothing.
void PlayerProfile::RaiseWeaponChain(uint32_t itemKind, uint16_t itemId) {
  using namespace profile_options;
  if (local_ == nullptr) return;
  for (uint32_t slot = 0; slot < kChainSlots; ++slot) {
    if (kChainKinds[slot] != itemKind) continue;
    const uint16_t* ids = nullptr;
    const uint32_t count = GetProfileServices().GetWeaponChain(slot, &ids);
    for (uint32_t i = 0; i < count && ids != nullptr; ++i) {
      if (ids[i] != itemId) continue;
      // The stage can rise but not fall: with stage 1 saved, the item at place 3 makes it 3, while
      // the item at place 0 leaves it at 1 and asks for no save.
      if (static_cast<int32_t>(i) > local_->options.weaponChain[slot]) {
        local_->options.weaponChain[slot] = static_cast<int32_t>(i);
        GetProfileServices().RequestProfileSave(false);
      }
      return;
    }
  }
}

// Exchanges an item of a chain for the one at the saved stage of that chain. An item found in no
// chain comes back unchanged, as does any item when there is no local data.
uint16_t PlayerProfile::GetChainItem(uint16_t itemId) const {
  using namespace profile_options;
  if (local_ == nullptr) return itemId;
  for (uint32_t slot = 0; slot < kChainSlots; ++slot) {
    const uint16_t* ids = nullptr;
    const uint32_t count = GetProfileServices().GetWeaponChain(slot, &ids);
    // An empty list has to be skipped before the clamp below, whose upper limit would be -1 and so
    // under its lower limit.
    if (ids == nullptr || count == 0 || std::find(ids, ids + count, itemId) == ids + count) continue;
    // The stored index comes from the save: it is clamped to the chain.
    const int32_t stored = std::clamp(local_->options.weaponChain[slot], 0, static_cast<int32_t>(count) - 1);
    return ids[stored];
  }
  return itemId;
}

void PlayerProfile::SetHighestChapter(int32_t chapter) {
  ProfileServices& game = GetProfileServices();
  // The highest chapter can rise but not fall, so replaying an earlier chapter changes nothing.
  // While the game's no-save state is set, even a higher chapter is not recorded.
  if (local_ == nullptr || game.IsNoSaveSet() || chapter <= local_->options.highestChapter) return;
  local_->options.highestChapter = chapter;
  game.RequestProfileSave(false);
}

bool PlayerProfile::TestContentFlag(uint32_t bit) const {
  if (local_ == nullptr) return false;
  // The bit number wraps at 32, so 33 tests the same flag as 1. SetContentFlag wraps likewise, and
  // the remainder also keeps the shift below the width of the word, past which it would be
  // undefined.
  return ((local_->options.contentPackFlags >> (bit % profile_options::kContentFlagBits)) & 1u) != 0;
}

void PlayerProfile::SetContentFlag(uint32_t bit, bool set) {
  if (local_ == nullptr) return;
  const uint32_t mask = 1u << (bit % profile_options::kContentFlagBits);
  uint32_t& flags = local_->options.contentPackFlags;
  flags = set ? flags | mask : flags & ~mask;
}

bool PlayerProfile::SetGameComplete(bool complete) {
  // The answer tells whether the state changed; setting the same state again gives false and asks
  // for no save.
  if (local_ == nullptr || (local_->options.gameComplete != 0) == complete) return false;
  local_->options.gameComplete = complete ? 1 : 0;
  GetProfileServices().RequestProfileSave(true);
  return true;
}

uint32_t PlayerProfile::CountIntro() {
  if (local_ == nullptr) return 0;
  // Gives the count with this call included, so a counter at 0 answers 1.
  return ++local_->options.introCounter;
}

bool PlayerProfile::IsLookInverted(LookAxis axis, bool mouse) const {
  using namespace profile_options;
  if (axis == LookAxis::kPitch) return OptionBit(&ProfileOptions::bits1, mouse ? kMouseInvertY : kPadInvertY, false);
  return OptionBit(&ProfileOptions::bits3, mouse ? kMouseInvertX : kPadInvertX, false);
}

// Writes the fields that need no action straight into the profile, then uses the setters for
// options the game must follow. Without local data the first part is skipped, but setters such as
// those for volume and contrast still reach the game. Fields not touched here, such as the gained
// traits and the highest chapter, keep their values.
void PlayerProfile::ResetOptionsToDefaults(bool invertDefault, int32_t difficultyDefault) {
  using namespace profile_options;
  if (local_ != nullptr) {
    ProfileOptions& o = local_->options;
    local_->version = LocalPlayerProfileData::kVersion;
    o.saveSlot = kDefaultSaveSlot;
    o.brightness = kDefaultBrightness;
    // Clears the inversions of this byte and the push-to-talk bit together, so
    // kProfileOptionVoiceAlwaysSend, the inverse of that bit, reads as on.
    o.bits3 = 0;
    // Written directly, so a reset does not count as a change of difficulty. The game itself is
    // told when SetDifficulty runs, as it does in ApplyAllOptions.
    o.difficulty = difficultyDefault;
    SetOptionBit(&ProfileOptions::bits1, kPadInvertY, invertDefault);
    SetOptionBit(&ProfileOptions::bits1, kCalibrated, false);
    SetOptionBit(&ProfileOptions::bits1, kDisplayOption, true);
    SetOptionBit(&ProfileOptions::bits2, kSocialSharing, false);
    SetOptionBit(&ProfileOptions::bits1, kMouseInvertY, false);
    SetOptionBit(&ProfileOptions::bits1, kAimMode, false);
    // Stored as a reduction, so 0 is full volume.
    o.voiceChatVolume = 0.0f;
  }
  // No preview here, so that a reset does not shake the pad.
  SetVibration(true, false);
  SetGamepadAimSensitivity(kDefaultAimSensitivity);
  SetContrast(kDefaultContrast);
  SetVolume(kProfileOptionSfxVolume, kDefaultVolume);
  SetVolume(kProfileOptionMusicVolume, kDefaultVolume);
  SetVolume(0, kDefaultVolume);
  SetSubtitles(false);
  SetMouseSensitivity(kDefaultMouseSensitivity);
  SetMouseSmoothing(false);
  SetRunMode(false);
  SetMouseAimSensitivity(kDefaultMouseSensitivity);
  SetShowButtonHints(true);
}

void PlayerProfile::ApplyAllOptions() {
  using namespace profile_options;
  if (local_ == nullptr) return;
  // A copy, because the setters below write into the same options; each call thus gets the value
  // as it was loaded.
  const ProfileOptions o = local_->options;
  // GetDifficulty has already repaired a stored value out of range, so SetDifficulty sees no
  // difference and does not count a change; it just passes the value to the game.
  SetDifficulty(GetDifficulty());
  GetProfileServices().SetVibration(GetVibration());
  SetGamepadAimSensitivity(o.gamepadAimSensitivity);
  GetProfileServices().UpdateScreenInfo();
  SetContrast(o.contrast);
  SetVolume(kProfileOptionSfxVolume, o.effectsVolume);
  SetVolume(kProfileOptionMusicVolume, o.musicVolume);
  SetVolume(0, o.secondVolume);
  SetSubtitles(OptionBit(&ProfileOptions::bits1, kSubtitles, false));
  SetMouseSmoothing(OptionBit(&ProfileOptions::bits1, kSmoothing, false));
  SetRunMode(OptionBit(&ProfileOptions::bits2, kRunMode, false));
  SetShowButtonHints(OptionBit(&ProfileOptions::bits2, kButtonHints, true));
  // The setter stores what it is given, so an old whole-number value is replaced by its float form
  // and the next pass leaves it as it is.
  SetMouseSensitivity(ConvertOldSensitivity(o.mouseSensitivity));
  SetMouseAimSensitivity(ConvertOldSensitivity(o.mouseAimSensitivity));
}

}  // namespace zyn
