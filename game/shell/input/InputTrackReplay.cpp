/*
 * Feeds a parsed track into the game through two hooks: the pad layer's source and the input
 * clock. A single replay lives in a static slot; installing it sets both hooks, and removal takes
 * them back before the object dies. After Start, Deliver applies the entries due and EndFrame
 * advances the frame counter, from which the clock derives its time. Both hooks read the same
 * replay state, so pad, keys and time stay in step.
 */
#include "game/shell/input/InputTrackReplay.h"

#include <cmath>
#include <utility>

#include "engine/file/FileSystem.h"
#include "platform/window/ScanCodes.h"

namespace zyn {
namespace {

constexpr float kStickFull = 32767.0f;
constexpr float kTriggerFull = 255.0f;

// The pad button bit of each track button, in TrackPadControl order.
constexpr uint16_t kButtonBits[] = {
    platform::kPadA,          platform::kPadB,           platform::kPadX,        platform::kPadY,
    platform::kPadLeftShoulder, platform::kPadRightShoulder, platform::kPadBack, platform::kPadStart,
    platform::kPadLeftThumb,  platform::kPadRightThumb,  platform::kPadDpadUp,   platform::kPadDpadDown,
    platform::kPadDpadLeft,   platform::kPadDpadRight,
};

// Rounds to the nearest step, so -1 becomes -32767 and 0.5 becomes 16384. The value must lie in
// -1..1, as the parser ensures, to fit the word.
int16_t StickWord(float value) { return static_cast<int16_t>(std::lround(value * kStickFull)); }
uint8_t TriggerByte(float value) { return static_cast<uint8_t>(std::lround(value * kTriggerFull)); }

// Owns the one replay. Its heap address stays fixed until reset, which the raw pointers held by
// the hooks depend on.
std::unique_ptr<InputTrackReplay>& Replay() {
  static std::unique_ptr<InputTrackReplay> replay;
  return replay;
}

}  // namespace

InputTrackReplay::InputTrackReplay(InputTrack track) : track_(std::move(track)) {}

InputTrackReplay::ClockReading InputTrackReplay::Clock::Underlying() const {
  return underlying != nullptr ? ClockReading{underlying->TimeMs(), underlying->CounterTicks()} : ClockReading{};
}

// The track's time at a frame, in units of which a second has `perSecond`, from the start's.
uint64_t InputTrackReplay::TrackTime(uint64_t start, uint32_t frame, uint64_t perSecond) {
  // Multiplies before dividing and works from the total frame count, so rounding never adds up: in
  // milliseconds frame 1 is 33, frame 2 is 66 and frame 3 exactly 100.
  return start + uint64_t{frame} * perSecond / kInputTrackFramesPerSecond;
}

uint64_t InputTrackReplay::Clock::CounterTicks() const {
  const uint64_t now = Underlying().ticks;
  if (!replay_.started_) return now;
  const uint32_t frame = replay_.Ended() ? replay_.track_.endFrame : replay_.frame_;
  const uint64_t track = TrackTime(replay_.start_.ticks, frame, kInputCounterTicksPerSecond);
  return replay_.Ended() ? track + (now - replay_.end_.ticks) : track;
}

// With a start at 5000 ms and an end frame of 300, the track ends at 15000; 40 real ms later this
// reads 15040. The unsigned subtraction stays right when the 32-bit clock wraps.
uint32_t InputTrackReplay::Clock::TimeMs() const {
  const uint32_t now = Underlying().ms;
  if (!replay_.started_) return now;
  const uint32_t frame = replay_.Ended() ? replay_.track_.endFrame : replay_.frame_;
  const auto track = static_cast<uint32_t>(TrackTime(replay_.start_.ms, frame, kMsPerSecond));
  return replay_.Ended() ? track + (now - replay_.end_.ms) : track;
}

// Reads the replaced clock rather than its own, and rewinds to the first entry, so a second call
// plays the track again.
void InputTrackReplay::Start() {
  start_ = clock_.Underlying();
  started_ = true;
  frame_ = 0;
  next_ = 0;
  // The packet number carries on instead of restarting, so the released pad counts as a new state.
  pad_ = platform::PadState{pad_.packet + 1, 0, 0, 0, 0, 0, 0, 0};
}

// Entries of one frame apply in track order. A pad button pressed and released in the same call
// shows only its final state, while each key record reaches the sink.
void InputTrackReplay::Deliver(platform::RawInputSink* sink) {
  if (!started_) return;
  while (next_ < track_.entries.size() && track_.entries[next_].frame <= frame_) {
    // The index moves on even when the sink is null, so dropped keys are not sent later.
    const InputTrackEntry& entry = track_.entries[next_++];
    if (entry.device == InputTrackEntry::kPad) {
      ApplyPad(entry);
    } else if (sink != nullptr) {
      const platform::RawInputRecord record = platform::MakeKeyboardRecord(entry.control, entry.value == 0.0f);
      sink->OnWindowMessage(platform::kMessageRawInput, platform::kRawInputForeground, 0, &record);
    }
  }
}

// The frame stops at the end frame, so the real time of the end is taken once, on the call that
// reaches it.
void InputTrackReplay::EndFrame() {
  if (!started_ || frame_ >= track_.endFrame) return;
  if (++frame_ == track_.endFrame) end_ = clock_.Underlying();
}

void InputTrackReplay::ApplyPad(const InputTrackEntry& entry) {
  const auto control = static_cast<TrackPadControl>(entry.control);
  if (IsTrackPadButton(control)) {
    // The entry's control number indexes the table directly, so the table must keep the enum's
    // order.
    const uint16_t bit = kButtonBits[entry.control];
    pad_.buttons = static_cast<uint16_t>(entry.value != 0.0f ? pad_.buttons | bit : pad_.buttons & ~bit);
  } else {
    switch (control) {
      case TrackPadControl::kLeftX: pad_.leftX = StickWord(entry.value); break;
      case TrackPadControl::kLeftY: pad_.leftY = StickWord(entry.value); break;
      case TrackPadControl::kRightX: pad_.rightX = StickWord(entry.value); break;
      case TrackPadControl::kRightY: pad_.rightY = StickWord(entry.value); break;
      case TrackPadControl::kLeftTrigger: pad_.leftTrigger = TriggerByte(entry.value); break;
      case TrackPadControl::kRightTrigger: pad_.rightTrigger = TriggerByte(entry.value); break;
      default: break;
    }
  }
  ++pad_.packet;  // a pad numbers every change of its state
}

bool InputTrackReplay::GetState(int index, platform::PadState* state) {
  if (index != 0) return false;
  *state = pad_;
  return true;
}

// Accepts motor speeds for pad 0 and discards them.
bool InputTrackReplay::SetMotors(int index, uint16_t, uint16_t) { return index == 0; }

// A missing file or a parse fault returns before the install, leaving any replay already in force.
bool LoadInputTrackReplay(const char* path, std::string* message) {
  const std::unique_ptr<uint8_t[]> file(ReadWholeFile(path));
  if (file == nullptr) {
    *message = "the file is missing or empty";
    return false;
  }
  InputTrack track;
  InputTrackError error;
  if (!ParseInputTrack(reinterpret_cast<const char*>(file.get()), &track, &error)) {
    *message = "line " + std::to_string(error.line) + ": " + error.reason;
    return false;
  }
  InstallInputTrackReplay(std::move(track));
  return true;
}

// The old replay goes first; otherwise the new clock would take the old replay's clock as its
// underlying one and point at a destroyed object.
void InstallInputTrackReplay(InputTrack track) {
  RemoveInputTrackReplay();
  Replay() = std::make_unique<InputTrackReplay>(std::move(track));
  platform::SetPadSource(Replay().get());
  InputTrackReplay::Clock& clock = Replay()->InputClock();
  clock.underlying = &InputClockSourceSlot().Exchange(clock);
}

// Does nothing without a replay. Each hook is undone only if it still points at this replay, so a
// source set since then stays.
void RemoveInputTrackReplay() {
  if (Replay() == nullptr) return;
  if (platform::GetPadSource() == Replay().get()) platform::SetPadSource(nullptr);
  InputTrackReplay::Clock& clock = Replay()->InputClock();
  if (&InputClockSourceSlot().Get() == &clock && clock.underlying != nullptr) InputClockSourceSlot().Exchange(*clock.underlying);
  Replay().reset();
}

InputTrackReplay* GetInputTrackReplay() { return Replay().get(); }

}  // namespace zyn
