// The bank codec over arbitrary bytes: opened by the kit from memory (every sample decoded
// whole), then by a reader of its own that seeks and reads each sample in pieces. No crash, no
// read past the bank, no hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/BankCodec.h"
#include "platform/sound/SoundKit.h"

namespace {

class BytesFile final : public zyn::KitCodecFile {
 public:
  BytesFile(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  zyn::KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override {
    const uint32_t left = size_ - at_;
    *read = bytes < left ? bytes : left;
    if (*read != 0) memcpy(buffer, data_ + at_, *read);
    at_ += *read;
    return *read < bytes ? zyn::kKitErrFileEof : zyn::kKitOk;
  }
  zyn::KitResult Seek(uint32_t position) override {
    if (position > size_) return zyn::kKitErrInvalidPosition;
    at_ = position;
    return zyn::kKitOk;
  }
  uint32_t Tell() const override { return at_; }
  uint32_t Size() const override { return size_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t at_ = 0;
};

zyn::SoundKit& Kit() {
  static bool started = false;
  zyn::SoundKit& kit = zyn::GetSoundKit();
  if (!started) {
    kit.Create();
    zyn::RegisterBankCodec(kit);
    kit.SetOutput(zyn::kKitOutputNoSound);
    kit.Init(64, 0, nullptr);
    started = true;
  }
  return kit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  zyn::SoundKit& kit = Kit();
  // A copy of just the input's size: reading past it is caught.
  std::vector<uint8_t> bank(data, data + size);
  zyn::KitCreateInfo info;
  info.length = static_cast<uint32_t>(bank.size());
  info.suggestedType = 8;
  zyn::KitSound* sound = nullptr;
  if (kit.CreateSound(bank.data(), zyn::kKitModeOpenMemory, &info, &sound) == zyn::kKitOk) sound->Release();

  BytesFile file(bank.data(), static_cast<uint32_t>(bank.size()));
  zyn::KitCodec* reader = zyn::BankCodecDescription().create(file, kit.Pool(), kit.CodecLimits());
  zyn::KitCreateInfo streamInfo;
  if (reader->Open(zyn::kKitModeStream, &streamInfo) == zyn::kKitOk) {
    uint8_t buffer[4096];
    for (int32_t sub = 0; sub < reader->SubSoundCount() && sub < 8; ++sub) {
      zyn::KitWaveFormat format;
      reader->GetWaveFormat(sub, &format);
      for (uint32_t position : {0u, 1u, 100u, 4095u}) {
        if (reader->SetPosition(sub, position, zyn::kKitTimePcm) != zyn::kKitOk) continue;
        for (int piece = 0; piece < 4; ++piece) {
          uint32_t read = 0;
          if (reader->Read(buffer, 1000 + static_cast<uint32_t>(piece) * 1000, &read) != zyn::kKitOk) break;
        }
      }
    }
    reader->Close();
  }
  zyn::KitDelete(kit.Pool(), reader);
  return 0;
}
