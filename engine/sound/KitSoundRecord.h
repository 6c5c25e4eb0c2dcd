#pragma once
// The kit sound record: a kit sound with what the program knows of it, shared by its
// users through a use count (a wave section holds one use, each voice playing it another).
//
//   KitSoundRecord* record = zyn::CreateKitSoundRecord(kKitSoundInMemory, bytes, -1, 0, 22050);
//   record->sound = kit sound ...;         // once the kit has made it
//   zyn::AddKitSoundUse(record);           // a voice starts playing it
//   zyn::ReleaseKitSoundUse(record);       // the last use releases the kit sound and the record

#include <cstdint>

#include "platform/sound/SoundKit.h"

namespace zyn {

/// The kit's sound type of a sound bank read by the program's codec.
inline constexpr int32_t kKitSoundTypeBank = 8;

/// A kit sound's priority is this less the program's (0 is the kit's most important).
inline constexpr int32_t kKitPriorityTop = 255;

/// Kinds of kit sound: streamed, or held in memory.
inline constexpr uint8_t kKitSoundInMemory = 0;
inline constexpr uint8_t kKitSoundStreamed = 1;

struct KitSoundRecord {
  KitSound* sound;
  KitSound* subSound;  // the sound to play
  uint32_t useCount;
  uint32_t length;  // bytes of data
  int32_t loopStart;
  int32_t loopEnd;
  int32_t frequency;  // 0: the output's sample rate
  uint8_t kind;

  /// A loop exists when its start is not negative and its end is positive.
  bool Loops() const { return loopStart >= 0 && loopEnd > 0; }
};

/// A record with one use and no kit sound yet.
KitSoundRecord* CreateKitSoundRecord(uint8_t kind, uint32_t length, int32_t loopStart, int32_t loopEnd,
                                     int32_t frequency);
/// One more use.
void AddKitSoundUse(KitSoundRecord* record);
/// One use less; the last releases the kit sound and frees the record.
void ReleaseKitSoundUse(KitSoundRecord* record);

}  // namespace zyn
