/*
 * Implements heap-allocated float matrices of arbitrary shape, with inversion and a damped
 * pseudo-inverse. Each matrix owns an array of row pointers and one allocation per row, and fresh
 * storage always starts as an identity pattern that the inversion uses as its right-hand side.
 * Operations that change shape or need their old contents build a separate matrix and swap it in,
 * leaving the temporary's destructor to free the old storage. The pseudo-inverse relies on
 * inversion, which relies on the LU factorisation.
 */
#include "engine/core/math/MatrixN.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/FatalError.h"

namespace zyn {

namespace {

// The byte counts of the rows and of the row-pointer array are 32-bit words.
void CheckShapeFits(uint32_t rows, uint32_t columns) {
  // The products are formed in 64 bits so that they do not wrap before the comparison.
  const uint64_t elementBytes = uint64_t{rows} * columns * sizeof(float);
  const uint64_t pointerBytes = uint64_t{rows} * sizeof(float*);
  if (elementBytes > UINT32_MAX || pointerBytes > UINT32_MAX)
    FatalError("MatrixN: a %u x %u matrix does not fit a 32-bit byte count\n", rows, columns);
}

void CheckSameShape(const char* operation, const MatrixN& a, const MatrixN& b) {
  if (a.Rows() != b.Rows() || a.Columns() != b.Columns())
    FatalError("%s: shapes %u x %u and %u x %u differ\n", operation, a.Rows(), a.Columns(), b.Rows(), b.Columns());
}

void CheckSquare(const char* operation, const MatrixN& m) {
  if (m.Rows() != m.Columns()) FatalError("%s: a %u x %u matrix is not square\n", operation, m.Rows(), m.Columns());
}

}  // namespace

MatrixN::MatrixN(uint32_t rows, uint32_t columns) { Allocate(rows, columns); }

MatrixN::MatrixN(const MatrixN& other) {
  Allocate(other.rowCount_, other.columnCount_);
  for (uint32_t i = 0; i < rowCount_; ++i) std::memcpy(rows_[i], other.rows_[i], columnCount_ * sizeof(float));
}

MatrixN& MatrixN::operator=(const MatrixN& other) {
  if (this != &other) {
    // The copy is complete before the swap, so the old rows stay intact until then and are freed
    // with the temporary.
    MatrixN copy(other);
    Swap(copy);
  }
  return *this;
}

MatrixN::~MatrixN() { Free(); }

void MatrixN::ResizeIdentity(uint32_t rows, uint32_t columns) {
  Free();
  Allocate(rows, columns);
}

// Overwrites the pointers without freeing, so it must run only when no storage is owned. A 2 x 3
// shape is filled as 1 0 0 / 0 1 0.
void MatrixN::Allocate(uint32_t rows, uint32_t columns) {
  CheckShapeFits(rows, columns);
  rowCount_ = rows;
  columnCount_ = columns;
  rows_ = new float*[rows];
  for (uint32_t i = 0; i < rows; ++i) {
    rows_[i] = new float[columns];
    for (uint32_t j = 0; j < columns; ++j) rows_[i][j] = i == j ? 1.0f : 0.0f;
  }
}

void MatrixN::Free() {
  for (uint32_t i = 0; i < rowCount_; ++i) delete[] rows_[i];
  delete[] rows_;
  // Leaves an empty 0 x 0 state, on which another Free does nothing harmful.
  rows_ = nullptr;
  rowCount_ = columnCount_ = 0;
}

void MatrixN::Swap(MatrixN& other) {
  std::swap(rowCount_, other.rowCount_);
  std::swap(columnCount_, other.columnCount_);
  std::swap(rows_, other.rows_);
}

void MatrixN::ReportBadIndex(uint32_t i, uint32_t j) const {
  FatalError("MatrixN::At: element (%u, %u) is outside a %u x %u matrix\n", i, j, rowCount_, columnCount_);
}

void MatrixN::Transpose() {
  MatrixN transposed(columnCount_, rowCount_);
  for (uint32_t i = 0; i < rowCount_; ++i)
    for (uint32_t j = 0; j < columnCount_; ++j) transposed.rows_[j][i] = rows_[i][j];
  Swap(transposed);
}

// Solves L U x = P e for each identity column e. The matrix is replaced even when the result is
// false.
bool MatrixN::Invert() {
  CheckSquare("MatrixN::Invert", *this);
  const uint32_t n = rowCount_;
  MatrixN lu(*this);
  int32_t* permutation = new int32_t[n];
  const bool regular = LUDecompose(&lu, permutation);
  MatrixN result(n, n);
  float* y = new float[n];
  float** const a = lu.rows_;
  float** const b = result.rows_;
  for (uint32_t i = 0; i < n; ++i) {
    // Forward substitution reads column i of B, still an untouched identity column.
    for (uint32_t j = 0; j < n; ++j) {
      // Applies the row exchanges to the right-hand side: for rows (0, 2) and (4, 0) the
      // permutation is 1, 0, and the inverse becomes (0, 0.25) and (0.5, 0).
      float sum = b[permutation[j]][i];
      for (uint32_t k = 0; k < j; ++k) sum -= a[j][k] * y[k];
      y[j] = sum;
    }
    // Back substitution from the last row up; the decrement inside the test lets the unsigned
    // index stop after 0.
    for (uint32_t k = n; k-- > 0;) {
      float sum = y[k];
      for (uint32_t c = k + 1; c < n; ++c) sum -= a[k][c] * b[c][i];
      // A zero pivot writes 0 instead of dividing.
      b[k][i] = a[k][k] != 0.0f ? sum / a[k][k] : 0.0f;
    }
  }
  delete[] y;
  delete[] permutation;
  Swap(result);
  return regular;
}

// Computes (AᵀA + lambda² I)⁻¹ Aᵀ, so an r x c matrix becomes c x r. For the column (3, 4), lambda
// 0 gives (0.12, 0.16), and lambda 5 turns 25 into 50 and gives (0.06, 0.08).
bool MatrixN::DampedPseudoInverse(float lambda) {
  MatrixN transposed(*this);
  transposed.Transpose();
  MatrixN normal(1, 1);
  MatrixNMultiply(&normal, transposed, *this);
  const float damping = lambda * lambda;
  for (uint32_t i = 0; i < normal.rowCount_; ++i) normal.rows_[i][i] += damping;
  const bool regular = normal.Invert();
  MatrixNMultiply(this, normal, transposed);
  return regular;
}

void MatrixNAdd(MatrixN* out, const MatrixN& a, const MatrixN& b) {
  CheckSameShape("MatrixNAdd", a, b);
  // An out that is also an operand already has this shape, so the resize cannot discard its input.
  if (out->Rows() != a.Rows() || out->Columns() != a.Columns()) out->ResizeIdentity(a.Rows(), a.Columns());
  for (uint32_t i = 0; i < a.Rows(); ++i)
    for (uint32_t j = 0; j < a.Columns(); ++j) out->At(i, j) = a.At(i, j) + b.At(i, j);
}

void MatrixNMultiply(MatrixN* out, const MatrixN& a, const MatrixN& b) {
  if (a.Columns() != b.Rows())
    FatalError("MatrixNMultiply: shapes %u x %u and %u x %u do not conform\n", a.Rows(), a.Columns(), b.Rows(),
               b.Columns());
  // Built apart and swapped in, so out may be one of the operands.
  MatrixN product(a.Rows(), b.Columns());
  for (uint32_t i = 0; i < a.Rows(); ++i) {
    for (uint32_t j = 0; j < b.Columns(); ++j) {
      float sum = 0.0f;
      for (uint32_t k = 0; k < a.Columns(); ++k) sum += a.At(i, k) * b.At(k, j);
      product.At(i, j) = sum;
    }
  }
  out->Swap(product);
}

void MatrixNScale(MatrixN* out, const MatrixN& a, float s) {
  if (out->Rows() != a.Rows() || out->Columns() != a.Columns()) out->ResizeIdentity(a.Rows(), a.Columns());
  for (uint32_t i = 0; i < a.Rows(); ++i)
    for (uint32_t j = 0; j < a.Columns(); ++j) out->At(i, j) = a.At(i, j) * s;
}

// Factors in place: U on and above the diagonal, the multipliers of L below it, and L's unit
// diagonal implied. The caller provides permutation with room for n entries; entry j names the
// source row now at j.
bool LUDecompose(MatrixN* matrix, int32_t* permutation) {
  CheckSquare("LUDecompose", *matrix);
  const uint32_t n = matrix->Rows();
  MatrixN& a = *matrix;
  bool regular = true;
  for (uint32_t i = 0; i < n; ++i) permutation[i] = static_cast<int32_t>(i);
  for (uint32_t j = 0; j < n; ++j) {
    // Taking the largest remaining entry as pivot keeps the multipliers at magnitude 1 or less.
    uint32_t pivot = j;
    float largest = std::fabs(a.At(j, j));
    for (uint32_t k = j + 1; k < n; ++k) {
      if (std::fabs(a.At(k, j)) > largest) {
        largest = std::fabs(a.At(k, j));
        pivot = k;
      }
    }
    if (pivot != j) {
      std::swap(permutation[j], permutation[pivot]);
      // Whole rows move, including multipliers already stored on the left, so L stays in step with
      // the permutation.
      for (uint32_t c = 0; c < n; ++c) std::swap(a.At(j, c), a.At(pivot, c));
    }
    if (!(largest > 0.0f)) {
      // Nothing left to eliminate in this column: its entries below are already 0.
      regular = false;
      continue;
    }
    for (uint32_t m = j + 1; m < n; ++m) {
      // Stored first because the row update uses it. Rows (1, 2) and (4, 6) are exchanged, the
      // multiplier is 0.25, and the last entry becomes 2 - 6 * 0.25 = 0.5.
      a.At(m, j) = a.At(m, j) / a.At(j, j);
      for (uint32_t c = j + 1; c < n; ++c) a.At(m, c) = a.At(m, c) - a.At(j, c) * a.At(m, j);
    }
  }
  return regular;
}

}  // namespace zyn
