/*
 * Checks qf::primitiveMesh for each named shape: its clamped cache key, its vertex and index
 * counts, that its indices stay in range and how far it extends. Equal clamped keys must share one
 * cached mesh, including when several threads ask for it first at the same time. It also checks
 * the vertex order at the sphere's poles and on the cylinder's sides and caps, and that an unknown
 * name throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include "render/PrimitiveMeshes.h"

namespace {

TEST(PrimitiveMesh, CountsAndKeysOfEveryShape) {
    struct Case {
        const char* name;
        int segments, rings;
        size_t vertices, indices;
        const char* key;
    };
    // The sphere and torus counts fit (segments + 1) × (rings + 1) vertices with six indices per
    // quad: 25 × 13 = 325 and 24 × 12 × 6 = 1728, or 12 and 36 once clamped to 3 and 2.
    const Case cases[] = {
        {"sphere", 24, 12, 325, 1728, "sphere:24:12"},
        {"torus", 24, 12, 325, 1728, "torus:24:12"},
        {"cylinder", 24, 12, 102, 288, "cylinder:24:12"},
        {"cube", 24, 12, 24, 36, "cube:24:12"},
        {"plane", 24, 12, 4, 6, "plane:24:12"},
        // Counts outside 3..256 segments and 2..128 rings are clamped before they key.
        {"sphere", 2, 0, 12, 36, "sphere:3:2"},
        {"torus", -5, 500, 516, 2304, "torus:3:128"},
        {"cylinder", 1000, 1, 1030, 3072, "cylinder:256:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto mesh = qf::primitiveMesh(c.name, c.segments, c.rings);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->key, c.key);
        EXPECT_EQ(mesh->vertices.size(), c.vertices);
        EXPECT_EQ(mesh->indices.size(), c.indices);
        // Every index must address a vertex, and every coordinate must stay within the half-unit
        // box around the origin, allowing a small float tolerance.
        EXPECT_LT(*std::max_element(mesh->indices.begin(), mesh->indices.end()), mesh->vertices.size());
        for (const qf::Vertex& v : mesh->vertices) {
            for (float p : v.position) {
                EXPECT_LE(std::abs(p), 0.5f + 1e-6f);
            }
        }
    }
}

TEST(PrimitiveMesh, CacheSharesOneMeshPerClampedKey) {
    EXPECT_EQ(qf::primitiveMesh("sphere", 24, 12), qf::primitiveMesh("sphere", 24, 12));
    // 1000 and 500 clamp to 256 and 128, so both calls land on the same cached pointer.
    EXPECT_EQ(qf::primitiveMesh("sphere", 1000, 500), qf::primitiveMesh("sphere", 256, 128));
    // The plane ignores its counts, but they still key it.
    const auto coarse = qf::primitiveMesh("plane", 3, 2);
    const auto fine = qf::primitiveMesh("plane", 24, 12);
    EXPECT_NE(coarse, fine);
    EXPECT_EQ(coarse->indices, fine->indices);
}

TEST(PrimitiveMesh, ConcurrentFirstRequestsShareOneMesh) {
    std::vector<std::shared_ptr<const qf::Mesh>> meshes(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own element; no other test in this file asks for 97 and 41, so
    // these are first requests racing on one key.
    for (auto& mesh : meshes) threads.emplace_back([&mesh] { mesh = qf::primitiveMesh("torus", 97, 41); });
    for (auto& thread : threads) thread.join();
    for (const auto& mesh : meshes) EXPECT_EQ(mesh, meshes.front());
}

TEST(PrimitiveMesh, SpherePolesAndCylinderSides) {
    const auto sphere = qf::primitiveMesh("sphere", 24, 12);
    EXPECT_FLOAT_EQ(sphere->vertices.front().position[1], -0.5f);
    EXPECT_FLOAT_EQ(sphere->vertices.back().position[1], 0.5f);

    const auto cylinder = qf::primitiveMesh("cylinder", 4, 2);
    // Side vertex 2j is at the bottom, 2j + 1 above it; then the bottom and the top cap.
    EXPECT_EQ(cylinder->vertices[6].position[1], -0.5f);
    EXPECT_EQ(cylinder->vertices[7].position[1], 0.5f);
    EXPECT_EQ(cylinder->vertices[6].position[0], cylinder->vertices[7].position[0]);
    const qf::Vertex& bottomCentre = cylinder->vertices[10];
    // The 4-segment cylinder has 10 side vertices, so 10 is the bottom centre, 11 to 15 are its
    // ring and 16 is the top centre.
    const qf::Vertex& topCentre = cylinder->vertices[16];
    EXPECT_EQ(bottomCentre.normal[1], -1.0f);
    EXPECT_EQ(topCentre.normal[1], 1.0f);
    EXPECT_EQ(topCentre.position[1], 0.5f);
}

TEST(PrimitiveMesh, NamesAreCaseSensitive) {
    try {
        qf::primitiveMesh("Cube", 24, 12);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported primitive: Cube");
    }
}

}  // namespace
