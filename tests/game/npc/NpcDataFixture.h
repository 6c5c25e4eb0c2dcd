#pragma once
// An NPC definition the packer writes from its readable source, placed as the object loader
// leaves it (pointer words fixed up), with the section it lies in, for the tests of the NPC
// component and its data checks.
//
//   const test::PackedNpcData npc("npc alliance 2\nnpc nav-layer 1\n");
//   const NpcData& data = npc.Data();
//   CheckNpcData(&data, npc.Section(), npc.Size(), &why);

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/npc/NpcData.h"
#include "tools/packer/objects/NpcDataWriter.h"

namespace test {

class PackedNpcData {
 public:
  /// `lines`: the lines of an NPC record (after "record npc").
  explicit PackedNpcData(const std::string& lines) : PackedNpcData(Read(lines)) {}
  /// A definition already read, as an object source's NPC record.
  explicit PackedNpcData(const packer::NpcDataContents& contents) {
    packer::ByteLayout layout;
    packer::AppendNpcData(layout, contents);
    size_ = static_cast<uint32_t>(layout.bytes.size());
    bytes_.reset(new uint8_t[size_ + 16]);
    section_ = bytes_.get() + (16 - reinterpret_cast<uintptr_t>(bytes_.get()) % 16) % 16;
    std::memcpy(section_, layout.bytes.data(), size_);
    layout.FixUpPointers(section_);
  }
  NpcData& Data() const { return *reinterpret_cast<NpcData*>(section_); }
  uint8_t* Section() const { return section_; }
  uint32_t Size() const { return size_; }

 private:
  static packer::NpcDataContents Read(const std::string& lines) {
    packer::NpcDataContents contents;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream in(line);
      std::string keyword;
      in >> keyword;
      bool known = false;
      std::string problem;
      if (!packer::ReadNpcDataLine(keyword, in, &contents, &known, &problem)) throw std::invalid_argument(line + ": " + problem);
    }
    return contents;
  }

  std::unique_ptr<uint8_t[]> bytes_;
  uint8_t* section_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace test
