#pragma once
// Dense float matrices of any shape on the game heap, with LU factorisation, inversion and the
// damped least-squares pseudo-inverse used by inverse kinematics.
//
//   zyn::MatrixN jacobian(3, joints);              // starts as the identity pattern
//   jacobian.At(0, 1) = dx;
//   jacobian.DampedPseudoInverse(0.1f);            // joints x 3: (J^T J + l^2 I)^-1 J^T
//   zyn::MatrixNMultiply(&step, jacobian, error);
//
// Every row is its own array of floats; rows and the row-pointer array come from global new.
// A shape whose byte count does not fit 32 bits and operands of non-conforming shapes are
// fatal errors. At checks its indices in debug and sanitizer builds.

#include <cstdint>

#if !defined(NDEBUG) || defined(VALLORN_ASAN)
#define ZYN_MATRIXN_CHECK_BOUNDS 1
#else
#define ZYN_MATRIXN_CHECK_BOUNDS 0
#endif

namespace zyn {

class MatrixN {
 public:
  /// A rows x columns matrix in the identity pattern (1 where i == j, else 0).
  MatrixN(uint32_t rows, uint32_t columns);
  /// Element-wise copy.
  MatrixN(const MatrixN& other);
  /// Element-wise copy; the old rows are freed first.
  MatrixN& operator=(const MatrixN& other);
  /// Frees every row, then the row-pointer array.
  ~MatrixN();

  /// Frees the storage and becomes a rows x columns identity-pattern matrix.
  void ResizeIdentity(uint32_t rows, uint32_t columns);
  /// Element (i, j).
  float& At(uint32_t i, uint32_t j) {
    CheckIndex(i, j);
    return rows_[i][j];
  }
  /// Element (i, j).
  float At(uint32_t i, uint32_t j) const {
    CheckIndex(i, j);
    return rows_[i][j];
  }
  /// Number of rows.
  uint32_t Rows() const { return rowCount_; }
  /// Number of columns.
  uint32_t Columns() const { return columnCount_; }

  /// Replaces the matrix by its transpose.
  void Transpose();
  /// Replaces a square matrix by its inverse through LU; false when it is singular (the
  /// columns of zero pivots then come out 0).
  bool Invert();
  /// Replaces m x n J by the n x m (J^T J + lambda^2 I)^-1 J^T; false when that is singular
  /// (only possible with lambda 0).
  bool DampedPseudoInverse(float lambda);

  /// Exchanges the storage and shapes of two matrices.
  void Swap(MatrixN& other);

 private:
  void Allocate(uint32_t rows, uint32_t columns);
  void Free();
  void CheckIndex(uint32_t i, uint32_t j) const {
#if ZYN_MATRIXN_CHECK_BOUNDS
    if (i >= rowCount_ || j >= columnCount_) ReportBadIndex(i, j);
#else
    (void)i;
    (void)j;
#endif
  }
  [[noreturn]] void ReportBadIndex(uint32_t i, uint32_t j) const;

  uint32_t rowCount_ = 0;
  uint32_t columnCount_ = 0;
  float** rows_ = nullptr;
};

/// out, shaped like a, = a + b; a and b must have the same shape.
void MatrixNAdd(MatrixN* out, const MatrixN& a, const MatrixN& b);
/// out, shaped (a.rows, b.columns), = a x b summed from k = 0 upward; a.columns must equal b.rows.
void MatrixNMultiply(MatrixN* out, const MatrixN& a, const MatrixN& b);
/// out = s * a.
void MatrixNScale(MatrixN* out, const MatrixN& a, float s);
/// In-place LU factorisation with partial pivoting of a square matrix; permutation receives
/// rows() ints. Afterwards the strict lower triangle holds L (unit diagonal), the rest U.
/// Returns false when a column had no non-zero pivot (the matrix is singular).
bool LUDecompose(MatrixN* matrix, int32_t* permutation);

}  // namespace zyn
