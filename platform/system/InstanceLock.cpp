#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system/Folders.h"

namespace platform {

bool InstanceLock::Acquire() {
  if (file_ >= 0) return true;
  char folder[kMaxPath];
  char path[kMaxPath];
  if (!GetUserFolder(UserFolder::Runtime, folder, sizeof(folder))) return false;
  if (snprintf(path, sizeof(path), "%svallorn.lock", folder) >= static_cast<int>(sizeof(path))) return false;
  const int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return false;
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    close(file);
    return false;
  }
  file_ = file;
  return true;
}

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
