/*
 * Supplies a voice service that does nothing and the single slot built around it, so
 * GetVoiceServices has an object to work with from its first call.
 */
#include "game/net/chat/VoiceServices.h"

namespace zyn {
namespace {

class NoVoiceServices final : public VoiceServices {
 public:
  bool IsStoreUserAvailable() override { return false; }
  uint32_t OptimalSampleRate() override { return 0; }
  void SetRecording(bool /*on*/) override {}
  bool IsVoiceAvailable() override { return false; }
  size_t FetchVoice(uint8_t* /*out*/, size_t /*capacity*/) override { return 0; }
  VoiceDecode Decompress(const uint8_t* /*in*/, size_t /*count*/, uint8_t* /*out*/, size_t /*capacity*/,
                         uint32_t /*sampleRate*/, size_t* written) override {
    *written = 0;
    // The answer is not kBufferTooSmall, because that would promise a needed size in `*written`,
    // which is 0 here.
    return VoiceDecode::kFailed;
  }
  bool StartStream(const VoiceStreamShape& /*shape*/, VoiceMixFunction /*mix*/, void* /*user*/) override {
    return false;
  }
  void SetStreamVolume(float /*volume*/) override {}
  void StopStream() override {}
  VoiceTalkInput ReadTalkInput() override { return {}; }
  uint32_t Now() override { return 0; }
  int32_t CurrentMenuState() override { return -1; }
};

}  // namespace

ServiceSlot<VoiceServices>& VoiceServicesSlot() {
  // Declared before the slot that is constructed from it, so it is built first and destroyed after
  // the slot.
  static NoVoiceServices none;
  static ServiceSlot<VoiceServices> slot(none);
  return slot;
}

}  // namespace zyn
