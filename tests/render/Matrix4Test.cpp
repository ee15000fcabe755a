#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/Matrix4.h"

namespace {

using qf::Matrix4;

Matrix4 scale(float s) {
    Matrix4 m;
    m[0] = m[5] = m[10] = s;
    return m;
}

TEST(InvertTransform, IdentityAndTranslation) {
    EXPECT_EQ(qf::invertTransform(Matrix4::identity()), Matrix4::identity());
    Matrix4 t;
    t[12] = 3;
    t[13] = -4;
    t[14] = 0.5f;
    const Matrix4 inverse = qf::invertTransform(t);
    EXPECT_EQ(inverse[12], -3);
    EXPECT_EQ(inverse[13], 4);
    EXPECT_EQ(inverse[14], -0.5f);
}

TEST(InvertTransform, PivotThreshold) {
    EXPECT_THROW(qf::invertTransform(scale(1e-13f)), std::runtime_error);
    EXPECT_NEAR(qf::invertTransform(scale(2e-12f))[0], 5e11f, 5e11f * 1e-6f);
    Matrix4 zero;
    zero.m.fill(0);
    try {
        qf::invertTransform(zero);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Non-invertible transform");
    }
}

TEST(InvertTransform, TiedPivotTakesTheLowerRow) {
    // First column (0, 2, -2, 0): rows 1 and 2 tie; choosing row 1 gives an exact inverse.
    Matrix4 m;
    m.m = {0, 1, 0, 0, 2, 0, 0, 0, -2, 0, 1, 0, 0, 0, 0, 1};
    const Matrix4 inverse = qf::invertTransform(m);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[4 * r + k] * inverse[4 * k + c];
            EXPECT_FLOAT_EQ(sum, r == c ? 1.0f : 0.0f);
        }
    }
}

TEST(InvertTransform, NonFiniteElementsAreNotInvertible) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Matrix4 m;
        m[13] = bad;
        EXPECT_THROW(qf::invertTransform(m), std::runtime_error);
    }
}

}  // namespace
