/*
 * Multiplies two 4×4 matrices held as 16 floats, element (i, j) at index 4·i + j, with one triple
 * loop.
 */
#include "assets/MatrixProduct.h"

namespace qf {

Matrix4 multiplyTransforms(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
            product[4 * i + j] = sum;
        }
    }
    return product;
}

}  // namespace qf
