/*
 * Takes a non-blocking exclusive flock on a file in the runtime folder and keeps its descriptor in
 * file_, which doubles as the mark that the lock is held. An attempt ends in one of three results,
 * and only Unavailable leaves a sentence in failure_. Two small queries about the user's session
 * follow.
 */
#include "platform/system/InstanceLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/Folders.h"

namespace platform {

LockResult InstanceLock::TryAcquire() {
  if (file_ >= 0) return LockResult::Acquired;
  failure_.clear();
  char folder[kMaxPath];
  char path[kMaxPath];
  if (!GetUserFolder(UserFolder::Runtime, folder, sizeof(folder))) {
    failure_ = "there is no usable runtime or state folder (check XDG_RUNTIME_DIR, XDG_STATE_HOME and HOME)";
    return LockResult::Unavailable;
  }
  if (snprintf(path, sizeof(path), "%svallorn.lock", folder) >= static_cast<int>(sizeof(path))) {
    failure_ = std::string("the lock file's path under \"") + folder + "\" is too long";
    return LockResult::Unavailable;
  }
  path_ = path;
  const int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) {
    failure_ = "can't create the lock file \"" + path_ + "\": " + strerror(errno);
    return LockResult::Unavailable;
  }
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so the flock error is saved first.
    const int error = errno;
    close(file);
    if (error == EWOULDBLOCK) return LockResult::HeldByOther;
    failure_ = "can't lock \"" + path_ + "\": " + strerror(error);
    return LockResult::Unavailable;
  }
  file_ = file;
  return LockResult::Acquired;
}

// The file stays on disk: unlinking it would let one process lock a new file while another still
// holds the old one.
void InstanceLock::Release() {
  if (file_ < 0) return;
  close(file_);  // closing the only descriptor drops the lock
  file_ = -1;
}

bool CheckParentalControls() { return true; }

bool IsRemoteSession() {
  const char* ssh = getenv("SSH_CONNECTION");
  return ssh != nullptr && ssh[0] != '\0';
}

}  // namespace platform
