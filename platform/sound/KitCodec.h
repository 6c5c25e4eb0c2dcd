#pragma once
// Codecs: how the kit reads a sound's data. The program registers its own codecs (a
// description with a factory); a sound created with a codec's sound type is opened by it,
// described sample by sample, and read as PCM.
//
//   class BankCodec : public zyn::KitCodec { ... };
//   kit.RegisterCodec({"Bank", 0x00010100, zyn::kKitTimePcm | zyn::kKitTimeRawBytes, 8, &MakeBankCodec});
//   // MakeBankCodec(file, pool, limits): a reader of the kit's pool, told the kit's limits
//
// Codecs run on whichever thread creates or streams the sound, never two at once on one reader.

#include <cstdint>

#include "platform/sound/KitResult.h"
#include "platform/sound/KitTypes.h"

namespace zyn {

class KitPool;
class KitSound;

/// The bytes a codec reads: a block of memory or a file read through the program's callbacks.
class KitCodecFile {
 public:
  virtual ~KitCodecFile() = default;
  /// Reads up to `bytes` at the position; `read` gets what came. End of data: kKitErrFileEof
  /// with what was read.
  virtual KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) = 0;
  virtual KitResult Seek(uint32_t position) = 0;
  virtual uint32_t Tell() const = 0;
  virtual uint32_t Size() const = 0;
};

/// One open reader of a codec.
class KitCodec {
 public:
  virtual ~KitCodec() = default;
  /// Parses the data; the number of sub-sounds comes from SubSoundCount.
  virtual KitResult Open(uint32_t mode, KitCreateInfo* info) = 0;
  /// Gives up what Open took.
  virtual void Close() = 0;
  virtual int32_t SubSoundCount() const = 0;
  virtual KitResult GetWaveFormat(int32_t index, KitWaveFormat* format) = 0;
  /// Reads PCM (as the wave format says) of the current sub-sound.
  virtual KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) = 0;
  virtual KitResult SetPosition(int32_t subSound, uint32_t position, uint32_t timeUnit) = 0;
  virtual KitResult GetPosition(uint32_t* position, uint32_t timeUnit) = 0;
  /// Sets a new sound's defaults, distances and sync points.
  virtual KitResult SoundCreate(int32_t subSound, KitSound* sound) = 0;
  virtual KitResult Reset() = 0;
  /// 0 when the data can be played where it lies.
  virtual KitResult CanPoint() = 0;
  virtual uint32_t GetMemoryUsed() const = 0;
};

/// What the kit allows the sounds its codecs open.
struct KitCodecLimits {
  int32_t maxInputChannels = 6;  // of a sound mixed in software
};

/// How the kit makes a codec's reader.
struct KitCodecDescription {
  const char* name;
  uint32_t version;
  uint32_t timeUnits;
  int32_t soundType;
  /// A new reader over `file`, its memory from the kit's pool; null when out of memory.
  KitCodec* (*create)(KitCodecFile& file, KitPool& pool, const KitCodecLimits& limits);
};

}  // namespace zyn
