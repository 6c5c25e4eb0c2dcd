/*
 * Holds the global pointers to the top of the file-system stack and to the threaded layer, the
 * defaults that layers and receivers inherit, and small helpers. The setters only swap a pointer
 * and delete nothing. ReadWholeFile runs a complete request through the top and blocks the calling
 * thread until it ends.
 */
#include "engine/file/FileSystem.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/Job.h"
#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/ThreadedFileSystem.h"

namespace zyn {
namespace {
FileSystem* g_topFileSystem = nullptr;
ThreadedFileSystem* g_threadedFileSystem = nullptr;
}  // namespace

FileSystem::~FileSystem() = default;

FileSystem* FileSystem::GetRealFileSystem(const char* /*path*/) { return this; }

FileRequest* FileSystem::RequestReadDirect(FileReceiver* /*receiver*/, const DirectLocation& location,
                                           uint32_t /*startOffset*/) {
  FatalError("No archive holds the direct location 0x%08x (%u bytes)\n", location.location,
             location.byteCount);
}

bool FileSystem::DirectLocationExists(const DirectLocation& /*location*/) { return false; }

void FileEvent::AttachToJob(Job& job) { job.PushParam(PointerParam(this)); }

void FileReceiver::Start(FileRequest* /*request*/, uint32_t /*totalSize*/) {}
void FileReceiver::Cancelled(FileRequest* /*request*/) {}
void FileReceiver::Done(FileRequest* /*request*/) {}

FileSystem* GetFileSystem() { return g_topFileSystem; }
void SetFileSystem(FileSystem* fileSystem) { g_topFileSystem = fileSystem; }

ThreadedFileSystem* GetThreadedFileSystem() { return g_threadedFileSystem; }
void SetThreadedFileSystem(ThreadedFileSystem* fileSystem) { g_threadedFileSystem = fileSystem; }

void LockFileSystem() {
  // Without a threaded layer both calls do nothing, so that layer must not be set or replaced
  // between a lock and its unlock.
  if (g_threadedFileSystem != nullptr) g_threadedFileSystem->Lock();
}

void UnlockFileSystem() {
  if (g_threadedFileSystem != nullptr) g_threadedFileSystem->Unlock();
}

uint8_t* ReadWholeFile(const char* path) {
  FileSystem* fileSystem = GetFileSystem();
  if (fileSystem == nullptr) return nullptr;  // nothing mounted yet: every file is missing
  const uint32_t size = fileSystem->GetFileSize(path);
  if (size == 0) return nullptr;
  // Widened before adding the terminator's byte, so with a 64-bit size_t a size of 0xFFFFFFFF does
  // not wrap to 0.
  auto* buffer = new uint8_t[static_cast<size_t>(size) + 1];
  auto* receiver = new FileUserBufferReceiver(buffer);
  FileRequest* request = fileSystem->RequestRead(receiver, path, 0);
  if (request == nullptr) {
    // No request was made to use them, so both are freed here.
    delete receiver;
    delete[] buffer;
    return nullptr;
  }
  request->Submit(0);
  // The buffer is still being filled until this returns, and the request must stay referenced for
  // the wait.
  fileSystem->WaitForRequest(request);
  request->Release();
  buffer[size] = 0;
  return buffer;
}

// The scan stops after 256 characters: a length of 255 passes, 256 or more fails.
bool IsPathLengthValid(const char* path) { return strnlen(path, kMaxPathLength + 1) <= kMaxPathLength; }

void CheckPriorityClass(int priorityClass) {
  if (priorityClass < 0 || priorityClass > kLowestPriorityClass)
    FatalError("File request priority class %d is outside 0 to %d\n", priorityClass, kLowestPriorityClass);
}

void SetExactSize(FileRequest* request, uint32_t bytes) {
  if (bytes == 0) {
    request->SetEmpty();
  } else {
    request->SetSize(bytes);
  }
}

}  // namespace zyn
