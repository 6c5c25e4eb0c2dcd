#pragma once
// The body and shape settings that object code hands to the multibody client when it makes
// or refreshes a body: surface values for the shapes, damping, sleep and wake settings,
// wind and gravity factors and a flag word. Stored in object data as 60 little-endian bytes.
//
//   zyn::BodyParams params = zyn::kDefaultBodyParams;
//   params.flags = zyn::BodyParams::kCanSleep;
//   client.CreateBody(instance, 0, &params, nullptr, 0.0f);

#include <cstddef>
#include <cstdint>

namespace zyn {

struct BodyParams {
  /// Bits of flags.
  static constexpr uint16_t kCanSleep = 0x1;
  static constexpr uint16_t kCreateAsleep = 0x2;
  static constexpr uint16_t kSweptDynamicShapes = 0x4;
  static constexpr uint16_t kSweptStaticWhenMasked = 0x8;

  float restitution;
  float friction;
  float linearDamping;
  float angularDamping;
  float linearSleepThreshold;
  float angularSleepThreshold;
  float sleepDelay;
  int32_t wakeLevel;
  float windFactor;
  float gravityScale;
  uint8_t unread0[16];
  uint16_t flags;
  uint8_t unread1[2];
};
static_assert(sizeof(BodyParams) == 60);
static_assert(offsetof(BodyParams, wakeLevel) == 28 && offsetof(BodyParams, gravityScale) == 36);
static_assert(offsetof(BodyParams, flags) == 56);

/// The record used when a caller passes none: bouncy, frictionless shapes, nothing else.
inline constexpr BodyParams kDefaultBodyParams{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, {}, 0, {}};

}  // namespace zyn
