/*
 * Opens a movie by normalising its URL to a name, asking the manager for the data under that name
 * and handing the kit a memory file over the bytes. A successful open also refills the table from
 * name checksums to values that TextureOf reads, so the table describes the movie opened last.
 */
#include "game/ui/flash/FxPlayerFileOpenerFromDRM.h"

#include <cstring>
#include <string_view>

#include "engine/core/Crc32.h"
#include "game/ui/flash/GMemoryFile.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformRecordChecks.h"

namespace zyn {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kMovieEnding = ".gfx";
constexpr uint32_t kMaxSegments = 64;
constexpr size_t kStartBuckets = 17;

}  // namespace

FxPlayerFileOpenerFromDRM::FxPlayerFileOpenerFromDRM(const ScaleformManager& manager) : manager_(manager) {
  names_.reserve(kStartBuckets);
}

void FxPlayerFileOpenerFromDRM::MovieNameOfUrl(const char* url, char (&out)[kMaxName + 1]) {
  std::string_view path(url != nullptr ? url : "");
  if (path.substr(0, kFileScheme.size()) == kFileScheme) path.remove_prefix(kFileScheme.size());

  // Segments between "/" and "\"; ".." takes the segment before it with it, and a leading
  // ".." has none to take, so it only goes itself.
  std::string_view segments[kMaxSegments];
  uint32_t count = 0;
  size_t start = 0;
  // The end itself is a valid start, so an empty path makes one pass that adds nothing; the last
  // segment moves start past the end and stops the loop.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (count > 0) --count;
    } else if (!segment.empty() && segment != "." && count < kMaxSegments) {
      segments[count++] = segment;
    }
    start = end + 1;
  }

  size_t length = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0 && length < kMaxName) out[length++] = '\\';
    for (char c : segments[i]) {
      if (length >= kMaxName) break;
      out[length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  out[length] = '\0';
  // The ending is compared after lowering the case, so ".GFX" is cut too. A name that is nothing
  // but ".gfx" is kept whole.
  if (length > kMovieEnding.size() && std::string_view(out + length - kMovieEnding.size()) == kMovieEnding)
    out[length - kMovieEnding.size()] = '\0';
}

flashkit::File* FxPlayerFileOpenerFromDRM::OpenFile(const char* url) {
  char name[kMaxName + 1];
  MovieNameOfUrl(url, name);
  uint32_t size = 0;
  const void* data = manager_.FindMovieData(name, &size);
  ScaleformMovieData movie;
  if (data == nullptr || !ReadScaleformMovieData(data, size, &movie)) return nullptr;
  // The old table goes only once the new data has passed its check, so a failed open leaves the
  // previous movie's names in place.
  names_.clear();
  entryCount_ = movie.nameCount;
  // Names with the same checksum share one slot and the later value wins, so entryCount_ can be
  // larger than the table.
  for (uint32_t i = 0; i < movie.nameCount; ++i) names_[Crc32(movie.names[i].name, std::strlen(movie.names[i].name))] = movie.names[i].value;
  return new GMemoryFile(url, movie.movie, static_cast<int32_t>(movie.movieLength));
}

}  // namespace zyn
