/*
 * Reads "FSB4" sound banks and hands the sound kit PCM: stored PCM after sign or byte-order
 * changes, IMA ADPCM and MPEG decoded to 16 bits. Open checks the main header and obtains a
 * BankEntry, either filled by Parse and ReadSample or found in a process-wide list that readers of
 * the same hashed bank share under one lock. SetPosition picks a sample and turns a position into
 * a stored byte offset plus samples to drop; Read carries on from there through the path for that
 * sample's format. Open must succeed before the other calls are useful, and Close gives the entry
 * back.
 */
#include "engine/sound/BankCodec.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/sound/ImaAdpcm.h"
#include "platform/sound/MpegDecoder.h"

namespace zyn {

namespace {

constexpr uint32_t kNameLength = 30;
constexpr uint32_t kDataAlign = 32;
constexpr uint32_t kSyncHeader = 8;       // "SYNC" and the count
constexpr uint32_t kSyncNamed = 260;      // offset and a 256-byte name
constexpr uint32_t kSyncUnnamed = 4;
constexpr uint32_t kExtendedSize = 0xFFFF;
constexpr uint32_t kSeekDropStep = 1000;  // samples decoded and dropped per step of a seek
// Pause between two looks at an entry that another reader is still parsing.
constexpr auto kCacheWait = std::chrono::milliseconds(5);
// Where a cache key keeps the open mode and forced layout (the main header's zero words).
constexpr uint32_t kKeyModeOffset = 24;
constexpr uint32_t kKeyLayoutOffset = 28;

// Copies the value out instead of casting the pointer, since a field may sit at an offset that
// does not suit T's alignment. The bytes are taken in the machine's own order.
template <typename T>
T Field(const uint8_t* at) {
  T value;
  memcpy(&value, at, sizeof(T));
  return value;
}

/// One sample's header as the reader uses it.
struct BankSample {
  // The stored name may fill all 30 bytes without a terminator, hence the extra one.
  char name[kNameLength + 1];
  uint32_t lengthPcm;
  uint32_t lengthBytes;
  uint32_t loopStart;
  // The last frame of the loop, itself included: a whole-sample loop of 1000 frames is 0 to 999.
  uint32_t loopEnd;
  // The stored flags, less the 3D ones for a 2D open, plus any forced layout flag.
  uint32_t mode;
  uint32_t frequency;
  uint16_t volume;
  uint16_t pan;
  uint16_t priority;
  // From 1 to kKitMaxReadChannels once ReadSample has accepted the header.
  uint16_t channels;
  float minDistance;
  float maxDistance;
  uint32_t dataOffset;  // from the start of the sample data
  uint32_t syncAt;      // offset of the first sync point in the header block
  uint32_t syncCount;
};

/// Parsed headers, shared by the readers of one hashed bank.
struct BankEntry {
  // The bank's main header with the sample count, open mode and forced layout written into it; all
  // bytes must match for two readers to share. Left zero in an entry that is not shared.
  uint8_t key[kBankMainHeaderSize];
  BankSample* samples;
  // Samples filled in, which can be fewer than were allocated when the caller's list repeats an
  // index.
  uint32_t count;
  // The raw sample headers, kept after parsing because SoundCreate reads the sync points straight
  // from them.
  uint8_t* headerBlock;
  uint32_t users;  // readers beyond the first
  // True while the first reader parses without holding the lock; until it turns false the others
  // must not touch samples, count or headerBlock.
  bool loading;
  // Whether the entry is in g_cache, and so whether Close must take the lock and look at users.
  bool shared;
  BankEntry* next;
  // The pool the entry came from. The last reader to close frees it and need not be the one that
  // made it, so the entry carries its own pool.
  KitPool* pool;
};

// Guards the list links and each shared entry's users and loading. The parsed data needs no lock
// once loading is false, as nothing changes it after that.
std::mutex g_cacheLock;
BankEntry* g_cache = nullptr;

// Also runs after a failed Parse, when samples or headerBlock can be null. A shared entry must be
// unlinked first, or a search would walk into freed memory.
void FreeEntry(BankEntry* entry) {
  entry->pool->Free(entry->samples);
  entry->pool->Free(entry->headerBlock);
  entry->pool->Free(entry);
}

// Walks the links rather than the entries, so removing the head needs no special case. The caller
// holds g_cacheLock.
void Unlink(BankEntry* entry) {
  for (BankEntry** link = &g_cache; *link != nullptr; link = &(*link)->next) {
    if (*link == entry) {
      *link = entry->next;
      return;
    }
  }
}

// Maps 0..255 to -1..1. The middle is a case of its own because the formula would give 128 / 255 *
// 2 - 1, about 0.004, instead of an exact centre; 192 gives about 0.506.
float PanOf(uint16_t pan) {
  if (pan == 0) return -1.0f;
  if (pan == 128) return 0.0f;
  if (pan == 255) return 1.0f;
  return static_cast<float>(pan) / 255.0f * 2.0f - 1.0f;
}

// Rounds up to a multiple of align: with 32, 0 stays 0, 33 becomes 64 and 64 stays 64.
uint32_t RoundUp(uint32_t value, uint32_t align) { return (value + align - 1) / align * align; }

/// The layout flags the kit's create information forces on every sample (0: none).
uint32_t ForcedLayout(int32_t channelOrder) {
  switch (channelOrder) {
    case 1: return kBankSampleAllMono;
    case 2: return kBankSampleAllStereo;
    case 3: return kBankSample51;
    default: return 0;
  }
}

/// Bytes of one PCM sample of one channel as the reader gives it (compressed ones come out 16-bit).
uint32_t SampleBytes(uint32_t mode) {
  // The 8-bit flag wins over the float flag, in the same order as GetWaveFormat, so that sizes and
  // the reported format agree.
  return (mode & kBankSample8Bit) ? 1 : (mode & kBankSampleFloat) ? 4 : 2;
}

// The read position is spread over consumed_, dropSamples_ and the block fields, so SetPosition
// must set them together. entry_ is null until Open obtains one and again after Close.
class BankReader final : public KitCodec {
 public:
  BankReader(KitCodecFile& file, KitPool& pool, const KitCodecLimits& limits)
      : file_(file), pool_(pool), limits_(limits) {}
  ~BankReader() override { Close(); }

  KitResult Open(uint32_t mode, KitCreateInfo* info) override;
  void Close() override;
  int32_t SubSoundCount() const override { return entry_ != nullptr ? static_cast<int32_t>(entry_->count) : 0; }
  KitResult GetWaveFormat(int32_t index, KitWaveFormat* format) override;
  KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override;
  KitResult SetPosition(int32_t subSound, uint32_t position, uint32_t timeUnit) override;
  KitResult GetPosition(uint32_t*, uint32_t) override { return kKitErrInvalidParam; }
  KitResult SoundCreate(int32_t subSound, KitSound* sound) override;
  // Clears the MPEG decoder's state alone; the position and any decoded ADPCM block stay until
  // SetPosition changes them.
  KitResult Reset() override {
    if (mpeg_ != nullptr) mpeg_->Reset();
    return kKitOk;
  }
  // Compressed data has to pass through a decoder, so the kit cannot use the stored bytes in
  // place.
  KitResult CanPoint() override { return mpeg_ != nullptr || adpcm_ ? kKitErrCannotPoint : kKitOk; }
  // Counts a shared entry in full for every reader using it, so the sum over readers of one bank
  // exceeds what is really allocated.
  uint32_t GetMemoryUsed() const override {
    const uint64_t decoder = mpeg_ != nullptr ? sizeof(MpegDecoder) + MpegDecoder::HeapBytesPerDecoder() : 0;
    return static_cast<uint32_t>(sizeof(*this) + decoder +
                                 (entry_ != nullptr ? entry_->count * sizeof(BankSample) + headerSize_ : 0));
  }

 private:
  KitResult Parse(uint32_t mode, uint32_t layout, const uint32_t* loaded, uint32_t loadedCount);
  KitResult ReadSample(const uint8_t* block, uint32_t at, uint32_t size, const BankSample* previous,
                       uint32_t* running, BankSample* sample, uint32_t mode, uint32_t layout);
  KitResult ReadFormat(uint8_t* out, uint32_t bytes, uint32_t* read);
  KitResult ReadPcm(uint8_t* out, uint32_t bytes, uint32_t* read);
  KitResult ReadAdpcm(uint8_t* out, uint32_t bytes, uint32_t* read);
  KitResult ReadMpeg(uint8_t* out, uint32_t bytes, uint32_t* read);
  KitResult DecodeAdpcmBlock(int16_t* out);
  // Needs a non-null entry_; current_ stays in range because SetPosition checks it before storing.
  const BankSample& Current() const { return entry_->samples[current_]; }

  KitCodecFile& file_;
  KitPool& pool_;
  KitCodecLimits limits_;
  uint8_t header_[kBankMainHeaderSize] = {};
  uint32_t sampleCount_ = 0;
  uint32_t headerSize_ = 0;
  uint32_t dataSize_ = 0;
  uint32_t version_ = 0;
  uint32_t bankMode_ = 0;
  uint32_t dataStart_ = 0;
  BankEntry* entry_ = nullptr;
  // A bank with a mono and a stereo sample has 2 here, and Read pads the mono one to stereo
  // frames.
  uint32_t largestChannels_ = 1;  // of the loaded samples: every read gives frames this wide
  int32_t current_ = 0;
  // For compressed samples this runs ahead of what the caller has received, since a decoder takes
  // in data before its output is read.
  uint32_t consumed_ = 0;    // stored bytes of the current sample read so far
  uint32_t dropSamples_ = 0;  // decoded samples still to drop after a seek
  // The IMA ADPCM block decoded last and the first of its frames not yet read.
  int16_t block_[kImaBlockSamples * kKitMaxReadChannels] = {};
  uint32_t blockFrames_ = 0;
  uint32_t blockAt_ = 0;
  bool adpcm_ = false;
  MpegDecoder* mpeg_ = nullptr;
};

KitResult BankReader::Open(uint32_t mode, KitCreateInfo* info) {
  uint32_t read = 0;
  if (file_.Seek(0) != kKitOk) return kKitErrFormat;
  file_.Read(header_, kBankMainHeaderSize, &read);
  if (read < kBankMainHeaderSize) return kKitErrFormat;
  if (memcmp(header_, "FSB4", 4) != 0) return kKitErrUnsupported;  // older bank kinds are not read either
  sampleCount_ = Field<uint32_t>(header_ + 4);
  headerSize_ = Field<uint32_t>(header_ + 8);
  dataSize_ = Field<uint32_t>(header_ + 12);
  version_ = Field<uint32_t>(header_ + 16);
  bankMode_ = Field<uint32_t>(header_ + 20);
  if (version_ < kBankLeastVersion) return kKitErrVersion;
  if (bankMode_ & kBankModeRefused) return kKitErrUnsupported;
  // The program opens every bank for software mixing or as a stream.
  if (bankMode_ & kBankModeNoSoftware) return kKitErrUnsupported;
  if (sampleCount_ == 0) return kKitErrFormat;
  // The sums are done in 64 bits: two 32-bit sizes near the 4 GB limit would otherwise wrap to a
  // small number and pass the check against the file size.
  const uint64_t mainSize = version_ >= kBankCachedVersion ? kBankMainHeaderSize : kBankOldMainHeaderSize;
  const uint64_t dataStart = mainSize + headerSize_;
  if (dataStart + dataSize_ > file_.Size()) return kKitErrFormat;  // data past the end of the bank
  dataStart_ = static_cast<uint32_t>(dataStart);

  // Samples to load: all, or the caller's list.
  const bool listed = info != nullptr && info->inclusionList != nullptr && info->inclusionCount > 0 &&
                      info->inclusionCount == info->subSoundCount;
  // A list counts only when its length equals the caller's subSoundCount; otherwise every sample
  // is loaded.
  const uint32_t loadedCount = listed ? static_cast<uint32_t>(info->inclusionCount) : sampleCount_;
  if (listed) {
    // Checked before anything is allocated, so a bad index leaves nothing to undo.
    for (int32_t i = 0; i < info->inclusionCount; ++i) {
      if (info->inclusionList[i] < 0 || static_cast<uint32_t>(info->inclusionList[i]) >= sampleCount_) {
        return kKitErrInvalidParam;
      }
    }
  }
  const uint32_t layout = info != nullptr ? ForcedLayout(info->channelOrder) : 0;
  uint8_t key[kBankMainHeaderSize];
  memcpy(key, header_, sizeof(key));
  memcpy(key + 4, &loadedCount, 4);
  // The open settings that shape the parsed headers go where the header holds zeros, so that
  // only readers that would parse alike share.
  const uint32_t shaping = mode & (kKitMode2D | kKitModeStream | kKitModeSoftware);
  memcpy(key + kKeyModeOffset, &shaping, 4);
  memcpy(key + kKeyLayoutOffset, &layout, 4);
  static const uint8_t kNoHash[16] = {};
  // A bank read through a list is parsed for itself: another list of the same length would
  // share the wrong samples.
  const bool cacheable = version_ >= kBankCachedVersion && memcmp(header_ + 32, kNoHash, 16) != 0 && !listed;
  if (cacheable) {
    std::unique_lock<std::mutex> hold(g_cacheLock);
    for (;;) {
      BankEntry* found = nullptr;
      for (BankEntry* entry = g_cache; entry != nullptr; entry = entry->next) {
        if (memcmp(entry->key, key, sizeof(key)) == 0) found = entry;
      }
      if (found == nullptr) break;  // none, or the first reader's parse failed and left
      if (found->loading) {
        // The lock is let go while sleeping, or the loading reader could never take it to finish.
        // The search then starts over, because the entry may have been freed meanwhile and found
        // must not be used again.
        hold.unlock();
        std::this_thread::sleep_for(kCacheWait);
        hold.lock();
        continue;
      }
      ++found->users;
      entry_ = found;
      break;
    }
    // Still under the lock hold in which the search found nothing, so two readers cannot both add
    // an entry for the same key.
    if (entry_ == nullptr) {
      auto* entry = static_cast<BankEntry*>(pool_.Alloc(sizeof(BankEntry)));
      if (entry == nullptr) return kKitErrMemory;
      *entry = BankEntry{{}, nullptr, 0, nullptr, 0, true, true, g_cache, &pool_};
      memcpy(entry->key, key, sizeof(key));
      // Put in the list with loading set before parsing begins, so that later readers of this bank
      // wait instead of parsing it again.
      g_cache = entry;
      entry_ = entry;
      // Parsing reads the file, so the lock is released meanwhile; other banks can be opened and
      // closed during that time.
      hold.unlock();
      const KitResult parsed = Parse(mode, layout, listed ? reinterpret_cast<const uint32_t*>(info->inclusionList) : nullptr,
                                     loadedCount);
      hold.lock();
      if (parsed != kKitOk) {
        // Waiting readers see the entry gone and parse for themselves.
        Unlink(entry);
        FreeEntry(entry);
        entry_ = nullptr;
        return parsed;
      }
      entry->loading = false;
    }
  } else {
    // An entry of this reader alone: it never enters the list, so no lock is needed to fill or
    // free it.
    auto* entry = static_cast<BankEntry*>(pool_.Alloc(sizeof(BankEntry)));
    if (entry == nullptr) return kKitErrMemory;
    *entry = BankEntry{{}, nullptr, 0, nullptr, 0, false, false, nullptr, &pool_};
    entry_ = entry;
    const KitResult parsed =
        Parse(mode, layout, listed ? reinterpret_cast<const uint32_t*>(info->inclusionList) : nullptr, loadedCount);
    if (parsed != kKitOk) {
      FreeEntry(entry);
      entry_ = nullptr;
      return parsed;
    }
  }
  // The list has been applied: from here on a subsound index counts the loaded samples, not the
  // bank's own numbering.
  if (listed) {
    info->inclusionList = nullptr;
    info->inclusionCount = 0;
  }
  // Taken over the loaded samples only, so a wide sample left out of the list does not widen the
  // frames.
  largestChannels_ = 1;
  for (uint32_t i = 0; i < entry_->count; ++i) {
    if (entry_->samples[i].channels > largestChannels_) largestChannels_ = entry_->samples[i].channels;
  }
  // The first sample's format picks the inner decoder.
  const BankSample& first = entry_->samples[0];
  adpcm_ = (first.mode & kBankSampleImaAdpcm) != 0;
  if (first.mode & kBankSampleMpeg) {
    // A failure here leaves entry_ set; Close, which the destructor also calls, releases it
    // together with the decoder.
    mpeg_ = KitNew<MpegDecoder>(pool_, &pool_);
    if (mpeg_ == nullptr || !mpeg_->Open(first.channels)) return kKitErrMemory;
  }
  current_ = 0;
  consumed_ = 0;
  return kKitOk;
}

// Fills entry_ with the loaded samples. Both allocations are stored in the entry before they are
// checked, so on any failure Open can free whatever was obtained through FreeEntry.
KitResult BankReader::Parse(uint32_t mode, uint32_t layout, const uint32_t* loaded, uint32_t loadedCount) {
  if (headerSize_ > file_.Size()) return kKitErrFormat;
  // At least one byte is asked for, so that null means out of memory. An empty header block then
  // fails at the first sample's size check.
  auto* block = static_cast<uint8_t*>(pool_.Alloc(headerSize_ != 0 ? headerSize_ : 1));
  auto* samples = static_cast<BankSample*>(pool_.Alloc(sizeof(BankSample) * loadedCount));
  entry_->headerBlock = block;
  entry_->samples = samples;
  if (block == nullptr || samples == nullptr) return kKitErrMemory;
  uint32_t read = 0;
  file_.Read(block, headerSize_, &read);
  if (read < headerSize_) return kKitErrFormat;
  const bool basic = (bankMode_ & kBankModeBasicHeaders) != 0;
  uint32_t at = 0;
  uint32_t running = 0;
  BankSample previous{};
  BankSample first{};
  uint32_t stored = 0;
  // Every header is walked, also those not wanted, because a sample's data offset follows from the
  // lengths of the ones before it.
  for (uint32_t i = 0; i < sampleCount_; ++i) {
    BankSample sample{};
    if (basic && i > 0) {
      if (static_cast<uint64_t>(at) + kBankBasicHeaderSize > headerSize_) return kKitErrFormat;
      // Only the two lengths are its own: the loop points too are sample 0's (the kit keeps a
      // loop end past the shorter sample's length at its last frame).
      sample = first;
      sample.lengthPcm = Field<uint32_t>(block + at);
      sample.lengthBytes = Field<uint32_t>(block + at + 4);
      // Sample 0's sync points belong to its own header and must not be copied along with the
      // rest.
      sample.syncCount = 0;
      sample.dataOffset = running;
      if (static_cast<uint64_t>(running) + sample.lengthBytes > dataSize_) return kKitErrFormat;
      // The next sample's data starts on a 32-byte boundary: with lengths 100 and 50, the offsets
      // are 0 and 128, and the third sample starts at 192.
      running = RoundUp(running + sample.lengthBytes, kDataAlign);
      at += kBankBasicHeaderSize;
    } else {
      uint32_t size = 0;
      if (static_cast<uint64_t>(at) + kBankFullHeaderSize > headerSize_) return kKitErrFormat;
      size = Field<uint16_t>(block + at);
      // A 16-bit size of 0xFFFF says that the real size is the 32-bit word at offset 72. A word of
      // 70000 is used as it is; one of 100 would have fitted the short field and is refused.
      if (size == kExtendedSize) {
        size = Field<uint32_t>(block + at + 72);
        if (size < kExtendedSize) return kKitErrHeaderSize;
      }
      // A size below the full header would make the headers overlap, and zero would never advance;
      // one past the block would read beyond its end.
      if (size < kBankFullHeaderSize || static_cast<uint64_t>(at) + size > headerSize_) return kKitErrFormat;
      const KitResult result =
          ReadSample(block, at, size, i == 0 ? nullptr : &previous, &running, &sample, mode, layout);
      if (result != kKitOk) return result;
      at += size;
    }
    if (i == 0) first = sample;
    previous = sample;
    bool wanted = loaded == nullptr;
    // Samples are stored in bank order whatever the order of the list: {2, 0} gives sample 0
    // first, then 2. An index listed twice is stored once, so the list {1, 1} leaves a count of 1.
    for (uint32_t n = 0; !wanted && n < loadedCount; ++n) wanted = loaded[n] == i;
    if (wanted && stored < loadedCount) samples[stored++] = sample;
  }
  entry_->count = stored;
  return stored != 0 ? kKitOk : kKitErrFormat;
}

// Reads one full header and advances *running past its data. previous is null for the bank's first
// sample. The caller has checked that size bytes from at lie inside the block.
KitResult BankReader::ReadSample(const uint8_t* block, uint32_t at, uint32_t size, const BankSample* previous,
                                 uint32_t* running, BankSample* sample, uint32_t mode, uint32_t layout) {
  const uint8_t* header = block + at;
  memcpy(sample->name, header + 2, kNameLength);
  sample->name[kNameLength] = '\0';
  sample->lengthPcm = Field<uint32_t>(header + 32);
  sample->lengthBytes = Field<uint32_t>(header + 36);
  sample->loopStart = Field<uint32_t>(header + 40);
  sample->loopEnd = Field<uint32_t>(header + 44);
  sample->mode = Field<uint32_t>(header + 48);
  sample->frequency = Field<uint32_t>(header + 52);
  sample->volume = Field<uint16_t>(header + 56);
  sample->pan = Field<uint16_t>(header + 58);
  sample->priority = Field<uint16_t>(header + 60);
  sample->channels = Field<uint16_t>(header + 62);
  sample->minDistance = Field<float>(header + 64);
  sample->maxDistance = Field<float>(header + 68);
  if (sample->channels == 0) return kKitErrFormat;
  // A loop that is empty or runs backwards becomes the whole sample: for 1000 samples 0 to 999,
  // for none 0 to 0.
  if (sample->loopStart >= sample->loopEnd) {
    sample->loopStart = 0;
    sample->loopEnd = sample->lengthPcm != 0 ? sample->lengthPcm - 1 : 0;
  }
  // Equal distances leave no range to fade over, so 1 to 10000 is used.
  if (sample->minDistance == sample->maxDistance) {
    sample->minDistance = 1.0f;
    sample->maxDistance = 10000.0f;
  }
  // The flags as stored, kept apart because sample->mode is changed below.
  const uint32_t format = sample->mode;
  if (format & (kBankSampleXma | kBankSampleGcAdpcm)) return kKitErrUnsupported;
  if (previous == nullptr && (format & (kBankSampleVag | kBankSampleOther))) return kKitErrUnsupported;
  const bool stream = (mode & kKitModeStream) != 0;
  if ((format & (kBankSampleMpeg | kBankSampleOther)) && sample->channels > 2 && !stream) {
    return kKitErrTooManyChannels;
  }
  // block_ holds kKitMaxReadChannels channels per frame, so a wider sample would overrun it when
  // decoded.
  if (sample->channels > kKitMaxReadChannels) return kKitErrTooManyChannels;
  if ((mode & kKitModeSoftware) && sample->channels > limits_.maxInputChannels) return kKitErrTooManyChannels;
  if (mode & kKitMode2D) sample->mode &= ~(kBankSample3DA | kBankSample3DB);
  sample->mode |= layout;
  // Sync points: the chunk must lie inside this header.
  sample->syncAt = 0;
  sample->syncCount = 0;
  if ((format & kBankSampleHasSync) && size >= kBankFullHeaderSize + kSyncHeader &&
      memcmp(header + kBankFullHeaderSize, "SYNC", 4) == 0) {
    // each is 64 bits wide so that the product cannot wrap: 20,000,000 named points need
    // 5,200,000,000 bytes, more than 32 bits hold. Two named points need 520 bytes after the 8 of
    // the chunk header.
    const uint32_t count = Field<uint32_t>(header + kBankFullHeaderSize + 4);
    const uint64_t each = (format & kBankSampleSyncNoNames) ? kSyncUnnamed : kSyncNamed;
    if (count * each > size - kBankFullHeaderSize - kSyncHeader) return kKitErrFormat;
    sample->syncAt = at + kBankFullHeaderSize + kSyncHeader;
    sample->syncCount = count;
  }
  if (sample->name[0] == '\0') {
    // An empty name plays the previous sample's data; the first has none to share.
    if (previous == nullptr) return kKitErrFormat;
    // *running stays where it was, since this sample adds no data. Several unnamed samples in a
    // row all share the offset of the last named one.
    sample->dataOffset = previous->dataOffset;
  } else {
    sample->dataOffset = *running;
    *running = RoundUp(*running + sample->lengthBytes, kDataAlign);
  }
  // Applies to shared data too, as an unnamed sample brings its own length, which may be longer
  // than the one it borrows from.
  if (static_cast<uint64_t>(sample->dataOffset) + sample->lengthBytes > dataSize_) return kKitErrFormat;
  return kKitOk;
}

// Can be called again, or after a failed Open, because both pointers are cleared.
void BankReader::Close() {
  if (entry_ != nullptr) {
    if (entry_->shared) {
      std::lock_guard<std::mutex> hold(g_cacheLock);
      // users leaves out one reader, so the last to close finds 0. With three readers it is 2; two
      // closes bring it to 0 and the third frees the entry, all under the lock so that no new
      // reader can join in between.
      if (entry_->users != 0) {
        --entry_->users;
      } else {
        Unlink(entry_);
        FreeEntry(entry_);
      }
    } else {
      FreeEntry(entry_);
    }
    entry_ = nullptr;
  }
  KitDelete(pool_, mpeg_);
  mpeg_ = nullptr;
}

// Needs an open bank. channels is the sample's own count, readChannels the width Read delivers: 1
// and 2 for a mono sample in a bank that also holds stereo.
KitResult BankReader::GetWaveFormat(int32_t index, KitWaveFormat* format) {
  if (index < 0 || static_cast<uint32_t>(index) >= entry_->count) return kKitErrInvalidPosition;
  const BankSample& sample = entry_->samples[index];
  memcpy(format->name, sample.name, sizeof(sample.name));
  format->channels = sample.channels;
  format->readChannels = static_cast<int32_t>(largestChannels_);
  format->frequency = static_cast<int32_t>(sample.frequency);
  format->lengthPcm = sample.lengthPcm;
  format->lengthBytes = sample.lengthBytes;
  format->loopStart = sample.loopStart;
  format->loopEnd = sample.loopEnd;
  format->mode = (sample.mode & kBankSampleLoopNormal ? kKitModeLoopNormal : 0) |
                 (sample.mode & kBankSampleLoopBidi ? kKitModeLoopBidi : 0);
  // Compressed samples are decoded here: the kit gets 16-bit PCM.
  if (sample.mode & kBankSample8Bit) {
    format->format = KitFormat::kPcm8;
  } else if (sample.mode & kBankSampleFloat) {
    format->format = KitFormat::kPcmFloat;
  } else {
    format->format = KitFormat::kPcm16;
  }
  format->blockAlign = KitFormatBytes(format->format) * sample.channels;
  // A layout flag comes before the channel count, and of several flags the first tested wins. The
  // value 0 leaves the layout unstated.
  format->channelMask = sample.mode & kBankSampleAllMono     ? 0x10000000u
                        : sample.mode & kBankSampleAllStereo ? 0x20000000u
                        : sample.mode & kBankSample51        ? 0x40000000u
                        : sample.channels == 4               ? 0x33u
                        : sample.channels == 6               ? 0x3Fu
                                                             : 0u;
  return kKitOk;
}

KitResult BankReader::SoundCreate(int32_t subSound, KitSound* sound) {
  if (subSound < 0 || static_cast<uint32_t>(subSound) >= entry_->count) return kKitErrInvalidPosition;
  const BankSample& sample = entry_->samples[subSound];
  KitSoundDefaults defaults;
  defaults.frequency = static_cast<float>(sample.frequency);
  // 255 is full volume; 128 gives about 0.502.
  defaults.volume = static_cast<float>(sample.volume) / 255.0f;
  defaults.pan = PanOf(sample.pan);
  defaults.priority = sample.priority;
  sound->SetDefaults(defaults);
  sound->Set3DMinMaxDistance(sample.minDistance, sample.maxDistance);
  const bool named = (sample.mode & kBankSampleSyncNoNames) == 0;
  const uint32_t each = named ? kSyncNamed : kSyncUnnamed;
  for (uint32_t i = 0; i < sample.syncCount; ++i) {
    // Lies inside the header block, since ReadSample checked the count against the header's size.
    const uint8_t* point = entry_->headerBlock + sample.syncAt + i * each;
    // One byte more than a stored name and zeroed, so a name that fills all 256 bytes still ends.
    char name[257] = {};
    if (named) memcpy(name, point + 4, 256);
    sound->AddSyncPoint(Field<uint32_t>(point), name);
  }
  return kKitOk;
}

// Units other than raw bytes are taken as PCM samples. Positions past the end are held to the
// sample's length in the raw and PCM cases, so the next read reports the end of the file.
KitResult BankReader::SetPosition(int32_t subSound, uint32_t position, uint32_t timeUnit) {
  if (entry_ == nullptr || subSound < 0 || static_cast<uint32_t>(subSound) >= entry_->count) {
    return kKitErrInvalidPosition;
  }
  current_ = subSound;
  const BankSample& sample = Current();
  dropSamples_ = 0;
  // Equal values make ReadAdpcm decode a new block; otherwise it would go on with frames from the
  // old position.
  blockFrames_ = blockAt_ = 0;
  if (timeUnit == kKitTimeRawBytes) {
    consumed_ = position < sample.lengthBytes ? position : sample.lengthBytes;
  } else if (sample.mode & kBankSampleImaAdpcm) {
    // Blocks decode on their own, so a seek goes to the block holding the position: 10 samples
    // into the third block gives block 2, with 10 samples to drop.
    const uint32_t block = position / kImaBlockSamples;
    consumed_ = block * kImaBlockBytes * sample.channels;
    if (consumed_ > sample.lengthBytes) consumed_ = sample.lengthBytes;
    dropSamples_ = position % kImaBlockSamples;
  } else if (sample.mode & kBankSampleMpeg) {
    // MPEG data is decoded again from the sample's start and position samples are thrown away, so
    // a seek costs more the further it goes. The work is done by the next ReadMpeg.
    consumed_ = 0;
    // A fresh decoder for this sample's channels.
    if (mpeg_ != nullptr && !mpeg_->Open(sample.channels)) return kKitErrMemory;
    dropSamples_ = position;
  } else {
    const uint32_t bytes = SampleBytes(sample.mode);
    // Multiplied in 64 bits so that a large position cannot wrap to a small offset.
    const uint64_t at = static_cast<uint64_t>(position) * bytes * sample.channels;
    consumed_ = at < sample.lengthBytes ? static_cast<uint32_t>(at) : sample.lengthBytes;
  }
  return kKitOk;
}

KitResult BankReader::Read(void* buffer, uint32_t bytes, uint32_t* read) {
  *read = 0;
  if (entry_ == nullptr) return kKitErrInvalidParam;
  auto* out = static_cast<uint8_t*>(buffer);
  const BankSample& sample = Current();
  // Samples as wide as the widest need no padding and are read straight into the caller's buffer.
  if (sample.channels == largestChannels_) return ReadFormat(out, bytes, read);
  // Frames as wide as the bank's widest sample: this sample's channels, then silence,
  // spread in place from the last frame back.
  const uint32_t size = SampleBytes(sample.mode);
  const uint32_t own = size * sample.channels;
  const uint32_t wide = size * largestChannels_;
  uint32_t got = 0;
  // Asks for only as many frames as will fit once widened. Mono 16-bit in a stereo bank with 10
  // bytes of room: 10 / 4 * 2 asks for 4 bytes, two frames, which become 8.
  const KitResult result = ReadFormat(out, bytes / wide * own, &got);
  const uint32_t frames = got / own;
  // Each frame moves to a higher or equal address, so going forward would overwrite frames not yet
  // moved. memmove is needed because a frame's old and new places can overlap.
  for (uint32_t f = frames; f-- > 0;) {
    memmove(out + f * wide, out + f * own, own);
    // Zero is silence in every format given out, 8-bit included, as ReadPcm has made those samples
    // signed.
    memset(out + f * wide + own, 0, wide - own);
  }
  *read = frames * wide;
  return result;
}

// *read must be 0 on entry: the ADPCM and MPEG paths add to it and use it as their place in out.
KitResult BankReader::ReadFormat(uint8_t* out, uint32_t bytes, uint32_t* read) {
  const uint32_t mode = Current().mode;
  // The inner decoder follows the first sample: a later MPEG sample in another bank kind has none.
  if (mode & kBankSampleMpeg) return mpeg_ != nullptr ? ReadMpeg(out, bytes, read) : kKitErrUnsupported;
  if (mode & kBankSampleImaAdpcm) return ReadAdpcm(out, bytes, read);
  return ReadPcm(out, bytes, read);
}

KitResult BankReader::ReadPcm(uint8_t* out, uint32_t bytes, uint32_t* read) {
  const BankSample& sample = Current();
  const uint32_t left = sample.lengthBytes - consumed_;
  if (left == 0) return kKitErrFileEof;
  const uint32_t want = bytes < left ? bytes : left;
  // The place is worked out from consumed_ for every read, so nothing depends on where the file
  // was left.
  if (file_.Seek(dataStart_ + sample.dataOffset + consumed_) != kKitOk) return kKitErrFormat;
  uint32_t got = 0;
  const KitResult result = file_.Read(out, want, &got);
  consumed_ += got;
  *read = got;
  if (sample.mode & kBankSample8Bit) {
    // Shifts unsigned samples to signed ones: 0 becomes -128, 128 becomes 0 and 255 becomes 127.
    for (uint32_t i = 0; i < got; ++i) out[i] = static_cast<uint8_t>(out[i] - 128);  // stored unsigned
  } else if (bankMode_ & kBankModeBigEndian) {
    const uint32_t size = (sample.mode & kBankSampleFloat) ? 4 : 2;
    // Swaps whole values only. For 4 bytes the pairs are 0 with 3 and 1 with 2.
    for (uint32_t i = 0; i + size <= got; i += size) {
      for (uint32_t b = 0; b < size / 2; ++b) std::swap(out[i + b], out[i + size - 1 - b]);
    }
  }
  return result;
}

// Decodes one block per channel at consumed_ into kImaBlockSamples interleaved frames. consumed_
// moves only after a complete read, so a failure leaves the position unchanged.
KitResult BankReader::DecodeAdpcmBlock(int16_t* out) {
  const BankSample& sample = Current();
  const uint32_t channels = sample.channels;
  uint8_t block[kImaBlockBytes * 8];
  const uint32_t blockBytes = kImaBlockBytes * channels;
  if (file_.Seek(dataStart_ + sample.dataOffset + consumed_) != kKitOk) return kKitErrFormat;
  uint32_t got = 0;
  file_.Read(block, blockBytes, &got);
  if (got < blockBytes) return kKitErrFileEof;
  consumed_ += blockBytes;
  if (channels == 1) {
    DecodeImaAdpcmBlock(block, out, 1);
  } else if (channels == 2 && (sample.mode & kBankSampleStereoInterleaved)) {
    DecodeImaAdpcmStereoBlock(block, out);
  } else {
    // Channels interleaved by 16-bit words: gather each channel's block, then decode it.
    uint8_t alone[kImaBlockBytes];
    for (uint32_t c = 0; c < channels; ++c) {
      // With 3 channels, word 2 of channel 1 is at byte (2 * 3 + 1) * 2 = 14.
      for (uint32_t w = 0; w < kImaBlockBytes / 2; ++w) memcpy(alone + w * 2, block + (w * channels + c) * 2, 2);
      // Starting at out + c with a stride of channels puts each channel into its own slot of the
      // frames.
      DecodeImaAdpcmBlock(alone, out + c, channels);
    }
  }
  return kKitOk;
}

// Serves frames from block_ and decodes the next block when it is used up. An error after some
// frames were copied is held back as success, so the caller gets those frames first. A buffer
// smaller than one frame gives success with nothing read.
KitResult BankReader::ReadAdpcm(uint8_t* out, uint32_t bytes, uint32_t* read) {
  const BankSample& sample = Current();
  const uint32_t frameBytes = 2 * sample.channels;
  while (*read + frameBytes <= bytes) {
    if (blockAt_ == blockFrames_) {
      // The next block, less the frames a seek drops.
      if (sample.lengthBytes - consumed_ < kImaBlockBytes * sample.channels) return *read != 0 ? kKitOk : kKitErrFileEof;
      const KitResult result = DecodeAdpcmBlock(block_);
      if (result != kKitOk) return *read != 0 ? kKitOk : result;
      blockFrames_ = kImaBlockSamples;
      // After a sample seek the drop is less than a block, so the first block absorbs all of it
      // and later ones start at frame 0.
      blockAt_ = dropSamples_ < kImaBlockSamples ? dropSamples_ : kImaBlockSamples;
      dropSamples_ -= blockAt_;
      continue;
    }
    uint32_t frames = blockFrames_ - blockAt_;
    const uint32_t room = (bytes - *read) / frameBytes;
    if (frames > room) frames = room;  // the rest of the block waits for the next read
    memcpy(out + *read, block_ + blockAt_ * sample.channels, frames * frameBytes);
    blockAt_ += frames;
    *read += frames * frameBytes;
  }
  return kKitOk;
}

// Alternates between draining the decoder and feeding it more stored bytes, until no further whole
// frame fits in out or the sample's data runs out.
KitResult BankReader::ReadMpeg(uint8_t* out, uint32_t bytes, uint32_t* read) {
  const BankSample& sample = Current();
  const uint32_t frameBytes = 2 * sample.channels;
  uint8_t feed[kMpegFrameBytesMax];
  // Room for one step of 1000 stereo 16-bit samples.
  uint8_t drop[kSeekDropStep * 4];
  for (;;) {
    // Samples dropped after a seek come first.
    while (dropSamples_ != 0) {
      const uint32_t step = dropSamples_ < kSeekDropStep ? dropSamples_ : kSeekDropStep;
      const uint32_t got = mpeg_->Decode(drop, step * frameBytes < sizeof(drop) ? step * frameBytes : sizeof(drop));
      // The decoder has run dry and needs more data; without leaving here the loop would never
      // end.
      if (got == 0) break;
      dropSamples_ -= got / frameBytes < dropSamples_ ? got / frameBytes : dropSamples_;
    }
    // Nothing reaches the caller until the drop is complete. A seek past the end thus uses up all
    // the data and ends with kKitErrFileEof.
    if (dropSamples_ == 0) {
      const uint32_t got = mpeg_->Decode(out + *read, (bytes - *read) / frameBytes * frameBytes);
      *read += got;
      if (*read + frameBytes > bytes) return kKitOk;
    }
    const uint32_t left = sample.lengthBytes - consumed_;
    if (left == 0) return *read != 0 ? kKitOk : kKitErrFileEof;
    const uint32_t want = left < sizeof(feed) ? left : static_cast<uint32_t>(sizeof(feed));
    if (file_.Seek(dataStart_ + sample.dataOffset + consumed_) != kKitOk) return kKitErrFormat;
    uint32_t got = 0;
    file_.Read(feed, want, &got);
    if (got == 0) return *read != 0 ? kKitOk : kKitErrFileEof;
    consumed_ += got;
    mpeg_->Feed(feed, got);
  }
}

KitCodec* MakeBankReader(KitCodecFile& file, KitPool& pool, const KitCodecLimits& limits) {
  return KitNew<BankReader>(pool, file, pool, limits);
}

// The time units named here are the two that SetPosition tells apart.
const KitCodecDescription kBankCodec{"Sound bank codec", 0x00010100, kKitTimePcm | kKitTimeRawBytes, 8,
                                     &MakeBankReader};

}  // namespace

const KitCodecDescription& BankCodecDescription() { return kBankCodec; }

void RegisterBankCodec(SoundKit& kit) { kit.RegisterCodec(kBankCodec); }

// Counts shared entries only, those still being parsed included.
uint32_t BankCacheEntryCount() {
  std::lock_guard<std::mutex> hold(g_cacheLock);
  uint32_t count = 0;
  for (BankEntry* entry = g_cache; entry != nullptr; entry = entry->next) ++count;
  return count;
}

}  // namespace zyn
