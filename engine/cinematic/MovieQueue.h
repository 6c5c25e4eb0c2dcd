#pragma once
// The queue of full-screen movies the menus ask for; the main loop plays them all, in order,
// each frame that one was queued.
//
//   int32_t id = zyn::GetMovieQueue().Enqueue("intro", false, listener);   // -1 for no name
//   per frame: zyn::GetMovieQueue().PlayAll(player);

#include <cstdint>
#include <deque>
#include <string>

namespace zyn {

/// Told 0 before its movie plays and 1 after.
class MovieQueueListener {
 public:
  virtual ~MovieQueueListener() = default;
  virtual void OnMoviePhase(int32_t phase) = 0;
};

/// Plays one movie to its end (StartMovie and PlayMovieUntilDone).
class MoviePlayback {
 public:
  virtual ~MoviePlayback() = default;
  virtual void PlayToEnd(const char* name, bool loop) = 0;
  /// Asks the playing movie to stop.
  virtual void RequestStop() = 0;
};

class MovieQueue {
 public:
  /// Longest movie name kept.
  static constexpr size_t kNameMax = 255;

  /// Queues a movie and asks for play; its id, or -1 for a null name.
  int32_t Enqueue(const char* name, bool loop, MovieQueueListener* listener);
  /// Removes every entry but the one playing.
  void ClearPending();
  /// Stops the movie when it is the one playing.
  void StopIfCurrent(int32_t id, MoviePlayback& playback);
  /// When play was asked for: plays every entry in order, removing each.
  void PlayAll(MoviePlayback& playback);
  int32_t CurrentId() const { return currentId_; }
  size_t Pending() const { return entries_.size(); }
  /// Marks the movies queued now as the menus' own (the attract movie, the new game's
  /// intro); the mark holds until the queue has played them or they are cleared.
  void MarkMenuMovie() { menuMovie_ = true; }
  bool IsMenuMovie() const { return menuMovie_; }

 private:
  struct Entry {
    std::string name;
    int16_t id;
    int16_t loop;
    MovieQueueListener* listener;
  };
  std::deque<Entry> entries_;
  int32_t nextId_ = 0;
  int32_t currentId_ = -1;
  bool playRequested_ = false;
  bool menuMovie_ = false;
};

/// The game's queue.
MovieQueue& GetMovieQueue();

}  // namespace zyn
