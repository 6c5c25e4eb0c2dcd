#include "tools/packer/objects/items/InteractObjectSources.h"

#include <cmath>
#include <limits>

#include "engine/core/hash/NameHash.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace interact_sources {

constexpr long long kMaxWord = std::numeric_limits<uint32_t>::max();
constexpr long long kMaxTables = 16;
constexpr long long kMaxLootKind = 4;

bool ReadSourceKey(std::istringstream& in, uint32_t* key) {
  std::string token;
  if (!(in >> token)) return false;
  const size_t slash = token.find('/');
  if (slash != std::string::npos) {
    *key = zyn::NameHash(token.substr(0, slash).c_str(), token.substr(slash + 1).c_str()).Value();
    return slash + 1 < token.size();
  }
  std::istringstream number(token);
  return Read(number, key, 0, kMaxWord);
}

bool ProfileLine(std::istringstream& in, InteractBlockContents* block, std::string* problem) {
  InteractProfileContents profile;
  float radius = 0.0f;
  if (!(in >> profile.name) || !ReadFloat(in, &radius) || !(radius > 0.0f) || !std::isfinite(radius))
    return Fail(problem, "expected interact-profile NAME RADIUS [KEY...] with a positive radius");
  profile.volume = SphereVolume(radius);
  profile.flags = 0;
  uint32_t key = 0;
  while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
    if (!ReadSourceKey(in, &key)) return Fail(problem, "expected interact-profile NAME RADIUS [KEY...]");
    profile.keys.push_back(key);
  }
  if (profile.keys.empty()) profile.keys.push_back(0);
  block->profiles.push_back(std::move(profile));
  return true;
}

bool EntryLine(std::istringstream& in, LootBlockContents* loot, std::string* problem) {
  uint32_t table = 0;
  LootEntryContents entry;
  uint32_t key = 0;
  if (!Read(in, &table, 0, kMaxTables - 1) || !Read(in, &entry.weight, -100, 100) ||
      !Read(in, &entry.kind, 0, kMaxLootKind) || !ReadSourceKey(in, &key) || !Read(in, &entry.minimum, 0, 0xFFFF) ||
      !Read(in, &entry.maximum, 0, 0xFFFF) || !AtEnd(in))
    return Fail(problem, "expected loot-entry TABLE WEIGHT KIND KEY MINIMUM MAXIMUM");
  (entry.kind == 0 ? entry.key : entry.reference) = key;
  if (loot->tables.size() <= table) loot->tables.resize(table + 1);
  loot->tables[table].push_back(entry);
  return true;
}

bool FallbackLine(std::istringstream& in, LootBlockContents* loot, std::string* problem) {
  LootFallbackContents fallback;
  uint32_t key = 0;
  if (!Read(in, &fallback.kind, 0, kMaxLootKind) || !ReadSourceKey(in, &key) || !Read(in, &fallback.count, 0, 0xFFFF) ||
      !AtEnd(in))
    return Fail(problem, "expected loot-fallback KIND KEY COUNT");
  (fallback.kind == 0 ? fallback.key : fallback.reference) = key;
  loot->fallback = fallback;
  return true;
}

}  // namespace interact_sources

bool ReadInteractObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                            std::string* problem) {
  *handled = keyword == "interact-profile" || keyword == "loot-entry" || keyword == "loot-fallback";
  if (!*handled) return false;
  if (keyword == "interact-profile") {
    if (!object->interact) object->interact.emplace();
    return interact_sources::ProfileLine(in, &*object->interact, problem);
  }
  if (!object->loot) object->loot.emplace();
  if (keyword == "loot-entry") return interact_sources::EntryLine(in, &*object->loot, problem);
  return interact_sources::FallbackLine(in, &*object->loot, problem);
}

}  // namespace packer
