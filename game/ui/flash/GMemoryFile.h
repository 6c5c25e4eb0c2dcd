#pragma once
// The kit file over movie bytes held in memory (resource data): it reads in place and never
// owns or copies the bytes. Positions stay within 0..length whatever a seek or skip asks, so a
// read never touches memory outside the bytes.
//
//   flashkit::File* file = new zyn::GMemoryFile(url, bytes, length);   // the kit owns it

#include <cstdint>
#include <string>

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class GMemoryFile final : public flashkit::File {
 public:
  /// Valid when the path and the bytes are there and the length is above 0.
  GMemoryFile(const char* path, const uint8_t* data, int32_t length);

  const char* GetFilePath() override { return path_.c_str(); }
  bool IsValid() override { return valid_; }
  bool IsWritable() override { return false; }
  int32_t Tell() override { return position_; }
  int64_t LTell() override { return position_; }
  int32_t GetLength() override { return length_; }
  int64_t LGetLength() override { return length_; }
  int32_t GetErrorCode() override { return 0; }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  /// Copies up to length − position bytes; returns the count copied (0 when none).
  int32_t Read(uint8_t* buffer, int32_t count) override;
  int32_t SkipBytes(int32_t count) override;
  int32_t BytesAvailable() override { return length_ - position_; }
  bool Flush() override { return true; }
  /// Origin 0: offset; 1: position + offset; 2: length − offset; else unchanged; kept in 0..length.
  int32_t Seek(int32_t offset, int32_t origin) override;
  int64_t LSeek(int64_t offset, int32_t origin) override;
  bool ChangeSize(int32_t size) override;
  int32_t CopyFromStream(flashkit::File*, int32_t) override { return 0; }
  bool Close() override;

 private:
  int32_t Clamp(int64_t position) const;

  std::string path_;
  const uint8_t* data_;
  int32_t length_;
  int32_t position_ = 0;
  bool valid_;
};

}  // namespace zyn
