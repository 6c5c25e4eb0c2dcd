// Script types from script sections: each section's record is relocated,
// verified and loaded, the batch linked, and every accepted type answers its look-ups and
// makes an object, whose members are read back and then collected. Nothing may read or
// write outside a section, crash or hang, whatever the records say. With VALLORN_FUZZ_SEEDS
// naming a folder, an assembled seed is written there.
//
// Input: sections one after another, each {id, data size, internal-pointer count, type-word
// count} (32-bit words), its data, its internal pointers {offset, target} and the word
// indices of its type words; a section cut short ends the input.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/script/gc/GarbageCollector.h"
#include "fuzz/script/ScriptTypeUse.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tools/packer/script/ScriptAssembler.h"
#include <cstring>

namespace {

void WriteSeed(const char* folder) {
  std::vector<zyn::Symbol> held;
  const packer::ScriptSymbols symbols = [&](const std::string& name, uint16_t* id) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name.c_str(), true);
    held.push_back(symbol);
    *id = symbol.Id();
    return true;
  };
  std::vector<packer::SectionFileSection> sections;
  std::string error;
  if (!packer::AssembleScript(fuzz::kScriptSeedSource, "seed", symbols, &sections, &error)) abort();
  std::vector<uint8_t> bytes;
  const auto put = [&](uint32_t word) { bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&word), reinterpret_cast<uint8_t*>(&word) + 4); };
  for (const packer::SectionFileSection& section : sections) {
    put(section.id);
    put(static_cast<uint32_t>(section.data.size()));
    put(static_cast<uint32_t>(section.relocations.internalPointers.size()));
    put(static_cast<uint32_t>(section.relocations.resourcePointers.size()));
    bytes.insert(bytes.end(), section.data.begin(), section.data.end());
    for (const auto& pointer : section.relocations.internalPointers) {
      put(pointer.offset);
      put(pointer.target);
    }
    for (const auto& word : section.relocations.resourcePointers) put(word.wordIndex);
  }
  std::ofstream(std::string(folder) + "/script-types.drm", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the sections of an input; records of another version, and relocations of the version
// word, are left out (a wrong version is fatal by design).
std::vector<packer::SectionFileSection> ReadSections(const uint8_t* data, size_t size) {
  std::vector<packer::SectionFileSection> sections;
  size_t at = 0;
  const auto take = [&](uint32_t* word) {
    if (size - at < 4) return false;
    memcpy(word, data + at, 4);
    at += 4;
    return true;
  };
  uint32_t id, dataSize, internal, typeWords;
  while (take(&id) && take(&dataSize) && take(&internal) && take(&typeWords)) {
    if (dataSize > size - at || internal > (size - at - dataSize) / 8 ||
        typeWords > (size - at - dataSize - uint64_t{8} * internal) / 4)
      break;
    packer::SectionFileSection section;
    section.type = 8;
    section.id = id;
    section.data.assign(data + at, data + at + dataSize);
    at += dataSize;
    for (uint32_t i = 0; i < internal; ++i) {
      uint32_t offset, target;
      take(&offset);
      take(&target);
      if (offset >= 4) section.relocations.internalPointers.push_back({offset, target});
    }
    for (uint32_t i = 0; i < typeWords; ++i) {
      uint32_t wordIndex;
      take(&wordIndex);
      if (wordIndex != 0) section.relocations.resourcePointers.push_back({wordIndex, 8});
    }
    uint32_t version = 0;
    if (dataSize >= 4) memcpy(&version, section.data.data(), 4);
    if (version == 4) sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeed(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<packer::SectionFileSection> sections = ReadSections(data, size);
  {
    test::LoadedScriptTypes types(sections);
    for (const packer::SectionFileSection& section : sections) {
      zyn::ScriptType* type = types.Find(section.id);
      if (type == nullptr) continue;
      fuzz::AskLookUps(*type);
      fuzz::MakeObject(*type);
    }
  }
  zyn::GetGarbageCollector().FullCollect();
  return 0;
}
