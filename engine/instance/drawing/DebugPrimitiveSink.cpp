/*
 * Answers every debug shape call with null, so no shape is stored and Release has nothing to free.
 * Apart from that it keeps one option word, which SetInstanceDebugOptions replaces whole and the
 * two bit tests read.
 */
#include "engine/instance/drawing/DebugPrimitiveSink.h"

namespace zyn {
namespace {

constexpr uint32_t kDebugOptionA = 0x1;
constexpr uint32_t kDebugOptionB = 0x2;
uint32_t g_instanceDebugOptions = 0;  // set from the debug tools

}  // namespace

const void* DebugPrimitiveSink::SubmitSphere(const Vector3&, float, const Vector4&, float, uint32_t, uint32_t) {
  return nullptr;
}

const void* DebugPrimitiveSink::SubmitMarker(const Vector3&, float, const Vector4&, float, uint32_t, uint32_t) {
  return nullptr;
}

const void* DebugPrimitiveSink::SubmitExtent(const Vector3&, float, float, const Vector3&, const Vector4&, float,
                                             uint32_t, uint32_t) {
  return nullptr;
}

const void* DebugPrimitiveSink::SubmitTriangle(const Vector3&, const Vector3&, const Vector3&, bool) {
  return nullptr;
}

const void* DebugPrimitiveSink::SubmitQuad(const Vector3&, const Vector3&, const Vector3&, const Vector3&, bool) {
  return nullptr;
}

const void* DebugPrimitiveSink::SubmitArrow(const Vector3&, const Vector3&, uint32_t) { return nullptr; }

void DebugPrimitiveSink::Release(const void*) {}

DebugPrimitiveSink& GetDebugPrimitiveSink() {
  // Built on the first call and never deleted, so references to it stay valid even while other
  // statics are destroyed at exit.
  static DebugPrimitiveSink* sink = new DebugPrimitiveSink();  // kept for the process
  return *sink;
}

void SetInstanceDebugOptions(uint32_t options) { g_instanceDebugOptions = options; }
uint32_t GetInstanceDebugOptions() { return g_instanceDebugOptions; }

// Other bits in the word do not matter: a word of 2 answers false here and true for option B, and
// 3 answers true for both.
bool IsInstanceDebugOptionA() { return (g_instanceDebugOptions & kDebugOptionA) != 0; }
bool IsInstanceDebugOptionB() { return (g_instanceDebugOptions & kDebugOptionB) != 0; }

}  // namespace zyn
