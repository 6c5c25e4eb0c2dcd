#pragma once
// Subtitle lines: callers queue texts at any time; the sound update shows the queued ones on
// the display's line slots once a frame, and a per-frame timer hides each line when its time
// runs out. A text may open with a markup block "[i1c<colour>f<size>b<slot>d<seconds>]"
// (items in any order, each optional) that sets its style, slot and duration.
//
//   zyn::QueueSubtitle("[d2.5b1i1]Hold the gate!");   // any time, main thread
//   per frame, from the sound update: zyn::UpdateSubtitles(); zyn::FlushSubtitles(false);
//
// Two slots are in use in single-player, only the first one in a network game. Times count
// in 30 Hz frames. Main thread only.

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kSubtitleQueueSize = 16;
inline constexpr uint32_t kSubtitleSlots = 2;
inline constexpr uint32_t kSubtitleTextSize = 256;

/// What a markup block says; the defaults where it says nothing.
struct SubtitleStyle {
  bool italic = false;
  int32_t colour = 0;
  int32_t size = 20;
  int32_t slot = -1;        // -1: the slot with the least time left
  float duration = 90.0f;   // frames (3 s)
};

/// Reads a leading markup block into `style`; returns where the text proper starts (the
/// text after any leading blanks when there is no complete block).
const char* ParseSubtitleMarkup(const char* text, SubtitleStyle& style);

/// Copies the text into the queue; nothing when 16 are queued.
void QueueSubtitle(const char* text);
/// Shows every queued text (unless discarding) and empties the queue.
void FlushSubtitles(bool discard);
/// Shows one text on a slot now.
void ShowSubtitle(const char* text);
/// Runs the slots' timers down by the frame step and hides the lines whose time is out.
void UpdateSubtitles();
/// Drops the queue, empties both slots and hides every line and the movie.
void ClearSubtitles();
/// The slots in use (one per player: two, or one in a network game) emptied and their lines
/// and the movie hidden. Queued texts stay.
void ClearPlayerSubtitleSlots();

/// Texts queued and not yet shown.
uint32_t QueuedSubtitleCount();
/// A slot's text and frames left (tests and the sound line read them).
const char* SubtitleSlotText(uint32_t slot);
float SubtitleSlotTime(uint32_t slot);

}  // namespace zyn
