#include "game/shell/data/GameProgressRecord.h"

#include <cstring>

namespace zyn {
namespace {

GameProgressRecord gRecord;
bool gLoaded = false;

}  // namespace

const GameProgressRecord* GetGameProgressRecord() { return gLoaded ? &gRecord : nullptr; }

bool SetGameProgressRecord(const void* bytes, uint32_t size) {
  gRecord = GameProgressRecord{};
  gLoaded = bytes != nullptr && size >= sizeof(GameProgressRecord);
  // A copy: the bytes need not be aligned, nor outlive the bank that held them.
  if (gLoaded) std::memcpy(&gRecord, bytes, sizeof gRecord);
  return gLoaded;
}

}  // namespace zyn
