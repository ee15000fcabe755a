#pragma once
// Matrices as the host passes them: doubles, applied to row vectors, translation in the last
// row.
#include "hostapi/types.h"

struct A_Matrix3 {
    A_FpLong mat[3][3];
};

struct A_Matrix4 {
    A_FpLong mat[4][4];
};
