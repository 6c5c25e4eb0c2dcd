/*
 * Does the work of a leaderboard call at once and hands its result over later: a find, download or
 * upload passes through EditBoard, which loads one board, runs a callback on it and stores it
 * again if the callback asks for that. The outcome goes into a queue that RunCallbacks empties
 * towards the listeners registered by call number. A board must be found first, because downloads
 * and uploads take the handle that a successful find gives out. Row counts are remembered from the
 * latest access to a board, and downloaded rows are copies that live until their result is
 * delivered.
 */
#include "platform/store/LocalLeaderboards.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/store/LockedFile.h"
#include "platform/store/StoreFriends.h"

namespace platform {
namespace {

constexpr char kBoardPrefix[] = "leaderboard-";
constexpr char kBoardSuffix[] = ".txt";
// Many thousand rows of every detail at their longest.
constexpr size_t kMaxBoardFileBytes = 16u << 20;
// Every relation a friend may be listed under.
constexpr uint32_t kAnyRelation = 0xFFFFFFFFu;

// Reads one decimal number after optional spaces and moves the cursor past it. On failure the
// cursor may already have passed the spaces, so callers give up on the whole text instead of
// trying something else.
bool ReadNumber(const char*& at, long long minimum, long long maximum, long long& value) {
  while (*at == ' ') ++at;
  // strtoll would itself skip a newline or accept a plus sign. Without this test a row that ends
  // early would take its missing number from the next line.
  if (*at != '-' && (*at < '0' || *at > '9')) return false;
  char* end = nullptr;
  // strtoll reports overflow only through errno and leaves an old value there on success, so it
  // has to be cleared first.
  errno = 0;
  value = std::strtoll(at, &end, 10);
  if (end == at || errno != 0 || value < minimum || value > maximum) return false;
  at = end;
  return true;
}

// Strict on purpose of both users: the sort needs equal scores to compare false both ways, and a
// keep-best upload that only ties the old score does not replace it.
bool Better(int32_t sortMethod, int32_t score, int32_t than) {
  return sortMethod == StoreLeaderboards::kSortAscending ? score < than : score > than;
}

// Keeps the rows best first; rows of equal score keep their order.
void Order(LocalLeaderboards::Board& board) {
  std::stable_sort(board.rows.begin(), board.rows.end(),
                   [&](const LocalLeaderboards::Row& a, const LocalLeaderboards::Row& b) {
                     return Better(board.sortMethod, a.score, b.score);
                   });
}

}  // namespace

LocalLeaderboards::LocalLeaderboards(std::string folder, uint64_t user) : folder_(std::move(folder)), user_(user) {}

bool LocalLeaderboards::IsKeptName(const char* name) {
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxNameLength) return false;
  for (const char* at = name; *at != '\0'; ++at) {
    const char c = *at;
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!kept) return false;
  }
  return true;
}

// "sort <n> display <n>", then a line per row, best first: "<user> <score> <detail>...".
bool LocalLeaderboards::ParseBoard(const std::string& text, Board& board) {
  // Starts from an empty board so that no rows of an earlier use remain. When parsing fails the
  // board may be half filled and must not be used.
  board = Board{};
  const char* at = text.c_str();
  long long sort = 0;
  long long display = 0;
  if (std::strncmp(at, "sort ", 5) != 0) return false;
  at += 5;
  if (!ReadNumber(at, kSortAscending, kSortDescending, sort) || std::strncmp(at, " display ", 9) != 0) return false;
  at += 9;
  if (!ReadNumber(at, INT32_MIN, INT32_MAX, display) || *at != '\n') return false;
  board.sortMethod = static_cast<int32_t>(sort);
  board.displayType = static_cast<int32_t>(display);
  ++at;
  // A row "7 120 3 4 5" gives user 7, score 120 and details 3, 4, 5. Each row must end in a
  // newline, so a last line that was cut off makes the whole text invalid, as does a space before
  // the newline.
  while (*at != '\0') {
    Row row;
    long long user = 0;
    long long score = 0;
    if (!ReadNumber(at, 0, LLONG_MAX, user) || !ReadNumber(at, INT32_MIN, INT32_MAX, score)) return false;
    row.userId = static_cast<uint64_t>(user);
    row.score = static_cast<int32_t>(score);
    while (*at == ' ') {
      long long detail = 0;
      if (row.details.size() >= static_cast<size_t>(kMaxDetails) || !ReadNumber(at, INT32_MIN, INT32_MAX, detail)) {
        return false;
      }
      row.details.push_back(static_cast<int32_t>(detail));
    }
    if (*at != '\n') return false;
    ++at;
    board.rows.push_back(std::move(row));
  }
  // Sorted again after reading, since ranks are taken from positions and the order of lines in the
  // file is not checked.
  Order(board);
  return true;
}

std::string LocalLeaderboards::FormatBoard(const Board& board) {
  std::string text = "sort " + std::to_string(board.sortMethod) + " display " + std::to_string(board.displayType) + "\n";
  for (const Row& row : board.rows) {
    text += std::to_string(row.userId) + " " + std::to_string(row.score);
    for (const int32_t detail : row.details) text += " " + std::to_string(detail);
    text += "\n";
  }
  return text;
}

// The callback sees the board while the lock is held, so its read and its change form one step for
// other processes using the same lock. The sort method and display type matter only for a board
// that starts out here; an existing one keeps its own.
template <class Change>
LocalLeaderboards::Access LocalLeaderboards::EditBoard(const std::string& name, bool create, int32_t sortMethod,
                                                       int32_t displayType, Change change) {
  Board fresh;
  fresh.sortMethod = sortMethod;
  fresh.displayType = displayType;
  if (folder_.empty()) {
    auto it = kept_.find(name);
    if (it == kept_.end()) {
      if (!create) return Access::kMissing;
      it = kept_.emplace(name, fresh).first;
    }
    // The callback works on a copy, so whatever it did to the rows is dropped when it returns
    // false. A board created just above stays in either case.
    Board edited = it->second;
    if (change(edited)) it->second = std::move(edited);
    return Access::kDone;
  }
  const std::string path = folder_ + kBoardPrefix + name + kBoardSuffix;
  // Without the create flag a missing file is reported as kMissing, which a find turns into "not
  // found" and not into an input/output failure.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return errno == ENOENT ? Access::kMissing : Access::kFailed;
  Access access = Access::kFailed;
  std::string text;
  Board board;
  if (flock(fd, LOCK_EX) == 0 && ReadLockedFile(fd, text, kMaxBoardFileBytes)) {
    // A file made just now (or left empty by a process that stopped while making it) is a new board.
    const bool made = text.empty();
    if (made) board = fresh;
    if (made || ParseBoard(text, board)) {
      const bool keep = change(board);
      // A new board is written even if the callback declines, because a find that creates never
      // asks to keep anything and the header line must still reach the file.
      access = (keep || made) && !RewriteLockedFile(fd, FormatBoard(board)) ? Access::kFailed : Access::kDone;
    }
  }
  // Closing the descriptor also releases the flock, so this has to come after the rewrite.
  close(fd);
  return access;
}

// Handles are positions in the name list plus one: the first name found gets 1, the second 2, and
// 0 never names a board. Names are only appended, so a handle stays valid for the life of the
// object.
uint64_t LocalLeaderboards::HandleOf(const std::string& name) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) return static_cast<uint64_t>(it - names_.begin()) + 1;
  names_.push_back(name);
  return names_.size();
}

// The pointer goes into the name list and holds only until another name is added.
const std::string* LocalLeaderboards::NameOf(uint64_t board) const {
  return board >= 1 && board <= names_.size() ? &names_[board - 1] : nullptr;
}

bool LocalLeaderboards::TakeFailure() {
  if (failures_ == 0) return false;
  --failures_;
  return true;
}

// Numbers start at 1, leaving 0 for requests that are refused without a result. The number is put
// into all three result structs so that RunCallbacks can read it from one of them whatever the
// kind.
uint64_t LocalLeaderboards::Queue(Pending pending) {
  const uint64_t call = nextCall_++;
  pending.find.call = pending.download.call = pending.upload.call = call;
  pending_.push_back(std::move(pending));
  return call;
}

// A name that is not kept still gets a call number and a queued result. The callback only counts
// rows and returns false, so an existing board is not rewritten.
uint64_t LocalLeaderboards::Find(const char* name, bool create, int32_t sortMethod, int32_t displayType) {
  Pending pending;
  pending.kind = Pending::kFind;
  if (TakeFailure()) {
    pending.find.ioFailure = true;
  } else if (IsKeptName(name)) {
    int32_t rows = 0;
    const Access access = EditBoard(name, create, sortMethod, displayType, [&](Board& board) {
      rows = static_cast<int32_t>(board.rows.size());
      return false;
    });
    pending.find.ioFailure = access == Access::kFailed;
    pending.find.found = access == Access::kDone;
    if (pending.find.found) {
      pending.find.board = HandleOf(name);
      counts_[pending.find.board] = rows;
    }
  }
  return Queue(std::move(pending));
}

uint64_t LocalLeaderboards::FindLeaderboard(const char* name) { return Find(name, false, kSortDescending, kDisplayNumeric); }

uint64_t LocalLeaderboards::FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) {
  if (sortMethod != kSortAscending && sortMethod != kSortDescending) return 0;
  return Find(name, true, sortMethod, displayType);
}

std::vector<uint64_t> LocalLeaderboards::FriendsAndUser() const {
  std::vector<uint64_t> users{user_};
  const int32_t count = StoreFriends::GetFriendCount(kAnyRelation);
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t id = StoreFriends::GetFriendByIndex(i, kAnyRelation);
    // The list was requested for any relation, so entries that are not plain friends are filtered
    // out here.
    if (StoreFriends::GetFriendRelationship(id) == StoreFriends::kRelationshipFriend) users.push_back(id);
  }
  return users;
}

uint64_t LocalLeaderboards::DownloadLeaderboardEntries(uint64_t board, int32_t request, int32_t first, int32_t last) {
  const std::string* name = NameOf(board);
  if (name == nullptr || request < kRequestGlobal || request > kRequestFriends) return 0;
  Pending pending;
  pending.kind = Pending::kDownload;
  pending.download.board = board;
  if (TakeFailure()) {
    pending.download.ioFailure = true;
    return Queue(std::move(pending));
  }
  std::vector<DownloadedRow> picked;
  const std::vector<uint64_t> friends = request == kRequestFriends ? FriendsAndUser() : std::vector<uint64_t>{};
  // The first and last places count from 1 in a global request: 1 to 10 becomes indexes 0 to 9,
  // cut to 0 to 3 on a board of four rows.
  const Access access = EditBoard(*name, false, kSortDescending, kDisplayNumeric, [&](Board& kept) {
    const int64_t count = static_cast<int64_t>(kept.rows.size());
    int64_t from = static_cast<int64_t>(first) - 1;
    int64_t to = static_cast<int64_t>(last) - 1;
    if (request == kRequestGlobalAroundUser) {
      const auto mine = std::find_if(kept.rows.begin(), kept.rows.end(), [&](const Row& row) { return row.userId == user_; });
      const int64_t at = mine - kept.rows.begin();
      // Here first and last are offsets from the user's own row: -2 and 2 around index 5 pick
      // indexes 3 to 7, ranks 4 to 8. A user without a row starts at the row count, which makes
      // the loop below pick nothing.
      from = mine == kept.rows.end() ? count : at + first;
      to = at + last;
    } else if (request == kRequestFriends) {
      from = 0;
      to = count - 1;
    }
    for (int64_t i = std::max<int64_t>(from, 0); i <= std::min(to, count - 1); ++i) {
      const Row& row = kept.rows[static_cast<size_t>(i)];
      if (request == kRequestFriends && std::find(friends.begin(), friends.end(), row.userId) == friends.end()) continue;
      // The rank is the place on the whole board, also for friends: friends at indexes 0 and 6 get
      // ranks 1 and 7.
      picked.push_back(DownloadedRow{static_cast<int32_t>(i + 1), row});
    }
    counts_[board] = static_cast<int32_t>(count);
    return false;
  });
  pending.download.ioFailure = access != Access::kDone;
  if (!pending.download.ioFailure) {
    pending.download.entries = nextDownload_++;
    pending.download.entryCount = static_cast<int32_t>(picked.size());
    downloads_[pending.download.entries] = std::move(picked);
  }
  return Queue(std::move(pending));
}

bool LocalLeaderboards::GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index, Entry* entry, int32_t* details,
                                                      int32_t maxDetails) {
  const auto it = downloads_.find(entries);
  if (it == downloads_.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return false;
  const DownloadedRow& downloaded = it->second[static_cast<size_t>(index)];
  const std::vector<int32_t>& kept = downloaded.row.details;
  // The entry reports how many details are kept, not how many were copied: with five kept and room
  // for three, three are copied and the count says 5.
  if (entry != nullptr) *entry = Entry{downloaded.row.userId, downloaded.rank, downloaded.row.score, static_cast<int32_t>(kept.size())};
  if (details != nullptr && maxDetails > 0) {
    std::copy_n(kept.begin(), std::min<size_t>(kept.size(), static_cast<size_t>(maxDetails)), details);
  }
  return true;
}

// Answers from the last find, download or upload of this object without reading the file, so rows
// added by another process show up only after the next such call.
int32_t LocalLeaderboards::GetLeaderboardEntryCount(uint64_t board) {
  const auto it = counts_.find(board);
  return it != counts_.end() ? it->second : 0;
}

uint64_t LocalLeaderboards::UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score, const int32_t* details,
                                                   int32_t detailCount) {
  const std::string* name = NameOf(board);
  if (name == nullptr || (method != kUploadKeepBest && method != kUploadForceUpdate) || detailCount < 0 ||
      (detailCount > 0 && details == nullptr)) {
    return 0;
  }
  Pending pending;
  pending.kind = Pending::kUpload;
  pending.upload.board = board;
  pending.upload.score = score;
  if (TakeFailure()) {
    pending.upload.ioFailure = true;
    return Queue(std::move(pending));
  }
  // Details beyond kMaxDetails are dropped here, because ParseBoard refuses a file with a longer
  // row.
  Row uploaded{user_, score, std::vector<int32_t>(details, details + std::min(detailCount, kMaxDetails))};
  const Access access = EditBoard(*name, false, kSortDescending, kDisplayNumeric, [&](Board& kept) {
    auto mine = std::find_if(kept.rows.begin(), kept.rows.end(), [&](const Row& row) { return row.userId == user_; });
    const bool takes = mine == kept.rows.end() || method == kUploadForceUpdate || Better(kept.sortMethod, score, mine->score);
    // A forced upload of the same score and details is taken but not reported as changed. This
    // must be worked out before the old row is erased below.
    pending.upload.changed = takes && (mine == kept.rows.end() || mine->score != score || mine->details != uploaded.details);
    if (takes) {
      if (mine != kept.rows.end()) kept.rows.erase(mine);
      // The new row goes to the end before the stable sort, so it lands behind rows that already
      // have the same score.
      kept.rows.push_back(uploaded);
      Order(kept);
    }
    // Searched again because the sort may have moved the row. If the upload was not taken, this
    // finds the old row and reports its rank.
    const auto placed = std::find_if(kept.rows.begin(), kept.rows.end(), [&](const Row& row) { return row.userId == user_; });
    pending.upload.globalRankNew = static_cast<int32_t>(placed - kept.rows.begin()) + 1;
    counts_[board] = static_cast<int32_t>(kept.rows.size());
    return takes;
  });
  pending.upload.ioFailure = access != Access::kDone;
  pending.upload.success = !pending.upload.ioFailure;
  return Queue(std::move(pending));
}

bool LocalLeaderboards::PutRow(const char* name, uint64_t user, int32_t score, const std::vector<int32_t>& details) {
  if (!IsKeptName(name) || details.size() > static_cast<size_t>(kMaxDetails)) return false;
  const Access access = EditBoard(name, true, kSortDescending, kDisplayNumeric, [&](Board& kept) {
    std::erase_if(kept.rows, [&](const Row& row) { return row.userId == user; });
    kept.rows.push_back(Row{user, score, details});
    Order(kept);
    return true;
  });
  return access == Access::kDone;
}

void LocalLeaderboards::SetCallListener(uint64_t call, CallListener* listener) {
  if (listener != nullptr) listeners_[call] = listener;
  else listeners_.erase(call);
}

void LocalLeaderboards::RunCallbacks() {
  std::deque<Pending> due;
  // Taking the whole queue first means that a call made from inside a listener is delivered by the
  // next run, not by this loop.
  due.swap(pending_);
  for (const Pending& pending : due) {
    const uint64_t call = pending.find.call;
    CallListener* listener = nullptr;
    if (const auto it = listeners_.find(call); it != listeners_.end()) {
      listener = it->second;
      // Removed before the listener is called, as the listener may itself change the map. A
      // registration serves one result.
      listeners_.erase(it);
    }
    if (listener != nullptr) {
      switch (pending.kind) {
        case Pending::kFind: listener->OnFindResult(pending.find); break;
        case Pending::kDownload: listener->OnScoresDownloaded(pending.download); break;
        case Pending::kUpload: listener->OnScoreUploaded(pending.upload); break;
      }
    }
    // A download's rows are read from inside its result.
    if (pending.kind == Pending::kDownload) downloads_.erase(pending.download.entries);
  }
}

}  // namespace platform
