#pragma once
// The section loader: turns a request for a ".drm" section file into loaded, relocated and
// constructed resources, loads the files it depends on first and the follow-up files after
// it, and unloads everything when the last use is dropped. One zyn::ResolveObject per path,
// counted by use.
//
//   zyn::InitResolve("pc-w\\");                                   // once, at start-up
//   zyn::ResolveRequest request{.path = "pc-w\\door.drm", .callback = &OnDoorLoaded};
//   zyn::ResolveObject* door = zyn::ResolveLoad(request);         // reading starts
//   ... the file system's Update calls OnDoorLoaded(primaryData, user1, user2, door) ...
//   zyn::ResolveRelease(&door);                                   // door becomes null at the last use
//
// Everything runs on the thread that updates the file system; nothing here locks.
// Loose-file mode: sections are read from the file's own bytes.

#include <cstdint>

#include "engine/resource/ResolveSection.h"

namespace zyn {

class ResolveObject;

/// Completion: the primary section's data (null when none), the two user words, the file.
using ResolveCallback = void (*)(void* primaryData, uintptr_t user1, uintptr_t user2, ResolveObject* object);
/// Told that a file still being read was released: no completion will come.
using ResolveCancelCallback = void (*)(uintptr_t user, ResolveObject* object);

struct ResolveRequest {
  const char* path = nullptr;
  ResolveCallback callback = nullptr;
  uintptr_t user1 = 0;
  uintptr_t user2 = 0;
  void** primaryOut = nullptr;  // optional: receives the primary data
  ResolveCancelCallback cancelCallback = nullptr;
  uintptr_t cancelUser = 0;
  int priority = 3;          // 0-7; 1 and 2 make the load urgent
  bool addCallback = false;  // a repeated request of a file being read is called back too
};

/// Remembers the data root (the prefix of every name in a name list), makes the default heap
/// the section data allocator and installs the section handlers.
void InitResolve(const char* dataRoot);
/// The data root given to InitResolve.
const char* GetResolveDataRoot();

/// The object of the request's path with one more use; starts reading on the first request.
ResolveObject* ResolveLoad(const ResolveRequest& request);
/// Drops one use of the held object; clears the holder and returns null when that destroyed it.
ResolveObject* ResolveRelease(ResolveObject** holder);
/// One more use of the held object (none for null); returns it.
ResolveObject* ResolveAddUse(ResolveObject* const* holder);
/// The use count, -1 for null.
int32_t GetResolveUseCount(const ResolveObject* object);
/// True for null or when the file has finished reading.
bool IsResolveLoaded(const ResolveObject* object);
/// True for null or when the file and everything it holds uses of have finished reading.
bool IsResolveLoadedWithDependencies(const ResolveObject* object);
/// The object of a path, null when never requested (or destroyed).
ResolveObject* FindResolveObject(const char* path);
/// The stored path.
const char* GetResolvePath(const ResolveObject* object);
/// The primary section's data of a loaded file, null when none.
void* GetResolvePrimaryData(const ResolveObject* object);
/// The bytes of that data as its section record gives them (its records must fit them; the
/// allocator's block may be larger), 0 when none.
uint32_t GetResolvePrimarySize(const ResolveObject* object);
/// Completion callback of dependencies and follow-ups: SetOwner of every entry's handler.
void DefaultResolveCallback(void* primaryData, uintptr_t user1, uintptr_t user2, ResolveObject* object);
/// Reads the sections of one type of a loaded file again; false when it is still being read.
bool RefreshResolveSections(ResolveObject* object, uint32_t sectionType);

/// Stores the voice mask and switches the loaded files to the text language mask.
void SetResolveLanguage(uint32_t mask, uint32_t voiceMask);
/// One step of the language switch; true once it has finished.
bool StepResolveLanguageSwitch();
/// The voice language mask last given to SetResolveLanguage.
uint32_t GetResolveVoiceMask();
/// Makes language selection hand its masks to SetResolveLanguage.
void InstallResolveLanguageHook();

/// Hooks the higher layers install: the script system's pending-link step (run when a file
/// finishes) and the loader of the localized text of a new language mask.
void SetResolvePendingLinkStep(void (*step)());
void SetResolveLanguageTableLoader(void (*loader)(uint32_t languageMask));

}  // namespace zyn
