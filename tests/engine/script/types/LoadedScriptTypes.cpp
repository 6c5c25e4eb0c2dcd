/*
 * Turns in-memory sections into live script types in three passes: create and fill, patch
 * pointers, then load and link. The passes stay separate because a section may name one that comes
 * after it. A list shared by all batches resolves ids across them, and releasing a type takes it
 * off that list before its reference is dropped.
 */
#include "tests/engine/script/types/LoadedScriptTypes.h"

#include <cstring>

#include "engine/core/Ptr32.h"

namespace test {
namespace {

// Every batch's types, so a later batch can name an earlier one.
std::vector<std::pair<uint32_t, zyn::ScriptType*>>& AllLoaded() {
  static std::vector<std::pair<uint32_t, zyn::ScriptType*>> all;
  return all;
}

zyn::ScriptType* Lookup(uint32_t id) {
  // Searches from the newest entry back, so when two batches use the same id the later one wins.
  for (auto it = AllLoaded().rbegin(); it != AllLoaded().rend(); ++it)
    if (it->first == id) return it->second;
  return nullptr;
}

void WriteWord(zyn::ScriptType* type, uint32_t offset, uint32_t word) { memcpy(type->Record() + offset, &word, 4); }

}  // namespace

LoadedScriptTypes::LoadedScriptTypes(const std::vector<packer::SectionFileSection>& sections) {
  for (const packer::SectionFileSection& section : sections) {
    zyn::ScriptType* type = zyn::ScriptType::Create(static_cast<uint32_t>(section.data.size()));
    if (!section.data.empty()) memcpy(type->Record(), section.data.data(), section.data.size());
    type->SetId(section.id);
    types_.push_back({section.id, type});
    AllLoaded().emplace_back(section.id, type);
  }
  for (size_t i = 0; i < sections.size(); ++i) {
    zyn::ScriptType* type = types_[i].type;
    const uint32_t size = type->RecordSize();
    for (const auto& pointer : sections[i].relocations.internalPointers) {
      // The sum is done in 64 bits so that an offset near the 32-bit limit can't wrap and pass the
      // check. A target equal to the size is let through, as it points just past the end.
      if (static_cast<uint64_t>(pointer.offset) + 4 > size || pointer.target > size) continue;
      WriteWord(type, pointer.offset, zyn::Ptr32<uint8_t>(type->Record() + pointer.target).Word());
    }
    for (const auto& resource : sections[i].relocations.resourcePointers) {
      const uint64_t offset = uint64_t{resource.wordIndex} * 4;
      if (offset + 4 > size) continue;
      // Until here the word holds a section id. Its top bit is masked off for the look-up, and an
      // id found nowhere becomes a null pointer.
      uint32_t id;
      memcpy(&id, type->Record() + offset, 4);
      WriteWord(type, static_cast<uint32_t>(offset), zyn::Ptr32<zyn::ScriptType>(Lookup(id & 0x7FFFFFFF)).Word());
    }
  }
  for (const Loaded& loaded : types_) {
    loaded.type->SetLoaded();
    loaded.type->Load();
  }
  zyn::ScriptSystem::LinkPending();
}

LoadedScriptTypes::~LoadedScriptTypes() {
  for (auto it = types_.rbegin(); it != types_.rend(); ++it) Release(it->id);
}

zyn::ScriptType* LoadedScriptTypes::Find(uint32_t id) const {
  zyn::ScriptType* type = Any(id);
  return type != nullptr && type->IsVerified() ? type : nullptr;
}

zyn::ScriptType* LoadedScriptTypes::Any(uint32_t id) const {
  for (const Loaded& loaded : types_)
    if (loaded.id == id) return loaded.type;
  return nullptr;
}

void LoadedScriptTypes::Release(uint32_t id) {
  for (auto it = types_.begin(); it != types_.end(); ++it) {
    if (it->id != id) continue;
    zyn::ScriptType* type = it->type;
    types_.erase(it);
    auto& all = AllLoaded();
    // Matches by pointer, not by id, because another batch may have listed the same id.
    for (auto at = all.begin(); at != all.end(); ++at) {
      if (at->second == type) {
        all.erase(at);
        break;
      }
    }
    type->Release();
    return;
  }
}

}  // namespace test
