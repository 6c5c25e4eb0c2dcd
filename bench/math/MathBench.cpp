// 4x4 products, general and affine inverses, point transforms, slerp and normalisation:
// each engine form beside Eigen's fixed-size equivalent on the same inputs.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <random>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Quaternion.h"

namespace {

// Each operation has an engine benchmark and an Eigen one, both fed from a single Inputs object
// that is built once and not modified. The engine treats vectors as rows and Eigen as columns, so
// the Eigen matrices are stored transposed and products are written in reverse order. Results go
// to a local array, or to a local value for normalisation, and are made visible to the compiler so
// the work cannot be removed. Item counts make the rates comparable per operation, not per batch.
constexpr int kBatch = 256;
constexpr int kPoints = 10000;

struct Inputs {
  std::vector<zyn::Matrix> matrices;
  // Eigen's fixed-size vectorisable types need stricter alignment than the default allocator
  // promises before C++17, hence the allocator on these vectors.
  std::vector<Eigen::Matrix4f, Eigen::aligned_allocator<Eigen::Matrix4f>> eigenMatrices;
  std::vector<Eigen::Affine3f, Eigen::aligned_allocator<Eigen::Affine3f>> eigenAffines;
  std::vector<zyn::Quaternion> quaternions;
  std::vector<Eigen::Quaternionf, Eigen::aligned_allocator<Eigen::Quaternionf>> eigenQuaternions;
  std::vector<zyn::Vector3> points;
  std::vector<Eigen::Vector4f, Eigen::aligned_allocator<Eigen::Vector4f>> eigenPoints;

  Inputs() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < kBatch; ++i) {
      zyn::Quaternion q{unit(random), unit(random), unit(random), unit(random)};
      // A unit quaternion gives a pure rotation, so the scale applied below is the matrix's only
      // one. The slerp benchmarks also read these as unit inputs.
      q.Normalize();
      zyn::Matrix m;
      m.FromQuaternionTranslation(q, zyn::Vector3{10 * unit(random), 10 * unit(random), 10 * unit(random), 0});
      // The factors lie between 0.5 and 2.5, so none is zero and the matrices can be inverted.
      // They differ per axis, so transposing the 3x3 part would not give its inverse.
      m.ScaleRows(1.5f + unit(random), 1.5f + unit(random), 1.5f + unit(random));
      matrices.push_back(m);
      // The same numbers in Eigen's column-vector convention: the transpose.
      Eigen::Matrix4f e;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) e(c, r) = m.m[r][c];
      eigenMatrices.push_back(e);
      // Transposing has moved the translation into the last column, which is where an Eigen affine
      // transform expects it.
      eigenAffines.emplace_back(e);
      quaternions.push_back(q);
      // Eigen's constructor takes w first, while the engine's type lists it last.
      eigenQuaternions.emplace_back(q.w, q.x, q.y, q.z);
    }
    for (int i = 0; i < kPoints; ++i) {
      // w = 1 makes the translation take part in Eigen's full 4x4 product.
      const zyn::Vector3 p{100 * unit(random), 100 * unit(random), 100 * unit(random), 1.0f};
      points.push_back(p);
      eigenPoints.emplace_back(p.x, p.y, p.z, 1.0f);
    }
  }
};

// Each benchmark calls this before its timing loop, so building the inputs is never measured.
const Inputs& GetInputs() {
  static const Inputs inputs;
  return inputs;
}

void MatrixMultiply_Engine(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<zyn::Matrix> out(kBatch);
  for (auto _ : state) {
    // Each matrix is multiplied by its neighbour, the last one (255) by the first, so no second
    // input array is needed.
    for (int i = 0; i < kBatch; ++i) zyn::MatrixMultiply(&out[i], in.matrices[i], in.matrices[(i + 1) % kBatch]);
    // Makes the compiler assume that memory is read here, so the stores to out have to be carried
    // out in each iteration.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MatrixMultiply_Engine);

void MatrixMultiply_Eigen(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<Eigen::Matrix4f, Eigen::aligned_allocator<Eigen::Matrix4f>> out(kBatch);
  for (auto _ : state) {
    // The operands are swapped because the transpose of A * B is B^T * A^T; out[i] is therefore
    // the transpose of the engine's result. noalias() skips a temporary, which is correct only
    // because out is separate from the inputs.
    for (int i = 0; i < kBatch; ++i) out[i].noalias() = in.eigenMatrices[(i + 1) % kBatch] * in.eigenMatrices[i];
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MatrixMultiply_Eigen);

void MatrixInverse_Engine(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<zyn::Matrix> out(kBatch);
  for (auto _ : state) {
    // The return value is consumed as well as the matrix, so the compiler cannot discard how it is
    // computed.
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(zyn::MatrixInverse(&out[i], in.matrices[i]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MatrixInverse_Engine);

void MatrixInverse_Eigen(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<Eigen::Matrix4f, Eigen::aligned_allocator<Eigen::Matrix4f>> out(kBatch);
  for (auto _ : state) {
    // Eigen's inverse() does not report a singular matrix; the inputs avoid that case through
    // their nonzero scales.
    for (int i = 0; i < kBatch; ++i) out[i] = in.eigenMatrices[i].inverse();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MatrixInverse_Eigen);

void MatrixInverseAffine_Engine(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<zyn::Matrix> out(kBatch);
  for (auto _ : state) {
    // Uses the same matrices as the general inverse, so the two timings show what the affine form
    // saves.
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(zyn::MatrixInverseAffine(&out[i], in.matrices[i]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MatrixInverseAffine_Engine);

void MatrixInverseAffine_Eigen(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<Eigen::Affine3f, Eigen::aligned_allocator<Eigen::Affine3f>> out(kBatch);
  for (auto _ : state) {
    // Affine mode inverts the full 3x3 part. Isometry mode would merely transpose it, which is
    // wrong for these scaled matrices.
    for (int i = 0; i < kBatch; ++i) out[i] = in.eigenAffines[i].inverse(Eigen::Affine);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MatrixInverseAffine_Eigen);

void TransformPoints_Engine(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<zyn::Vector3> out(kPoints);
  const zyn::Matrix m = in.matrices[0];  // a local: stores to out cannot alias it
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) out[i] = zyn::TransformPoint(in.points[i], m);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(TransformPoints_Engine);

void TransformPoints_Eigen(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<Eigen::Vector4f, Eigen::aligned_allocator<Eigen::Vector4f>> out(kPoints);
  // A local copy, as in the engine version, so that both loops give the compiler the same freedom.
  const Eigen::Matrix4f m = in.eigenMatrices[0];
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) out[i].noalias() = m * in.eigenPoints[i];
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(TransformPoints_Eigen);

void QuaternionSlerp_Engine(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<zyn::Quaternion> out(kBatch);
  for (auto _ : state) {
    // The fraction cycles through sixteen steps from 0 to 0.9375 and never reaches 1; i = 5 gives
    // 0.3125.
    for (int i = 0; i < kBatch; ++i)
      zyn::QuaternionSlerp(&out[i], in.quaternions[i], in.quaternions[(i + 1) % kBatch], (i & 15) / 16.0f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(QuaternionSlerp_Engine);

void QuaternionSlerp_Eigen(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<Eigen::Quaternionf, Eigen::aligned_allocator<Eigen::Quaternionf>> out(kBatch);
  for (auto _ : state) {
    // Eigen takes the fraction before the target quaternion. The pairs and fractions match the
    // engine loop.
    for (int i = 0; i < kBatch; ++i)
      out[i] = in.eigenQuaternions[i].slerp((i & 15) / 16.0f, in.eigenQuaternions[(i + 1) % kBatch]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(QuaternionSlerp_Eigen);

void QuaternionNormalize_Engine(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<zyn::Quaternion> work(in.quaternions);
  // Pushes the inputs away from unit length so that there is something to normalise: (0.5, 0.5,
  // 0.5, 0.5) becomes (0.5, 0.5, 0.5, 1.5), of length 1.73.
  for (zyn::Quaternion& q : work) q.w *= 3.0f;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      // Works on a copy; normalising in place would leave unit quaternions for all later
      // iterations.
      zyn::Quaternion q = work[i];
      q.Normalize();
      // Nothing is stored in an array here, so this call is what keeps the result alive.
      benchmark::DoNotOptimize(q);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(QuaternionNormalize_Engine);

void QuaternionNormalize_Eigen(benchmark::State& state) {
  const Inputs& in = GetInputs();
  std::vector<Eigen::Quaternionf, Eigen::aligned_allocator<Eigen::Quaternionf>> work(in.eigenQuaternions);
  // w() returns a reference, so this scales the stored value just as the engine version does.
  for (Eigen::Quaternionf& q : work) q.w() *= 3.0f;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      Eigen::Quaternionf q = work[i];
      q.normalize();
      benchmark::DoNotOptimize(q);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(QuaternionNormalize_Eigen);

}  // namespace

BENCHMARK_MAIN();
