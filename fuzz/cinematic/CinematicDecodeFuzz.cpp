// A cinematic stream's bytes, arbitrary, fed to a handler in pieces while its stream position
// advances: the header parse, every frame record, its channels and its subtitle entries. The
// first byte picks the piece size. No crash, no hang, no read past the ring or a record.
#include <cstddef>
#include <cstdint>

#include "engine/cinematic/CinematicHandlerImpl.h"

namespace {

class FuzzStream final : public zyn::MediaStream {
 public:
  float GetPosition() override { return position; }
  float GetLength() override { return 100.0f; }
  bool IsPrimaryCinematic() override { return false; }
  bool HasCinematicData() override { return true; }
  int32_t GetKind() override { return 1; }
  void Play() override {}
  void Stop() override {}
  float position = 0.0f;
};

constexpr int32_t kMaxUpdates = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint32_t piece = 1u + data[0] * 64u;
  ++data;
  --size;
  FuzzStream stream;
  zyn::CinematicHandlerImpl handler;
  handler.SetStartEndFrames(size % 3 == 0 ? -1 : 2, -1);
  handler.Attach(&stream, zyn::CinematicSettings{}, 30);
  handler.OnPlay();
  size_t at = 0;
  for (int32_t update = 0; update < kMaxUpdates && !handler.IsFinished(); ++update) {
    if (at < size) {
      const uint32_t n = static_cast<uint32_t>(size - at < piece ? size - at : piece);
      at += handler.TakeData(data + at, n);
    } else if (handler.FreeSpace() == zyn::CinematicHandlerImpl::kRingSize) {
      break;  // everything read
    }
    stream.position += 0.75f;
    handler.Update();
    if (at >= size && update > 64) break;
  }
  handler.OnStop();
  return 0;
}
