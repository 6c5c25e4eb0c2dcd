#pragma once
// A data record the packer writes from its source form, placed as the loader leaves it
// (pointer words fixed up), for tests that read it through the game's views.
//
//   const test::PackedProgressionRecord record(source);
//   zyn::ProgressionData data = record.View();
//   const test::PackedRecord items(object);   // any packed object's record
//   zyn::MultiplayerItemData view(items.Bytes(), items.Size());

#include <cstdint>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "game/player/progression/ProgressionData.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/archives/ByteLayout.h"

namespace test {

class PackedRecord {
 public:
  explicit PackedRecord(const packer::ObjectContents& object) {
    packer::ByteLayout layout;
    layout.bytes = object.record;
    layout.pointers = object.recordPointers;
    size_ = static_cast<uint32_t>(layout.bytes.size());
    bytes_.reset(new uint8_t[size_]);
    std::memcpy(bytes_.get(), layout.bytes.data(), size_);
    layout.FixUpPointers(bytes_.get());
  }
  uint8_t* Bytes() const { return bytes_.get(); }
  uint32_t Size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  uint32_t size_ = 0;
};

class PackedProgressionRecord : public PackedRecord {
 public:
  explicit PackedProgressionRecord(const packer::ProgressionSource& source) : PackedRecord(Written(source)) {}
  zyn::ProgressionData View() const { return zyn::ProgressionData(Bytes(), Size()); }

 private:
  static packer::ObjectContents Written(const packer::ProgressionSource& source) {
    packer::ObjectContents object;
    EXPECT_TRUE(packer::WriteProgressionRecord(source, &object));
    return object;
  }
};

}  // namespace test
