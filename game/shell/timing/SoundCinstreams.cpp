/*
 * Adapts the sound layer's cinematic streams to the interface the world uses for its own. The
 * installed services object opens a sound stream by name and wraps it in an adapter, which passes
 * start and state queries on to it. FindSoundCinstream goes the other way, from a world id back to
 * the sound stream.
 */
#include "game/shell/timing/SoundCinstreams.h"

#include <cstdint>

#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/voice/SoundListener.h"
#include "engine/world/streaming/CinstreamSlots.h"

namespace zyn {

namespace {

class SoundCinstream final : public Cinstream {
 public:
  explicit SoundCinstream(MultiplexStreamImpl* stream) : stream_(stream) {}
  // The wrapper owns its stream and closes it here; a copy would close the same stream twice, so
  // copying is disabled.
  ~SoundCinstream() override { CloseSoundStream(stream_); }
  SoundCinstream(const SoundCinstream&) = delete;
  SoundCinstream& operator=(const SoundCinstream&) = delete;

  void Start() override { stream_->Play(); }
  bool IsFinished() const override { return stream_->State() >= kStreamStopped; }
  bool IsReady() const override { return stream_->State() == kStreamReady || stream_->State() == kStreamPlaying; }
  // The sound layer's cinematic streams carry no positional sound set.
  bool HasPositionalSounds() const override { return false; }
  void RegisterSounds(uintptr_t) override {}
  MultiplexStreamImpl* Stream() const { return stream_; }

 private:
  MultiplexStreamImpl* stream_;
};

class SoundCinstreamServices final : public CinstreamServices {
 public:
  Cinstream* Open(const char* name) override {
    MultiplexStreamImpl* stream = CreateCinematicStream(name);
    // A failed creation yields null and no wrapper, so SoundCinstream can use stream_ without
    // checking it.
    return stream != nullptr ? new SoundCinstream(stream) : nullptr;
  }
  uintptr_t CurrentListener() override { return reinterpret_cast<uintptr_t>(GetActiveSoundListener()); }
  // The loading sequence has no wait for a cinematic stream yet: streams play as they load.
  bool IsLoading() override { return false; }
  void WaitForStreamWhileLoading() override {}
};

}  // namespace

void InstallSoundCinstreams() {
  static SoundCinstreamServices services;
  CinstreamServicesSlot().Install(services);
}

MultiplexStreamImpl* FindSoundCinstream(uint32_t id) {
  const auto* stream = dynamic_cast<const SoundCinstream*>(FindCinstream(id));
  return stream != nullptr ? stream->Stream() : nullptr;
}

}  // namespace zyn
