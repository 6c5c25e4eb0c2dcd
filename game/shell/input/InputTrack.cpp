/*
 * Turns the text of an input track into entries in frame order plus an end frame, or into the
 * first fault with its line number. The text is cut at newlines and each line into words; the
 * frame is read first, then the device word decides which reader checks the control and its value.
 * Helpers answer false on a fault, and the line loop adds the line number to the reason. Order and
 * the closing "end" depend on earlier lines, so the line reader also gets the track read so far.
 */
#include "game/shell/input/InputTrack.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/window/ScanCodes.h"

namespace zyn {
namespace {

// Frames a track may run at most: a day of play, so a stray digit cannot make a run that
// never ends.
constexpr double kMaxTrackFrames = 24.0 * 3600.0 * kInputTrackFramesPerSecond;

struct PadControlName {
  const char* name;
  TrackPadControl control;
};

// Each row carries its own control, so the order of rows is free; the lookup ignores case and
// takes the first match.
constexpr PadControlName kPadControls[] = {
    {"a", TrackPadControl::kA},
    {"b", TrackPadControl::kB},
    {"x", TrackPadControl::kX},
    {"y", TrackPadControl::kY},
    {"lb", TrackPadControl::kLeftShoulder},
    {"rb", TrackPadControl::kRightShoulder},
    {"back", TrackPadControl::kBack},
    {"start", TrackPadControl::kStart},
    {"ls", TrackPadControl::kLeftThumb},
    {"rs", TrackPadControl::kRightThumb},
    {"up", TrackPadControl::kDpadUp},
    {"down", TrackPadControl::kDpadDown},
    {"left", TrackPadControl::kDpadLeft},
    {"right", TrackPadControl::kDpadRight},
    {"lx", TrackPadControl::kLeftX},
    {"ly", TrackPadControl::kLeftY},
    {"rx", TrackPadControl::kRightX},
    {"ry", TrackPadControl::kRightY},
    {"lt", TrackPadControl::kLeftTrigger},
    {"rt", TrackPadControl::kRightTrigger},
};

bool IsStick(TrackPadControl control) {
  return control == TrackPadControl::kLeftX || control == TrackPadControl::kLeftY ||
         control == TrackPadControl::kRightX || control == TrackPadControl::kRightY;
}

// A whole word as a finite number; false for anything else ("1.5x", "nan", "").
bool ReadNumber(const std::string& word, double* value) {
  // Without this test an empty word would pass as 0: strtod consumes nothing, and the end pointer
  // then equals the word's end.
  if (word.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so a stale value would refuse a good
  // number.
  errno = 0;
  const double parsed = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno != 0 || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

// WHEN: a frame ("75") or seconds ("2.5s") on a whole frame.
bool ReadFrame(const std::string& word, uint32_t* frame, std::string* reason) {
  // A lone "s" leaves an empty word, which ReadNumber refuses.
  const bool seconds = !word.empty() && (word.back() == 's' || word.back() == 'S');
  double value = 0.0;
  if (!ReadNumber(seconds ? word.substr(0, word.size() - 1) : word, &value) || value < 0.0) {
    *reason = "\"" + word + "\" is not a frame or a time in seconds";
    return false;
  }
  const double frames = seconds ? value * kInputTrackFramesPerSecond : value;
  const double whole = std::round(frames);
  // The tolerance absorbs floating-point error in the product, not real fractions: "2.5s" gives 75
  // and passes, "0.05s" gives 1.5 and is refused. A plain frame such as "7.5" is refused here too.
  if (std::fabs(frames - whole) > 1e-6) {
    *reason = "\"" + word + "\" does not fall on a whole 30 Hz frame";
    return false;
  }
  // The limit is 2,592,000 frames, itself allowed. Testing before the cast keeps the value within
  // 32 bits.
  if (whole > kMaxTrackFrames) {
    *reason = "\"" + word + "\" lies beyond a day of play";
    return false;
  }
  *frame = static_cast<uint32_t>(whole);
  return true;
}

// Finds the control by name, then checks the value against the range of its kind. The entry may
// already be partly filled when this returns false, so the caller must drop it.
bool ReadPadEntry(const std::string& name, double value, InputTrackEntry* entry, std::string* reason) {
  for (const PadControlName& control : kPadControls) {
    if (strcasecmp(control.name, name.c_str()) != 0) continue;
    entry->device = InputTrackEntry::kPad;
    entry->control = static_cast<uint8_t>(control.control);
    if (IsTrackPadButton(control.control) && value != 0.0 && value != 1.0) {
      *reason = "pad button \"" + name + "\" takes 0 or 1";
      return false;
    }
    if (IsStick(control.control) && (value < -1.0 || value > 1.0)) {
      *reason = "pad stick \"" + name + "\" takes -1 to 1";
      return false;
    }
    // Neither stick nor button leaves the two triggers.
    if (!IsStick(control.control) && !IsTrackPadButton(control.control) && (value < 0.0 || value > 1.0)) {
      *reason = "pad trigger \"" + name + "\" takes 0 to 1";
      return false;
    }
    return true;
  }
  *reason = "the pad has no control \"" + name + "\"";
  return false;
}

// Key index 0 stands for an unknown name, so a valid entry never carries it.
bool ReadKeyEntry(const std::string& name, double value, InputTrackEntry* entry, std::string* reason) {
  const uint8_t keyIndex = platform::KeyIndexFromKeyName(name.c_str());
  if (keyIndex == 0) {
    *reason = "no key is named \"" + name + "\"";
    return false;
  }
  if (value != 0.0 && value != 1.0) {
    *reason = "key \"" + name + "\" takes 0 (up) or 1 (down)";
    return false;
  }
  entry->device = InputTrackEntry::kKey;
  entry->control = keyIndex;
  return true;
}

// The words of a line up to its comment. A key name may hold blanks ("left shift"): the
// words between the device and the value are joined by one blank.
std::vector<std::string> SplitWords(const std::string& line) {
  // The cut is at the first '#', even inside a word; with none, find gives npos and substr keeps
  // the whole line. Reading by >> also drops tabs and the carriage return of a CRLF line.
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Needs at least one word. An "end" line writes the track's end frame and leaves the entry's
// device and control unset, so the caller must not store that entry.
bool ReadLine(const std::vector<std::string>& words, bool ended, InputTrack* track, InputTrackEntry* entry,
              std::string* reason) {
  if (ended) {
    *reason = "an entry follows the track's end";
    return false;
  }
  if (!ReadFrame(words[0], &entry->frame, reason)) return false;
  // Equal frames pass, so several controls can change in one frame. The "end" line obeys the same
  // order and may share the last entry's frame.
  const uint32_t previous = !track->entries.empty() ? track->entries.back().frame : 0;
  if (entry->frame < previous) {
    *reason = "frame " + std::to_string(entry->frame) + " comes before the previous entry's frame " +
              std::to_string(previous);
    return false;
  }
  if (words.size() < 2) {
    *reason = "a device (pad, key or end) must follow the frame";
    return false;
  }
  const std::string& device = words[1];
  if (strcasecmp(device.c_str(), "end") == 0) {
    if (words.size() != 2) {
      *reason = "\"end\" takes nothing after it";
      return false;
    }
    track->endFrame = entry->frame;
    return true;
  }
  const bool pad = strcasecmp(device.c_str(), "pad") == 0;
  if (!pad && strcasecmp(device.c_str(), "key") != 0) {
    *reason = "unknown device \"" + device + "\" (pad, key or end)";
    return false;
  }
  // Pad controls are single words, so a pad line has exactly four; a key line may have more
  // because of blanks in the name.
  if (words.size() < 4 || (pad && words.size() > 4)) {
    *reason = "expected: WHEN " + device + " CONTROL VALUE";
    return false;
  }
  std::string control = words[2];
  // For "90 key left shift 1" the loop adds only words[3], giving "left shift"; the last word is
  // left out as the value.
  for (size_t i = 3; i + 1 < words.size(); ++i) control += " " + words[i];
  double value = 0.0;
  if (!ReadNumber(words.back(), &value)) {
    *reason = "\"" + words.back() + "\" is not a number";
    return false;
  }
  entry->value = static_cast<float>(value);
  return pad ? ReadPadEntry(control, value, entry, reason) : ReadKeyEntry(control, value, entry, reason);
}

}  // namespace

// Relies on the enum listing all buttons first, with kDpadRight the last of them. A new button
// must go before it.
bool IsTrackPadButton(TrackPadControl control) { return control <= TrackPadControl::kDpadRight; }

// Works on a local track and moves it out only after the last check, which is what keeps the
// caller's track untouched on failure.
bool ParseInputTrack(const std::string& text, InputTrack* track, InputTrackError* error) {
  InputTrack read;
  bool ended = false;
  uint32_t lineNumber = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t next = text.find('\n', at);
    // A last line without a newline runs to the end of the text; stepping past it then ends the
    // loop.
    if (next == std::string::npos) next = text.size();
    const std::string line = text.substr(at, next - at);
    at = next + 1;
    ++lineNumber;
    if (line.find('\0') != std::string::npos) {
      *error = InputTrackError{lineNumber, "the line holds a zero byte: the file is not text"};
      return false;
    }
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    InputTrackEntry entry{};
    entry.line = lineNumber;
    std::string reason;
    if (!ReadLine(words, ended, &read, &entry, &reason)) {
      *error = InputTrackError{lineNumber, reason};
      return false;
    }
    // ReadLine has succeeded, so a second word exists. The loop goes on after "end" so that a
    // later entry is reported, while blank and comment lines still pass.
    if (strcasecmp(words[1].c_str(), "end") == 0) {
      ended = true;
    } else {
      read.entries.push_back(entry);
    }
  }
  // The line reported is the last one read, or 0 for an empty text.
  if (!ended) {
    *error = InputTrackError{lineNumber, "the track has no \"end\" line"};
    return false;
  }
  *track = std::move(read);
  return true;
}

}  // namespace zyn
