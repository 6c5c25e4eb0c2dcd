#pragma once
// The subtitle text a cinematic frame carries: entries of a decimal language number, a
// carriage return, the text (at most 255 characters) and a carriage return. Each text is split
// at line feeds; a line is queued when the stream is not music and either the subtitle setting
// is on and the number is the current language, or the setting is off (-1), the number is 0
// and the stream is a cinematic. A leading speaker ("Name: ") is dropped.
//
//   zyn::QueueCinematicSubtitles(text, streamKind, zyn::GetCinematicHost());

#include <cstdint>

namespace zyn {

class CinematicHost;

/// Longest subtitle text of an entry; the rest up to its carriage return is skipped.
inline constexpr uint32_t kCinematicSubtitleMax = 255;

/// Queues the lines of the terminated entry text under the language rules.
void QueueCinematicSubtitles(const char* text, int32_t streamKind, CinematicHost& host);

/// The line from after its first ": " when something follows it, else the line as it is.
const char* DropSpeaker(const char* line);

}  // namespace zyn
