/*
 * Runs the voice layer from Open to Close on two threads. The main thread captures in Pump and
 * decodes in Receive; the mixer's thread pulls sound through Mix. The two meet only in speakers_,
 * while the other members belong to the main thread.
 */
#include "game/net/chat/VoiceChatPC.h"

#include <algorithm>

#include "game/net/chat/MicrophonePreparation.h"
#include "game/net/chat/VoiceSamples.h"
#include "game/net/chat/VoiceServices.h"

namespace zyn {
namespace {

/// The stream decodes this share of a second at a time.
constexpr double kDecodeSeconds = 0.11;
/// A fetch takes at most this share of a ring.
constexpr size_t kFetchDivisor = 4;
constexpr size_t kPayloadReserve = 1024;

}  // namespace

VoiceChatPC::VoiceChatPC() { PrepareMicrophone(); }

VoiceChatPC::~VoiceChatPC() { Close(); }

bool VoiceChatPC::Open() {
  VoiceServices& services = GetVoiceServices();
  // Also false when already open, so the result means that this call opened the layer.
  if (open_ || !services.IsStoreUserAvailable()) return false;
  sampleRate_ = std::min(services.OptimalSampleRate(), kMostSampleRate);
  if (sampleRate_ == 0) return false;
  // One second of sound: 8000 samples make 16000 bytes.
  const size_t ringBytes = kVoiceSampleBytes * sampleRate_;
  speakers_.Reallocate(ringBytes);
  decoded_.assign(ringBytes, 0);
  VoiceStreamShape shape;
  shape.sampleRate = sampleRate_;
  shape.lengthBytes = ringBytes;
  // At 8000 Hz this is 2 * 880 = 1760 samples.
  shape.decodeSamples = 2 * static_cast<size_t>(sampleRate_ * kDecodeSeconds);
  // The rings are sized before the start because Mix may be called once the stream plays; a
  // refusal frees them again.
  if (!services.StartStream(shape, &VoiceChatPC::Mix, this)) {
    speakers_.Reallocate(0);
    decoded_.clear();
    return false;
  }
  recording_ = false;
  open_ = true;
  return true;
}

void VoiceChatPC::Close() {
  if (!open_) return;
  VoiceServices& services = GetVoiceServices();
  // The stream stops before the rings are freed, since its callback reads them.
  services.StopStream();
  if (recording_) services.SetRecording(false);
  recording_ = false;
  speakers_.Reallocate(0);
  decoded_.clear();
  open_ = false;
}

void VoiceChatPC::Pump(const SendFunction& send) {
  if (!open_) return;
  VoiceServices& services = GetVoiceServices();
  const VoiceTalkInput input = services.ReadTalkInput();
  const bool talk = !input.pushToTalk || input.talkHeld;
  // The store is told only when the wish to talk changes, not on each step.
  if (talk != recording_) {
    services.SetRecording(talk);
    recording_ = talk;
  }
  services.SetStreamVolume(std::clamp(input.volume, 0.0f, 1.0f));

  std::vector<uint8_t> payload;
  payload.reserve(kPayloadReserve);
  // A 16000-byte ring gives fetches of 4000 bytes, so full fetches stop at 64000 bytes, where
  // another could pass the payload limit. The minimum of 1 keeps the buffer from being empty.
  std::vector<uint8_t> fetched(std::max<size_t>(speakers_.RingBytes() / kFetchDivisor, 1));
  // The payload's count bounds the loop, so a store that always has voice cannot hold it.
  while (services.IsVoiceAvailable() && payload.size() + fetched.size() <= kMostPayloadBytes) {
    const size_t got = services.FetchVoice(fetched.data(), fetched.size());
    if (got == 0) break;
    payload.insert(payload.end(), fetched.begin(), fetched.begin() + static_cast<std::ptrdiff_t>(got));
  }
  if (!payload.empty()) send(payload);
}

bool VoiceChatPC::Receive(uint64_t speaker, const uint8_t* data, size_t count) {
  VoiceServices& services = GetVoiceServices();
  if (!open_ || !services.IsStoreUserAvailable() || IsMuted(speaker)) return false;
  size_t written = 0;
  VoiceDecode result = services.Decompress(data, count, decoded_.data(), decoded_.size(), sampleRate_, &written);
  if (result == VoiceDecode::kBufferTooSmall) {
    // The size comes from a peer's packet: the rings grow under their lock, never past one
    // second at the most rate; a larger packet is dropped.
    if (written > kMostRingBytes) return false;
    // At 4000 Hz a ring has 8000 bytes, so a packet of 12000 grows the rings and the decode buffer
    // before the second try. At 8000 Hz the rings already have the full 16000, and a larger packet
    // was dropped above.
    if (written > speakers_.RingBytes()) speakers_.Reallocate(written);
    decoded_.assign(std::max(written, decoded_.size()), 0);
    result = services.Decompress(data, count, decoded_.data(), decoded_.size(), sampleRate_, &written);
  }
  // Covers a failure of either try, and keeps Deliver from reading past the decode buffer.
  if (result != VoiceDecode::kOk || written > decoded_.size()) return false;
  speakers_.Deliver(speaker, decoded_.data(), written);
  return true;
}

void VoiceChatPC::Mix(void* user, uint8_t* out, size_t length) {
  // Touches nothing but speakers_, as decoded_ may be in use on the main thread at this moment.
  static_cast<VoiceChatPC*>(user)->speakers_.MixInto(out, length);
}

void VoiceChatPC::Mute(uint64_t user) {
  // Each user is listed once. The list outlives Close, so mutes still hold after the layer opens
  // again.
  if (!IsMuted(user)) mutedUsers_.push_back(user);
}

void VoiceChatPC::Unmute(uint64_t user) { std::erase(mutedUsers_, user); }

bool VoiceChatPC::IsMuted(uint64_t user) const {
  return std::find(mutedUsers_.begin(), mutedUsers_.end(), user) != mutedUsers_.end();
}

}  // namespace zyn
