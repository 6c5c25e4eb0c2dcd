/*
 * Lets a test run a movie without disk, host program or graphics. Movie packs a text body into
 * movie bytes, the test stores them in MapOpener under a URL, and opening that URL yields a
 * BytesFile over a copy. Calls out to the host and draw calls are appended to public fields in the
 * order they arrive, for the test to compare afterwards. The recordings are not cleared between
 * frames or calls.
 */
#pragma once
// Small fixtures for the Flash kit's tests: a file opener over movies kept in memory, a
// recording external interface and a recording renderer.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/flash/KitInterfaces.h"
#include "platform/flash/MovieView.h"
#include "tools/packer/flash/FlashMovieWriter.h"

namespace flashtest {

// A read-only file with its own copy of the bytes and its own position, so two opens of one movie
// do not disturb each other.
class BytesFile final : public flashkit::File {
 public:
  explicit BytesFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  const char* GetFilePath() override { return ""; }
  bool IsValid() override { return true; }
  bool IsWritable() override { return false; }
  int32_t Tell() override { return position_; }
  int64_t LTell() override { return position_; }
  int32_t GetLength() override { return static_cast<int32_t>(bytes_.size()); }
  int64_t LGetLength() override { return static_cast<int64_t>(bytes_.size()); }
  int32_t GetErrorCode() override { return 0; }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Read(uint8_t* buffer, int32_t count) override {
    // Cuts the request to what is left: with 10 bytes and position 8, asking for 5 gives 2. At the
    // end the result is 0 and the position stays put.
    const int32_t n = std::min(count, GetLength() - position_);
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    if (n > 0) position_ += n;
    return n;
  }
  int32_t SkipBytes(int32_t) override { return 0; }
  int32_t BytesAvailable() override { return GetLength() - position_; }
  bool Flush() override { return true; }
  // The offset counts from the start whatever origin is passed.
  int32_t Seek(int32_t offset, int32_t) override { return position_ = offset; }
  int64_t LSeek(int64_t offset, int32_t origin) override { return Seek(static_cast<int32_t>(offset), origin); }
  bool ChangeSize(int32_t) override { return false; }
  int32_t CopyFromStream(flashkit::File*, int32_t) override { return 0; }
  bool Close() override { return false; }

 private:
  std::vector<uint8_t> bytes_;
  int32_t position_ = 0;
};

class MapOpener final : public flashkit::FileOpener {
 public:
  flashkit::File* OpenFile(const char* url) override {
    // Noted before the lookup, so URLs that are not found are recorded as well.
    opened.push_back(url);
    auto found = files.find(url);
    // The URL must match the key exactly, including case. A miss is reported as null.
    return found == files.end() ? nullptr : new BytesFile(found->second);
  }
  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<std::string> opened;
};

struct Call {
  std::string method;
  std::vector<flashkit::Value> args;
  // Runs parallel to args: texts[i] is the string form of args[i], copied so it can be compared
  // after the callback has returned.
  std::vector<std::string> texts;
};

class RecordingExternal final : public flashkit::ExternalInterface {
 public:
  void Callback(flashkit::MovieView* view, const char* method, const flashkit::Value* args, uint32_t count) override {
    Call call{method, {}, {}};
    for (uint32_t i = 0; i < count; ++i) {
      call.args.push_back(args[i]);
      call.texts.push_back(args[i].GetString());
    }
    calls.push_back(std::move(call));
    // The answer goes back through the view because the callback itself returns nothing. While
    // reply is left undefined, the view's return value is not touched.
    if (reply.GetKind() != flashkit::Value::kUndefined) view->SetExternalInterfaceRetVal(reply);
  }
  std::vector<Call> calls;
  flashkit::Value reply;
};

class RecordingRenderer final : public flashkit::Renderer {
 public:
  void BeginDisplay(const flashkit::MovieView&) override { ++begins; }
  void DrawClip(const flashkit::MovieView&, const char* path) override { drawn.push_back(path); }
  void EndDisplay(const flashkit::MovieView&) override { ++ends; }
  // Kept separately so that a test can see whether each begun display was also ended.
  int begins = 0, ends = 0;
  std::vector<std::string> drawn;
};

// The body uses the writer's line format, such as "clip _root.a". Header fields other than the
// frame count and compression keep their defaults.
inline std::vector<uint8_t> Movie(const char* body, uint16_t frames = 1, bool compressed = false) {
  packer::FlashMovieHeader header;
  header.frameCount = frames;
  header.compressed = compressed;
  return packer::WriteFlashMovie(header, body);
}

}  // namespace flashtest
