#include "engine/cinematic/MovieQueue.h"

namespace zyn {

int32_t MovieQueue::Enqueue(const char* name, bool loop, MovieQueueListener* listener) {
  if (name == nullptr) return -1;
  const int32_t id = nextId_++;
  std::string kept(name);
  if (kept.size() > kNameMax) kept.resize(kNameMax);
  entries_.push_back(Entry{kept, static_cast<int16_t>(id), static_cast<int16_t>(loop ? 1 : 0), listener});
  playRequested_ = true;
  return id;
}

void MovieQueue::ClearPending() {
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->id == currentId_ ? it + 1 : entries_.erase(it);
  if (entries_.empty()) menuMovie_ = false;  // the movies it marked are gone
}

void MovieQueue::StopIfCurrent(int32_t id, MoviePlayback& playback) {
  if (id == currentId_ && id != -1) playback.RequestStop();
}

void MovieQueue::PlayAll(MoviePlayback& playback) {
  if (!playRequested_) return;
  while (!entries_.empty()) {
    const Entry entry = entries_.front();
    currentId_ = entry.id;
    if (entry.listener != nullptr) entry.listener->OnMoviePhase(0);
    playback.PlayToEnd(entry.name.c_str(), entry.loop != 0);
    if (entry.listener != nullptr) entry.listener->OnMoviePhase(1);
    // The entry playing stays through ClearPending; it leaves once played.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == entry.id) {
        entries_.erase(it);
        break;
      }
    currentId_ = -1;
  }
  playRequested_ = false;
  menuMovie_ = false;
}

MovieQueue& GetMovieQueue() {
  static MovieQueue queue;
  return queue;
}

}  // namespace zyn
