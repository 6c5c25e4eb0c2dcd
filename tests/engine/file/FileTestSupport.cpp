/*
 * Shared helpers for the file tests: temporary folders, a scripted file source and a receiver that
 * records what it is given. ScriptedSource keeps files in memory and logs opens and reads;
 * BeginRead prepares one read and PollRead finishes it after a set number of polls.
 * RecordingReceiver logs the blocks offered and lets a script decide how much it takes. Live
 * folders are kept in a list so that a fatal exit can still remove them.
 */
#include "tests/engine/file/FileTestSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/FatalError.h"

namespace zyn::test {

// Death tests re-run the test binary: a forked child would miss the reader threads. The
// style is set once the test run starts: set while statics are built, it could be
// overwritten by GoogleTest's own flag default, whose initialisation may come later.
class ThreadsafeDeathTests : public testing::Environment {
 public:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
// Registered while statics are built, so SetUp runs before the first test. GoogleTest owns and
// deletes the environment.
[[maybe_unused]] testing::Environment* const kThreadsafeDeathTests =
    testing::AddGlobalTestEnvironment(new ThreadsafeDeathTests);

namespace {
// Folders alive in this process: a death test's child exits without destructors, so the
// fatal handler removes them.
std::vector<std::string>& LiveFolders() {
  // Built on first use, so it does not depend on the order in which statics are initialised.
  static std::vector<std::string> folders;
  return folders;
}

void RemoveFolder(const std::string& path) {
  // FTW_DEPTH visits a folder's entries before the folder itself, which remove() needs to find
  // empty. FTW_PHYS keeps the walk from following symbolic links out of the folder.
  nftw(
      path.c_str(), [](const char* entry, const struct stat*, int, FTW*) { return remove(entry); }, 16,
      FTW_DEPTH | FTW_PHYS);
}
}  // namespace

std::vector<uint8_t> PatternBytes(size_t length, uint8_t seed) {
  std::vector<uint8_t> bytes(length);
  // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern so that misplaced blocks show.
  // With seed 0, byte 0 is 0 but byte 256 is 1792 + 1, stored as 1.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251 + seed);
  return bytes;
}

TempFolder::TempFolder() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vallorn-files-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
  LiveFolders().push_back(path_);
}

TempFolder::~TempFolder() {
  RemoveFolder(path_);
  std::erase(LiveFolders(), path_);
}

void TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::string full = *this / name;
  // Starts after the folder's own path and creates the parents below it: "Data/big.bin" makes
  // "Data". A parent that already exists just makes mkdir fail, which is ignored.
  for (size_t slash = full.find('/', path_.size() + 1); slash != std::string::npos;
       slash = full.find('/', slash + 1))
    mkdir(full.substr(0, slash).c_str(), 0755);
  FILE* file = fopen(full.c_str(), "wb");
  ASSERT_NE(file, nullptr) << full;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& path) {
  char buffer[4096];
  previous_ = getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "/";
  EXPECT_EQ(chdir(path.c_str()), 0);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() { (void)!chdir(previous_.c_str()); }

FileHandle ScriptedSource::Open(const char* path) {
  opened.push_back(path);
  if (!files_.count(path)) return 0;
  const FileHandle handle = nextHandle_++;
  handles_[handle] = path;
  ++openHandles;
  return handle;
}

void ScriptedSource::Close(FileHandle handle) {
  handles_.erase(handle);
  --openHandles;
}

bool ScriptedSource::BeginRead(FileHandle handle, uint64_t position, uint32_t count, uint8_t* destination,
                               const char* path) {
  reads.push_back({path, position, count, destination});
  const std::vector<uint8_t>& file = files_[handles_.at(handle)];
  // Clamped to the file's end: 4096 bytes at 8192 of a 10000-byte file give 1808, and a read at or
  // past the end gives 0.
  pending_ = position >= file.size() ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, file.size() - position));
  pendingSource_ = file.data() + position;
  if (pending_ > 0 && !landWhenFinished) memcpy(destination, pendingSource_, pending_);
  destination_ = destination;
  pollsLeft_ = pollsPerRead;
  return true;
}

int ScriptedSource::PollRead(FileHandle, uint32_t* bytesRead, const char*) {
  if (issueAgainAnswers > 0) {
    --issueAgainAnswers;
    return kReadIssueAgain;
  }
  // With pollsPerRead 3, two polls answer in flight and the third finishes. The copy below needs
  // exactly 0, so polling again after the end writes nothing.
  if (--pollsLeft_ > 0) return kReadInFlight;
  if (pollsLeft_ == 0 && pending_ > 0 && landWhenFinished) memcpy(destination_, pendingSource_, pending_);
  *bytesRead = pending_;
  return kReadFinished;
}

uint32_t ScriptedSource::GetSize(FileHandle handle, const char*) {
  return static_cast<uint32_t>(files_[handles_.at(handle)].size());
}

uint32_t RecordingReceiver::Receive(FileRequest*, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                                    bool* hold) {
  const bool inPlace = offersBuffer_ && data == bytes.data() + streamOffset;
  calls.push_back({count, streamOffset, inPlace});
  if (onReceive) onReceive();
  uint32_t taken = count;
  if (!script.empty()) {
    taken = script.front()(count, hold);
    script.pop_front();
  }
  // A script may return more than count to skip ahead: 2148 for a block of 2048 keeps 2048 bytes,
  // yet returns 2148 so that the stream moves on.
  const uint32_t kept = std::min(taken, count);
  if (bytes.size() < static_cast<size_t>(streamOffset) + kept) bytes.resize(static_cast<size_t>(streamOffset) + kept);
  if (kept > 0 && !inPlace) memcpy(bytes.data() + streamOffset, data, kept);
  return taken;
}

void ExitOnFatal() {
  SetFatalErrorHandler([](const char* message) {
    fprintf(stderr, "FATAL: %s", message);
    fflush(stderr);
    for (const std::string& folder : LiveFolders()) RemoveFolder(folder);
    // _exit runs no destructors and flushes no streams, hence the flush and folder removal above.
    _exit(3);
  });
}

}  // namespace zyn::test
