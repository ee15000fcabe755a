/*
 * Checks the OBJ workload count that guards importing against a plain line-by-line reference
 * count. measureObjWorkload must count positions, triangles and polygon work the same way for
 * every chunk size it reads in. The vector and word-wise byte classifiers it relies on must agree
 * bit for bit. BudgetedObjStream must pass a text within the budget through whole. When the text
 * is over, it must stop before the point where the budget was exceeded and throw the budget's
 * message, putting the polygon message ahead of the position one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>
#include <string>

#include "AssetTestSupport.h"
#include "assets/BudgetedObjStream.h"
#include "assets/ObjBudget.h"
#include "assets/ObjByteMasks.h"

namespace qf {
namespace {

using test::errorOf;

// The span views the string's bytes without copying them, so the string must outlive it.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The workload counted one line at a time, as the parser reads lines.
ObjWorkload countLineByLine(const std::string& text) {
    // The rules: a line is a run with no \n or \r, and leading blanks are skipped. A keyword
    // counts only as one letter followed by a blank, so "vt" and "fo" count as nothing. A face's
    // corners are the words after the f, up to the line end or the first NUL. For example, "f 1 2
    // 3 4 5" has 5 corners, which give 3 triangles and 25 polygon work.
    ObjWorkload counts;
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && !isLineEnd(text[end])) ++end;
        size_t head = start;
        while (head < end && isBlank(text[head])) ++head;
        // head + 1 < end requires the blank after the keyword to lie inside the line; a lone "f"
        // at a line end counts nothing.
        if (head + 1 < end && isBlank(text[head + 1])) {
            if (text[head] == 'v') ++counts.positions;
            if (text[head] == 'f') {
                // find returns npos when there is no NUL, and min then keeps the line end.
                const size_t stop = std::min(end, text.find('\0', head + 1));
                uint64_t corners = 0;
                // text[head + 1] is known to be blank, so starting at head + 2 lets the first
                // corner count. A corner is a non-blank byte that follows a blank.
                for (size_t i = head + 2; i < stop; ++i) corners += !isBlank(text[i]) && isBlank(text[i - 1]);
                if (corners >= 3) counts.triangles += corners - 2;
                // Triangles and quads add no polygon work; only faces past 4 corners cost corners
                // squared.
                if (corners > 4) counts.polygonWork += corners * corners;
            }
        }
        // A run of line ends is skipped as one, so "\r\n" and empty lines start no extra line.
        start = end;
        while (start < text.size() && isLineEnd(text[start])) ++start;
    }
    return counts;
}

// Text made of the pieces OBJ lines are made of, in any order: lines begin and end anywhere,
// faces run across the 64-byte blocks the scan reads and the chunks it counts.
std::string randomObjText(std::mt19937& random) {
    // The NUL piece is built with std::string(1, '\0') because the literal "\0" would give an
    // empty string.
    static const std::string pieces[] = {"v ", "f ", "vt ", "fo ", " ", "\t", "\n", "\r", "\r\n",
                                         std::string(1, '\0'), "1", "2/3", "-4//5", "x"};
    std::string text;
    const size_t count = random() % 160;
    for (size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    return text;
}

// Lines with long runs of leading and inner blanks, so that a line's first word, a face's
// corners and its end fall on every byte of a 64-byte block.
std::string randomObjLines(std::mt19937& random) {
    static const std::string heads[] = {"v", "f", "vt", "f", "#"};
    // The NUL ending hides the "1 2" after it from the corner count. The empty ending runs this
    // line into the next head.
    static const std::string ends[] = {"\n", "\r\n", "\r", std::string(1, '\0') + "1 2\n", ""};
    std::string text;
    for (size_t line = random() % 8; line > 0; --line) {
        // Up to 139 leading spaces or tabs push the keyword anywhere within a 64-byte block.
        text += std::string(random() % 140, random() % 2 ? ' ' : '\t') + heads[random() % 5];
        for (size_t word = random() % 7; word > 0; --word) {
            text += std::string(1 + random() % 70, ' ') + std::to_string(random() % 100);
        }
        text += ends[random() % 5];
    }
    return text;
}

TEST(ObjBudget, CountsLinesAsTheParserReadsThemWhereverChunksAndBlocksEnd) {
    std::mt19937 random(18);
    // For example, "f" followed by 300 spaces and 7 corners counts 5 triangles and 49 polygon
    // work. The test depends on that face being found 300 bytes after its keyword.
    std::vector<std::string> texts = {"", "v 1 2 3", "f 1 2 3 4 5", "  f\t1 2 3\r\nv 0\n\n\tv x",
                                      "f" + std::string(300, ' ') + "1 2 3 4 5 6 7\nv 1\n",
                                      // A face to the very end of a whole block.
                                      "f 1 2 3" + std::string(57, ' '), "v 1\nf 1 2 3 4 5 6" + std::string(113, '7')};
    for (int i = 0; i < 300; ++i) texts.push_back(randomObjText(random));
    for (int i = 0; i < 300; ++i) texts.push_back(randomObjLines(random));
    for (const std::string& text : texts) {
        const ObjWorkload expected = countLineByLine(text);
        // The chunk sizes fall below, inside, at and just past the 64-byte block, plus one larger
        // than any text here.
        for (size_t chunkBytes : {size_t{1}, size_t{7}, size_t{64}, size_t{65}, size_t{1} << 20}) {
            const ObjWorkload counted = measureObjWorkload(bytesOf(text), chunkBytes);
            // ASSERT stops at the first mismatch, and the message prints the chunk size and the
            // text.
            ASSERT_EQ(counted.positions, expected.positions) << chunkBytes << " " << testing::PrintToString(text);
            ASSERT_EQ(counted.triangles, expected.triangles) << chunkBytes << " " << testing::PrintToString(text);
            ASSERT_EQ(counted.polygonWork, expected.polygonWork) << chunkBytes << " " << testing::PrintToString(text);
        }
    }
}

TEST(ObjBudget, FindsTheSameBytesSixteenAndEightAtATime) {
    std::mt19937 random(64);
    uint8_t block[64];
    for (int round = 0; round < 2000; ++round) {
        for (size_t i = 0; i < sizeof block; ++i) {
            // Every byte value, and blocks thick with the ones looked for.
            block[i] = round < 4 ? uint8_t(64 * round + i) : round % 2 ? uint8_t(random())
                                                                        : uint8_t("\n\r \tvf\0x"[random() % 8]);
        }
        const ObjByteMasks vectors = classifyObjBytes(block);
        const ObjByteMasks words = classifyObjBytesByWords(block);
        for (size_t i = 0; i < sizeof block; ++i) {
            const uint64_t bit = uint64_t{1} << i;
            const uint8_t c = block[i];
            // Bit i of each mask must be set exactly when byte i belongs to that class, checked
            // here for the vector classifier.
            ASSERT_EQ(bool(vectors.lineEnd & bit), c == '\n' || c == '\r') << round << " " << i;
            ASSERT_EQ(bool(vectors.blank & bit), c == ' ' || c == '\t') << round << " " << i;
            ASSERT_EQ(bool(vectors.nul & bit), c == 0) << round << " " << i;
            ASSERT_EQ(bool(vectors.v & bit), c == 'v') << round << " " << i;
            ASSERT_EQ(bool(vectors.f & bit), c == 'f') << round << " " << i;
        }
        // The word-at-a-time classifier must then equal the vector one in every mask.
        ASSERT_EQ(std::memcmp(&vectors, &words, sizeof vectors), 0) << round;
    }
}

// One face of 20,000 corners: far past the triangulation budget on its own.
std::string hugePolygon() {
    // Corners cycle through 1, 2, 3, so every index is valid in a three-position file. The face
    // alone gives 19,998 triangles and 20,000² = 400,000,000 polygon work.
    std::string face = "f";
    for (int corner = 0; corner < 20000; ++corner) face += " " + std::to_string(corner % 3 + 1);
    return face + "\n";
}

std::string positions(size_t count) {
    std::string text;
    text.reserve(count * 8);
    // Each line is exactly 8 bytes, so count lines take count × 8 bytes; the test relies on this
    // when bounding how much text was read.
    for (size_t i = 0; i < count; ++i) text += "v 0 0 0\n";
    return text;
}

// What a reader gets of the text before the stream ends or throws, and what it threw.
struct Reading {
    std::string text;
    // Stays at "(no error)" when the stream ends without throwing, which tells that apart from an
    // empty message.
    std::string error = "(no error)";
};

Reading readAll(const std::string& text) {
    Reading reading;
    BudgetedObjStream stream(bytesOf(text));
    try {
        // get returns int, so eof stays distinct from every byte value, NUL and 0xFF included.
        for (int c; (c = stream.get()) != std::char_traits<char>::eof();) reading.text += char(c);
    } catch (const std::runtime_error& e) {
        // The text gathered before the throw is kept, so tests can measure how far the reader got.
        reading.error = e.what();
    }
    return reading;
}

TEST(BudgetedObjStream, HandsOverATextWithinTheBudgetWhole) {
    // 200,003 positions and one triangle stay within every budget.
    const std::string text = positions(200000) + "vt 0 0\nf 1 2 3\n" + positions(3);
    const Reading reading = readAll(text);
    EXPECT_EQ(reading.error, "(no error)");
    // EXPECT_TRUE keeps a failure from printing both 1.6-megabyte texts.
    EXPECT_TRUE(reading.text == text);
    EXPECT_EQ(readAll("").text, "");
}

TEST(BudgetedObjStream, NeverHandsOverTextPastThePointWhereTheBudgetWasExceeded) {
    const std::string polygonFirst = hugePolygon() + positions(100000);
    const Reading polygon = readAll(polygonFirst);
    EXPECT_EQ(polygon.error, "OBJ polygons are too large to triangulate. Export triangles or quads");
    // The polygon is on the first line, so the budget is over before any byte could be handed
    // over.
    EXPECT_EQ(polygon.text.size(), 0u);

    const std::string overPositions = positions(kMaxObjPositions + 1) + "f 1 2 3\n";
    const Reading positionsRead = readAll(overPositions);
    EXPECT_EQ(positionsRead.error, "OBJ exceeds 3 million source vertices");
    // Only text up to the last allowed position line reaches the reader; the positions before that
    // point do get through.
    EXPECT_LE(positionsRead.text.size(), kMaxObjPositions * 8);
    EXPECT_GT(positionsRead.text.size(), 0u);

    // Over the positions first, but the whole text is judged: the polygon message goes first.
    const Reading both = readAll(overPositions + hugePolygon());
    // The positions were exceeded earlier in the text, yet the polygon message is the one
    // reported.
    EXPECT_EQ(both.error, "OBJ polygons are too large to triangulate. Export triangles or quads");
    EXPECT_LE(both.text.size(), kMaxObjPositions * 8);
}

TEST(BudgetedObjStream, ReportsTheBudgetOverWhateverElseStoppedTheReader) {
    const std::string over = hugePolygon();
    BudgetedObjStream stream(bytesOf(over));
    // checkBudget judges the whole text even though nothing has been read from the stream.
    EXPECT_EQ(errorOf([&] { stream.checkBudget(); }),
              "OBJ polygons are too large to triangulate. Export triangles or quads");
    const std::string within = "v 0 0 0\nf 1 1 1\n";
    BudgetedObjStream read(bytesOf(within));
    // "f 1 1 1" has three corners, so it counts one triangle even though all three name the same
    // position.
    EXPECT_EQ(read.checkBudget().triangles, 1u);
}

}  // namespace
}  // namespace qf
