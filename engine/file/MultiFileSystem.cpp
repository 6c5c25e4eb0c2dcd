/*
 * Presents several mounted file systems as one by asking them in mount order, where the front one
 * has precedence. Calls that take a path pick an owner and pass the work to it, and that lookup
 * may also move the owner to the front. Calls without a path or request, such as pausing or
 * syncing, go to the mounts in turn. Requests that were handed out are kept in a map with their
 * owner, so that later calls on a request reach the right mount. Update drives the mounts and then
 * drops the ended requests from the map.
 */
#include "engine/file/MultiFileSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"

namespace zyn {
namespace {
// Room made up front, so that the map need not grow while at most 256 requests are remembered.
constexpr uint32_t kReservedRequestPairs = 256;
const char kUnnamed[] = "Unnamed";

bool HasEnded(FileRequest* request) {
  const FileRequestState state = request->GetState();
  return state == FileRequestState::Done || state == FileRequestState::Cancelled;
}
}  // namespace

MultiFileSystem::MultiFileSystem() { requestMap_.Reserve(kReservedRequestPairs); }

MultiFileSystem::~MultiFileSystem() = default;

void MultiFileSystem::Mount(FileSystem* fileSystem, bool promote, bool atFront) {
  LockFileSystem();
  if (mountCount_ == kMaxMounts) {
    UnlockFileSystem();
    FatalError("Too many mounted file systems (at most %u)\n", kMaxMounts);
  }
  uint32_t index = mountCount_;
  if (atFront) {
    // Runs from the back so that no record is overwritten before it has been moved: with A, B
    // mounted, B goes to slot 2, then A to slot 1, and slot 0 is free for the new one.
    for (uint32_t i = mountCount_; i > 0; --i) mounts_[i] = mounts_[i - 1];
    index = 0;
  }
  mounts_[index] = MountRecord{};
  mounts_[index].fileSystem = fileSystem;
  mounts_[index].promote = promote;
  // The size of the array includes the terminator, so the copied name is already ended.
  memcpy(mounts_[index].name, kUnnamed, sizeof(kUnnamed));
  ++mountCount_;
  UnlockFileSystem();
}

void MultiFileSystem::Unmount(FileSystem* fileSystem) {
  LockFileSystem();
  for (uint32_t i = 0; i < mountCount_; ++i) {
    if (mounts_[i].fileSystem != fileSystem) continue;
    // Closes the gap without changing the order, since order is precedence: removing A from A, B,
    // C leaves B, C.
    for (uint32_t j = i; j + 1 < mountCount_; ++j) mounts_[j] = mounts_[j + 1];
    --mountCount_;
    mounts_[mountCount_] = MountRecord{};
    break;
  }
  UnlockFileSystem();
}

void MultiFileSystem::SetMountName(FileSystem* fileSystem, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  for (uint32_t i = 0; i < mountCount_; ++i) {
    if (mounts_[i].fileSystem != fileSystem) continue;
    // The name is cut to leave one byte for the terminator written below.
    const size_t length = strnlen(text, kMountNameSize - 1);
    memcpy(mounts_[i].name, text, length);
    mounts_[i].name[length] = '\0';
  }
}

// Index 0 also stands for "no mount has it", so the front mount gets to handle missing files.
// Callers must make sure that something is mounted before they use the index.
uint32_t MultiFileSystem::FindOwner(const char* path) const {
  for (uint32_t i = 0; i < mountCount_; ++i)
    if (mounts_[i].fileSystem->FileExists(path)) return i;
  return 0;
}

FileSystem* MultiFileSystem::TakeOwner(const char* path) {
  if (mountCount_ == 0) return nullptr;
  const uint32_t index = FindOwner(path);
  // Fetched before the promotion below, which shifts the records and makes the index stale.
  FileSystem* owner = mounts_[index].fileSystem;
  if (index > 0 && mounts_[index].promote) {
    Unmount(owner);
    Mount(owner, true, true);
  }
  return owner;
}

// The map's reference is separate from the caller's: it keeps the key valid after the caller
// releases the request, until Update sees that it has ended.
FileRequest* MultiFileSystem::Remember(FileRequest* request, FileSystem* owner) {
  if (request == nullptr) return nullptr;
  // A request already in the map keeps its pair (and the one reference the map holds).
  if (requestMap_.InsertUnique({request, owner}).inserted) request->AddRef();
  return request;
}

FileRequest* MultiFileSystem::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  FileSystem* owner = TakeOwner(path);
  // Reached only with nothing mounted; a path that no mount has still goes to the front mount.
  if (owner == nullptr) FatalError("Can't open file %s\n", path);
  return Remember(owner->RequestRead(receiver, path, startOffset), owner);
}

FileRequest* MultiFileSystem::RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                                uint32_t startOffset) {
  if (mountCount_ == 0) return FileSystem::RequestReadDirect(receiver, location, startOffset);
  // Stays 0 when no mount knows the location, as in FindOwner. Unlike lookups by path, this one
  // never promotes the owner.
  uint32_t index = 0;
  for (uint32_t i = 0; i < mountCount_; ++i) {
    if (mounts_[i].fileSystem->DirectLocationExists(location)) {
      index = i;
      break;
    }
  }
  FileSystem* owner = mounts_[index].fileSystem;
  return Remember(owner->RequestReadDirect(receiver, location, startOffset), owner);
}

bool MultiFileSystem::DirectLocationExists(const DirectLocation& location) {
  for (uint32_t i = 0; i < mountCount_; ++i)
    if (mounts_[i].fileSystem->DirectLocationExists(location)) return true;
  return false;
}

File* MultiFileSystem::OpenFile(const char* path) {
  FileSystem* owner = TakeOwner(path);
  return owner != nullptr ? owner->OpenFile(path) : nullptr;
}

// A pure query: it leaves the mount order alone, while asking for size or time may promote the
// owner.
bool MultiFileSystem::FileExists(const char* path) {
  for (uint32_t i = 0; i < mountCount_; ++i)
    if (mounts_[i].fileSystem->FileExists(path)) return true;
  return false;
}

uint32_t MultiFileSystem::GetFileSize(const char* path) {
  FileSystem* owner = TakeOwner(path);
  return owner != nullptr ? owner->GetFileSize(path) : 0;
}

uint64_t MultiFileSystem::GetFileTime(const char* path) {
  FileSystem* owner = TakeOwner(path);
  return owner != nullptr ? owner->GetFileTime(path) : 0;
}

// Never null: with nothing mounted the answer is this object itself.
FileSystem* MultiFileSystem::GetRealFileSystem(const char* path) {
  FileSystem* owner = TakeOwner(path);
  return owner != nullptr ? owner : this;
}

void MultiFileSystem::SetLanguageMask(uint32_t mask) {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->SetLanguageMask(mask);
}

// The front mount answers for all; with nothing mounted all bits are set.
uint32_t MultiFileSystem::GetLanguageMask() {
  return mountCount_ > 0 ? mounts_[0].fileSystem->GetLanguageMask() : 0xFFFFFFFFu;
}

// Reaches just the file systems mounted at this moment; Mount passes no manager on to later ones.
void MultiFileSystem::SetEventManager(FileEventManager* manager) {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->SetEventManager(manager);
}

bool MultiFileSystem::IsBusy() {
  for (uint32_t i = 0; i < mountCount_; ++i)
    if (mounts_[i].fileSystem->IsBusy()) return true;
  return false;
}

void MultiFileSystem::Update() {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->Update();
  uint32_t kept = 0;
  // Counted after the mounts have run, so that requests remembered during their updates are looked
  // at too.
  const uint32_t count = requestMap_.Count();
  // Compacts in place, keeping the order of the survivors: with A running, B done and C running, B
  // is released, C moves to slot 1 and the tail from slot 2 is erased.
  for (uint32_t i = 0; i < count; ++i) {
    if (HasEnded(requestMap_[i].key)) requestMap_[i].key->Release();
    else requestMap_[kept++] = requestMap_[i];
  }
  requestMap_.EraseRange(kept, count);
}

void MultiFileSystem::Sync() {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->Sync();
}

void MultiFileSystem::WaitForRequest(FileRequest* request) {
  // Updates the mounts directly instead of calling this class's Update, which would drop the ended
  // request from the map and lose the owner needed below.
  while (!HasEnded(request))
    for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->Update();
  // A cancelled request never reaches Done: its own mount waits until it has really ended.
  if (request->GetState() == FileRequestState::Cancelled) {
    if (FileSystem** owner = requestMap_.Find(request)) (*owner)->WaitForRequest(request);
  }
}

void MultiFileSystem::NextSequence() {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->NextSequence();
}

void MultiFileSystem::Suspend() {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->Suspend();
}

bool MultiFileSystem::Resume() {
  bool all = true;
  // The call stands left of the && so that each mount is resumed even after an earlier one
  // returned false.
  for (uint32_t i = 0; i < mountCount_; ++i) all = mounts_[i].fileSystem->Resume() && all;
  return all;
}

bool MultiFileSystem::IsSuspended() {
  for (uint32_t i = 0; i < mountCount_; ++i)
    if (mounts_[i].fileSystem->IsSuspended()) return true;
  return false;
}

const uint8_t* MultiFileSystem::GetBufferedData(FileRequest* request, uint32_t* count) {
  *count = 0;
  // Requests leave the map in the Update that finds them ended; from then on the result is null
  // with a count of 0.
  FileSystem** owner = requestMap_.Find(request);
  return owner != nullptr ? (*owner)->GetBufferedData(request, count) : nullptr;
}

void MultiFileSystem::Pause(int level, int argument) {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->Pause(level, argument);
}

void MultiFileSystem::Unpause(int level) {
  for (uint32_t i = 0; i < mountCount_; ++i) mounts_[i].fileSystem->Unpause(level);
}

bool MultiFileSystem::IsPaused(int level, int argument) {
  for (uint32_t i = 0; i < mountCount_; ++i)
    if (mounts_[i].fileSystem->IsPaused(level, argument)) return true;
  return false;
}

}  // namespace zyn
