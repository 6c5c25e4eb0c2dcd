#pragma once
// Plays an input track as a real pad and keyboard would: the track's pad is pad 0 of the
// pad layer (the input code polls it as any pad), its keys become the raw keyboard records
// the window forwards after SDL's own, so key remapping and the action evaluator read both
// alike. The track's frames are in-game frames counted from Start, and while they play the
// input clock is theirs (a thirtieth of a second a frame), so that how long a control has
// been down or up is counted in the track's frames, whatever the machine's speed; after the
// end the clock runs on in real time from where the track left it.
//
//   zyn::InstallInputTrackReplay(std::move(track));  // start-up, before the input devices
//   zyn::GetInputTrackReplay()->Start();            // the level's first frame comes next
//   each pump, after SDL's:  replay->Deliver(&sink);
//   each in-game frame's end: replay->EndFrame();   // Ended() once the end frame has run
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputTrack.h"
#include "platform/window/PadSource.h"
#include "platform/window/SdlInput.h"

namespace zyn {

class InputTrackReplay final : public platform::PadSource {
 public:
  explicit InputTrackReplay(InputTrack track);

  /// Frame 0 begins: the entries play from the next Deliver on.
  void Start();
  /// True between Start and the end of the track's end frame.
  bool IsPlaying() const { return started_ && !Ended(); }
  /// True once the in-game frames have reached the track's end frame.
  bool Ended() const { return started_ && frame_ >= track_.endFrame; }
  /// The in-game frames run since Start.
  uint32_t Frame() const { return frame_; }
  /// Applies every entry due by the current frame: pad entries to the pad's state, key
  /// entries as keyboard records into the sink (null: keys are dropped).
  void Deliver(platform::RawInputSink* sink);
  /// One in-game frame has run.
  void EndFrame();
  /// Entries applied so far.
  uint32_t Delivered() const { return static_cast<uint32_t>(next_); }

  /// Pad 0 is the track's pad; there are no others.
  bool GetState(int index, platform::PadState* state) override;
  bool SetMotors(int index, uint16_t low, uint16_t high) override;

  /// A reading of a clock: its milliseconds and its counter.
  struct ClockReading {
    uint32_t ms = 0;
    uint64_t ticks = 0;
  };
  /// The input clock while the replay is installed: before Start the one it replaced; from
  /// Start the track's frames; after the end real time again, carried on from the end.
  class Clock final : public InputClockSource {
   public:
    explicit Clock(const InputTrackReplay& replay) : replay_(replay) {}
    uint32_t TimeMs() const override;
    uint64_t CounterTicks() const override;
    /// The clock the replay's stands in for (its real time), read now.
    ClockReading Underlying() const;
    InputClockSource* underlying = nullptr;

   private:
    const InputTrackReplay& replay_;
  };
  Clock& InputClock() { return clock_; }

 private:
  void ApplyPad(const InputTrackEntry& entry);
  static constexpr uint64_t kMsPerSecond = 1000;
  static uint64_t TrackTime(uint64_t start, uint32_t frame, uint64_t perSecond);

  InputTrack track_;
  size_t next_ = 0;
  uint32_t frame_ = 0;
  bool started_ = false;
  platform::PadState pad_{};
  Clock clock_{*this};
  ClockReading start_;  ///< the underlying clock at Start
  ClockReading end_;    ///< ... and when the end frame was reached
};

/// Reads the track at the data path through the file system and installs its replay;
/// false with "line N: reason" (or why the file could not be read) in `message`.
bool LoadInputTrackReplay(const char* path, std::string* message);
/// Makes the track the game's input from now on: its pad becomes the pad layer's source.
void InstallInputTrackReplay(InputTrack track);
/// Removes the replay (and its pad source).
void RemoveInputTrackReplay();
/// The replay in force, or null when no track plays.
InputTrackReplay* GetInputTrackReplay();

}  // namespace zyn
