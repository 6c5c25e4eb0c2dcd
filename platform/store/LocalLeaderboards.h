#pragma once
// The local store's leaderboards: each board a text file "leaderboard-<name>.txt" of the store
// folder, read and changed under flock, so that the processes of one machine share them; or,
// without a folder, boards kept in this object (tests, a process that plays alone). Rows are
// kept best first (by the board's sort method); a row's rank is its place, from 1. A friends
// download lists the user and the store's friends. Call results wait for RunCallbacks; a
// download's rows can be read until its result has been delivered.
//
//   platform::LocalLeaderboards boards(platform::StoreClient::GetStoreFolder(), userId);
//   platform::ScopedStoreLeaderboards use(&boards);
//   boards.PutRow("STATS_VIEW_SCORE_KILLS_RANKED", 7, 120, {3, 4, 5});   // fixtures
//   boards.FailNextCalls(1);                                            // the next result fails
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/store/StoreLeaderboards.h"

namespace platform {

class LocalLeaderboards final : public StoreLeaderboards {
 public:
  /// The longest board name the store keeps.
  static constexpr size_t kMaxNameLength = 128;

  struct Row {
    uint64_t userId = 0;
    int32_t score = 0;
    std::vector<int32_t> details;
  };
  struct Board {
    int32_t sortMethod = kSortDescending;
    int32_t displayType = kDisplayNumeric;
    std::vector<Row> rows;  ///< best first
  };

  /// Boards in the folder (ending in '/'), or in this object when the folder is empty.
  LocalLeaderboards(std::string folder, uint64_t user);

  uint64_t FindLeaderboard(const char* name) override;
  uint64_t FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) override;
  uint64_t DownloadLeaderboardEntries(uint64_t board, int32_t request, int32_t first, int32_t last) override;
  bool GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index, Entry* entry, int32_t* details,
                                     int32_t maxDetails) override;
  int32_t GetLeaderboardEntryCount(uint64_t board) override;
  uint64_t UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score, const int32_t* details,
                                  int32_t detailCount) override;
  void SetCallListener(uint64_t call, CallListener* listener) override;
  void RunCallbacks() override;

  /// The next `count` call results report an input/output failure and change nothing.
  void FailNextCalls(uint32_t count) { failures_ = count; }
  /// Sets a user's row on a board (made descending and numeric when missing), as an upload
  /// that always takes the new score would; false when the board cannot be kept.
  bool PutRow(const char* name, uint64_t user, int32_t score, const std::vector<int32_t>& details);

  /// A board file's text; false when the text is not one (a broken file is an input/output
  /// failure, never a crash).
  static bool ParseBoard(const std::string& text, Board& board);
  static std::string FormatBoard(const Board& board);
  /// Whether the store keeps a board of this name: 1 to kMaxNameLength letters, digits, '_'
  /// and '-' (so a name never leaves the folder).
  static bool IsKeptName(const char* name);

 private:
  enum class Access { kMissing, kDone, kFailed };
  struct DownloadedRow {
    int32_t rank = 0;
    Row row;
  };
  struct Pending {
    enum Kind { kFind, kDownload, kUpload } kind = kFind;
    FindResult find;
    ScoresDownloaded download;
    ScoreUploaded upload;
  };
  /// Reads the board under its lock (made with the sort and display when `create` and it is
  /// missing), lets `change` alter it (true: keep the change), and tells what happened.
  template <class Change>
  Access EditBoard(const std::string& name, bool create, int32_t sortMethod, int32_t displayType, Change change);
  uint64_t Find(const char* name, bool create, int32_t sortMethod, int32_t displayType);
  /// The handle of a name this object has found (made on first use).
  uint64_t HandleOf(const std::string& name);
  const std::string* NameOf(uint64_t board) const;
  /// Takes one injected failure, when one is left.
  bool TakeFailure();
  uint64_t Queue(Pending pending);
  std::vector<uint64_t> FriendsAndUser() const;

  std::string folder_;
  uint64_t user_;
  std::map<std::string, Board> kept_;  ///< the boards without a folder
  std::vector<std::string> names_;     ///< board handle - 1 → name
  std::map<uint64_t, int32_t> counts_;
  std::map<uint64_t, std::vector<DownloadedRow>> downloads_;
  std::map<uint64_t, CallListener*> listeners_;
  std::deque<Pending> pending_;
  uint64_t nextCall_ = 1;
  uint64_t nextDownload_ = 1;
  uint32_t failures_ = 0;
};

}  // namespace platform
