/*
 * Mounting runs in one pass: the first Update calls MountAll, which clears earlier mounts, sets
 * the mask bits of feature rows at once and collects the archive rows whose files exist, to mount
 * them in mount order. Each archive row owns one slot in archives_, indexed by its place in the
 * content table. The store listener feeds later installs through OnDlcInstalled, which uses the
 * same CanMount and Mount but stays quiet until a pass is done. UnmountAll empties slots and mask
 * and lets the next Update run the pass again.
 */
#include "online/DlcSystem.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/file/ArchiveFileSystemBase.h"
#include "engine/file/FileSystem.h"
#include "engine/file/FileSystemStack.h"
#include "engine/file/MultiFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "online/DLCManager.h"
#include "platform/store/StoreClient.h"

namespace zyn {
namespace {

constexpr uint32_t kArchiveNameSize = 64;
// Room for "PACK", the ten digits of the largest 32-bit number and the terminator: 4 + 10 + 1 = 15
// bytes.
constexpr uint32_t kPackNameSize = 16;

// Pack 4 gives 1 << 3 = 0x8. Pack 0 and packs above 32 give 0, which keeps the shift in range and
// leaves a mask unchanged when OR-ed in.
uint32_t PackBit(uint32_t packId) { return packId >= 1 && packId <= kMaxPackId ? 1u << (packId - 1) : 0u; }

}  // namespace

DLCSystemW32::DLCSystemW32() {
  // Registered before the file system is looked up, so installs are heard even when multi_ stays
  // null; feature rows can still mount then, while archive rows are logged and left out.
  platform::StoreClient::SetContentInstalledListener(&DLCSystemW32::OnContentInstalled, this);
  listening_ = true;
  FileSystem* top = GetFileSystem();
  if (top == nullptr) return;  // no game file system to lay the packs over
  multi_ = new MultiFileSystem;
  // The game's file system goes in before the multi file system is pushed, so the new top layer
  // already holds the game's files when it comes into force.
  multi_->Mount(top, false, false);
  multi_->SetMountName(top, "%s", kBaseMountName);
  PushFileSystemLayer(multi_);
}

DLCSystemW32::~DLCSystemW32() { Shutdown(); }

void DLCSystemW32::OnContentInstalled(uint32_t applicationId, void* self) {
  static_cast<DLCSystemW32*>(self)->OnDlcInstalled(applicationId);
}

// The entry must be a reference into DLCContentRows() itself: the index is a pointer difference,
// so a copied row would give a meaningless slot.
uint32_t DLCSystemW32::RowOf(const DLCContentEntry& entry) const {
  return static_cast<uint32_t>(&entry - DLCContentRows().data());
}

const char* DLCSystemW32::GetPackName(uint32_t packIndex) {
  static char name[kPackNameSize];  // shared by every caller, as the content data expects
  std::snprintf(name, sizeof name, "PACK%u", packIndex);
  return name;
}

// For pack 4 without an archive name, the archive layout gives the file "DLC\PACK4.000.verod" and
// the open name "DLC\PACK4.000"; the older layout gives "DLC\PACK4.000" and "DLC\PACK4". A name
// longer than the buffer is cut, still terminated.
void DLCSystemW32::FormatArchiveName(const DLCContentEntry& entry, bool forFile, char* out, uint32_t size) {
  const bool verod = IsArchiveMode();
  // The file is "<name>.000" (".000.verod" in the archive layout); the older layout opens by
  // base name, the archive layout by "<name>.000".
  const char* suffix = forFile ? (verod ? ".000.verod" : ".000") : (verod ? ".000" : "");
  if (entry.archiveName != nullptr) {
    std::snprintf(out, size, "DLC\\%s%s", entry.archiveName, suffix);
  } else {
    std::snprintf(out, size, "DLC\\PACK%u%s", entry.packId, suffix);
  }
}

void DLCSystemW32::Update() {
  if (!done_) MountAll();
}

void DLCSystemW32::MountAll() {
  UnmountAll();
  // One place per table row, so the collecting loop cannot run past the end.
  const DLCContentEntry* collected[kDlcContentRowCount] = {};
  size_t count = 0;
  for (const DLCContentEntry& entry : DLCContentRows()) {
    if (entry.hasArchive == 0) {
      Mount(entry);
    } else if (CanMount(entry)) {
      collected[count++] = &entry;
    }
  }
  DLCManager& manager = GetDLCManager();
  // Pack data is released before the layers change and requested again only once every archive is
  // in place.
  manager.ReleasePackData();
  SortByMountOrder(collected, count);
  for (size_t i = 0; i < count; ++i) Mount(*collected[i]);
  manager.RequestPackData();
  done_ = true;
  if (FileSystem* current = GetFileSystem()) current->Sync();
  // Nothing to wait for: the next update reloads the tables at once.
  if (count == 0) manager.SetLoaded();
}

void DLCSystemW32::UnmountAll() {
  // Taken by reference so that nulling the pointer empties the slot itself. Each archive leaves
  // the multi file system before it is deleted, so no layer is left pointing at freed memory.
  for (ArchiveFileSystemBase*& archive : archives_) {
    if (archive == nullptr) continue;
    LockFileSystem();
    if (multi_ != nullptr) multi_->Unmount(archive);
    delete archive;
    archive = nullptr;
    UnlockFileSystem();
  }
  mountedMask_ = 0;
  done_ = false;
}

// Asks the native file system, not the layered one.
bool DLCSystemW32::CanMount(const DLCContentEntry& entry) const {
  if (entry.hasArchive == 0) return true;
  FileSystem* native = GetNativeFileSystem();
  if (native == nullptr) return false;
  char name[kArchiveNameSize];
  FormatArchiveName(entry, true, name, sizeof name);
  return native->FileExists(name);
}

void DLCSystemW32::Mount(const DLCContentEntry& entry) {
  if (entry.hasArchive == 0) {
    mountedMask_ |= PackBit(entry.packId);
    Log("[DLC] mounted pack %u - 0x%08x (steam id=%u)", entry.packId, entry.featureMask, entry.storeAppId);
    return;
  }
  char name[kArchiveNameSize];
  FormatArchiveName(entry, false, name, sizeof name);
  FileSystem* native = GetNativeFileSystem();
  if (multi_ == nullptr || native == nullptr) {
    Log("[DLC] Unable to mount %s (steam id=%u) even though it should be available", name, entry.storeAppId);
    return;
  }
  LockFileSystem();
  // The slot must be empty here, since the assignment does not delete an older archive. MountAll
  // empties every slot first, and OnDlcInstalled skips rows whose slot is filled.
  ArchiveFileSystemBase*& archive = archives_[RowOf(entry)];
  archive = CreateArchiveFileSystem(native);  // kept after a failed open until the next unmount
  // A pack archive may arrive broken: checked first, so a bad one is refused, not fatal.
  const bool readable = !IsArchiveMode() || VerodArchiveFileSystem::CheckArchive(native, name) == VerodCheck::Ok;
  // In the older layout the check is skipped; in the archive layout OpenArchive runs only after
  // the check returned Ok.
  const bool opened = readable && archive->OpenArchive(name);
  if (opened) {
    archive->SetLanguageMask(multi_->GetLanguageMask());
    multi_->Mount(archive, false, true);  // the archive mounted last stands first
    multi_->SetMountName(archive, "%s", name);
    // Set only after a successful open, so a refused archive does not add its pack to the mask.
    mountedMask_ |= PackBit(entry.packId);
  }
  UnlockFileSystem();
  if (opened) {
    Log("[DLC] mounted %s (steam id=%u, pack id=%u)", name, entry.storeAppId, entry.packId);
  } else {
    Log("[DLC] Unable to mount %s (steam id=%u) even though it should be available", name, entry.storeAppId);
  }
}

void DLCSystemW32::OnDlcInstalled(uint32_t applicationId) {
  if (!done_) return;
  for (const DLCContentEntry& entry : DLCContentRows()) {
    if (entry.storeAppId != applicationId) continue;
    // An archive row counts as tried once its slot is filled, even by a failed open, so a repeated
    // notification does not try it again. A feature row has no slot and is judged by its pack's
    // bit.
    const bool tried = entry.hasArchive != 0 ? archives_[RowOf(entry)] != nullptr
                                             : (mountedMask_ & PackBit(entry.packId)) != 0;
    if (!tried && CanMount(entry)) Mount(entry);
  }
}

void DLCSystemW32::Shutdown() {
  UnmountAll();
  // The listener holds a raw pointer to this object and must be gone before the object is. The
  // flag makes a second call, such as the destructor's after an explicit Shutdown, leave the
  // store's listener alone.
  if (listening_) platform::StoreClient::SetContentInstalledListener(nullptr, nullptr);
  listening_ = false;
}

void DLCSystemW32::OpenStorePage() const {
  const uint32_t application = platform::StoreClient::GetAppId();
  Log("[DLC] Opening the store page of %u", application);
  platform::StoreClient::ActivateOverlayToStore(application, kNoStoreFlag);
}

}  // namespace zyn
