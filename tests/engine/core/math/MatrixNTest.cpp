/*
 * Tests matrices whose shape is chosen at run time: copying, arithmetic, LU decomposition,
 * inversion, the damped pseudo-inverse and the fatal checks on shapes and indices. Expected values
 * are either small integers worked out by hand or products that must reproduce the source. Several
 * outputs start as 1 x 1, so the operation itself has to give them their shape.
 */
#include "engine/core/math/MatrixN.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace zyn {
namespace {

// Values are taken row by row: Make(2, 3, {1, 2, 3, 4, 5, 6}) puts 4 at (1, 0). The list must hold
// at least rows * columns numbers, since the iterator is not compared with its end.
MatrixN Make(uint32_t rows, uint32_t columns, std::initializer_list<float> values) {
  MatrixN m(rows, columns);
  auto value = values.begin();
  for (uint32_t i = 0; i < rows; ++i)
    for (uint32_t j = 0; j < columns; ++j) m.At(i, j) = *value++;
  return m;
}

// A shape mismatch ends this helper before the loops can index outside the smaller matrix. ASSERT
// returns from the helper only, so the calling test still runs on.
void ExpectNear(const MatrixN& expected, const MatrixN& actual, float tolerance) {
  ASSERT_EQ(expected.Rows(), actual.Rows());
  ASSERT_EQ(expected.Columns(), actual.Columns());
  for (uint32_t i = 0; i < expected.Rows(); ++i)
    for (uint32_t j = 0; j < expected.Columns(); ++j)
      EXPECT_NEAR(expected.At(i, j), actual.At(i, j), tolerance) << "element " << i << ", " << j;
}

TEST(MatrixNTest, NewMatricesHaveTheIdentityPatternForAnyShape) {
  const MatrixN column(3, 1);
  EXPECT_EQ(column.At(0, 0), 1.0f);
  EXPECT_EQ(column.At(1, 0), 0.0f);
  MatrixN wide(2, 3);
  EXPECT_TRUE(wide.At(1, 1) == 1 && wide.At(1, 2) == 0 && wide.At(0, 2) == 0);
  wide.At(0, 2) = 5.0f;
  MatrixN copy(wide);
  MatrixN assigned(1, 1);
  assigned = wide;
  // Changing the source after both copies were made shows that neither shares its storage.
  wide.At(0, 2) = 0.0f;
  EXPECT_EQ(copy.At(0, 2), 5.0f);
  EXPECT_EQ(assigned.At(0, 2), 5.0f);
  assigned.ResizeIdentity(4, 4);
  EXPECT_TRUE(assigned.Rows() == 4 && assigned.At(3, 3) == 1 && assigned.At(0, 2) == 0);
  assigned.Transpose();
  copy.Transpose();
  EXPECT_TRUE(copy.Rows() == 3 && copy.Columns() == 2 && copy.At(2, 0) == 5.0f);
}

TEST(MatrixNTest, ArithmeticFollowsTheOperandShapes) {
  const MatrixN a = Make(2, 3, {1, 2, 3, 4, 5, 6});
  const MatrixN b = Make(3, 2, {7, 8, 9, 10, 11, 12});
  MatrixN product(1, 1);
  MatrixNMultiply(&product, a, b);
  // The first element is 1*7 + 2*9 + 3*11 = 58. Small integers are exact in float, which is why
  // the tolerance can be 0.
  ExpectNear(Make(2, 2, {58, 64, 139, 154}), product, 0.0f);
  MatrixN sum(1, 1);
  MatrixNAdd(&sum, a, a);
  MatrixN scaled(1, 1);
  MatrixNScale(&scaled, a, 2.0f);
  ExpectNear(scaled, sum, 0.0f);
  MatrixN square = Make(2, 2, {1, 2, 3, 4});
  // Writing straight into the operand would go wrong at (0, 1): with 7 already stored at (0, 0) it
  // would give 7*2 + 2*4 = 22 instead of 10.
  MatrixNMultiply(&square, square, square);  // the result may replace an operand
  ExpectNear(Make(2, 2, {7, 10, 15, 22}), square, 0.0f);
}

TEST(MatrixNTest, LUPivotsOnTheLargestElementAndLeavesZeroColumnsInPlace) {
  MatrixN m = Make(3, 3, {0, 2, 1, 4, 1, 0, 2, 0, 3});
  int32_t permutation[3];
  EXPECT_TRUE(LUDecompose(&m, permutation));
  EXPECT_EQ(permutation[0], 1);  // |4| is the largest of the first column
  EXPECT_EQ(m.At(0, 0), 4.0f);
  EXPECT_FLOAT_EQ(m.At(1, 0), 0.0f);  // row 0 of the source had 0 there
  // L U reproduces the permuted rows.
  const MatrixN source = Make(3, 3, {0, 2, 1, 4, 1, 0, 2, 0, 3});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // L and U share one matrix. The ones on L's diagonal are not stored, hence the k == i case,
      // and the sum stops at the smaller of i and j because the factors are zero beyond it.
      // Element (2, 2) is 0.5*0 - 0.25*1 + 3.25 = 3.
      float sum = 0.0f;
      for (int k = 0; k <= i && k <= j; ++k) sum += (k == i ? 1.0f : m.At(i, k)) * m.At(k, j);
      EXPECT_NEAR(sum, source.At(permutation[i], j), 1e-6f);
    }

  // With no pivot in the first column, dividing by it would spread NaN; the result must stay
  // finite and row 0 must keep its place.
  MatrixN zeroColumn = Make(3, 3, {0, 1, 2, 0, 3, 4, 0, 5, 7});
  EXPECT_FALSE(LUDecompose(&zeroColumn, permutation));
  EXPECT_EQ(permutation[0], 0);
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(zeroColumn.At(i, j)));
}

TEST(MatrixNTest, InvertGivesTheInverse) {
  MatrixN single = Make(1, 1, {4});
  EXPECT_TRUE(single.Invert());
  EXPECT_EQ(single.At(0, 0), 0.25f);

  // The zero at (0, 0) means that elimination cannot start without exchanging rows.
  const MatrixN m = Make(4, 4, {0, 2, 1, 3, 4, 1, 0, -1, 2, 0, 3, 1, 1, 1, 1, 5});
  MatrixN inverse(m);
  EXPECT_TRUE(inverse.Invert());
  MatrixN product(1, 1);
  MatrixNMultiply(&product, m, inverse);
  ExpectNear(MatrixN(4, 4), product, 1e-5f);

  MatrixN singular = Make(2, 2, {1, 2, 2, 4});
  EXPECT_FALSE(singular.Invert());
  for (uint32_t i = 0; i < 2; ++i)
    for (uint32_t j = 0; j < 2; ++j) EXPECT_TRUE(std::isfinite(singular.At(i, j)));
}

TEST(MatrixNTest, DampedPseudoInverse) {
  const MatrixN square = Make(3, 3, {2, 0, 1, 1, 3, 0, 0, 1, 4});
  MatrixN pseudo(square);
  EXPECT_TRUE(pseudo.DampedPseudoInverse(0.0f));
  MatrixN inverse(square);
  inverse.Invert();
  ExpectNear(inverse, pseudo, 1e-5f);

  // A 2 x 3 Jacobian: the damped result is 3 x 2 and satisfies (J^T J + l^2 I) X = J^T.
  const MatrixN jacobian = Make(2, 3, {1, 0, 2, 0, 1, -1});
  MatrixN damped(jacobian);
  EXPECT_TRUE(damped.DampedPseudoInverse(0.5f));
  ASSERT_TRUE(damped.Rows() == 3 && damped.Columns() == 2);
  MatrixN transposed(jacobian);
  transposed.Transpose();
  MatrixN normal(1, 1), lhs(1, 1);
  MatrixNMultiply(&normal, transposed, jacobian);
  // 0.25 is the damping 0.5 squared. J^T J is 3 x 3 but has rank 2 at most, so without this term
  // the system would have no unique solution.
  for (uint32_t i = 0; i < 3; ++i) normal.At(i, i) += 0.25f;
  MatrixNMultiply(&lhs, normal, damped);
  ExpectNear(transposed, lhs, 1e-5f);

  MatrixN zero = Make(2, 2, {0, 0, 0, 0});
  // Damping keeps even the zero matrix solvable: 0.01 X = 0 gives X = 0, and the call reports
  // success.
  EXPECT_TRUE(zero.DampedPseudoInverse(0.1f));
  ExpectNear(Make(2, 2, {0, 0, 0, 0}), zero, 0.0f);
}

TEST(MatrixNDeathTest, BadShapesAreFatal) {
  const MatrixN a(2, 3), b(2, 3);
  MatrixN out(1, 1);
  EXPECT_DEATH(MatrixNMultiply(&out, a, b), "MatrixNMultiply: shapes 2 x 3 and 2 x 3 do not conform");
  EXPECT_DEATH(MatrixNAdd(&out, a, MatrixN(3, 2)), "MatrixNAdd: shapes 2 x 3 and 3 x 2 differ");
  EXPECT_DEATH(MatrixN(a).Invert(), "not square");
  // 2^16 * 2^14 elements of 4 bytes are 2^32 bytes, one more than a 32-bit count can hold.
  EXPECT_DEATH(MatrixN(0x10000, 0x4000), "does not fit a 32-bit byte count");
}

TEST(MatrixNDeathTest, ElementIndicesAreCheckedInCheckedBuilds) {
#if ZYN_MATRIXN_CHECK_BOUNDS
  MatrixN m(2, 3);
  EXPECT_DEATH(m.At(2, 0) = 1.0f, "element \\(2, 0\\) is outside a 2 x 3 matrix");
  // Counted row by row, (0, 3) would still be element 3 of 6, so row and column each need their
  // own check.
  EXPECT_DEATH((void)m.At(0, 3), "element \\(0, 3\\)");
#else
  GTEST_SKIP() << "index checks are compiled into debug and sanitizer builds";
#endif
}

}  // namespace
}  // namespace zyn
