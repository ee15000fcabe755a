// Model paths from records resolved against the project file's folder.
#include "host/ModelPath.h"
#include "simulator/project/SceneBuilder.h"
#include "support/ErrorOf.h"
#include "support/ModuleFixture.h"

namespace {

class ModelPathTest : public qftest::ModuleFixture {
protected:
    // Loads an empty scene whose project file has the given path; the empty path is the unsaved
    // case of the next test.
    void saveAs(const std::string& path) {
        sim::SceneBuilder scene;
        scene.projectPath(path);
        simulator.setProject(scene.project());
    }
};

// With the project at D:\p\x.aep, drive-rooted, forward-slash and UNC paths come back unchanged,
// relative ones are appended to D:\p keeping their separators and ".." segments, and a
// root-relative path takes the project's drive, giving D:\root.obj; multibyte UTF-8 input comes
// back as the matching wide character.
TEST_F(ModelPathTest, AbsolutePathsStayAndOthersJoinTheProjectFolder) {
    saveAs("D:\\p\\x.aep");
    struct Case {
        std::string path;
        std::wstring resolved;
    };
    const Case cases[] = {
        {"D:\\a.obj", L"D:\\a.obj"},
        {"e:/models/a.obj", L"e:/models/a.obj"},
        {"\\\\server\\share\\a.obj", L"\\\\server\\share\\a.obj"},
        {"//server/share/a.obj", L"//server/share/a.obj"},
        {"models\\a.obj", L"D:\\p\\models\\a.obj"},
        {"models/caf\xC3\xA9.glb", L"D:\\p\\models/caf\u00E9.glb"},
        {"..\\shared\\a.obj", L"D:\\p\\..\\shared\\a.obj"},
        {"\\root.obj", L"D:\\root.obj"},
        // A drive without its root is relative: on the project's drive it joins the project
        // folder, on another it keeps its own drive.
        {"D:a.obj", L"D:\\p\\a.obj"},
        {"D:models\\a.obj", L"D:\\p\\models\\a.obj"},
        {"E:drive.obj", L"E:drive.obj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(qf::resolveModelPath(c.path).wstring(), c.resolved);
    }
}

// With no saved path a relative path throws, while an absolute one returns at once; the unchanged
// project-suite acquisition count shows the project was never asked.
TEST_F(ModelPathTest, AnUnsavedProjectRefusesRelativePathsButNotAbsoluteOnes) {
    saveAs("");
    EXPECT_EQ(qftest::errorOf([] { qf::resolveModelPath("models\\a.obj"); }),
              "Save the project before using collected model paths");
    const int asked = host().suites.acquisitions("AEGP Proj Suite");
    EXPECT_EQ(qf::resolveModelPath("D:\\a.obj").wstring(), L"D:\\a.obj");
    EXPECT_EQ(host().suites.acquisitions("AEGP Proj Suite"), asked) << "an absolute path asks nothing";
}

}  // namespace
