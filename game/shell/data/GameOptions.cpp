/*
 * Pairs each option's value with the function that carries it out, so SetGameOption needs only an
 * index to reach the sound layer, the shell's settings, the input system or the languages. Several
 * apply functions also write the value into the working game information and skip that write when
 * there is none. SetGameOption applies before it stores, so an apply function can still read the
 * old value. A separate table of 16-bit words shares the index range, and nothing is applied from
 * it.
 */
#include "game/shell/data/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/file/Language.h"
#include "engine/padshock/PadShock.h"
#include "engine/render/DeviceManager.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {
namespace {

using ApplyFunction = int (*)(uint32_t index, float value);

// `apply` is never null: MakeDefaults starts each entry with KeepOnly, so SetGameOption calls it
// without a test.
struct GameOption {
  float value;
  ApplyFunction apply;
};

constexpr int kVibrationCuePad = 0;
constexpr int kVibrationCueValue = 180;
constexpr int kVibrationCueFrames = 61440;

int ApplySoundVolume(uint32_t index, float value);
int ApplyBrightness(uint32_t index, float value);
int ApplyContrast(uint32_t index, float value);
int ApplyVibration(uint32_t index, float value);
int ApplyControlScheme(uint32_t index, float value);
int ApplyTextLanguage(uint32_t index, float value);
int ApplyLookFactor(uint32_t index, float value);
int ApplyInversion(uint32_t index, float value);
int ApplyInfoWord(uint32_t index, float value);
int ApplyInfoFlag(uint32_t index, float value);
int ApplyInfoByte(uint32_t index, float value);
int KeepOnly(uint32_t, float) { return 1; }

constexpr uint32_t kOptionInfoWord10 = 10;
constexpr uint32_t kOptionInfoFlagFirst = 11;
constexpr uint32_t kOptionInfoFlagLast = 14;
constexpr uint32_t kOptionInfoByte = 16;
constexpr uint32_t kOptionInfoWord32 = 32;
constexpr float kMaxSoundVolume = 128.0f;

constexpr float kDefaultLookOption = 10.0f;
// The default option value of 10 gives 10 x 1.6 + 1 = 17.
constexpr float LookFactorOf(float value) { return value * 1.6f + 1.0f; }

struct GameOptionTable {
  GameOption entries[kGameOptionCount];
};

// Gives each entry 0 and KeepOnly, then overrides those that differ. Entries set through `.apply`
// alone keep the value 0; entries 30 and 34 change only the value, so they start at 1 and still
// apply to nothing.
constexpr GameOptionTable MakeDefaults() {
  GameOptionTable table{};
  for (GameOption& option : table.entries) option = {0.0f, KeepOnly};
  for (uint32_t volume : {kOptionSoundVolume1, kOptionSoundVolume2, kOptionSoundVolume3}) {
    table.entries[volume] = {128.0f, ApplySoundVolume};
  }
  table.entries[kOptionBrightness] = {0.05f, ApplyBrightness};
  table.entries[kOptionContrast] = {0.5f, ApplyContrast};
  table.entries[kOptionInfoWord10] = {-1.0f, ApplyInfoWord};
  for (uint32_t flag = kOptionInfoFlagFirst; flag <= kOptionInfoFlagLast; ++flag) table.entries[flag].apply = ApplyInfoFlag;
  table.entries[kOptionInfoByte].apply = ApplyInfoByte;
  table.entries[kOptionVibration].apply = ApplyVibration;
  table.entries[kOptionControlScheme].apply = ApplyControlScheme;
  table.entries[30].value = 1.0f;
  table.entries[kOptionInfoWord32] = {1.0f, ApplyInfoWord};
  table.entries[34].value = 1.0f;
  table.entries[kOptionTextLanguage].apply = ApplyTextLanguage;
  table.entries[kOptionLookFactor] = {kDefaultLookOption, ApplyLookFactor};
  table.entries[kOptionInvertAxis2].apply = ApplyInversion;
  table.entries[kOptionInvertAxis3].apply = ApplyInversion;
  return table;
}

GameOptionTable g_table = MakeDefaults();  // main thread only
// Stays valid across ResetGameOptions, which assigns new contents to the same table.
GameOption* const g_options = g_table.entries;
uint16_t g_words[kGameOptionCount] = {};
float g_lookFactor = LookFactorOf(kDefaultLookOption);

// Whole numbers of option values for the game information's words; values no word holds
// are clamped (NaN is 0).
int32_t WholeValue(float value) {
  if (std::isnan(value)) return 0;
  // The upper bound is the largest float below 2^31; 2^31 itself would not fit an int32_t, and the
  // cast would be undefined.
  return static_cast<int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

int ApplySoundVolume(uint32_t index, float value) {
  GetSoundLayer().SetVolume(static_cast<int>(index), value);
  if (uint8_t* info = GetWorkingGameInfo()) {
    // The clamp keeps the cast to unsigned defined and caps the saved number: option 2 at 200 is
    // saved as 128, 4 bytes past the first volume.
    const float volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, kMaxSoundVolume);
    StoreSaveU32(info, kGameInfoSoundVolumes + 4 * (index - kOptionSoundVolume1), static_cast<uint32_t>(volume));
  }
  return 1;
}

int ApplyBrightness(uint32_t, float value) {
  if (PCGameShell* shell = GetPCGameShell()) shell->GetSettings().brightness = value;
  IPCDeviceManager* manager = GetDeviceManager();
  // The shell's settings take the value under any render API; the device manager gets it only when
  // the choice is D3D11.
  if (manager != nullptr && GetRenderApiChoice() == kRenderApiChoiceD3D11) manager->SetBrightness(value);
  return 1;
}

int ApplyInfoWord(uint32_t index, float value) {
  if (uint8_t* info = GetWorkingGameInfo())
    StoreSaveU32(info, index == kOptionInfoWord10 ? kGameInfoOptionWord10 : kGameInfoOptionWord32,
                 static_cast<uint32_t>(WholeValue(value)));
  return 1;
}

int ApplyInfoFlag(uint32_t index, float value) {
  // Options 11 to 14 fill four consecutive bytes, so option 13 writes the third; a value of 5 is
  // stored as 1.
  if (uint8_t* info = GetWorkingGameInfo()) info[kGameInfoOptionFlags + index - kOptionInfoFlagFirst] = value != 0.0f;
  return 1;
}

int ApplyInfoByte(uint32_t, float value) {
  if (uint8_t* info = GetWorkingGameInfo()) info[kGameInfoOptionByte] = static_cast<uint8_t>(WholeValue(value));
  return 1;
}

void SetVibrationBit(bool on) {
  uint8_t* info = GetWorkingGameInfo();
  if (info == nullptr) return;
  // The word is read first so that its other bits survive the change.
  const uint16_t flags = LoadSaveU16(info, kGameInfoFlags);
  StoreSaveU16(info, kGameInfoFlags, on ? flags | kGameInfoVibrationBit : flags & ~kGameInfoVibrationBit);
}

int ApplyContrast(uint32_t, float value) {
  if (PCGameShell* shell = GetPCGameShell()) shell->GetSettings().contrast = value;
  return 1;
}

// The entry still holds the previous value here, because SetGameOption stores after applying.
// Going from 0 to 1 therefore gives the cue, while applying 1 again does not.
int ApplyVibration(uint32_t index, float value) {
  if (value == 0.0f) {
    PadShock::Disable();
    SetVibrationBit(false);
    return 1;
  }
  PadShock::Enable();
  // A cue on the pad when the player turns vibration on.
  if (value != g_options[index].value) RequestHighRumble(kVibrationCuePad, kVibrationCueValue, kVibrationCueFrames);
  SetVibrationBit(true);
  return 1;
}

// Saved and menu values become indexes only inside the range the receivers know.
constexpr float kIndexLimit = 65536.0f;

int ApplyControlScheme(uint32_t, float value) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(value >= 0.0f && value < kIndexLimit)) return 0;
  if (uint8_t* info = GetWorkingGameInfo()) StoreSaveU16(info, kGameInfoControlScheme, static_cast<uint16_t>(value));
  if (Input::IsInitialised()) Input::SelectActionMap(static_cast<uint32_t>(value));
  return 1;
}

int ApplyTextLanguage(uint32_t, float value) {
  // Unlike the control scheme, -1 is accepted. The save goes through int32_t first, since casting
  // a negative float straight to an unsigned type is undefined; -1 is saved as 65535.
  if (!(value >= -1.0f && value < kIndexLimit)) return 0;
  SetLanguages(static_cast<int32_t>(value), -1, -1);
  if (uint8_t* info = GetWorkingGameInfo())
    StoreSaveU16(info, kGameInfoLanguage, static_cast<uint16_t>(static_cast<int32_t>(value)));
  return 1;
}

int ApplyLookFactor(uint32_t, float value) {
  g_lookFactor = LookFactorOf(value);
  return 1;
}

int ApplyInversion(uint32_t index, float value) {
  Input::SetInverted(index == kOptionInvertAxis2 ? 2 : 3, value != 0.0f);
  return 1;
}

}  // namespace

// Calls no apply function, so the receivers keep what they were last given until SetGameOption
// runs with `apply`. The look factor lives here and is reset directly.
void ResetGameOptions() {
  g_table = MakeDefaults();
  for (uint16_t& word : g_words) word = 0;
  g_lookFactor = LookFactorOf(kDefaultLookOption);
}

int SetGameOption(uint32_t index, float value, bool apply) {
  if (index >= kGameOptionCount) return 0;
  // The result does not decide the store: applying control scheme -1 returns 0, and -1 is still
  // kept as the option's value.
  const int result = apply ? g_options[index].apply(index, value) : 0;
  g_options[index].value = value;
  return result;
}

float GetGameOption(uint32_t index) { return index < kGameOptionCount ? g_options[index].value : 0.0f; }

void SetGameOptionWord(uint32_t index, uint16_t value) {
  if (index < kGameOptionCount) g_words[index] = value;
}

uint16_t GetGameOptionWord(uint32_t index) { return index < kGameOptionCount ? g_words[index] : 0; }

float GetGameOptionLookFactor() { return g_lookFactor; }

}  // namespace zyn
