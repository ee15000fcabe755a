#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/Matrix4.h"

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
    // The float nearest 1e-12 lies just below it; the next float up is a usable pivot.
    EXPECT_THROW(qf::invertTransform(scale(1e-12f)), std::runtime_error);
    EXPECT_NO_THROW(qf::invertTransform(scale(std::nextafter(1e-12f, 1.0f))));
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
    // First column (0, 2, -2, 0): rows 1 and 2 tie. Pivoting on row 1 gives this exact
    // inverse; pivoting on row 2 leaves a rounding error of 1.1e-16 in element 2.
    Matrix4 m;
    m.m = {0, 7, 3, -3, 2, 7, 3, 5, -2, 3, -1, 7, 0, 0, 0, 1};
    const Matrix4 expected{{-0.5f, 0.5f, 0.0f, -4.0f, -0.125f, 0.1875f, 0.1875f, -2.625f, 0.625f, -0.4375f,
                            -0.4375f, 7.125f, 0.0f, 0.0f, 0.0f, 1.0f}};
    EXPECT_EQ(qf::invertTransform(m), expected);
}

TEST(InvertTransform, NonFiniteElementsAreNotInvertible) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Matrix4 m;
        m[13] = bad;
        EXPECT_THROW(qf::invertTransform(m), std::runtime_error);
    }
}

}  // namespace
