#pragma once
// The store's leaderboards, as the game's leaderboards jobs use them: find a board by name
// (or make it), download rows of it, read each downloaded row with its details, count its
// rows, and upload the user's score. Every call answers at once with a call handle; its result
// waits until the main thread runs the callbacks, and reaches the listener set for the call.
//
//   platform::StoreLeaderboards* boards = platform::GetStoreLeaderboards();   // null: no store
//   uint64_t call = boards->FindLeaderboard("STATS_VIEW_SCORE_KILLS_RANKED");
//   boards->SetCallListener(call, &listener);     // listener.OnFindResult(result) later
//   boards->RunCallbacks();                        // main thread, each frame
//
// Main thread only.

#include <cstdint>

namespace platform {

class StoreLeaderboards {
 public:
  /// Sort methods of a board made by FindOrCreateLeaderboard.
  static constexpr int32_t kSortAscending = 1;
  static constexpr int32_t kSortDescending = 2;
  /// Display type of a board made by FindOrCreateLeaderboard.
  static constexpr int32_t kDisplayNumeric = 1;
  /// Upload methods: keep the better of the old and new score, or always take the new one.
  static constexpr int32_t kUploadKeepBest = 1;
  static constexpr int32_t kUploadForceUpdate = 2;
  /// What a download asks for: a range of global ranks, ranks relative to the user's own, or
  /// the user and the user's friends (range ignored).
  static constexpr int32_t kRequestGlobal = 0;
  static constexpr int32_t kRequestGlobalAroundUser = 1;
  static constexpr int32_t kRequestFriends = 2;
  /// The most details a row keeps.
  static constexpr int32_t kMaxDetails = 64;

  struct FindResult {
    uint64_t call = 0;
    bool ioFailure = false;
    bool found = false;
    uint64_t board = 0;  ///< 0 when not found
  };
  struct ScoresDownloaded {
    uint64_t call = 0;
    bool ioFailure = false;
    uint64_t board = 0;
    uint64_t entries = 0;  ///< the handle GetDownloadedLeaderboardEntry reads
    int32_t entryCount = 0;
  };
  struct ScoreUploaded {
    uint64_t call = 0;
    bool ioFailure = false;
    bool success = false;
    uint64_t board = 0;
    int32_t score = 0;
    bool changed = false;
    int32_t globalRankNew = 0;
  };
  /// One downloaded row.
  struct Entry {
    uint64_t userId = 0;
    int32_t globalRank = 0;  ///< 1 for the best
    int32_t score = 0;
    int32_t detailCount = 0;  ///< the row's details, however many were copied out
  };

  /// Hears the results of the calls it was set for; each result arrives once.
  class CallListener {
   public:
    virtual ~CallListener() = default;
    virtual void OnFindResult(const FindResult&) {}
    virtual void OnScoresDownloaded(const ScoresDownloaded&) {}
    virtual void OnScoreUploaded(const ScoreUploaded&) {}
  };

  virtual ~StoreLeaderboards() = default;

  /// Looks a board up; the result tells whether it exists. 0: refused at once.
  virtual uint64_t FindLeaderboard(const char* name) = 0;
  /// Looks a board up and makes it, with the sort method and display type, when missing.
  virtual uint64_t FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) = 0;
  /// Downloads the rows the request picks; ranks first to last, both included.
  virtual uint64_t DownloadLeaderboardEntries(uint64_t board, int32_t request, int32_t first, int32_t last) = 0;
  /// Reads a downloaded row and up to maxDetails of its details into details (optional out);
  /// false for an unknown download or an index outside it.
  virtual bool GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index, Entry* entry, int32_t* details,
                                             int32_t maxDetails) = 0;
  /// The board's row count as of its last find or download; 0 for an unknown board.
  virtual int32_t GetLeaderboardEntryCount(uint64_t board) = 0;
  /// Uploads the user's score with its details (at most kMaxDetails are kept).
  virtual uint64_t UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score, const int32_t* details,
                                          int32_t detailCount) = 0;
  /// The listener hears the call's result (null forgets the call).
  virtual void SetCallListener(uint64_t call, CallListener* listener) = 0;
  /// Delivers the waiting results, in call order, on the calling thread.
  virtual void RunCallbacks() = 0;
};

/// The leaderboards in force, or null when there are none.
StoreLeaderboards* GetStoreLeaderboards();
/// Puts leaderboards in force (null: none); answers the ones before.
StoreLeaderboards* SetStoreLeaderboards(StoreLeaderboards* boards);

/// Puts leaderboards in force for a scope, then the ones before again.
class ScopedStoreLeaderboards {
 public:
  explicit ScopedStoreLeaderboards(StoreLeaderboards* boards) : previous_(SetStoreLeaderboards(boards)) {}
  ~ScopedStoreLeaderboards() { SetStoreLeaderboards(previous_); }
  ScopedStoreLeaderboards(const ScopedStoreLeaderboards&) = delete;
  ScopedStoreLeaderboards& operator=(const ScopedStoreLeaderboards&) = delete;

 private:
  StoreLeaderboards* previous_;
};

}  // namespace platform
