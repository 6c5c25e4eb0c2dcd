/*
 * Buffers a stream's cinematic bytes in a ring and turns them, update by update, into channel
 * values, a clock and an origin. TakeData advances writePos_, the header and frame readers advance
 * readPos_. An Update reads the header if still needed, steps the clock, decodes frames as far as
 * the clock asks, then places the scene. Time scale and depth of field read the same channels_,
 * fraction_ and cut_, so they show what the last Update left. A currentFrame_ of -1 is the end
 * state, set by the end marker and by Refuse alike; restoring the scene is left to OnStop.
 */
#include "engine/cinematic/CinematicHandlerImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/cinematic/CinematicFrameReader.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/cinematic/CinematicSubtitles.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {
namespace {

constexpr uint32_t kRingAlignment = 64;
constexpr int32_t kStreamFramesPerSecond = 30;
constexpr uint32_t kFrameWord = sizeof(uint32_t);
/// A frame's number word, and what each channel takes of the first frame at least (each
/// starts a run there: its header word and its value).
constexpr uint32_t kFrameNumberWord = sizeof(int32_t);
constexpr uint32_t kFirstFrameChannelBytes = sizeof(uint32_t) + sizeof(float);
/// Samples the clock takes unfiltered, and the pull of the filtered clock toward the stream.
constexpr uint32_t kUnfilteredSamples = 11;
constexpr uint32_t kFilterWarmup = 10;
constexpr float kClockPull = 0.15f;
/// Within this many frames of the end frame the clock may go back (a loop).
constexpr float kLoopWindow = 2.0f;

// Every primary handler uses this one buffer, so only one can be fed at a time.
alignas(kRingAlignment) uint8_t g_primaryRing[CinematicHandlerImpl::kPrimaryRingSize];
char g_subtitleText[CinematicHandlerImpl::kTextBufferSize];

// `to` must be a power of two: 100 aligned to 16 is 115 & ~15 = 112.
uint32_t AlignUp(uint32_t at, uint32_t to) { return (at + to - 1) & ~(to - 1); }

// A frame in the stream's rate as frames of 1/30 s, rounded up.
int32_t ToCinematicFrames(int32_t frame, uint32_t rate) {
  // A rate of 0 counts as 30. Frame 25 at rate 24 gives (750 + 23) / 24 = 32, the ceiling of
  // 31.25; the product is 64-bit so a large frame number can't overflow it.
  const int64_t r = rate == 0 ? kStreamFramesPerSecond : rate;
  return static_cast<int32_t>((int64_t{frame} * kStreamFramesPerSecond + r - 1) / r);
}

}  // namespace

// ChooseOrigin leaves origin_ alone in a scene without anchors, so it needs a usable value from
// the start.
CinematicHandlerImpl::CinematicHandlerImpl() { origin_.SetIdentity(); }

CinematicHandlerImpl::~CinematicHandlerImpl() {
  ReleaseActorLights();
  if (ownsRing_) ::operator delete[](ring_, std::align_val_t{kRingAlignment});
}

void CinematicHandlerImpl::Attach(MediaStream* stream, const CinematicSettings& settings, uint32_t rate) {
  stream_ = stream;
  // This replaces the settings whole, so the end flags, camera blends and end placement count only
  // when set after Attach.
  settings_ = settings;
  stowItems_ = settings.keepActorItems == 0;
  if (stream->IsPrimaryCinematic()) {
    ring_ = g_primaryRing;
    ringSize_ = kPrimaryRingSize;
  } else if (stream->HasCinematicData()) {
    ring_ = static_cast<uint8_t*>(::operator new[](kRingSize, std::align_val_t{kRingAlignment}));
    ringSize_ = kRingSize;
    ownsRing_ = true;
  }
  // Both ring sizes are powers of two. Positions are never wrapped themselves, only masked on
  // access: in the 32768-byte ring position 32784 is offset 16. Without a ring the mask means
  // nothing, and ReadHeader stops at the null pointer.
  ringMask_ = ringSize_ - 1;
  // -1 means not set. One given bound fills in the other, while two unset bounds stay -1 and mean
  // no range. The rate is known only here, so SetStartEndFrames has to come before Attach.
  if (startFrame_ != -1 || endFrame_ != -1) {
    if (startFrame_ == -1) startFrame_ = 0;
    if (endFrame_ == -1) endFrame_ = static_cast<int32_t>(stream->GetLength());
    startFrame_ = ToCinematicFrames(startFrame_, rate);
    endFrame_ = ToCinematicFrames(endFrame_, rate);
  }
  renderSettings_ = GetCinematicHost().RenderSettings();
  attached_ = true;
}

void CinematicHandlerImpl::SetStartEndFrames(int32_t start, int32_t end) {
  startFrame_ = start;
  endFrame_ = end;
}

void CinematicHandlerImpl::SetEndFlags(int32_t lockFinalPose, int32_t keepCharacters, int32_t keepProps,
                                       float playerValue0, float playerValue1) {
  settings_.lockFinalPose = static_cast<uint8_t>(lockFinalPose);
  settings_.restoreCharacters = keepCharacters == 0;
  settings_.restoreProps = keepProps == 0;
  settings_.playerValue0 = playerValue0;
  settings_.playerValue1 = playerValue1;
}

void CinematicHandlerImpl::SetCameraBlendIn(float time, int32_t curve) {
  settings_.blendInTime = time;
  settings_.blendInCurve = curve;
}

void CinematicHandlerImpl::SetCameraBlendOut(float time, int32_t curve, int32_t yawMode, float yaw,
                                             int32_t pitchMode, float pitch) {
  settings_.blendOutTime = time;
  settings_.blendOutCurve = curve;
  settings_.blendOutYawMode = yawMode;
  settings_.blendOutYaw = yaw;
  settings_.blendOutPitchMode = pitchMode;
  settings_.blendOutPitch = pitch;
}

void CinematicHandlerImpl::SetEndPlacement(const float offset[4], const float rotation[4]) {
  std::memcpy(settings_.endOffset, offset, sizeof settings_.endOffset);
  std::memcpy(settings_.endRotation, rotation, sizeof settings_.endRotation);
  settings_.applyEndPlacement = 1;
}

// Because positions are unmasked, a full ring (difference ringSize_) and an empty one (difference
// 0) stay distinct.
uint32_t CinematicHandlerImpl::FreeSpace() { return ringSize_ - Buffered(); }

uint32_t CinematicHandlerImpl::TakeData(const uint8_t* data, uint32_t n) {
  // May take less than offered, down to nothing; the caller has to offer the rest again.
  n = std::min(n, FreeSpace());
  for (uint32_t i = 0; i < n;) {
    // At most two pieces: 20 bytes at offset 32760 of a 32768-byte ring are copied as 8 there and
    // 12 at offset 0.
    const uint32_t offset = (writePos_ + i) & ringMask_;
    const uint32_t piece = std::min(n - i, ringSize_ - offset);
    std::memcpy(ring_ + offset, data + i, piece);
    i += piece;
  }
  writePos_ += n;
  return n;
}

void CinematicHandlerImpl::OnPlay() {
  playing_ = true;
  CinematicHost& host = GetCinematicHost();
  if (GetGlobalCinematicHandler() == this) host.NotifyAdrenalineInterrupt(true);
  host.OnCinematicPlay();
}

bool CinematicHandlerImpl::OnStop() {
  // Every started cinematic ends, anchors or not: one without would keep the camera forever.
  if (playing_ && !awaitingStart_) EndCinematic();
  // Cleared after EndCinematic, so a second stop does not end the cinematic again.
  playing_ = false;
  if (GetGlobalCinematicHandler() == this) GetCinematicHost().NotifyAdrenalineInterrupt(false);
  return true;
}

bool CinematicHandlerImpl::IsActive(bool onlyStarted) const {
  return playing_ && currentFrame_ != -1 && (!onlyStarted || !awaitingStart_);
}

void CinematicHandlerImpl::Refuse(const char* why) {
  Log("Cinematic: %s; the cinematic ends", why);
  currentFrame_ = -1;
}

bool CinematicHandlerImpl::ReadHeader() {
  if (ring_ == nullptr) return false;
  if (!headerSizeRead_) {
    if (Buffered() < kCinematicHeaderLead) return false;
    CinematicFrameReader lead(ring_, ringMask_, readPos_ + kCinematicHeaderSizeOffset, writePos_);
    int32_t size = 0;
    lead.ReadInt(&size);
    // The signed test comes first, so a negative size is refused before the cast. A header larger
    // than the ring could never be buffered whole, and the wait below would not end.
    if (size < static_cast<int32_t>(kCinematicHeaderLead) || static_cast<uint32_t>(size) > ringSize_) {
      Refuse("a header size outside the ring");
      return false;
    }
    scene_.headerSize = size;
    headerSizeRead_ = true;
  }
  const uint32_t size = static_cast<uint32_t>(scene_.headerSize);
  if (Buffered() < size) return false;
  std::vector<uint8_t> bytes(size);
  CinematicFrameReader(ring_, ringMask_, readPos_, writePos_).ReadBytes(bytes.data(), size);
  const char* why = ParseCinematicHeader(bytes.data(), size, idTable_, stream_->IsPrimaryCinematic(), &scene_);
  if (why != nullptr) {
    Refuse(why);
    return false;
  }
  // The count comes from the file: more channels than the ring's largest frame could start
  // would only ask the heap for their state (gigabytes) and end at the first frame.
  if (static_cast<uint32_t>(scene_.channelCount) > (ringSize_ - kFrameWord - kFrameNumberWord) / kFirstFrameChannelBytes) {
    // The unsigned cast makes a negative count fail this test too. A 32768-byte ring allows (32768
    // - 8) / 8 = 4095 channels.
    Refuse("more channels than a frame can hold");
    return false;
  }
  // Every run starts at 0, which is what makes the first frame begin with a run header for each
  // channel.
  channels_.assign(static_cast<size_t>(scene_.channelCount), CinematicChannel{});
  // This is the first channel of a camera's group, not a camera number.
  currentCamera_ = scene_.cameraCount > 0 ? scene_.cameras[0] : 0;
  readPos_ += size;
  headerEnd_ = readPos_;
  headerParsed_ = true;
  return true;
}

void CinematicHandlerImpl::Update() {
  if (!attached_ || GetCinematicHost().RunState() == CinematicHost::kRunStateSuspended) return;
  if (stream_->IsPrimaryCinematic() && idTable_ == nullptr) return;
  if (!headerParsed_ && !ReadHeader()) return;
  if (currentFrame_ == -1 || !playing_) return;
  const int32_t frameIndex = AdvanceClock();
  if (!DecodeFrames(frameIndex)) return;
  lastTarget_ = static_cast<float>(frameIndex);
  if (awaitingStart_) return;
  ChooseOrigin();
}

int32_t CinematicHandlerImpl::AdvanceClock() {
  CinematicHost& host = GetCinematicHost();
  const float p = stream_->GetPosition();
  const float dt = host.FrameTime();
  float t = p;
  if (timeFilter_.Added() < kUnfilteredSamples && p > 0.0f) {
    timeFilter_.Add(p, dt);
  } else if (timeFilter_.Added() >= kFilterWarmup) {
    const float predicted = timeFilter_.Predict(dt);
    // The filtered clock moves 15% of the way to the stream and stays within one frame of it:
    // predicted 100 against position 101 gives 100.15, but 90 against 100 gives 91.5, raised to
    // 99.
    t = std::clamp(predicted + kClockPull * (p - predicted), p - 1.0f, p + 1.0f);
    // Elsewhere the clock never runs backwards. With end frame 300 and time_ at 298.5 it may, so a
    // stream that jumped back to 0 brings the time down to 1 at most.
    const bool nearEnd = endFrame_ != -1 && static_cast<float>(endFrame_) - time_ <= kLoopWindow;
    if (!nearEnd) t = std::max(t, time_);
    timeFilter_.Add(t, dt);
  }
  time_ = t;
  int32_t frameIndex = static_cast<int32_t>(std::floor(t));
  fraction_ = t - static_cast<float>(frameIndex);
  if (host.FrameLocked() && frameIndex != 0) {
    // Aiming at the frame already held makes DecodeFrames read on until the number passes it, one
    // frame per update when numbers rise by one.
    fraction_ = 0.0f;
    frameIndex = currentFrame_;
  }
  return frameIndex;
}

bool CinematicHandlerImpl::DecodeFrames(int32_t frameIndex) {
  // Decoding stops one frame past the target: time 12.25 needs frame 12 in `previous` and 13 in
  // `next`, blended at 0.25. A set end frame of 90 stops it at 89.
  while ((currentFrame_ <= frameIndex && currentFrame_ != endFrame_ - 1) ||
         lastTarget_ > static_cast<float>(frameIndex)) {
    // Running out of data is no failure, and the update carries on with the channels it has; only
    // the end state returns false.
    if (!DecodeFrame()) return currentFrame_ != -1;
    if (awaitingStart_) {
      if (!scene_.anchors.empty() && !IsReady()) return false;
      StartCinematic();
      awaitingStart_ = false;
    }
    // Taken from the frame just decoded: if that one begins a new shot, blending toward it would
    // sweep between two unrelated views.
    cut_ = scene_.cameraCount > 0 && (CameraFlags(currentCamera_, true) & kFlagCut) != 0;
    if (cut_)
      for (CinematicActor& actor : scene_.actors) actor.lastPoseFrame = currentFrame_ + 1;
  }
  return true;
}

bool CinematicHandlerImpl::DecodeFrame() {
  const uint32_t at = AlignUp(readPos_, kFrameAlign);
  const uint32_t pad = at - readPos_;
  if (Buffered() < pad + kFrameWord) {
    // With no further frame to blend toward, the values rest on `next`, or on `previous` across a
    // cut.
    fraction_ = 1.0f;
    return false;
  }
  uint32_t frameSize = 0;
  CinematicFrameReader(ring_, ringMask_, at, writePos_).ReadWord(&frameSize);
  // Such a frame could never arrive whole. A smaller one still incomplete leaves readPos_ alone,
  // so the next update tries the same record again.
  if (frameSize > ringSize_ - kFrameWord - pad) {
    Refuse("a frame larger than the ring");
    return false;
  }
  if (Buffered() - pad - kFrameWord < frameSize) return false;
  const uint32_t end = at + kFrameWord + frameSize;
  CinematicFrameReader in(ring_, ringMask_, at + kFrameWord, end);
  int32_t frameNumber = 0;
  if (!in.ReadInt(&frameNumber)) {
    Refuse("a frame without its number");
    return false;
  }
  // Moves past the whole record whatever is read from it, so skipped text or spare bytes can't
  // shift the next frame.
  readPos_ = end;
  currentFrame_ = frameNumber;
  if (frameNumber == -1) return false;
  if (!DecodeCinematicChannels(channels_.data(), channels_.size(), in)) {
    Refuse("a frame shorter than its channels");
    return false;
  }
  uint32_t textLength = 0;
  if (!in.ReadWord(&textLength) || textLength > in.Remaining()) {
    Refuse("subtitle text past its frame");
    return false;
  }
  ++framesDecoded_;
  ++GetCinematicStatistics().framesDecoded;
  // The longest text queued is 4094 bytes: 4095 and 5000 both become 4095 here and fail the next
  // test.
  const uint32_t copied = std::min(textLength, kTextBufferSize - 1);
  // Text that fills the buffer is skipped whole.
  if (copied != 0 && copied < kTextBufferSize - 1) {
    in.ReadBytes(reinterpret_cast<uint8_t*>(g_subtitleText), copied);
    g_subtitleText[copied] = '\0';
    QueueCinematicSubtitles(g_subtitleText, stream_->GetKind(), GetCinematicHost());
  }
  return true;
}

void CinematicHandlerImpl::GroupTransform(int32_t firstChannel, bool interpolate, Matrix* out) const {
  CinematicTransform(&channels_[static_cast<size_t>(firstChannel)], fraction_, cut_ && !interpolate, out);
}

int32_t CinematicHandlerImpl::CameraFlags(int32_t firstChannel, bool fromNext) const {
  const CinematicChannel& c = channels_[static_cast<size_t>(firstChannel + kCameraFlags)];
  // Flags travel as a float and must not be blended: halfway between 1 and 64 is 32.5, which would
  // read as bit 5.
  return static_cast<int32_t>(fromNext ? c.next : c.previous);
}

void CinematicHandlerImpl::ChooseOrigin() {
  if (scene_.anchors.empty()) return;
  const CinematicAnchor* anchor = nullptr;
  if (scene_.anchors.size() == 1) {
    anchor = &scene_.anchors[0];
  } else {
    // Looked up again on every update, so the origin follows the focus into another anchor's unit;
    // with no anchor there it falls back to identity.
    const int32_t focusUnit = GetStreamingFocusPoints().currentUnitId;
    for (const CinematicAnchor& a : scene_.anchors)
      if (a.unitId == focusUnit) {
        anchor = &a;
        break;
      }
  }
  const StreamUnit* unit = anchor != nullptr ? FindStreamUnit(anchor->unitId) : nullptr;
  const IntroRecord* intro = unit != nullptr ? FindUnitIntro(*unit, static_cast<uint32_t>(anchor->introId)) : nullptr;
  if (intro == nullptr) {
    origin_.SetIdentity();
    return;
  }
  Matrix pose;
  CinematicTransform(&channels_[static_cast<size_t>(anchor->firstChannel)], fraction_, false, &pose);
  Matrix placement;
  placement.FromEuler(Euler{intro->rotation[0], intro->rotation[1], intro->rotation[2], kEulerOrderDefault});
  placement.m[3][0] = intro->position[0];
  placement.m[3][1] = intro->position[1];
  placement.m[3][2] = intro->position[2];
  MatrixMultiply(&origin_, placement, pose);
  const int32_t r = anchor->firstChannel + 3;
  // Covers the anchor's own angles only, not the intro's, and compares exactly, so a full turn
  // counts as a rotation.
  originHasNoRotation_ = ChannelValue(r) == 0.0f && ChannelValue(r + 1) == 0.0f && ChannelValue(r + 2) == 0.0f;
}

bool CinematicHandlerImpl::ApplyTimeScale() {
  if (awaitingStart_ || !playing_ || scene_.cameraCount == 0) return false;
  const float scale = ChannelValue(currentCamera_ + kCameraTimeScale);
  if (scale == 1.0f) return false;
  // A scale of 0 becomes 0.001, so the channel can't stop time altogether.
  GetCinematicHost().ScaleFrameTime(std::clamp(scale, 0.001f, 1000.0f));
  return true;
}

void CinematicHandlerImpl::ApplyDepthOfField() {
  if (scene_.cameraCount == 0 || channels_.empty() || renderSettings_ == nullptr) return;
  CinematicHost& host = GetCinematicHost();
  // Uses the frame being shown, where the cut test in DecodeFrames looks at the one after it.
  const int32_t flags = CameraFlags(currentCamera_, false);
  if ((flags & kFlagDepthOfField) != 0 && renderSettings_->depthOfFieldId != -1) {
    CinematicDepthOfField values;
    if (ComputeCinematicDepthOfField(ChannelValue(currentCamera_ + kCameraFocus),
                                     ChannelValue(currentCamera_ + kCameraFNumber),
                                     ChannelValue(currentCamera_ + kCameraFocalLength), &values))
      host.BlendDepthOfField(renderSettings_->depthOfFieldId, values);
    else
      host.BlendPostProcess(renderSettings_->depthOfFieldId);
  }
  if ((flags & kFlagPostProcess) != 0 && renderSettings_->postProcessId != -1)
    host.BlendPostProcess(renderSettings_->postProcessId);
}

bool ComputeCinematicDepthOfField(float s, float n, float f, CinematicDepthOfField* out) {
  // A zero or negative f-number or focal length, or a lens focused at its own focal length,
  // has no depth of field: dividing would make the block not a number.
  if (!(n > 0.0f) || !(f > 0.0f) || s == f) return false;
  out->maxBlur = std::clamp(4.0f / n, 0.0f, 4.0f);
  const float u = out->maxBlur * 0.1f;
  const float v = (s - f) * n * u / (f * f);
  // The clamps keep both divisors above zero, so for a positive s the far distance is at most 5 s.
  // With s = 5, n = 2, f = 2: maxBlur is 2, u 0.2, v 0.3, near 5 / 1.3 = 3.85 and far 5 / 0.7 =
  // 7.14.
  out->nearDistance = s / (1.0f + std::clamp(v, -0.99f, 0.99f));
  out->farDistance = s / (1.0f - std::clamp(v, -0.8f, 0.8f));
  for (int32_t i = 0; i < CinematicDepthOfField::kTableSize; ++i) {
    // Entry i lies i/256 of the way from near to far. Where v was not clamped, coc equals u at the
    // near distance, so the table starts at about 255 and falls to 0 around the focus.
    const float d = (out->nearDistance * static_cast<float>(256 - i) + out->farDistance * static_cast<float>(i)) / 256.0f;
    const float coc = f * f * std::fabs(d - s) / (n * d * (s - f));
    const float scaled = u > 0.0f ? coc / u * 255.0f : 0.0f;
    // Converting a float outside int's range is undefined, so the value is limited before the
    // cast; the outer clamp then fits -1 and 256 into a byte.
    out->blurTable[i] = static_cast<uint8_t>(std::clamp(std::isfinite(scaled) ? static_cast<int32_t>(std::clamp(scaled, -1.0f, 256.0f)) : 0, 0, 255));
  }
  return true;
}

}  // namespace zyn
