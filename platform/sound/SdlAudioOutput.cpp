// The sound card through SDL: the drivers are SDL's output devices (0 the default), the
// kit's float blocks go to SDL's audio thread, and SDL's device add and remove events
// become the kit's device-change notice. SDL is asked whatever the display (headless means
// no window, not no sound), so SDL_AUDIODRIVER works as SDL documents it, e.g. "disk" to
// write the mix to a file; a machine without sound reports no drivers. A test process
// reaches SDL's audio only when it names a driver, so no test plays on the machine's device.
#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "platform/sound/KitOutput.h"
#include "platform/system/TestRun.h"

namespace zyn {

namespace {

class SdlAudioOutput final : public KitOutputDevice {
 public:
  int32_t DriverCount() override {
    if (!Start()) return 0;
    const int count = SDL_GetNumAudioDevices(0);
    return count > 0 ? count : 0;
  }

  KitDriver Driver(int32_t index) override {
    KitDriver driver;
    if (!Start()) return driver;
    const char* name = SDL_GetAudioDeviceName(index, 0);
    driver.name = name != nullptr ? name : "";
    SDL_AudioSpec spec{};
    if (SDL_GetAudioDeviceSpec(index, 0, &spec) == 0 && spec.channels > 0) driver.channels = spec.channels;
    return driver;
  }

  KitResult Open(int32_t driver, int32_t rate, int32_t channels, uint32_t blockFrames, KitMixFunction mix,
                 void* kit) override {
    Close();
    if (!Start()) return kKitErrOutputInit;
    mix_ = mix;
    kit_ = kit;
    blockFrames_ = blockFrames;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to the device's own format (no changes allowed), so the kit mixes in the
    // mode it asked for; set before SDL's thread starts calling Fill, which reads them.
    rate_ = rate;
    channels_ = channels;
    device_ = SDL_OpenAudioDevice(driver == 0 ? nullptr : SDL_GetAudioDeviceName(driver, 0), 0, &want, &have, 0);
    if (device_ == 0) return kKitErrOutputInit;
    return kKitOk;
  }

  void Play() override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  }

  void Close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }

  bool TakeDeviceChange() override { return changed_.exchange(false, std::memory_order_acq_rel); }
  int32_t OpenedRate() const override { return rate_; }

 private:
  bool Start() {
    if (started_) return true;
    if (platform::IsTestRun() && std::getenv("SDL_AUDIODRIVER") == nullptr) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AddEventWatch(&SdlAudioOutput::Watch, this);
    started_ = true;
    return true;
  }

  static int Watch(void* self, SDL_Event* event) {
    if (event->type == SDL_AUDIODEVICEADDED || event->type == SDL_AUDIODEVICEREMOVED) {
      // Read by the kit's Update on the main thread.
      static_cast<SdlAudioOutput*>(self)->changed_.store(true, std::memory_order_release);
    }
    return 1;
  }

  static void Fill(void* self, Uint8* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const uint32_t frames = static_cast<uint32_t>(length) / (sizeof(float) * static_cast<uint32_t>(output->channels_));
    // SDL asks for the block size it was opened with; a different one is mixed block by block.
    uint32_t done = 0;
    for (; done + output->blockFrames_ <= frames; done += output->blockFrames_) {
      output->mix_(output->kit_, out + done * static_cast<uint32_t>(output->channels_), output->blockFrames_);
    }
    SDL_memset(out + done * static_cast<uint32_t>(output->channels_), 0,
               (frames - done) * sizeof(float) * static_cast<uint32_t>(output->channels_));
  }

  bool started_ = false;
  SDL_AudioDeviceID device_ = 0;
  KitMixFunction mix_ = nullptr;
  void* kit_ = nullptr;
  uint32_t blockFrames_ = 1024;
  int32_t rate_ = 48000;
  int32_t channels_ = 2;
  std::atomic<bool> changed_{false};
};

}  // namespace

KitOutputDevice& GetSdlAudioOutput() {
  static SdlAudioOutput output;
  return output;
}

}  // namespace zyn
