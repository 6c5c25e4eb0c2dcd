#include "game/shell/data/GameOptions.h"

#include "engine/file/Language.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {
namespace {

using ApplyFunction = int (*)(uint32_t index, float value);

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
int KeepOnly(uint32_t, float) { return 1; }

constexpr float kDefaultLookOption = 10.0f;
constexpr float LookFactorOf(float value) { return value * 1.6f + 1.0f; }

struct GameOptionTable {
  GameOption entries[kGameOptionCount];
};

constexpr GameOptionTable MakeDefaults() {
  GameOptionTable table{};
  for (GameOption& option : table.entries) option = {0.0f, KeepOnly};
  for (uint32_t volume : {kOptionSoundVolume1, kOptionSoundVolume2, kOptionSoundVolume3}) {
    table.entries[volume] = {128.0f, ApplySoundVolume};
  }
  table.entries[kOptionBrightness] = {0.05f, ApplyBrightness};
  table.entries[kOptionContrast] = {0.5f, ApplyContrast};
  table.entries[10].value = -1.0f;
  table.entries[kOptionVibration].apply = ApplyVibration;
  table.entries[kOptionControlScheme].apply = ApplyControlScheme;
  table.entries[30].value = 1.0f;
  table.entries[32].value = 1.0f;
  table.entries[34].value = 1.0f;
  table.entries[kOptionTextLanguage].apply = ApplyTextLanguage;
  table.entries[kOptionLookFactor] = {kDefaultLookOption, ApplyLookFactor};
  table.entries[kOptionInvertAxis2].apply = ApplyInversion;
  table.entries[kOptionInvertAxis3].apply = ApplyInversion;
  return table;
}

GameOptionTable g_table = MakeDefaults();  // main thread only
GameOption* const g_options = g_table.entries;
uint16_t g_words[kGameOptionCount] = {};
float g_lookFactor = LookFactorOf(kDefaultLookOption);

int ApplySoundVolume(uint32_t index, float value) {
  GetSoundLayer().SetVolume(static_cast<int>(index), value);
  return 1;
}

int ApplyBrightness(uint32_t, float value) {
  if (PCGameShell* shell = GetPCGameShell()) shell->GetSettings().brightness = value;
  return 1;
}

int ApplyContrast(uint32_t, float value) {
  if (PCGameShell* shell = GetPCGameShell()) shell->GetSettings().contrast = value;
  return 1;
}

int ApplyVibration(uint32_t index, float value) {
  if (value == 0.0f) {
    SetVibrationEnabled(false);
    return 1;
  }
  SetVibrationEnabled(true);
  // A cue on the pad when the player turns vibration on.
  if (value != g_options[index].value) RequestHighRumble(kVibrationCuePad, kVibrationCueValue, kVibrationCueFrames);
  return 1;
}

// Saved and menu values become indexes only inside the range the receivers know.
constexpr float kIndexLimit = 65536.0f;

int ApplyControlScheme(uint32_t, float value) {
  if (!(value >= 0.0f && value < kIndexLimit)) return 0;
  if (Input::IsInitialised()) Input::SelectActionMap(static_cast<uint32_t>(value));
  return 1;
}

int ApplyTextLanguage(uint32_t, float value) {
  if (!(value >= -1.0f && value < kIndexLimit)) return 0;
  SetLanguages(static_cast<int32_t>(value), -1, -1);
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

void ResetGameOptions() {
  g_table = MakeDefaults();
  for (uint16_t& word : g_words) word = 0;
  g_lookFactor = LookFactorOf(kDefaultLookOption);
}

int SetGameOption(uint32_t index, float value, bool apply) {
  if (index >= kGameOptionCount) return 0;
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
