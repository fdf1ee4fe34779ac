// The scene compiler run as a program: scenes are written into the output folder, and a scene whose name
// would put its file outside it fails the run before anything is written.

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct sRun
{
    int exitCode = -1;
    std::string errors;
};

// Compiles a description of one scene of the given name, next to a good scene, into work/out.
sRun CompileScene(const qd7test::TempDir& work, const std::string& sceneName)
{
    const fs::path description = work.Path() / "scenes.resource";
    qd7test::WriteFile(description, "<resources><resource name=\"good\" type=\"scene_resource\"><object name=\"a\"/>"
                                    "</resource><resource name=\"" +
                                        sceneName +
                                        "\" type=\"scene_resource\"><object name=\"b\"/></resource></resources>");
    fs::create_directories(work.Path() / "out");
    const fs::path errors = work.Path() / "errors.txt";
    const std::string command = std::string(QD7_SCENE_COMPILER) + " compile '" + description.string() + "' '" +
                                (work.Path() / "out").string() + "' > /dev/null 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    sRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = qd7test::ReadFile(errors);
    return run;
}

TEST(SceneCompiler, WritesScenesIntoTheOutputFolder)
{
    qd7test::TempDir work;
    const sRun run = CompileScene(work, "second");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "out" / "good.scene"));
    EXPECT_TRUE(fs::is_regular_file(work.Path() / "out" / "second.scene"));
}

TEST(SceneCompiler, ANameThatLeavesTheOutputFolderIsRefused)
{
    qd7test::TempDir work;
    const std::string absolute = (work.Path() / "absolute").string();
    for (const std::string& name : {std::string("../escaped"), std::string("sub/../../escaped"),
                                    std::string("..\\escaped"), std::string(".."), absolute}) {
        SCOPED_TRACE(name);
        const sRun run = CompileScene(work, name);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("leads out of the output folder"), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(work.Path() / "escaped.scene"));
        EXPECT_FALSE(fs::exists(absolute + ".scene"));
        EXPECT_FALSE(fs::exists(work.Path() / "out" / "good.scene")) << "nothing is written";
    }
}

} // namespace
