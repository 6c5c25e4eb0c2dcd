#pragma once
// The clamp that tune validation uses: out-of-range values are brought into range without a
// report, and a NaN, comparing false both ways, is left as it is.
//
//   tune.m_probeInterval = bfx::ClampTuneValue(tune.m_probeInterval, 0.01f, 1.0f);

namespace bfx {

/// lo below the range, hi above it, x otherwise (a NaN included).
inline float ClampTuneValue(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

}  // namespace bfx
