/*
 * Takes a kit sound from creation to a playable sub-sound. OpenKitStream leaves the bank sound in
 * the record; IsKitSoundOpen then polls it and, on the first ready answer, has SetKitSoundLoop
 * store the sub-sound. Once that pointer is set, later polls leave the loop alone.
 */
#include "engine/sound/stream/KitStreamSound.h"

#include "engine/sound/SoundSystem.h"
#include "engine/sound/stream/StreamChannel.h"
#include "engine/sound/stream/StreamMemory.h"

namespace zyn {

namespace {

constexpr uint32_t kStreamSoundMode = kKitModeNonBlocking | kKitModeStream | kKitModeSoftware | kKitModeHeadRelative |
                                      kKitModeIgnoreTags | kKitModeLowMemory | kKitMode2D;
// The program attenuates itself: the kit's own 3D distances never bite.
constexpr float kNoKitAttenuation = 1e12f;

}  // namespace

bool OpenKitStream(KitSoundRecord* record, StreamChannel* channel) {
  SoundSystemState& system = GetSoundSystem();
  if (system.kit == nullptr) return false;
  system.kit->SetStreamBufferSize(kStreamKitFileBuffer, kKitTimeRawBytes);
  const StreamChannelName name = StreamChannelFileName(channel);
  KitCreateInfo info;
  info.length = record->length;
  info.channels = 1;
  // A record frequency of 0 counts as not given, and the system's output rate stands in.
  info.defaultFrequency = record->frequency != 0 ? record->frequency : system.outputRate;
  info.suggestedType = kKitSoundTypeBank;
  info.userData = record;
  const uint32_t mode = kStreamSoundMode | (record->Loops() ? kKitModeLoopNormal : 0);
  KitSound* sound = nullptr;
  if (system.kit->CreateSound(name.text, mode, &info, &sound) != kKitOk) return false;
  record->sound = sound;
  return true;
}

bool IsKitSoundOpen(KitSoundRecord* record) {
  // A record without a sound answers true, so a caller polling until true does not wait on it.
  if (record->sound == nullptr) return true;
  int32_t state = kKitOpenLoading;
  record->sound->GetOpenState(&state);
  if (state == kKitOpenLoading) return false;
  if (state == kKitOpenReady && record->subSound == nullptr) SetKitSoundLoop(record, record->Loops());
  return true;
}

void SetKitSoundLoop(KitSoundRecord* record, bool loop) {
  KitSound* sub = nullptr;
  // On failure subSound stays null, so the next ready poll tries again.
  if (record->sound->GetSubSound(0, &sub) != kKitOk || sub == nullptr) return;
  record->subSound = sub;
  if (loop) {
    sub->SetLoopPoints(static_cast<uint32_t>(record->loopStart), static_cast<uint32_t>(record->loopEnd));
  } else {
    sub->SetLoopCount(0);
  }
  sub->Set3DMinMaxDistance(kNoKitAttenuation, kNoKitAttenuation);
}

void SetKitSoundPriority(KitSoundRecord* record, int32_t n) {
  KitSound* sound = record->subSound != nullptr ? record->subSound : record->sound;
  if (sound == nullptr) return;
  KitSoundDefaults defaults;
  sound->GetDefaults(&defaults);
  // The scale is turned round: n = 255 gives 0, n = 0 gives 255. The defaults are read first so
  // the other fields go back unchanged.
  defaults.priority = kKitPriorityTop - n;
  sound->SetDefaults(defaults);
}

}  // namespace zyn
