#pragma once
// A pad-shock bank ("padshocklib.tfb" and the other banks of the "padshock" folder): the
// game's authored vibration effects, each up to eight channels of timed points, found by
// name. The whole file is copied and checked when the bank is made; effects and channels
// are then read through the offsets the file gives, never through stored addresses.
//
//   const char* error = nullptr;
//   zyn::PadShockBank* bank = zyn::PadShockBank::Create(bytes, size, &error);
//   const zyn::PadShockEffect* effect = bank->Find("explosion_big");
//   zyn::PadShockChannel channel = bank->GetChannel(*effect, 0);
//
// File layout, little-endian: u32 unused; i32 effect count; count entries {u32 unused, u32
// offset of the effect record}, sorted by name with ASCII letters folded to lower case.
// Effect record (PadShockEffectHead), then its channels back to back (PadShockChannelHead
// followed by its points).

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Most channels an effect may have: one per entry of the motor map.
constexpr uint32_t kPadShockMaxChannels = 8;

/// Channel kinds; the same number is the channel's kind when channels are paired with motors.
enum PadShockChannelKind : int32_t { kPadShockLinear = 1, kPadShockStep = 2 };

struct PadShockEntry {
  uint32_t unused;
  uint32_t offset;  ///< of the effect record, from the start of the file
};
static_assert(sizeof(PadShockEntry) == 8);

constexpr uint32_t kPadShockNameBytes = 64;

struct PadShockEffectHead {
  uint8_t unused0[8];
  char name[kPadShockNameBytes];  ///< zero-terminated
  int32_t channelCount;           ///< at most kPadShockMaxChannels
  int32_t loopMode;               ///< 0 once; 1 loops; non-zero counts as looping
  float loopStart;                ///< seconds
  float loopEnd;                  ///< seconds, after loopStart when looping
  uint8_t unused1[8];
};
static_assert(sizeof(PadShockEffectHead) == 96);
static_assert(offsetof(PadShockEffectHead, name) == 8 && offsetof(PadShockEffectHead, channelCount) == 72);
static_assert(offsetof(PadShockEffectHead, loopEnd) == 84);

struct PadShockChannelHead {
  int32_t pointCount;  ///< n: the channel is 20 + 8n bytes
  int32_t kind;        ///< PadShockChannelKind
  uint32_t unused;
  float offset;
  float scale;
};
static_assert(sizeof(PadShockChannelHead) == 20);

struct PadShockPoint {
  float time;  ///< seconds, ascending
  float value;
};
static_assert(sizeof(PadShockPoint) == 8);

/// An effect of a bank, as checked at load.
struct PadShockEffect {
  const char* name;
  uint32_t channelCount;
  int32_t loopMode;
  float loopStart;
  float loopEnd;
  uint32_t channelOffsets[kPadShockMaxChannels];  ///< of each channel head in the bank's bytes

  /// True for any non-zero loop mode (release and the callers' looping test).
  bool IsLooping() const { return loopMode != 0; }
};

/// A channel of an effect: its head and its points, read in place.
struct PadShockChannel {
  uint32_t pointCount;
  int32_t kind;
  float offset;
  float scale;
  const uint8_t* points;

  float Time(uint32_t i) const;
  float Value(uint32_t i) const;
};

class PadShockBank {
 public:
  /// Copies and checks a bank file; null with `*error` set when it is broken.
  static PadShockBank* Create(const uint8_t* bytes, size_t size, const char** error);
  ~PadShockBank();
  PadShockBank(const PadShockBank&) = delete;
  PadShockBank& operator=(const PadShockBank&) = delete;

  /// Binary search by name, letters compared case-insensitively; null when absent.
  const PadShockEffect* Find(const char* name) const;
  /// Number of effects.
  uint32_t GetEffectCount() const { return count_; }
  /// Channel `channel` (< the effect's channel count) of one of this bank's effects.
  PadShockChannel GetChannel(const PadShockEffect& effect, uint32_t channel) const;

 private:
  PadShockBank() = default;

  uint8_t* bytes_ = nullptr;
  uint32_t count_ = 0;
  PadShockEffect* effects_ = nullptr;
};

}  // namespace zyn
