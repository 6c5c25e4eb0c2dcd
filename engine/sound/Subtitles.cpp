/*
 * Queues subtitle texts, shows them on the display's line slots and times them out. QueueSubtitle
 * fills a fixed array, FlushSubtitles passes each text to ShowSubtitle, which reads the markup,
 * picks a slot and sets its time, and UpdateSubtitles counts those times down. One function-local
 * state holds the queue, the slot texts and their times. The display is reached through a service
 * slot whose default does nothing.
 */
#include "engine/sound/Subtitles.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/sound/SoundGameServices.h"
#include "engine/sound/SubtitleDisplay.h"

namespace zyn {

namespace {

constexpr float kSubtitleFramesPerSecond = 30.0f;
constexpr char kSubtitleMarkupOpen = '[';
constexpr char kSubtitleMarkupClose = ']';
// The letters that end an item's value (a duration item does not).
constexpr const char* kSubtitleItemLetters = "bcfi";

struct SubtitleState {
  std::string queue[kSubtitleQueueSize];
  uint32_t queued = 0;
  char text[kSubtitleSlots][kSubtitleTextSize] = {};
  float time[kSubtitleSlots] = {};
};

SubtitleState& Subtitles() {
  static SubtitleState state;
  return state;
}

uint32_t SubtitleSlotsInUse() { return GetSoundGameServices().IsOffline() ? kSubtitleSlots : 1; }

const char* SkipSubtitleBlanks(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
  return text;
}

// Text that is no number gives 0. The clamp matters where long has 64 bits; a plain cast could
// turn a huge value into an unrelated one.
int32_t SubtitleIntValue(const std::string& value) {
  const long parsed = std::strtol(value.c_str(), nullptr, 10);
  return static_cast<int32_t>(parsed < INT32_MIN ? INT32_MIN : parsed > INT32_MAX ? INT32_MAX : parsed);
}

uint32_t LeastTimeSubtitleSlot(uint32_t inUse) {
  const SubtitleState& state = Subtitles();
  uint32_t best = 0;
  for (uint32_t slot = 1; slot < inUse; ++slot) {
    // The strict comparison gives ties to the lower slot: times {0, 0} pick slot 0, {40, 10} pick
    // slot 1. An expired slot holds 0 and so goes before one still running.
    if (state.time[slot] < state.time[best]) best = slot;
  }
  return best;
}

// Empties the first `count` slots, hides their lines and then the movie.
void EmptySubtitleSlots(uint32_t count) {
  SubtitleState& state = Subtitles();
  for (uint32_t slot = 0; slot < count; ++slot) {
    state.text[slot][0] = '\0';
    state.time[slot] = 0.0f;
    GetSubtitleDisplay().HideLine(static_cast<int32_t>(slot));
  }
  GetSubtitleDisplay().HideAll(0);
}

}  // namespace

// Walks the block item by item: a letter, then its value up to the next item letter or the
// bracket. "[d2.5b1i1]Hold" gives 2.5 * 30 = 75 frames, slot 1 and italic, and returns "Hold".
// Unknown letters are skipped together with their value.
const char* ParseSubtitleMarkup(const char* text, SubtitleStyle& style) {
  const char* start = SkipSubtitleBlanks(text);
  if (*start != kSubtitleMarkupOpen) return start;
  const char* close = std::strchr(start, kSubtitleMarkupClose);
  if (close == nullptr) return start;  // no block: the text is shown as it stands
  const char* item = start + 1;
  while (item < close) {
    const char letter = *item++;
    const char* end = item;
    while (end < close && std::strchr(kSubtitleItemLetters, *end) == nullptr) ++end;
    const std::string value(item, end);
    switch (letter) {
      case 'i': style.italic = SubtitleIntValue(value) == 1; break;
      case 'c': style.colour = SubtitleIntValue(value); break;
      case 'f': style.size = SubtitleIntValue(value); break;
      case 'b': style.slot = SubtitleIntValue(value); break;
      case 'd': {
        const float frames = std::strtof(value.c_str(), nullptr) * kSubtitleFramesPerSecond;
        if (std::isfinite(frames)) style.duration = frames;  // "nan" or huge text keeps the default
        break;
      }
      default: break;
    }
    item = end;
  }
  return close + 1;
}

void QueueSubtitle(const char* text) {
  SubtitleState& state = Subtitles();
  if (text == nullptr || state.queued >= kSubtitleQueueSize) return;
  state.queue[state.queued++] = text;
}

void FlushSubtitles(bool discard) {
  SubtitleState& state = Subtitles();
  // Shown in arrival order; a line shown may not queue another, but count from a copy anyway.
  const uint32_t count = state.queued;
  state.queued = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!discard) ShowSubtitle(state.queue[i].c_str());
    // Swapping with an empty string also gives back the text's storage, which clearing it need not
    // do.
    std::string().swap(state.queue[i]);
  }
}

void ShowSubtitle(const char* text) {
  // A text refused here is lost when it came from the queue, since FlushSubtitles empties the
  // entry either way.
  if (text == nullptr || GetSoundGameServices().WorldState() == 2) return;
  SubtitleState& state = Subtitles();
  const uint32_t inUse = SubtitleSlotsInUse();
  const char* start = SkipSubtitleBlanks(text);
  if (*start == '\0') return;
  SubtitleStyle style;
  const char* body = ParseSubtitleMarkup(start, style);
  uint32_t slot = LeastTimeSubtitleSlot(inUse);
  // The default of -1 means no slot was asked for, and the one with the least time is kept. A
  // number out of range goes to slot 0, such as b1 while a single slot is in use.
  if (style.slot != SubtitleStyle{}.slot) {
    slot = style.slot >= 0 && static_cast<uint32_t>(style.slot) < inUse ? static_cast<uint32_t>(style.slot) : 0;
  }
  std::strncpy(state.text[slot], body, kSubtitleTextSize - 1);
  // strncpy writes no terminator when the text fills its limit, so the last byte is set by hand;
  // at most 255 characters are kept.
  state.text[slot][kSubtitleTextSize - 1] = '\0';
  state.time[slot] = style.duration;
  GetSubtitleDisplay().SetLine(static_cast<int32_t>(slot), state.text[slot], style.italic, style.colour, style.size);
}

void UpdateSubtitles() {
  SoundGameServices& game = GetSoundGameServices();
  const uint8_t world = game.WorldState();
  // In these two world states the timers stand still, and lines already shown stay up.
  if (world == 2 || world == 5) return;
  SubtitleState& state = Subtitles();
  const uint32_t inUse = SubtitleSlotsInUse();
  const float step = game.FrameStep();
  bool expired = false;
  for (uint32_t slot = 0; slot < inUse; ++slot) {
    if (state.time[slot] <= 0.0f) continue;
    state.time[slot] -= step;
    if (state.time[slot] <= 0.0f) {
      // Raised from below zero, so that an expired slot compares equal to an empty one when the
      // next slot is picked.
      state.time[slot] = 0.0f;
      GetSubtitleDisplay().HideLine(static_cast<int32_t>(slot));
      expired = true;
    }
  }
  // The movie is hidden just on a frame where a line ran out and no slot in use has time left.
  if (!expired) return;
  for (uint32_t slot = 0; slot < inUse; ++slot) {
    if (state.time[slot] > 0.0f) return;
  }
  GetSubtitleDisplay().HideAll(0);
}

void ClearSubtitles() {
  FlushSubtitles(true);
  // Covers both slots even when one is in use, so a line put on the second slot earlier goes too.
  EmptySubtitleSlots(kSubtitleSlots);
}

void ClearPlayerSubtitleSlots() { EmptySubtitleSlots(SubtitleSlotsInUse()); }

uint32_t QueuedSubtitleCount() { return Subtitles().queued; }

const char* SubtitleSlotText(uint32_t slot) { return slot < kSubtitleSlots ? Subtitles().text[slot] : ""; }

float SubtitleSlotTime(uint32_t slot) { return slot < kSubtitleSlots ? Subtitles().time[slot] : 0.0f; }

ServiceSlot<SubtitleDisplay>& SubtitleDisplaySlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastSubtitleDisplay least;
  static ServiceSlot<SubtitleDisplay> slot(least);
  return slot;
}

}  // namespace zyn
