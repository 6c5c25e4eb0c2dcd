/*
 * Turns a URL into a movie definition: CreateMovie opens the file through the installed opener,
 * reads it whole, parses it with ReadMovie and wraps the result. A step that fails leaves its
 * reason in lastError_ and returns null.
 */
#include "platform/flash/Loader.h"

#include <utility>
#include <vector>

#include "platform/flash/MovieReader.h"

namespace flashkit {

void Loader::SetAudio(SoundRenderer* renderer, float maxTimeDifference, uint32_t checkFrameInterval,
                      uint32_t syncType) {
  audio_.renderer = renderer;
  audio_.maxTimeDifference = maxTimeDifference;
  audio_.checkFrameInterval = checkFrameInterval;
  audio_.syncType = syncType;
}

MovieDef* Loader::CreateMovie(const char* url, uint32_t) {
  // Counts failed loads too, those made to fail included.
  ++loads_;
  lastError_.clear();
  if (failLoads_ > 0) {
    --failLoads_;
    lastError_ = "load made to fail";
    return nullptr;
  }
  if (url == nullptr || !opener_) {
    lastError_ = "no file opener";
    return nullptr;
  }
  Ptr<File> file = Ptr<File>::Adopt(opener_->OpenFile(url));
  if (!file || !file->IsValid()) {
    lastError_ = "could not open the file";
    return nullptr;
  }
  const int32_t length = file->GetLength();
  // Tested before the buffer is sized, since the length comes from the host's file object.
  if (length <= 0 || static_cast<uint32_t>(length) > kMaxMovieFileBytes) {
    lastError_ = "file length out of range";
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  file->Seek(0, 0);
  if (file->Read(bytes.data(), length) != length) {
    lastError_ = "file read short";
    return nullptr;
  }
  MovieData data;
  if (!ReadMovie(bytes.data(), bytes.size(), &data, &lastError_)) return nullptr;
  // The definition keeps the translator and render configuration of this moment; setting others on
  // the loader later does not change movies already made.
  return new MovieDef(url, std::move(data), translator_.Get(), renderConfig_.Get());
}

void Loader::AddFontsFrom(FontLib* fonts, const MovieDef& def) {
  if (fonts == nullptr) return;
  for (const std::string& font : def.Data().fonts) fonts->AddFont(font.c_str());
}

}  // namespace flashkit
