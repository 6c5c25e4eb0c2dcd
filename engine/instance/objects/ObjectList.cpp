#include "engine/instance/objects/ObjectList.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/core/FatalError.h"
#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

// The object list block, kept by the object registry: the largest id, the block size and
// the name word of ids 1..M. The names themselves live in the name pool.
struct ObjectListBlock {
  uint32_t maxId;
  uint32_t blockSize;
  Ptr32<const char> names[1];  // names[id - 1]
};

namespace {

constexpr uint32_t kObjectListHeader = offsetof(ObjectListBlock, names);

// Object ids are the 16-bit ids that placement records and object data carry.
constexpr uint32_t kMaxObjectId = 0xFFFF;
constexpr uint32_t kMaxLineLength = 511;
constexpr uint32_t kFolderSize = 128;


// Every name the object list ever gave, each kept once for the process: a re-read of the
// list builds a new block of pointers into the pool, so a name a caller holds (a resident
// object's, a unit's) never dangles. The pool grows only by names not seen before.
class ObjectNamePool {
 public:
  const char* Intern(const char* begin, uint32_t length) {
    const std::string_view name(begin, length);
    if (auto found = names_.find(name); found != names_.end()) return found->second;
    if (chunk_ == nullptr || length + 1 > kChunkSize - used_) {
      // Game heap: the list's words hold the names as 32-bit pointers. The first word of
      // a chunk links the one before.
      auto* chunk = static_cast<char*>(GameHeap().Alloc(kChunkSize, kMemMisc));
      memcpy(chunk, &chunk_, sizeof chunk_);
      chunk_ = chunk;
      used_ = sizeof chunk_;
    }
    char* copy = chunk_ + used_;
    memcpy(copy, begin, length);
    copy[length] = '\0';
    used_ += length + 1;
    names_.emplace(std::string_view(copy, length), copy);
    return copy;
  }

  void Clear() {
    names_.clear();
    while (chunk_ != nullptr) {
      char* previous;
      memcpy(&previous, chunk_, sizeof previous);
      GameHeap().Free(chunk_);
      chunk_ = previous;
    }
    used_ = 0;
  }

 private:
  static constexpr uint32_t kChunkSize = 4096;  // holds the longest line
  static_assert(kChunkSize > kMaxLineLength + sizeof(char*));
  std::unordered_map<std::string_view, const char*> names_;
  char* chunk_ = nullptr;
  uint32_t used_ = 0;
};

ObjectNamePool& NamePool() {
  static ObjectNamePool* pool = new ObjectNamePool();  // kept for the process
  return *pool;
}

char g_folder[kFolderSize] = "";
ObjectListBlock*& CurrentList() { return GetObjectRegistry().objectList; }
uint8_t* g_unitNames = nullptr;           // the objlist.dat block as read (or the empty list)
uint32_t g_unitNameCount = 0;
uint32_t g_emptyUnitList = 0;

void FormPath(char* path, const char* file) {
  if (std::snprintf(path, kObjectDataPathSize, "%s\\%s", g_folder, file) >= static_cast<int>(kObjectDataPathSize))
    FatalError("Data path %s\\%s is too long\n", g_folder, file);
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Walks the lines of a zero-terminated text; runs of line breaks are skipped, so blank
// lines never count.
class LineReader {
 public:
  LineReader(const char* text, const char* path) : at_(text), path_(path) {}

  // The next line [begin, end); false at the end of the text.
  bool Next(const char** begin, const char** end) {
    while (IsLineBreak(*at_)) ++at_;
    if (*at_ == '\0') return false;
    *begin = at_;
    while (*at_ != '\0' && !IsLineBreak(*at_)) ++at_;
    *end = at_;
    if (static_cast<uint32_t>(*end - *begin) > kMaxLineLength)
      FatalError("Object list %s is broken: a line is longer than %u characters\n", path_, kMaxLineLength);
    return true;
  }
  const char* Position() const { return at_; }

 private:
  const char* at_;
  const char* path_;
};

// A decimal number with optional blanks and sign in front, as "%d" reads it; false when
// there is none.
bool ParseInteger(const char** at, const char* end, long* value) {
  const char* p = *at;
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p == end || !std::isdigit(static_cast<unsigned char>(*p))) return false;
  long number = 0;
  for (; p < end && std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    number = number * 10 + (*p - '0');
    if (number > static_cast<long>(kMaxObjectId) + 1) number = kMaxObjectId + 1;  // out of range either way
  }
  *value = negative ? -number : number;
  *at = p;
  return true;
}

// "%d,": the entry's id, checked.
uint32_t ParseEntryId(const char** at, const char* end, const char* path) {
  long id = 0;
  if (!ParseInteger(at, end, &id) || *at == end || **at != ',')
    FatalError("Object list %s is broken: an entry line has no \"id,name\"\n", path);
  if (id < 1 || id > static_cast<long>(kMaxObjectId))
    FatalError("Object list %s is broken: object id %ld is outside 1 to %u\n", path, id, kMaxObjectId);
  ++*at;  // the comma
  return static_cast<uint32_t>(id);
}

// The name after the comma: leading blanks skipped, up to the next blank, cut at a comma.
const char* PooledName(const char* at, const char* end) {
  while (at < end && IsBlank(*at)) ++at;
  uint32_t length = 0;
  while (at + length < end && !IsBlank(at[length]) && at[length] != ',') ++length;
  return NamePool().Intern(at, length);
}

}  // namespace

void SetObjectDataFolder(const char* folder) {
  if (std::strlen(folder) >= kFolderSize) FatalError("Data folder %s is too long\n", folder);
  std::strcpy(g_folder, folder);
}

const char* GetObjectDataFolder() { return g_folder; }

void ReadObjectList() {
  char path[kObjectDataPathSize];
  FormPath(path, "objectlist.txt");
  // Owned here, so a fatal stop that unwinds (the fuzz targets' handler) frees it too.
  const std::unique_ptr<uint8_t[]> file(ReadWholeFile(path));
  if (file == nullptr) FatalError("Can't open file %s\n", path);
  const char* text = reinterpret_cast<const char*>(file.get());

  LineReader lines(text, path);
  const char* begin;
  const char* end;
  long count = 0;
  if (!lines.Next(&begin, &end) || !ParseInteger(&begin, end, &count) || count < 0)
    FatalError("Object list %s is broken: the first line holds no entry count\n", path);

  // First pass: the largest id.
  uint32_t maxId = 0;
  for (long i = 0; i < count; ++i) {
    if (!lines.Next(&begin, &end))
      FatalError("Object list %s is broken: %ld entry lines announced, %ld found\n", path, count, i);
    const uint32_t id = ParseEntryId(&begin, end, path);
    if (id > maxId) maxId = id;
  }

  FreeObjectList();
  const uint32_t blockSize = kObjectListHeader + 4 * maxId;
  auto* list = static_cast<ObjectListBlock*>(GameHeap().Alloc(blockSize, kMemMisc));
  list->maxId = maxId;
  list->blockSize = blockSize;
  for (uint32_t id = 0; id < maxId; ++id) list->names[id] = nullptr;

  // Second pass: each id takes its pooled name; a later line of an id wins.
  LineReader again(text, path);
  again.Next(&begin, &end);
  for (long i = 0; i < count; ++i) {
    again.Next(&begin, &end);
    const uint32_t id = ParseEntryId(&begin, end, path);
    list->names[id - 1] = PooledName(begin, end);
  }
  CurrentList() = list;
  RefreshResidentObjectNames();
}

void FreeObjectList() {
  ObjectListBlock*& list = CurrentList();
  if (list == nullptr) return;
  GameHeap().Free(list);
  list = nullptr;
}

void FreeObjectNames() {
  FreeObjectList();
  NamePool().Clear();
}

uint32_t GetObjectListMaxId() { return CurrentList() != nullptr ? CurrentList()->maxId : 0; }

const char* GetObjectName(uint32_t objectId) {
  if (objectId == 0) return nullptr;
  if (objectId > GetObjectListMaxId()) ReadObjectList();  // the data may hold a newer list
  return PeekObjectName(objectId);
}

const char* PeekObjectName(uint32_t objectId) {
  if (objectId == 0 || objectId > GetObjectListMaxId()) return nullptr;
  return CurrentList()->names[objectId - 1];
}

uint32_t FindObjectIDByName(const char* name) {
  if (name == nullptr) return 0;
  for (uint32_t id = 1; id <= GetObjectListMaxId(); ++id) {
    const char* entry = CurrentList()->names[id - 1];
    if (entry != nullptr && strcasecmp(entry, name) == 0) return id;
  }
  return 0;
}

void LoadUnitNameList() {
  if (IsUnitNameListLoaded()) return;
  char path[kObjectDataPathSize];
  FormPath(path, "objlist.dat");
  FileSystem* fileSystem = GetFileSystem();
  const uint32_t size = fileSystem != nullptr ? fileSystem->GetFileSize(path) : 0;
  uint8_t* block = size >= sizeof(uint32_t) ? ReadWholeFile(path) : nullptr;
  if (block == nullptr) {
    g_emptyUnitList = 0;
    g_unitNames = reinterpret_cast<uint8_t*>(&g_emptyUnitList);
    g_unitNameCount = 0;
    return;
  }
  uint32_t count;
  memcpy(&count, block, sizeof count);
  const uint32_t room = (size - 4) / kUnitNameFieldSize;
  if (count > room) {
    Log("Unit name list %s announces %u names but holds %u", path, count, room);
    count = room;
  }
  // Each name ends inside its field, whatever the file holds there.
  for (uint32_t i = 0; i < count; ++i) block[4 + kUnitNameFieldSize * i + kUnitNameFieldSize - 1] = 0;
  g_unitNames = block;
  g_unitNameCount = count;
}

bool IsUnitNameListLoaded() { return g_unitNames != nullptr; }

void FreeUnitNameList() {
  if (g_unitNames != reinterpret_cast<uint8_t*>(&g_emptyUnitList)) delete[] g_unitNames;
  g_unitNames = nullptr;
  g_unitNameCount = 0;
}

uint32_t GetUnitNameCount() { return g_unitNameCount; }

const char* GetObjectListName(uint32_t index) {
  if (index >= g_unitNameCount) return "";
  return reinterpret_cast<const char*>(g_unitNames + 4 + kUnitNameFieldSize * index);
}

const char* FindObjectListEntry(const char* name) {
  if (name == nullptr) return nullptr;
  for (uint32_t i = 0; i < g_unitNameCount; ++i) {
    const char* entry = GetObjectListName(i);
    uint32_t at = 0;
    for (; entry[at] != '\0'; ++at) {
      const char query = name[at];
      const bool same = std::tolower(static_cast<unsigned char>(entry[at])) == std::tolower(static_cast<unsigned char>(query));
      if (!same && !(entry[at] == '\\' && query == '_')) break;
    }
    if (entry[at] == '\0' && name[at] == '\0') return entry;
  }
  return nullptr;
}

uint32_t GetObjectListIndex(const char* name) {
  const char* entry = FindObjectListEntry(name);
  if (entry == nullptr) return 0;
  return static_cast<uint32_t>((reinterpret_cast<const uint8_t*>(entry) - g_unitNames - 4) / kUnitNameFieldSize);
}

}  // namespace zyn
