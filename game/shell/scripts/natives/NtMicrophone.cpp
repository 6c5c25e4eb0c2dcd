/*
 * Lets scripts adjust the sound listener that a microphone value names. Construct looks the
 * listener up through FindLocalMicrophone and stores it as a 32-bit word; the natives turn that
 * word back into a pointer with MicrophoneOf and write straight into the listener, so values
 * naming the same one share its settings. A value keeps no count on the listener, and Destroy only
 * clears the word.
 */
#include "game/shell/scripts/natives/NtMicrophone.h"

#include "engine/core/Ptr32.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/voice/SoundListener.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr uint32_t kPlayerObjectFlag = 0x08;

// These numbers also index GlobalSoundInfo's listenerLevels, so they must keep that array's order.
enum MicrophoneLevel : uint32_t { kLevelA = 0, kLevelB = 1 };

SoundListenerFade* LevelOf(SoundListener& listener, uint32_t level) {
  return level == kLevelA ? &listener.distanceWeight : &listener.directionWeight;
}

float DefaultLevel(uint32_t level) {
  const GlobalSoundInfo* info = GetGlobalSoundInfo();
  // Without global sound info the default level is 1.0.
  return info != nullptr ? info->listenerLevels[level] : 1.0f;
}

void MoveLevel(void* self, uint32_t level, float target, float seconds) {
  if (SoundListener* listener = MicrophoneOf(static_cast<const uint8_t*>(self))) {
    // Only the goal and the time are set; this call does not move the weight itself.
    SoundListenerFade* fade = LevelOf(*listener, level);
    fade->target = target;
    fade->seconds = seconds;
  }
}

void MicrophoneSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  // Two null values compare equal.
  StoreBoolResult(result, MicrophoneOf(static_cast<const uint8_t*>(self)) == MicrophoneOf(other));
}

void LevelADefault(void* self, uint32_t n, const uint32_t* a, void*) {
  MoveLevel(self, kLevelA, DefaultLevel(kLevelA), FloatArgument(n, a, 0));
}
void LevelATo(void* self, uint32_t n, const uint32_t* a, void*) {
  MoveLevel(self, kLevelA, FloatArgument(n, a, 0), FloatArgument(n, a, 1));
}
void LevelBDefault(void* self, uint32_t n, const uint32_t* a, void*) {
  MoveLevel(self, kLevelB, DefaultLevel(kLevelB), FloatArgument(n, a, 0));
}
void LevelBTo(void* self, uint32_t n, const uint32_t* a, void*) {
  MoveLevel(self, kLevelB, FloatArgument(n, a, 0), FloatArgument(n, a, 1));
}
void ConeA(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SoundListener* listener = MicrophoneOf(static_cast<const uint8_t*>(self)))
    listener->directionLow = ConeCosine(FloatArgument(n, a, 0));
}
void ConeB(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SoundListener* listener = MicrophoneOf(static_cast<const uint8_t*>(self)))
    listener->directionHigh = ConeCosine(FloatArgument(n, a, 0));
}
void NearRange(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SoundListener* listener = MicrophoneOf(static_cast<const uint8_t*>(self)))
    listener->nearRange = FloatArgument(n, a, 0);
}

constexpr BuiltNative kMicrophoneNatives[] = {
    {0, &MicrophoneSame}, {1, &LevelADefault}, {2, &LevelATo}, {3, &LevelBDefault},
    {4, &LevelBTo},       {5, &ConeA},         {6, &ConeB},    {7, &NearRange},
};

}  // namespace

SoundListener* MicrophoneOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<SoundListener>::FromWord(LoadWord(value)).Get() : nullptr;
}

SoundListener* FindLocalMicrophone() {
  PlayerList& players = GetPlayerList();
  // Each test guards what the next one reads: the count guards At(0), the instance guards its
  // object data, and the data guards the flag word.
  if (players.Count() == 0) return nullptr;
  const Instance* instance = players.At(0).instance;
  if (instance == nullptr || instance->objectData == nullptr || (instance->objectData->flagWord & kPlayerObjectFlag) == 0)
    return nullptr;
  return GetActiveSoundListener();
}

// Halves the full cone angle and converts it to radians: 90 degrees gives cos 45, about 0.707, 180
// gives about 0 and 360 gives -1. From 0 to 360 a wider cone therefore means a smaller limit.
float ConeCosine(float degrees) { return Cos(degrees * 0.5f * kPi / 180.0f); }

void MicrophoneNativeType::Construct(uint8_t* value, const void*) {
  if (value == nullptr) return;
  // The initial value is ignored and the lookup happens once, so a value made before there is a
  // player stays null; the natives do not look again.
  StoreWord(value, Ptr32<SoundListener>(FindLocalMicrophone()).Word());
}

void MicrophoneNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) StoreWord(value, 0);
}

std::span<const BuiltNative> MicrophoneNatives() { return kMicrophoneNatives; }

}  // namespace zyn
