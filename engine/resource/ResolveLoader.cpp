/*
 * Keeps one counted object per path in a table and drives its life from first request to last
 * release. A first request creates the object with a receiver and submits the read; a repeated one
 * adds a use and attaches to whatever is still in progress. An object counts as loaded while it
 * has no receiver, and the dropping of its last use releases its sections, detaches any receiver
 * and then drops the uses it holds of other files. A language switch runs in steps over the same
 * table, giving affected files a new receiver that takes over their old entries.
 */
#include "engine/resource/ResolveLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/hash/NameHash.h"
#include "engine/file/Language.h"
#include "engine/resource/ArchiveSections.h"
#include "engine/resource/ResolveObject.h"
#include "engine/resource/ResolveState.h"
#include "engine/resource/SectionDataAllocator.h"
#include "engine/resource/SectionHandlers.h"

namespace zyn {

namespace {

// Paths are keys without regard to the case of A to Z.
struct PathKeyTraits {
  static uint32_t Hash(const char* path) { return HashStringNoCase(path, 0); }
  // Must ignore the same differences as Hash, or one path could be stored twice. Slash and
  // backslash are not folded, so "a/b" and "a\b" are different keys.
  static bool Equal(const char* a, const char* b) {
    for (;; ++a, ++b) {
      char x = *a, y = *b;
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + ('a' - 'A'));
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + ('a' - 'A'));
      if (x != y) return false;
      if (x == '\0') return true;
    }
  }
};

using PathMap = HashMap<const char*, ResolveObject*, PathKeyTraits>;

// The map is created at first use and not destroyed at exit. Its keys are the objects' own path
// strings, so an entry has to leave the map before its path is freed.
PathMap& Paths() {
  static PathMap* paths = new PathMap();
  return *paths;
}

char g_dataRoot[kMaxPathLength + 1];
uint32_t g_voiceMask = 0;
void (*g_pendingLinkStep)() = nullptr;
void (*g_languageTableLoader)(uint32_t) = nullptr;

// Start: the new mask is not applied yet. Reading: it is applied and the reloads have been
// submitted. Finished: no switch is in progress.
enum LanguageSwitchState { kSwitchStart = 0, kSwitchReading = 1, kSwitchFinished = 2 };
LanguageSwitchState g_switchState = kSwitchFinished;
uint32_t g_switchMask = 0;

// Removes every occurrence, since a file can be listed more than once. The index stays put after
// an erase so that the element now in that slot is examined too.
void RemoveFrom(Array<ResolveObject*>& list, ResolveObject* object) {
  for (uint32_t i = 0; i < list.Count();) {
    if (list[i] == object) {
      list.EraseAt(i);
    } else {
      ++i;
    }
  }
}

// Unlinks the object from the map and from its neighbours' lists while its path and lists still
// exist. The uses it held go last, because each Release may destroy a dependency and come back
// into this function.
void DestroyObject(ResolveObject* object) {
  Paths().Remove(object->path);
  for (ResolveObject* dependency : object->dependsOn) RemoveFrom(dependency->waiting, object);
  for (ResolveObject* waiter : object->waiting) RemoveFrom(waiter->dependsOn, object);
  // Moved into a local because the list is still needed after the object is deleted.
  Array<ResolveObject*> held = static_cast<Array<ResolveObject*>&&>(object->dependsOn);
  delete[] object->path;
  delete object;
  for (ResolveObject* dependency : held) dependency->Release();
}

}  // namespace

void RunResolvePendingLinkStep() {
  if (g_pendingLinkStep != nullptr) g_pendingLinkStep();
}

void SetResolvePendingLinkStep(void (*step)()) { g_pendingLinkStep = step; }
void SetResolveLanguageTableLoader(void (*loader)(uint32_t)) { g_languageTableLoader = loader; }

void InitResolve(const char* dataRoot) {
  // A root of exactly kMaxPathLength characters fits, as the buffer has one more for the NUL.
  if (strlen(dataRoot) > kMaxPathLength) FatalError("Data root %s is too long\n", dataRoot);
  strcpy(g_dataRoot, dataRoot);
  InstallSectionHandlers();
  g_switchState = kSwitchFinished;
}

const char* GetResolveDataRoot() { return g_dataRoot; }

ResolveObject* ResolveLoad(const ResolveRequest& request) {
  if (!IsPathLengthValid(request.path)) FatalError("Section file path %s is too long\n", request.path);
  if (ResolveObject** found = Paths().FindValue(request.path)) {
    ResolveObject* object = *found;
    // A first load has no entries until it finishes, so nothing is written through primaryOut here
    // before then.
    if (request.primaryOut != nullptr && object->entries != nullptr && object->entries->Count() != 0)
      *request.primaryOut = GetResolvePrimaryData(object);
    // Without a receiver the file is already in, and a repeated request gets no callback. With
    // one, a new cancel callback replaces the earlier one, while completions add up.
    if (ResolveReceiver* receiver = object->receiver) {
      if (request.cancelCallback != nullptr) {
        receiver->cancelCallback = request.cancelCallback;
        receiver->cancelUser = request.cancelUser;
      }
      if (!receiver->IsLanguageReload() && request.addCallback && request.callback != nullptr)
        receiver->extraCompletions.PushBack({request.callback, request.user1, request.user2});
    }
    ++object->useCount;
    return object;
  }

  CheckPriorityClass(request.priority);
  ResolveObject* object = new ResolveObject();
  const size_t length = strlen(request.path);
  // The object keeps its own copy, which is also the map key; callers may pass a path in a
  // temporary buffer, as LoadDependencies does.
  object->path = new char[length + 1];
  memcpy(object->path, request.path, length + 1);
  Paths().Insert(object->path, object);
  // kSectionTypeCount in place of a section type marks a load of all types.
  ResolveReceiver* receiver = new ResolveReceiver(object, kSectionTypeCount);
  receiver->completion = {request.callback, request.user1, request.user2};
  receiver->primaryOut = request.primaryOut;
  receiver->cancelCallback = request.cancelCallback;
  receiver->cancelUser = request.cancelUser;
  receiver->urgent = request.priority == 1 || request.priority == 2;
  object->receiver = receiver;
  object->useCount = 1;
  if (IsArchiveSectionMode()) receiver->CountAsArchiveLoad();
  receiver->StartReading(request.priority);
  return object;
}

int32_t ResolveObject::Release() {
  if (--useCount > 0) return useCount;
  const bool archive = IsArchiveSectionMode();
  // While other files are loading, their sections may be these: keep them until the loads end.
  if (archive && IsArchiveLoadInFlight() && receiver == nullptr && entries != nullptr) {
    for (const ResolveEntry& entry : *entries)
      if (entry.sectionType != 1) HoldArchiveSectionWhileLoading(entry.resourceId, entry.handle, entry.sectionType);
  }
  // A read cancelled here still ends in the receiver's Cancelled, which then destroys it.
  const bool liveRead = receiver != nullptr && receiver->HasLiveRequest();
  // liveRead is taken before this Cancel: afterwards HasLiveRequest would answer false, and the
  // receiver would be deleted below as well as in its Cancelled.
  if (request != nullptr && request->GetState() != FileRequestState::Cancelled) request->Cancel();
  // A first load cut off while reading has no entries yet; its receiver's Cancelled releases what
  // it had allocated, from its own handles.
  if (entries != nullptr) {
    for (const ResolveEntry& entry : *entries) {
      if (entry.sectionType == 1) continue;
      if (archive) {
        ReleaseArchiveSection(entry.resourceId, nullptr);  // the archive table counts every use
      } else if (entry.handle != kNoResolveHandle) {
        GetResolveSection(entry.sectionType)->Release(this, entry.handle);
      }
    }
    delete entries;
    entries = nullptr;
  }
  if (ResolveReceiver* attached = receiver) {
    if (attached->cancelCallback != nullptr) attached->cancelCallback(attached->cancelUser, this);
    attached->Reset();
    // From here on the receiver swallows further bytes and leaves this object alone.
    attached->Detach();
    receiver = nullptr;
    // A receiver without a live read, such as one still waiting for dependencies, gets no
    // Cancelled call to end it.
    if (!liveRead) delete attached;
  }
  request = nullptr;
  // Tested again because the cancel callback may have taken a new use.
  if (useCount == 0) DestroyObject(this);
  return 0;
}

ResolveObject* ResolveRelease(ResolveObject** holder) {
  if (*holder == nullptr) return nullptr;
  if ((*holder)->Release() == 0) *holder = nullptr;
  return *holder;
}

ResolveObject* ResolveAddUse(ResolveObject* const* holder) {
  if (*holder != nullptr) ++(*holder)->useCount;
  return *holder;
}

int32_t GetResolveUseCount(const ResolveObject* object) { return object != nullptr ? object->useCount : -1; }
bool IsResolveLoaded(const ResolveObject* object) { return object == nullptr || object->receiver == nullptr; }

// Walks dependsOn with an explicit stack. The visited set ends loops, which follow-ups can form: A
// may have the follow-up B while B depends on A.
bool IsResolveLoadedWithDependencies(const ResolveObject* object) {
  if (object == nullptr) return true;
  HashSet<const ResolveObject*> visited(13, false);
  Array<const ResolveObject*> pending;
  pending.PushBack(object);
  while (pending.Count() != 0) {
    const ResolveObject* next = pending[pending.Count() - 1];
    pending.SetCount(pending.Count() - 1);
    if (!visited.Insert(next).inserted) continue;
    if (next->receiver != nullptr) return false;
    for (const ResolveObject* dependency : next->dependsOn) pending.PushBack(dependency);
  }
  return true;
}

ResolveObject* FindResolveObject(const char* path) {
  ResolveObject** found = Paths().FindValue(path);
  return found != nullptr ? *found : nullptr;
}

const char* GetResolvePath(const ResolveObject* object) { return object->path; }

void* GetResolvePrimaryData(const ResolveObject* object) {
  if (object->primaryHandle == kNoResolveHandle) return nullptr;
  return GetResolveSection(object->primaryType)->GetData(object->primaryHandle);
}

uint32_t GetResolvePrimarySize(const ResolveObject* object) {
  if (object->primaryHandle == kNoResolveHandle) return 0;
  // A handler may report the block it was given (an allocator rounds up): the records of the
  // section are bounded by the bytes its record says it holds.
  return std::min(object->primarySize, GetResolveSection(object->primaryType)->GetSize(object->primaryHandle));
}

void DefaultResolveCallback(void*, uintptr_t, uintptr_t, ResolveObject* object) {
  if (object->entries == nullptr) return;
  for (const ResolveEntry& entry : *object->entries)
    GetResolveSection(entry.sectionType)->SetOwner(entry.handle, object);
}

bool RefreshResolveSections(ResolveObject* object, uint32_t sectionType) {
  // Archive mode: a section file holds no section bytes to read again (ReloadArchiveSection).
  if (object->receiver != nullptr || IsArchiveSectionMode()) return false;
  // sectionType has to be below kSectionTypeCount, which would mark a normal load. The object
  // keeps its entries during a refresh.
  ResolveReceiver* receiver = new ResolveReceiver(object, static_cast<uint8_t>(sectionType));
  receiver->urgent = true;
  object->receiver = receiver;
  receiver->StartReading(5);
  return true;
}

void SetResolveLanguage(uint32_t mask, uint32_t voiceMask) {
  g_voiceMask = voiceMask;
  if (mask != GetFileSystem()->GetLanguageMask()) {
    g_switchState = kSwitchStart;
    g_switchMask = mask;
  } else if (g_switchState == kSwitchFinished) {
    return;
  }
  // Blocks until the switch is done; each step updates the file system, which moves the reads
  // along.
  while (!StepResolveLanguageSwitch()) {
  }
}

bool StepResolveLanguageSwitch() {
  FileSystem* fileSystem = GetFileSystem();
  fileSystem->Update();
  // The mask changes only while no reads are running, and the same test later tells that the
  // reloads are through.
  if (fileSystem->IsBusy()) return false;
  if (g_switchState == kSwitchStart) {
    const uint32_t oldMask = fileSystem->GetLanguageMask();
    fileSystem->SetLanguageMask(g_switchMask);
    if (g_languageTableLoader != nullptr) g_languageTableLoader(g_switchMask);
    const uint32_t changed = oldMask ^ g_switchMask;
    for (auto& node : Paths()) {
      ResolveObject* object = node.value;
      // Only files whose sections differ in a changed language are read again. Going from mask 1
      // to 2 gives changed = 3: a file with every section at 0xFFFFFFFF yields 0 and is skipped,
      // one with a section of mask 2 yields 1 and is reloaded.
      if ((changed & ~object->languageAndMask) == 0 || object->receiver != nullptr) continue;
      if (IsArchiveSectionMode()) FatalError("We don't support dynamically refreshing sections at this point");
      ResolveReceiver* receiver = new ResolveReceiver(object, kSectionTypeCount);
      // The old entries now belong to the receiver, which reuses or releases their handles, so the
      // object must let go of the list.
      receiver->SetLanguageReload(object->entries, oldMask);
      object->entries = nullptr;
      object->receiver = receiver;
      receiver->StartReading(3);
    }
    g_switchState = kSwitchReading;
    return false;
  }
  g_switchState = kSwitchFinished;
  return true;
}

uint32_t GetResolveVoiceMask() { return g_voiceMask; }

void InstallResolveLanguageHook() { GetLanguageHooks().setResolveLanguage = &SetResolveLanguage; }

}  // namespace zyn
