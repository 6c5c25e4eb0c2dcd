/*
 * Accepts debug shapes from any caller, keeps nothing of them and answers null, all through one
 * shared sink made on the first GetDebugPrimitiveSink call.
 */
#include "engine/instance/DebugPrimitiveSink.h"

namespace zyn {
namespace {

constexpr uint32_t kDebugOptionA = 0x1;
constexpr uint32_t kDebugOptionB = 0x2;
// A compile-time constant, so nothing can switch an option on at run time; a value of 0x2 would
// make only IsInstanceDebugOptionB true.
constexpr uint32_t g_instanceDebugOptions = 0;  // no build sets an option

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

DebugPrimitiveSink& GetDebugPrimitiveSink() {
  // The object is never deleted, so destructors of other static objects can still submit to it at
  // exit.
  static DebugPrimitiveSink* sink = new DebugPrimitiveSink();  // kept for the process
  return *sink;
}

bool IsInstanceDebugOptionA() { return (g_instanceDebugOptions & kDebugOptionA) != 0; }
bool IsInstanceDebugOptionB() { return (g_instanceDebugOptions & kDebugOptionB) != 0; }

}  // namespace zyn
