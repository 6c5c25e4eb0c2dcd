#pragma once
// Plays an input track as a real pad and keyboard would: the track's pad is pad 0 of the
// pad layer (the input code polls it as any pad), its keys become the raw keyboard records
// the window forwards after SDL's own, so key remapping and the action evaluator read both
// alike. The track's frames are in-game frames counted from Start.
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

 private:
  void ApplyPad(const InputTrackEntry& entry);

  InputTrack track_;
  size_t next_ = 0;
  uint32_t frame_ = 0;
  bool started_ = false;
  platform::PadState pad_{};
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
