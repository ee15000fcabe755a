// Collecting a project's assets into a new folder: what lands where, what is refused before
// anything is written, a copy that fails part way and a copy that differs from its original.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "AssetTestSupport.h"
#include "assets/CollectedFileCopy.h"
#include "assets/PathText.h"
#include "assets/ProjectCollection.h"

namespace qf {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::TempFolder;
using test::writeFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::StartsWith;

// Reads in binary mode, so bytes and line endings are compared exactly as stored.
std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Every file below `folder`, by its path relative to it (with "/"), and its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    // std::map keeps its keys sorted, so comparing against an expected map ignores the order in
    // which the directory walk visits files.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // The relative path becomes UTF-8 with '\' turned to '/'. Keys such as
        // "Assets/asset-1/models/m.obj" then match expectations written with forward slashes.
        std::string relative = utf8Text(entry.path().lexically_relative(folder));
        for (char& c : relative) {
            if (c == '\\') c = '/';
        }
        files[relative] = bytesOf(entry.path());
    }
    return files;
}

// A 2 x 2 image of one red level, so different levels give files with different bytes.
std::string png(uint8_t red) {
    const auto bytes = test::encodeImage(2, 2, test::solidRgba(2, 2, red, 0, 0));
    return std::string(bytes.begin(), bytes.end());
}

// One triangle whose MTL library is named by the given text, so a test chooses a relative or an
// absolute reference.
std::string triangleObj(const std::string& library) {
    return "mtllib " + library + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n";
}

std::string texturedMtl(const std::string& texture) {
    return "newmtl red\nKd 1 0 0\nmap_Kd " + texture + "\n";
}

// Flattens the result into (key, UTF-8 path) pairs, so gmock matchers can compare them in list
// order.
std::vector<std::pair<std::string, std::string>> pairsOf(const std::vector<CollectedAsset>& out) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const CollectedAsset& asset : out) pairs.emplace_back(asset.key, utf8Text(asset.path));
    return pairs;
}

class CollectAssets : public ::testing::Test {
protected:
    // A project below a folder with a non-ASCII name: two models in nested folders that
    // share one texture, and a footage file.
    CollectAssets() {
        writeFile(project / "models" / "m.obj", triangleObj("m.mtl"));
        // The MTL reaches the shared texture through "../". Collecting the model must therefore
        // carry the tex folder along with it.
        writeFile(project / "models" / "m.mtl", texturedMtl("../tex/sch\xC3\xB6n.png"));
        writeFile(project / "models" / "sub" / "n.obj", triangleObj("n.mtl"));
        // This model is one level deeper, so its common root with the texture is still the project
        // folder.
        writeFile(project / "models" / "sub" / "n.mtl", texturedMtl("../../tex/sch\xC3\xB6n.png"));
        writeFile(project / "tex" / u8"schön.png", png(200));
        writeFile(project / "footage" / u8"Füße.png", png(90));
    }

    TempFolder folder;
    // The project folder's name holds non-ASCII letters and CJK characters, so every path must
    // survive conversion to and from UTF-8.
    const fs::path project = folder / u8"Ærø 日本";
    // No fixture file is written under "out". Several tests check that this folder is still absent
    // after a refusal.
    const fs::path destination = folder / "out" / "Collected";
};

TEST_F(CollectAssets, CopiesEachAssetIntoItsOwnFolderKeepingTheLayoutBelowItsCommonRoot) {
    // The same clip is listed twice and is copied twice. The result keeps one entry per listed
    // asset, numbered in list order.
    const auto collected = collectAssets(
        {{"model-m", project / "models" / "m.obj"},
         {"model-n", project / "models" / "sub" / "n.obj"},
         {"clip", project / "footage" / u8"Füße.png"},
         {"clip", project / "footage" / u8"Füße.png"}},
        destination);

    EXPECT_THAT(pairsOf(collected),
                ElementsAre(Pair("model-m", "Assets\\asset-1\\models\\m.obj"),
                            Pair("model-n", "Assets\\asset-2\\models\\sub\\n.obj"),
                            Pair("clip", "Assets\\asset-3\\Füße.png"),
                            Pair("clip", "Assets\\asset-4\\Füße.png")));
    const std::string m = "Assets/asset-1/";
    const std::string n = "Assets/asset-2/";
    const std::map<std::string, std::string> expected{
        {m + "models/m.obj", bytesOf(project / "models" / "m.obj")},
        {m + "models/m.mtl", bytesOf(project / "models" / "m.mtl")},
        {m + "tex/sch\xC3\xB6n.png", bytesOf(project / "tex" / u8"schön.png")},
        {n + "models/sub/n.obj", bytesOf(project / "models" / "sub" / "n.obj")},
        {n + "models/sub/n.mtl", bytesOf(project / "models" / "sub" / "n.mtl")},
        {n + "tex/sch\xC3\xB6n.png", bytesOf(project / "tex" / u8"schön.png")},
        {"Assets/asset-3/Füße.png", bytesOf(project / "footage" / u8"Füße.png")},
        {"Assets/asset-4/Füße.png", bytesOf(project / "footage" / u8"Füße.png")},
    };
    // Exactly these files exist: each model folder gets its own copy of the shared texture, and
    // nothing else is written.
    EXPECT_EQ(filesBelow(destination), expected);
}

TEST_F(CollectAssets, AnEmptyListMakesTheFolderAndNothingInIt) {
    // An empty list still creates the destination and returns no entries.
    EXPECT_THAT(collectAssets({}, destination), IsEmpty());
    ASSERT_TRUE(fs::is_directory(destination));
    EXPECT_TRUE(fs::is_empty(destination));
}

TEST_F(CollectAssets, AnExistingDestinationIsRefusedAndLeftAsItWas) {
    const std::vector<ProjectAsset> assets{{"clip", project / "footage" / u8"Füße.png"}};
    // Even an empty folder that already exists is refused, and it stays empty.
    fs::create_directories(destination);
    EXPECT_EQ(errorOf([&] { collectAssets(assets, destination); }),
              "Collect into a new folder to preserve existing files");
    EXPECT_TRUE(fs::is_empty(destination));

    const fs::path file = folder / "taken.txt";
    writeFile(file, std::string("mine"));
    // A plain file at the destination path is refused too, and its bytes are left unchanged.
    EXPECT_EQ(errorOf([&] { collectAssets(assets, file); }),
              "Collect into a new folder to preserve existing files");
    EXPECT_EQ(bytesOf(file), "mine");
}

// Each of these is found while planning, so not even the destination folder is made, though
// a good asset comes first.
TEST_F(CollectAssets, RefusalsFoundWhilePlanningWriteNothing) {
    const fs::path good = project / "footage" / u8"Füße.png";
    const fs::path gone = project / "footage" / "gone.png";

    // The comment line holds a drive path after a tab. The expected message shows that such a path
    // is refused even inside an OBJ comment.
    writeFile(project / "abs" / "comment.obj",
              "# exported from\tD:\\work\\scene\n" + triangleObj("plain.mtl"));
    writeFile(project / "abs" / "plain.mtl", std::string("newmtl red\nKd 1 0 0\n"));
    // A texture named by drive letter in an upper-case .MTL of an upper-case .OBJ.
    writeFile(folder / "plain" / "t.png", png(30));
    writeFile(project / "abs" / "UPPER.OBJ", triangleObj("UPPER.MTL"));
    // The MTL names its texture by the absolute UTF-8 path of a file outside the project.
    writeFile(project / "abs" / "UPPER.MTL", texturedMtl(utf8Text(folder / "plain" / "t.png")));
    // A decoded path with a NUL: Win32 would read only "Füße.png", which exists.
    fs::path cutShort = good;
    // Appending a NUL and more text gives a path that does not exist as a whole, although its text
    // up to the NUL names the good file.
    cutShort += std::wstring(1, L'\0') + L"x.png";

    // In the missing-dependency message the NUL appears as %00. The absolute-reference message
    // names the file that holds the reference, which is UPPER.MTL rather than the .OBJ.
    const struct {
        fs::path file;
        std::string message;
    } cases[] = {
        {gone, "Missing dependency: " + utf8Text(fs::weakly_canonical(gone))},
        {project / "abs" / "comment.obj",
         "Use relative texture and MTL references before collecting comment.obj"},
        {project / "abs" / "UPPER.OBJ",
         "Use relative texture and MTL references before collecting UPPER.MTL"},
        {cutShort, "Missing dependency: " + utf8Text(good) + "%00x.png"},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(utf8Text(refusal.file.filename()));
        EXPECT_EQ(errorOf([&] {
                      // The good asset comes first, so the refusal shows that every asset is
                      // planned before anything is copied.
                      collectAssets({{"good", good}, {"bad", refusal.file}}, destination);
                  }),
                  refusal.message);
        // After each refusal, not even the destination folder exists.
        EXPECT_FALSE(fs::exists(destination));
    }
}

TEST_F(CollectAssets, ADriveLetterGluedToOtherTextIsNoReference) {
    // The drive letter follows '=', not a blank, so this does not count as an absolute reference
    // and collection succeeds.
    writeFile(project / "glued" / "g.obj", "# path=C:\\elsewhere\n" + triangleObj("g.mtl"));
    writeFile(project / "glued" / "g.mtl", std::string("newmtl red\nKd 1 0 0\n"));
    const auto collected = collectAssets({{"g", project / "glued" / "g.obj"}}, destination);
    EXPECT_THAT(pairsOf(collected), ElementsAre(Pair("g", "Assets\\asset-1\\g.obj")));
}

// Holds a file open without sharing, as another program may.
class LockedFile {
public:
    // Share mode 0 denies any other open of the file while the handle lives. A failed open leaves
    // INVALID_HANDLE_VALUE, which locked() reports.
    explicit LockedFile(const fs::path& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    // Closes the handle only when the open succeeded.
    ~LockedFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    bool locked() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

TEST_F(CollectAssets, ACopyThatFailsPartWayNamesTheFileAndKeepsWhatWasCopied) {
    const fs::path locked = project / "footage" / "locked.png";
    writeFile(locked, png(10));
    // The lock is held for the whole call, so the second asset fails after the first has already
    // been copied.
    const LockedFile lock(locked);
    ASSERT_TRUE(lock.locked());

    // The message names the canonical path of the source and the reason the copy failed.
    EXPECT_EQ(errorOf([&] {
                  collectAssets({{"first", project / "footage" / u8"Füße.png"},
                                 {"second", locked}},
                                destination);
              }),
              "Cannot copy " + utf8Text(fs::weakly_canonical(locked)) + ": Permission denied");
    const auto files = filesBelow(destination);
    // The first asset's copy is left in place, not removed.
    EXPECT_EQ(files.at("Assets/asset-1/Füße.png"), bytesOf(project / "footage" / u8"Füße.png"));
}

// A copy already in the collection folder is proven as a fresh one is: one that a full disk
// cut short, or one made before its original changed, is named with what differs and
// removed; the original stays as it was.
TEST(CollectedFileCopy, RemovesACopyThatDiffersAndNamesTheFileAndTheDifference) {
    TempFolder folder;
    const fs::path original = folder / "tex" / u8"schön.png";
    const fs::path target = folder / "Collected" / u8"schön.png";
    // The bytes follow i mod 251, and 251 does not divide 65536, so the 64 KiB blocks of these
    // 200,000 bytes differ from one another.
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    std::string changed = bytes;
    // One bit is flipped at offset 150000, in the third block, so the difference is found only
    // after two equal blocks.
    changed[150000] ^= 1;
    const std::string failed =
        "Collected asset byte verification failed for " + utf8Text(original) + ": ";
    const std::string fine = "(no error)";
    const struct {
        const char* name;
        std::optional<std::string> copy;
        std::string error;
    } cases[] = {
        {"no copy yet", std::nullopt, fine},
        {"a good copy", bytes, fine},
        {"cut short", bytes.substr(0, 70000), failed + "the copy holds 70000 bytes, the original 200000"},
        {"original changed", changed, failed + "the copy and the original first differ at offset 150000"},
    };
    writeFile(original, bytes);
    fs::create_directories(target.parent_path());
    CopyVerifier verifier;
    // One verifier serves every case in turn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no copy; removing a file that is missing just returns false.
        fs::remove(target);
        if (c.copy) writeFile(target, *c.copy);
        EXPECT_EQ(errorOf([&] { copyCollectedFile(original, target, verifier); }), c.error);
        // A missing or good copy ends up holding the original's bytes, while a copy that differs
        // is deleted.
        if (c.error == fine) {
            EXPECT_EQ(bytesOf(target), bytes);
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
        // The original is unchanged in every case.
        EXPECT_EQ(bytesOf(original), bytes);
    }
}

TEST(CollectedFileCopy, SaysWhenACopyThatFailsCannotBeRemoved) {
    TempFolder folder;
    const fs::path original = folder / "a.png";
    const fs::path target = folder / "Collected" / "a.png";
    writeFile(original, std::string("abc"));
    // The copy already equals the original. The lock stops the verifier from opening it and also
    // stops its removal, so one message names both problems.
    writeFile(target, std::string("abc"));
    const LockedFile lock(target);
    ASSERT_TRUE(lock.locked());
    CopyVerifier verifier;
    // Only the start is matched, because the reason for the failed removal follows it.
    EXPECT_THAT(errorOf([&] { copyCollectedFile(original, target, verifier); }),
                StartsWith("Collected asset byte verification failed for " + utf8Text(original) +
                           ": the copy cannot be opened; the copy cannot be removed: "));
}

}  // namespace
}  // namespace qf
