/*
 * Walks a subtitle text entry by entry, decides from the language number and the stream kind
 * whether an entry shows, and passes its lines to the host's queue in order. Nothing is remembered
 * between calls. A malformed entry ends the walk, but lines queued before it stay queued.
 */
#include "engine/cinematic/CinematicSubtitles.h"

#include <cstdlib>
#include <cstring>

#include "engine/cinematic/CinematicHost.h"

namespace zyn {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == kCarriageReturn || c == kLineFeed; }

// Whether an entry of this language shows.
bool Shows(int32_t language, int32_t streamKind, CinematicHost& host) {
  if (streamKind == CinematicHost::kStreamKindMusic) return false;
  const int32_t setting = host.SubtitleLanguageSetting();
  if (setting != -1) return language == host.CurrentLanguage();
  return language == 0 && streamKind == CinematicHost::kStreamKindCinematic;
}

// Queues each line of text[0, n) split at line feeds.
void QueueLines(const char* text, uint32_t n, CinematicHost& host) {
  // The extra byte holds the terminator. n must not exceed kCinematicSubtitleMax, which
  // QueueCinematicSubtitles ensures by clamping the length.
  char line[kCinematicSubtitleMax + 1];
  uint32_t start = 0;
  while (start <= n) {
    uint32_t end = start;
    while (end < n && text[end] != kLineFeed) ++end;
    std::memcpy(line, text + start, end - start);
    line[end - start] = '\0';
    // Empty lines are skipped: "A\n\nB" queues "A" and "B".
    if (end > start) host.QueueSubtitle(DropSpeaker(line));
    start = end + 1;
  }
}

}  // namespace

const char* DropSpeaker(const char* line) {
  const char* colon = std::strstr(line, ": ");
  return colon != nullptr && colon[2] != '\0' ? colon + 2 : line;
}

void QueueCinematicSubtitles(const char* text, int32_t streamKind, CinematicHost& host) {
  const char* at = text;
  for (;;) {
    while (IsBlank(*at)) ++at;
    if (*at == '\0') return;
    char* afterNumber = nullptr;
    const long language = std::strtol(at, &afterNumber, 10);
    // An entry without its number and carriage return ends the text.
    if (afterNumber == at || *afterNumber != kCarriageReturn) return;
    at = afterNumber + 1;
    const char* textEnd = std::strchr(at, kCarriageReturn);
    if (textEnd == nullptr) textEnd = at + std::strlen(at);
    uint32_t length = static_cast<uint32_t>(textEnd - at);
    if (length > kCinematicSubtitleMax) length = kCinematicSubtitleMax;
    if (Shows(static_cast<int32_t>(language), streamKind, host)) QueueLines(at, length, host);
    // Resumes from the real end, not the clamped one, so the last 45 characters of a 300-character
    // text are not parsed as an entry. At the terminator it stays put and the loop returns.
    at = *textEnd == '\0' ? textEnd : textEnd + 1;
  }
}

}  // namespace zyn
