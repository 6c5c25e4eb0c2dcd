/*
 * Keeps game lobbies as text files in a shared folder and carries packets between processes of one
 * machine over loopback UDP. A user counts as live while its process holds the flock on its .lock
 * file; its .port file tells the others where to send. After creation, lobby reads and changes go
 * through EditLobby, which locks the file, drops members no longer live and raises a counter that
 * PollLobbies compares. Call results, lobby changes and session requests become notices, handed
 * out by RunCallbacks. lock_ guards the notices, filters, last lobby list, sessions and packets,
 * and is not recursive.
 */
#include "platform/store/FolderStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/store/LockedFile.h"

namespace platform {
namespace {

constexpr uint32_t kLoopback = 0x7F000001u;
// A datagram: the sender's id, the channel, then the packet.
constexpr uint32_t kHeaderBytes = sizeof(uint64_t) + sizeof(int32_t);
// The header takes 8 + 4 = 12 bytes, so a 12-byte datagram is a valid empty packet and anything
// shorter is dropped.
constexpr uint32_t kMaxDatagramBytes = kHeaderBytes + FolderStore::kMaxPacketBytes;
// Every member and every data key at their longest.
constexpr size_t kMaxLobbyFileBytes = 16384;
// Lobby ids: a fixed top word, the process id and a counter, so that two live processes
// never make the same one.
constexpr uint64_t kLobbyIdBase = 0x0186000000000000ull;
// The lobbies of every store of the process draw their ids from one counter.
std::atomic<uint32_t> g_nextLobby{1};
// Each attempt draws a fresh counter value; after eight names already taken CreateLobby reports
// failure.
constexpr uint32_t kLobbyIdAttempts = 8;
constexpr char kLobbyPrefix[] = "lobby-";
constexpr char kLobbySuffix[] = ".txt";
// Sixteen hex digits hold a full 64-bit id. LobbyPath spells the same name in its own format
// string, so the prefix, digits and suffix must change in both places.
constexpr int kLobbyIdDigits = 16;

// Reads "<word> <decimal>" at the line's start; false for anything else.
bool ReadField(const char*& at, const char* end, const char* word, uint64_t& value) {
  // at and value change only on success, so ParseLobby can try one word after another at the same
  // position. The length test asks for the word, its blank and one more character before
  // at[length] is read.
  const size_t length = std::strlen(word);
  if (static_cast<size_t>(end - at) < length + 2 || std::memcmp(at, word, length) != 0 || at[length] != ' ') {
    return false;
  }
  const char* digits = at + length + 1;
  uint64_t number = 0;
  const char* p = digits;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    const uint64_t next = number * 10 + static_cast<uint64_t>(*p - '0');
    // Dividing back exposes a wrapped product or sum: 18446744073709551616 wraps to 0 at its last
    // digit, and 0 / 10 is not 1844674407370955161.
    if (next / 10 != number) return false;  // overflow
    number = next;
  }
  // At least one digit and a closing newline are required, so a file cut off inside a number is
  // refused rather than read as a smaller number.
  if (p == digits || p >= end || *p != '\n') return false;
  value = number;
  at = p + 1;
  return true;
}

// Reads "data <key> <value>" at the line's start into the lobby; false for anything else.
bool ReadDataLine(const char*& at, const char* end, FolderStore::Lobby& lobby) {
  constexpr char kWord[] = "data ";
  constexpr size_t kWordBytes = sizeof kWord - 1;
  if (static_cast<size_t>(end - at) < kWordBytes || std::memcmp(at, kWord, kWordBytes) != 0) return false;
  const char* key = at + kWordBytes;
  const char* line = static_cast<const char*>(std::memchr(key, '\n', static_cast<size_t>(end - key)));
  if (line == nullptr) return false;
  // The first blank ends the key and the newline ends the value, so a value may hold blanks but a
  // key may not: "data map old mill" gives key "map" and value "old mill". An empty value is
  // refused.
  const char* blank = static_cast<const char*>(std::memchr(key, ' ', static_cast<size_t>(line - key)));
  if (blank == nullptr || blank + 1 == line) return false;
  if (!lobby.SetData(std::string(key, blank), std::string(blank + 1, line))) return false;
  at = line + 1;
  return true;
}

// The lobby id a file of the store folder holds; false for any other file.
bool LobbyIdOfFile(const char* name, uint64_t& lobby) {
  const size_t prefix = sizeof kLobbyPrefix - 1;
  // The length must be exactly 6 + 16 + 4 = 26. It is tested before the suffix is compared, so
  // that name + 22 lies inside the string.
  if (std::strncmp(name, kLobbyPrefix, prefix) != 0 || std::strlen(name) != prefix + kLobbyIdDigits + sizeof kLobbySuffix - 1 ||
      std::strcmp(name + prefix + kLobbyIdDigits, kLobbySuffix) != 0) {
    return false;
  }
  uint64_t id = 0;
  for (int i = 0; i < kLobbyIdDigits; ++i) {
    const char c = name[prefix + i];
    // Only lower-case digits pass, as LobbyPath writes them, so an id has a single file name.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    id = id << 4 | static_cast<uint64_t>(digit);
  }
  lobby = id;
  // Id 0 is refused because GetLobbyByIndex returns 0 for no lobby.
  return id != 0;
}

}  // namespace

// The owner and maximum lines must come first and in that order; the others may follow in any
// order. Empty text fails at the owner line, which is how an emptied lobby file reads as no lobby.
// The result is built in a local, so the caller's lobby is untouched on failure.
bool FolderStore::ParseLobby(const char* text, size_t size, Lobby& lobby) {
  const char* at = text;
  const char* end = text + size;
  uint64_t owner = 0;
  uint64_t maximum = 0;
  if (!ReadField(at, end, "owner", owner) || !ReadField(at, end, "maximum", maximum)) return false;
  if (maximum == 0 || maximum > kMaxLobbyMembers) return false;
  Lobby read;
  read.owner = owner;
  read.maximumMembers = static_cast<uint32_t>(maximum);
  while (at < end) {
    uint64_t number = 0;
    if (ReadField(at, end, "member", number)) {
      if (read.members.size() >= kMaxLobbyMembers) return false;
      read.members.push_back(number);
    } else if (ReadField(at, end, "type", number)) {
      // Tested before the cast, which would turn 4294967296 into type 0.
      if (number > UINT32_MAX) return false;
      read.type = static_cast<uint32_t>(number);
    } else if (ReadField(at, end, "joinable", number)) {
      if (number > 1) return false;
      read.joinable = number == 1;
    } else if (ReadField(at, end, "counter", number)) {
      read.counter = number;
    } else if (!ReadDataLine(at, end, read)) {
      return false;
    }
  }
  lobby = std::move(read);
  return true;
}

std::string FolderStore::FormatLobby(const Lobby& lobby) {
  char line[128];
  // At their longest these five lines take 27 + 19 + 16 + 11 + 29 = 102 characters, within the 128
  // of the buffer. A new field here needs that sum done again and a branch in ParseLobby, which
  // refuses unknown words.
  std::snprintf(line, sizeof line, "owner %" PRIu64 "\nmaximum %u\ntype %u\njoinable %u\ncounter %" PRIu64 "\n",
                lobby.owner, lobby.maximumMembers, lobby.type, lobby.joinable ? 1u : 0u, lobby.counter);
  std::string text = line;
  for (uint64_t member : lobby.members) {
    std::snprintf(line, sizeof line, "member %" PRIu64 "\n", member);
    text += line;
  }
  for (const auto& [key, value] : lobby.data) text += "data " + key + " " + value + "\n";
  return text;
}

FolderStore::FolderStore(const std::string& folder, uint64_t user) : folder_(folder), user_(user) {
  if (folder_.empty()) return;
  if (folder_.back() != '/') folder_ += '/';
  const std::string lockPath = UserPath(user_, ".lock");
  // The descriptor stays open, and the lock held, for the store's lifetime: that is what marks the
  // user as live. O_CLOEXEC keeps a program started from this process from inheriting the lock and
  // holding the user live after the store is gone.
  lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    // Another process runs as this user.
    close(lockFd_);
    lockFd_ = -1;
    return;
  }
  // Port 0 lets the system pick a free port; Bind leaves the chosen one in local, from where it is
  // published.
  UdpEndpoint local{kLoopback, 0};
  if (!socket_.Open() || !socket_.Bind(local)) {
    socket_.Close();
    return;
  }
  port_ = local.port;
  // The port file is written whole before it is seen: a temporary file renamed over it.
  const std::string portPath = UserPath(user_, ".port");
  const std::string temporary = portPath + ".new";
  FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return;
  std::fprintf(file, "%u\n", port_);
  // fprintf may only fill a buffer, so a full disk can first show at fclose. The rename waits for
  // that result, and without a published port the socket is closed, since no peer could find it.
  const bool written = std::fclose(file) == 0;
  if (!written || std::rename(temporary.c_str(), portPath.c_str()) != 0) socket_.Close();
}

FolderStore::~FolderStore() {
  // Iterates over a copy, because LeaveLobby erases from joined_.
  for (uint64_t lobby : std::vector<uint64_t>(joined_)) LeaveLobby(lobby);
  socket_.Close();
  // Only the holder of the lock removes the port file; a store that was refused the lock would
  // delete that of the running process. The unlink comes before the close, since once the lock is
  // free a new process may publish its own port under the same name.
  if (lockFd_ >= 0) {
    unlink(UserPath(user_, ".port").c_str());
    close(lockFd_);
  }
}

std::string FolderStore::UserPath(uint64_t user, const char* suffix) const {
  char name[48];
  std::snprintf(name, sizeof name, "user-%" PRIu64 "%s", user, suffix);
  return folder_ + name;
}

std::string FolderStore::LobbyPath(uint64_t lobby) const {
  char name[48];
  // Zero-padded to 16 lower-case digits, the only form LobbyIdOfFile accepts when the folder is
  // listed.
  std::snprintf(name, sizeof name, "lobby-%016" PRIx64 ".txt", lobby);
  return folder_ + name;
}

// Returns the port of a live user, or 0 when the user is gone or has not published a port yet. It
// opens files, so callers outside Drain do this before taking lock_.
uint16_t FolderStore::FindLivePort(uint64_t user) const {
  if (user == user_) return port_;
  const int fd = open(UserPath(user, ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // The lock is only probed: failing with EWOULDBLOCK means the user's process holds it. The probe
  // is a shared lock so that two processes asking at once do not take each other for the owner. If
  // it is granted, the close below gives it back.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  if (!held) return 0;
  FILE* file = std::fopen(UserPath(user, ".port").c_str(), "r");
  if (file == nullptr) return 0;
  unsigned port = 0;
  // Five digits are enough for 65535; a larger value such as 99999 is caught by the range test
  // below.
  const bool read = std::fscanf(file, "%5u", &port) == 1;
  std::fclose(file);
  return read && port > 0 && port <= 0xFFFFu ? static_cast<uint16_t>(port) : 0;
}

// Runs change on the lobby under an exclusive file lock held from read to rewrite, so two
// processes cannot overwrite each other's edits. change returns true when it altered the contents,
// and is not called when the file is missing, unreadable or without live members. The return value
// says only that the lobby had a live member, so callers carry their own outcome out through
// captures. Even a plain query may rewrite the file, when it finds members gone.
template <class Change>
bool FolderStore::EditLobby(uint64_t lobby, Change change) {
  const int fd = open(LobbyPath(lobby).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool exists = false;
  std::string text;
  Lobby contents;
  if (flock(fd, LOCK_EX) == 0 && ReadLockedFile(fd, text, kMaxLobbyFileBytes) && ParseLobby(text.data(), text.size(), contents)) {
    const size_t before = contents.members.size();
    auto gone = [this](uint64_t member) { return FindLivePort(member) == 0; };
    contents.members.erase(std::remove_if(contents.members.begin(), contents.members.end(), gone),
                           contents.members.end());
    // Members stand in the order they joined, so the longest-standing one inherits, and every
    // process that reads the file makes the same choice.
    if (std::find(contents.members.begin(), contents.members.end(), contents.owner) == contents.members.end()) {
      contents.owner = contents.members.empty() ? 0 : contents.members.front();
    }
    exists = !contents.members.empty();
    // change stands first so that it still runs when members were dropped. With three members of
    // whom one is gone, a query returns false, but 2 differs from 3, so the file is rewritten and
    // the counter raised for the others to notice.
    const bool changed = (exists && change(contents)) || contents.members.size() != before;
    if (changed) ++contents.counter;
    // A lobby without members is left empty: no reader takes it for one.
    if (changed) RewriteLockedFile(fd, contents.members.empty() ? std::string() : FormatLobby(contents));
  }
  // Closing the descriptor also releases the file lock.
  close(fd);
  return exists;
}

// Takes lock_ itself, so code already holding it, such as Drain, must push to notices_ directly.
void FolderStore::Queue(const StoreNotice& notice) {
  std::lock_guard<std::mutex> hold(lock_);
  notices_.Push(notice);
}

// Does its work at once but reports through a queued notice, for failure as well as success; the
// returned number ties that notice to its listener.
uint64_t FolderStore::CreateLobby(uint32_t type, uint32_t maximumMembers) {
  uint64_t call = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    call = nextCall_++;
  }
  LobbyCallResult result;
  result.call = call;
  result.result = kResultFailed;
  Lobby contents{user_, maximumMembers, {user_}};
  contents.type = type;
  uint64_t lobby = 0;
  int fd = -1;
  // A file of that id may be left by an earlier process of the same number: the next id.
  for (uint32_t attempt = 0; attempt < kLobbyIdAttempts && fd < 0; ++attempt) {
    // A bad maximum or a closed store leaves fd at -1, so the failed result set above is what gets
    // queued.
    if (maximumMembers == 0 || maximumMembers > kMaxLobbyMembers || !IsOpen()) break;
    // Process 0x1234 with counter 1 gives 0x0186001234000001. Both parts are masked to 24 bits so
    // that neither runs into its neighbour.
    lobby = kLobbyIdBase | (static_cast<uint64_t>(getpid() & 0xFFFFFF) << 24) |
            (g_nextLobby.fetch_add(1, std::memory_order_relaxed) & 0xFFFFFF);
    // O_EXCL makes the creation itself the test for a taken id. Until the text is written below,
    // other processes find an empty file, which ParseLobby refuses.
    fd = open(LobbyPath(lobby).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd >= 0) {
    if (flock(fd, LOCK_EX) == 0 && RewriteLockedFile(fd, FormatLobby(contents))) {
      result.result = kResultOk;
      result.lobbyId = lobby;
      joined_.push_back(lobby);
    }
    close(fd);
  }
  Queue({StoreNotice::kLobbyCall, result, 0});
  return call;
}

uint64_t FolderStore::JoinLobby(uint64_t lobby) {
  uint64_t call = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    call = nextCall_++;
  }
  LobbyCallResult result;
  result.call = call;
  result.lobbyId = lobby;
  // This answer stands when EditLobby never calls the function below: the file is missing or
  // empty, or no member is live.
  result.result = kEnterGone;
  EditLobby(lobby, [&](Lobby& contents) {
    // Tested before the joinable and full checks, so joining again succeeds even in a closed or
    // full lobby, without a rewrite.
    if (std::find(contents.members.begin(), contents.members.end(), user_) != contents.members.end()) {
      result.result = kResultOk;
      return false;
    }
    if (!contents.joinable) {
      result.result = kEnterNotAllowed;
      return false;
    }
    // Members no longer live were dropped before this runs, so a place left by an ended process is
    // free again.
    if (contents.members.size() >= contents.maximumMembers) {
      result.result = kEnterFull;
      return false;
    }
    contents.members.push_back(user_);
    result.result = kResultOk;
    return true;
  });
  if (result.result == kResultOk && std::find(joined_.begin(), joined_.end(), lobby) == joined_.end()) {
    joined_.push_back(lobby);
  }
  Queue({StoreNotice::kLobbyCall, result, 0});
  return call;
}

void FolderStore::LeaveLobby(uint64_t lobby) {
  EditLobby(lobby, [this](Lobby& contents) {
    const size_t before = contents.members.size();
    contents.members.erase(std::remove(contents.members.begin(), contents.members.end(), user_), contents.members.end());
    // EditLobby picked its owner before this function ran, so the hand-over on leaving has to
    // happen here.
    if (contents.owner == user_) contents.owner = contents.members.empty() ? 0 : contents.members.front();
    return contents.members.size() != before;
  });
  joined_.erase(std::remove(joined_.begin(), joined_.end(), lobby), joined_.end());
  // Forgetting the counter makes PollLobbies report the lobby afresh if it is joined again.
  seenCounters_.erase(lobby);
  // An empty lobby is gone: its file goes (a reader finds it empty or missing).
  if (GetMemberCount(lobby) == 0) unlink(LobbyPath(lobby).c_str());
}

bool FolderStore::SetLobbyOwner(uint64_t lobby, uint64_t member) {
  // Kept apart from EditLobby's result, which is true for a lobby that exists even when the
  // hand-over was refused. The new owner must be a live member.
  bool handed = false;
  EditLobby(lobby, [&](Lobby& contents) {
    if (contents.owner != user_) return false;
    if (std::find(contents.members.begin(), contents.members.end(), member) == contents.members.end()) return false;
    contents.owner = member;
    handed = true;
    return true;
  });
  return handed;
}

uint64_t FolderStore::GetLobbyOwner(uint64_t lobby) {
  uint64_t owner = 0;
  EditLobby(lobby, [&](Lobby& contents) {
    owner = contents.owner;
    return false;
  });
  return owner;
}

int32_t FolderStore::GetMemberCount(uint64_t lobby) {
  int32_t count = 0;
  EditLobby(lobby, [&](Lobby& contents) {
    count = static_cast<int32_t>(contents.members.size());
    return false;
  });
  return count;
}

uint64_t FolderStore::GetMemberByIndex(uint64_t lobby, int32_t index) {
  uint64_t member = 0;
  EditLobby(lobby, [&](Lobby& contents) {
    // The index follows joining order and shifts down when an earlier member leaves, so it holds
    // only for the moment of the call. Out of range gives 0.
    if (index >= 0 && static_cast<size_t>(index) < contents.members.size()) member = contents.members[index];
    return false;
  });
  return member;
}

void FolderStore::SetLobbyCallListener(uint64_t call, LobbyCallListener* listener) {
  std::lock_guard<std::mutex> hold(lock_);
  notices_.SetCallListener(call, listener);
}

bool FolderStore::ReadLobby(uint64_t lobby, Lobby& contents) {
  return EditLobby(lobby, [&](Lobby& now) {
    contents = now;
    return false;
  });
}

bool FolderStore::SetLobbyData(uint64_t lobby, const char* key, const char* value) {
  if (key == nullptr || value == nullptr) return false;
  bool set = false;
  EditLobby(lobby, [&](Lobby& contents) {
    if (contents.owner != user_) return false;
    const std::string before = contents.GetData(key);
    set = contents.SetData(key, value);
    // Setting the value already there counts as success but leaves the file and its counter alone,
    // so no member gets a change notice for it.
    return set && before != value;
  });
  return set;
}

std::string FolderStore::GetLobbyData(uint64_t lobby, const char* key) {
  Lobby contents;
  return key != nullptr && ReadLobby(lobby, contents) ? contents.GetData(key) : std::string();
}

bool FolderStore::SetLobbyJoinable(uint64_t lobby, bool joinable) {
  bool owned = false;
  EditLobby(lobby, [&](Lobby& contents) {
    // The answer tells whether this user owns the lobby, so it is true even when the flag already
    // had the wanted value.
    owned = contents.owner == user_;
    if (!owned || contents.joinable == joinable) return false;
    contents.joinable = joinable;
    return true;
  });
  return owned;
}

void FolderStore::AddLobbyListEqualFilter(const char* key, int32_t value) {
  // Filters pile up until the next RequestLobbyList, which applies and then clears them.
  std::lock_guard<std::mutex> hold(lock_);
  if (key != nullptr) filters_.AddEqual(key, value);
}

void FolderStore::AddLobbyListNearFilter(const char* key, int32_t value) {
  std::lock_guard<std::mutex> hold(lock_);
  if (key != nullptr) filters_.AddNear(key, value);
}

// The folder is read before lock_ is taken, since each ReadLobby may wait for another process's
// file lock. Reading also drops dead members, so a lobby left by ended processes is emptied here
// and not listed.
uint64_t FolderStore::RequestLobbyList() {
  std::vector<Lobby> found;
  std::vector<uint64_t> ids;
  if (DIR* folder = opendir(folder_.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      uint64_t id = 0;
      Lobby contents;
      if (LobbyIdOfFile(entry->d_name, id) && ReadLobby(id, contents)) {
        ids.push_back(id);
        found.push_back(std::move(contents));
      }
    }
    closedir(folder);
  }
  // Directory order is the file system's: the oldest lobby (smallest id of a process) first.
  std::vector<std::pair<uint64_t, const StoreLobby*>> lobbies;
  // Pointers into found are taken only now that it has stopped growing; an earlier push_back could
  // have moved its elements.
  for (size_t i = 0; i < ids.size(); ++i) lobbies.emplace_back(ids[i], &found[i]);
  std::sort(lobbies.begin(), lobbies.end());
  LobbyCallResult result;
  result.result = kResultOk;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The list is replaced here at once, ahead of the notice, and serves GetLobbyByIndex until the
    // next request.
    listed_ = filters_.List(lobbies);
    filters_.Clear();
    result.call = nextCall_++;
    result.lobbiesMatching = static_cast<uint32_t>(listed_.size());
  }
  Queue({StoreNotice::kLobbyCall, result, 0});
  return result.call;
}

uint64_t FolderStore::GetLobbyByIndex(int32_t index) {
  std::lock_guard<std::mutex> hold(lock_);
  return index >= 0 && static_cast<size_t>(index) < listed_.size() ? listed_[static_cast<size_t>(index)] : 0;
}

bool FolderStore::RequestLobbyData(uint64_t lobby) {
  Lobby contents;
  if (!ReadLobby(lobby, contents)) return false;
  Queue({StoreNotice::kLobbyData, {}, lobby, lobby, true});
  return true;
}

void FolderStore::SetLobbyListener(LobbyListener* listener) {
  std::lock_guard<std::mutex> hold(lock_);
  notices_.SetLobbyListener(listener);
}

void FolderStore::QueueJoinRequest(uint64_t lobby, uint64_t friendId) {
  Queue({StoreNotice::kJoinRequested, {}, friendId, lobby, false});
}

void FolderStore::PollLobbies() {
  for (uint64_t lobby : joined_) {
    Lobby contents;
    if (!ReadLobby(lobby, contents)) continue;
    auto seen = seenCounters_.find(lobby);
    // A lobby not seen before has no entry and is reported once. If this very read drops a member,
    // the copy was made before the counter rose: 7 is remembered, the file holds 8, and the notice
    // follows at the next poll.
    if (seen != seenCounters_.end() && seen->second == contents.counter) continue;
    seenCounters_[lobby] = contents.counter;
    Queue({StoreNotice::kLobbyData, {}, lobby, lobby, true});
  }
}

bool FolderStore::SendPacket(uint64_t user, const void* data, uint32_t size, int32_t channel) {
  if (size > kMaxPacketBytes || (data == nullptr && size != 0) || !IsOpen()) return false;
  const uint16_t port = FindLivePort(user);
  // A user who is gone is not a failed call: it returns true and the failure arrives as a notice.
  if (port == 0) {
    Queue({StoreNotice::kConnectFail, {}, user});
    return true;
  }
  uint8_t datagram[kMaxDatagramBytes];
  // The id and channel are copied in the machine's own byte order, which is enough because both
  // ends run on the same machine.
  std::memcpy(datagram, &user_, sizeof user_);
  std::memcpy(datagram + sizeof user_, &channel, sizeof channel);
  if (size != 0) std::memcpy(datagram + kHeaderBytes, data, size);
  uint32_t sent = 0;
  int error = 0;
  if (socket_.SendTo(datagram, kHeaderBytes + size, {kLoopback, port}, sent, error) != UdpIo::kDone) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // emplace leaves an existing session as it is. Having one also means the peer's reply raises no
  // session request in Drain.
  sessions_.emplace(user, SessionState{});
  return true;
}

void FolderStore::Drain() {
  // One byte more than the limit, so an oversized datagram shows as too long and is dropped
  // instead of passing as a full-sized one cut short. The caller must hold lock_.
  uint8_t datagram[kMaxDatagramBytes + 1];
  for (;;) {
    UdpEndpoint from;
    uint32_t received = 0;
    int error = 0;
    if (socket_.ReceiveFrom(datagram, sizeof datagram, from, received, error) != UdpIo::kDone) return;
    if (received < kHeaderBytes || received > kMaxDatagramBytes || from.address != kLoopback) continue;
    Packet packet;
    std::memcpy(&packet.sender, datagram, sizeof packet.sender);
    std::memcpy(&packet.channel, datagram + sizeof packet.sender, sizeof packet.channel);
    // Only the sender's own registered port speaks for it.
    if (packet.sender == user_ || FindLivePort(packet.sender) != from.port) continue;
    packet.bytes.assign(datagram + kHeaderBytes, datagram + received);
    auto session = sessions_.find(packet.sender);
    if (session == sessions_.end() || !session->second.active) {
      // Only the first packet of an unknown sender raises a request. The packet itself is kept
      // whether or not the session is ever accepted.
      if (session == sessions_.end()) {
        sessions_.emplace(packet.sender, SessionState{});
        notices_.Push({StoreNotice::kSessionRequest, {}, packet.sender});
      }
    }
    packets_.push_back(std::move(packet));
  }
}

std::deque<FolderStore::Packet>::iterator FolderStore::FindPacket(int32_t channel) {
  // Packets stand in order of arrival, so this is the oldest one of the channel. The caller must
  // hold lock_.
  return std::find_if(packets_.begin(), packets_.end(), [channel](const Packet& p) { return p.channel == channel; });
}

bool FolderStore::IsPacketAvailable(uint32_t* size, int32_t channel) {
  std::lock_guard<std::mutex> hold(lock_);
  Drain();
  auto it = FindPacket(channel);
  if (it == packets_.end()) return false;
  if (size != nullptr) *size = static_cast<uint32_t>(it->bytes.size());
  return true;
}

bool FolderStore::ReadPacket(void* buffer, uint32_t capacity, uint32_t* size, uint64_t* sender, int32_t channel) {
  std::lock_guard<std::mutex> hold(lock_);
  Drain();
  auto it = FindPacket(channel);
  if (it == packets_.end()) return false;
  // A packet is removed even when the buffer is too small: 100 bytes read into 64 report a size of
  // 64 and lose the other 36. IsPacketAvailable gives the full size beforehand without removing
  // anything.
  const uint32_t copied = std::min(capacity, static_cast<uint32_t>(it->bytes.size()));
  if (copied != 0) std::memcpy(buffer, it->bytes.data(), copied);
  if (size != nullptr) *size = copied;
  if (sender != nullptr) *sender = it->sender;
  packets_.erase(it);
  return true;
}

bool FolderStore::AcceptSession(uint64_t user) {
  if (FindLivePort(user) == 0) return false;
  std::lock_guard<std::mutex> hold(lock_);
  sessions_[user].active = true;
  return true;
}

void FolderStore::CloseSession(uint64_t user) {
  std::lock_guard<std::mutex> hold(lock_);
  // Only the session's state goes; packets already queued stay readable, and the next one to
  // arrive raises a new request.
  sessions_.erase(user);
}

bool FolderStore::GetSessionState(uint64_t user, SessionState* state) {
  // Probed before lock_ is taken, as it opens files. Asking about a live user without a session
  // creates an inactive one; for a user who is gone it returns false.
  const bool live = FindLivePort(user) != 0;
  std::lock_guard<std::mutex> hold(lock_);
  auto it = sessions_.find(user);
  if (it == sessions_.end()) {
    if (!live) return false;
    it = sessions_.emplace(user, SessionState{}).first;
  }
  // The entry remains with its error until CloseSession removes it, and the step below skips it
  // for as long.
  if (!live) it->second = {false, kErrorUserGone};
  // A session with a live user that answered is active; the peer's accept is its own.
  if (live && it->second.error == 0 && !it->second.active) {
    it->second.active = std::any_of(packets_.begin(), packets_.end(), [user](const Packet& p) { return p.sender == user; });
  }
  if (state != nullptr) *state = it->second;
  return true;
}

void FolderStore::SetPeerListener(PeerListener* listener) {
  std::lock_guard<std::mutex> hold(lock_);
  notices_.SetPeerListener(listener);
}

void FolderStore::RunCallbacks() {
  // PollLobbies queues through lock_, so it must run before the lock is taken, while Drain needs
  // it held. Both come before Dispatch so that what they find goes out in this same call.
  PollLobbies();
  {
    std::lock_guard<std::mutex> hold(lock_);
    Drain();
  }
  notices_.Dispatch(lock_);
}

}  // namespace platform
