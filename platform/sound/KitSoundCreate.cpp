// Sounds: from raw data, from memory through a codec (decoded whole at creation), or
// streamed by name through the program's file callbacks (KitStream.cpp).
#include <cstring>
#include <mutex>

#include "platform/sound/SoundKit.h"

namespace zyn {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;
// Bytes decoded per codec read when a whole sound is read at creation.
constexpr uint32_t kDecodeChunk = 16384;

/// A codec's view of a block of memory.
class MemoryCodecFile final : public KitCodecFile {
 public:
  MemoryCodecFile(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  // A short read still delivers what is left along with the end-of-file result: with 10 bytes, a
  // position of 8 and 4 asked for, it copies 2 and reports 2. Since at_ does not pass size_, the
  // subtraction cannot wrap.
  KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override {
    const uint32_t left = size_ - at_;
    const uint32_t step = bytes < left ? bytes : left;
    if (step != 0) memcpy(buffer, data_ + at_, step);
    at_ += step;
    *read = step;
    return step < bytes ? kKitErrFileEof : kKitOk;
  }
  KitResult Seek(uint32_t position) override {
    // The position just past the last byte is allowed; a read from there gives 0 bytes and end of
    // file.
    if (position > size_) return kKitErrInvalidPosition;
    at_ = position;
    return kKitOk;
  }
  uint32_t Tell() const override { return at_; }
  uint32_t Size() const override { return size_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t at_ = 0;
};


}  // namespace

// Sounds ---------------------------------------------------------------------------------------

KitResult SoundKit::CreateSound(const void* nameOrData, uint32_t mode, KitCreateInfo* info, KitSound** sound) {
  Hold hold(lock_);
  Record("System::createSound", static_cast<int32_t>(mode), info != nullptr ? info->suggestedType : 0);
  *sound = nullptr;
  if (!created_) return kKitErrUninitialised;
  if (nameOrData == nullptr) return kKitErrInvalidParam;
  if (script.refuseSounds) return kKitErrMemory;
  KitCreateInfo none;
  if (info == nullptr) info = &none;
  KitSound* made = KitNew<KitSound>(pool_, this, nullptr);
  if (made == nullptr) return kKitErrMemory;
  made->mode_ = mode;
  made->userData_ = info->userData;
  made->defaults_.frequency = static_cast<float>(info->defaultFrequency != 0 ? info->defaultFrequency : rate_);
  KitResult result = kKitOk;
  // The order decides when several bits are set: raw comes before stream, and stream before
  // memory.
  if (mode & kKitModeOpenRaw) {
    result = CreateRawSound(nameOrData, mode, *info, made);
  } else if (mode & kKitModeStream) {
    result = OpenStream(static_cast<const char*>(nameOrData), mode, info, made);
  } else if (mode & (kKitModeOpenMemory | kKitModeOpenMemoryPoint)) {
    // The view can live on the stack because, without streaming, OpenWithCodec deletes the codec
    // before it returns. The samples are decoded into the pool even when kKitModeOpenMemoryPoint
    // is asked for.
    MemoryCodecFile file(static_cast<const uint8_t*>(nameOrData), info->length);
    result = OpenWithCodec(file, mode, info, made, false);
  } else {
    result = kKitErrFileNotFound;  // the kit opens files only as streams
  }
  if (result != kKitOk) {
    // Frees the sub-sounds made so far too. The sound is not yet in sounds_, which counts
    // successes only and is lowered again by ReleaseSoundLocked.
    KitDelete(pool_, made);
    return result;
  }
  ++sounds_;
  *sound = made;
  return kKitOk;
}

KitResult SoundKit::CreateRawSound(const void* data, uint32_t mode, const KitCreateInfo& info, KitSound* sound) {
  const uint32_t bytes = KitFormatBytes(info.format);
  if (bytes == 0 || info.channels < 1 || info.length == 0) return kKitErrFormat;
  sound->channels_ = info.channels;
  sound->format_ = info.format;
  // Bytes become whole frames: 4003 bytes of 16-bit stereo give 4003 / 4 = 1000 frames, with the
  // loop end at 999, and the last 3 bytes are dropped.
  sound->lengthPcm_ = info.length / (bytes * static_cast<uint32_t>(info.channels));
  sound->loopEnd_.store(sound->lengthPcm_ != 0 ? sound->lengthPcm_ - 1 : 0, std::memory_order_relaxed);
  // The caller's memory must then outlive the sound. Other formats need converting, so they are
  // copied even in this mode.
  if ((mode & kKitModeOpenMemoryPoint) && info.format == KitFormat::kPcm16) {
    sound->pointed_ = static_cast<const int16_t*>(data);
    return kKitOk;
  }
  const uint32_t samples = sound->lengthPcm_ * static_cast<uint32_t>(info.channels);
  sound->pcm_ = static_cast<int16_t*>(pool_.Alloc(sizeof(int16_t) * samples));
  if (sound->pcm_ == nullptr) return kKitErrMemory;
  const auto* at = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < samples; ++i) sound->pcm_[i] = KitSampleToPcm16(at + i * bytes, info.format);
  return kKitOk;
}

KitResult SoundKit::OpenWithCodec(KitCodecFile& file, uint32_t mode, KitCreateInfo* info, KitSound* sound,
                                  bool stream) {
  const KitCodecDescription* chosen = nullptr;
  for (const KitCodecDescription& codec : codecs_) {
    // The search does not stop at a match: if two codecs share a type, the later one in the list
    // is taken.
    if (codec.soundType == info->suggestedType) chosen = &codec;
  }
  if (chosen == nullptr) return kKitErrUnsupported;
  KitCodec* codec = chosen->create(file, pool_, CodecLimits());
  if (codec == nullptr) return kKitErrMemory;
  KitResult result = codec->Open(mode, info);
  const int32_t count = result == kKitOk ? codec->SubSoundCount() : 0;
  // Guarantees that subSounds_[0] exists wherever an open has succeeded.
  if (result == kKitOk && count < 1) result = kKitErrFormat;
  for (int32_t i = 0; result == kKitOk && i < count; ++i) {
    KitSound* sub = KitNew<KitSound>(pool_, this, sound);
    if (sub == nullptr || !sound->subSounds_.Push(pool_, sub)) {
      // A sub-sound that was not pushed has no owner yet, so it is deleted here; those already
      // pushed go with their parent.
      KitDelete(pool_, sub);
      result = kKitErrMemory;
      break;
    }
    sub->mode_ = mode;
    sub->userData_ = info->userData;
    // A stream only has its samples described here; FillStream decodes them later.
    if (stream) {
      KitWaveFormat format;
      result = DescribeSample(codec, i, sub, &format);
    } else {
      result = DecodeWhole(codec, i, sub);
    }
  }
  if (stream && result == kKitOk) {
    // The first sub-sound streams: it keeps the codec.
    sound->subSounds_[0]->codec_ = codec;
    return kKitOk;
  }
  // Reached by every non-streaming open and by failed streams. Decoded sounds have their samples
  // in pcm_ and need the codec no longer.
  codec->Close();
  KitDelete(pool_, codec);
  return result;
}

KitResult SoundKit::DescribeSample(KitCodec* codec, int32_t index, KitSound* sound, KitWaveFormat* described) {
  KitWaveFormat& format = *described;
  KitResult result = codec->GetWaveFormat(index, &format);
  if (result != kKitOk) return result;
  const uint32_t bytes = KitFormatBytes(format.format);
  const int32_t readChannels = format.readChannels > format.channels ? format.readChannels : format.channels;
  // FillStream decodes into a stack buffer sized for kKitMaxReadChannels, so wider frames must be
  // refused here.
  if (bytes == 0 || format.channels < 1 || readChannels > kKitMaxReadChannels) return kKitErrUnsupported;
  sound->channels_ = format.channels;
  sound->readChannels_ = readChannels;
  sound->format_ = format.format;
  sound->lengthPcm_ = format.lengthPcm;
  sound->loopStart_.store(format.loopStart < format.lengthPcm ? format.loopStart : 0, std::memory_order_relaxed);
  // Keeps both loop points inside the sample: with 1000 frames, an end of 1000 becomes 999, and a
  // start of 1200 becomes 0 above.
  sound->loopEnd_.store(format.loopEnd < format.lengthPcm ? format.loopEnd : (format.lengthPcm ? format.lengthPcm - 1 : 0),
                        std::memory_order_relaxed);
  // Only the loop bits are taken from the data, and they are added to those the caller asked for.
  sound->mode_ |= format.mode & (kKitModeLoopNormal | kKitModeLoopBidi);
  sound->defaults_.frequency = static_cast<float>(format.frequency);
  // Comes last so that the codec gets a sound already filled in; SetLoopPoints, for one, checks
  // against its length.
  return codec->SoundCreate(index, sound);
}

KitResult SoundKit::DecodeWhole(KitCodec* codec, int32_t index, KitSound* sound) {
  KitWaveFormat format;
  KitResult result = DescribeSample(codec, index, sound, &format);
  if (result != kKitOk) return result;
  const uint32_t bytes = KitFormatBytes(format.format);
  result = codec->SetPosition(index, 0, kKitTimePcm);
  if (result != kKitOk) return result;
  // Worked out in 64 bits because frames times channels can pass 32: 3000000000 stereo frames are
  // 6000000000 samples.
  const uint64_t samples = static_cast<uint64_t>(format.lengthPcm) * static_cast<uint32_t>(format.channels);
  if (samples == 0) return kKitErrFormat;
  // Refuses a length that the whole pool could not hold before asking for the memory.
  if (samples * sizeof(int16_t) > pool_.Capacity()) return kKitErrMemory;
  sound->pcm_ = static_cast<int16_t*>(pool_.Alloc(sizeof(int16_t) * samples));
  auto* chunk = static_cast<uint8_t*>(pool_.Alloc(kDecodeChunk));
  if (sound->pcm_ == nullptr || chunk == nullptr) {
    // Only the chunk is freed; pcm_ already belongs to the sound and goes with it.
    pool_.Free(chunk);
    return kKitErrMemory;
  }
  // A codec may read the frames wider than the sample (its other channels silent): the
  // sound keeps its own channels.
  const uint32_t frameBytes = bytes * static_cast<uint32_t>(sound->readChannels_);
  // Rounds down to whole frames so that none is split between two reads: frames of 12 bytes give
  // 1365 * 12 = 16380.
  const uint32_t want = kDecodeChunk / frameBytes * frameBytes;
  uint64_t done = 0;
  while (done < samples) {
    uint32_t read = 0;
    result = codec->Read(chunk, want, &read);
    // Leaves out an incomplete last frame, and stops at the stated length if the codec delivers
    // more.
    for (uint32_t at = 0; at + frameBytes <= read && done < samples; at += frameBytes) {
      for (int32_t c = 0; c < format.channels; ++c) {
        sound->pcm_[done++] = KitSampleToPcm16(chunk + at + static_cast<uint32_t>(c) * bytes, format.format);
      }
    }
    // Tested after the conversion, so data that came with an error is kept. Less than one frame
    // also ends the loop, which could otherwise run for ever.
    if (result != kKitOk || read < frameBytes) break;
  }
  pool_.Free(chunk);
  // A sample shorter than its header says plays silence for the rest.
  while (done < samples) sound->pcm_[done++] = 0;
  // Running out of data early is no failure, since silence has filled the gap.
  return result == kKitErrFileEof ? kKitOk : result;
}

// The caller holds the kit's lock. Channels are stopped first because they point at the sound, and
// they may be playing a sub-sound instead of the sound itself, hence the look at parent_.
void SoundKit::ReleaseSoundLocked(KitSound* sound) {
  for (int32_t i = 0; i < maxChannels_; ++i) {
    ChannelState& state = channels_[i];
    if (!state.inUse) continue;
    if (state.sound == sound || (state.sound != nullptr && state.sound->parent_ == sound)) {
      StopChannel(static_cast<uint32_t>(i), false);
    }
  }
  // Waits until the stream thread has let go of the sound, then closes the codecs before the file
  // they read from. Only after that may the sound be deleted.
  CloseStream(sound);
  for (uint32_t i = 0; i < sound->subSounds_.Count(); ++i) CloseStream(sound->subSounds_[i]);
  --sounds_;
  KitDelete(pool_, sound);
}

}  // namespace zyn
