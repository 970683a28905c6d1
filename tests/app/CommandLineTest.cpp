/*
 * Starts the real game executable as a child process and judges it from outside, by exit status,
 * standard output, error output and the log in its data folder. Tarvano builds the shell command
 * and collects the results, and ReadFile fetches what the run left on disk. Runs that get as far
 * as playing use a data folder inside a temporary one, so they do not share saves between tests.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace tv::test {
namespace {

struct Result {
    // Stays -1 when the command could not be started or its shell did not exit normally, so it
    // cannot pass for the expected 0 or 2.
    int status = -1;
    std::string out;
};

// Runs the game executable through the shell; stdout is captured, stderr goes to `errFile` when given.
Result Tarvano(const std::string& args, const std::string& env = "",
               const std::string& errFile = "/dev/null") {
    // The environment text goes in front as a shell assignment, giving "TARVANO_ASSETS=/x/assets
    // game --headless 2>err.txt". Nothing is quoted, so arguments and paths must hold no spaces or
    // shell characters.
    std::string cmd = env + " " + TARVANO_EXE + " " + args + " 2>" + errFile;
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    // Waits for the child to end, after its output has been read to the end. The result is a wait
    // status and not the exit code: on Linux an exit with 2 arrives as 512, and the macros turn it
    // back into 2.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A file that cannot be opened gives an empty string, so a search in it fails the test without
// throwing.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CommandLine, HelpVersionAndBadOptions) {
    Result help = Tarvano("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    Result version = Tarvano("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(version.out.rfind("tarvano ", 0), 0u);
    EXPECT_EQ(Tarvano("--frobnicate").status, 2);
    EXPECT_EQ(Tarvano("--frames minus").status, 2);
    TempDir dir;
    EXPECT_EQ(
        Tarvano("--headless --data-dir " + dir.path().string() + " --script /nonexistent/script.txt").status,
        2);
}

TEST(CommandLine, HeadlessScriptPrintsOneLinePerCommand) {
    TempDir dir;
    std::filesystem::path script = dir.path() / "s.txt";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(script) << "# a comment\n\nwaitscene 1_garage\nscene\nbogus\npref get cashAmount\nquit\n";
    Result r = Tarvano("--headless --seed 7 --data-dir " + (dir.path() / "data").string() + " --script " +
                       script.string());
    EXPECT_EQ(r.status, 0);
    // The comment and the blank line print nothing; the five commands print one line each. The
    // unknown command neither stops the script nor changes the exit status.
    EXPECT_EQ(r.out, "ok\n1_garage 1\nerror: unknown command 'bogus' (try 'help')\nint 2500\nok\n");
    EXPECT_NE(ReadFile(dir.path() / "data" / "tarvano.log").find("Scene '1_garage' loaded"),
              std::string::npos)
        << "the log goes to the data folder";
    Result frames = Tarvano("--headless --frames 5 --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(frames.status, 0);
}

// A broken data file the game cannot run without stops it at start with one message naming file and line,
// rather than a half catalogue (every saved car index shifts) or an empty world.
TEST(CommandLine, ABrokenCarCatalogueStopsTheGameWithOneMessage) {
    struct Case {
        const char* file;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"cars.json", "{\n  \"cars\": [\n    { \"name\": \"BROKEN\", }\n  ]\n}\n", "cars.json:3"},
        {"maps/2NormalFreeSorunsuzFinish.json", "{\n  \"roads\": [\n", "2NormalFreeSorunsuzFinish.json:3"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::path assets = dir.path() / "assets";
        // The whole asset folder is copied so that one file can be broken while the others stay
        // valid and the source tree is untouched.
        std::filesystem::copy(std::filesystem::path(TARVANO_SOURCE_DIR) / "assets", assets,
                              std::filesystem::copy_options::recursive);
        std::ofstream(assets / c.file) << c.text;
        std::string err = (dir.path() / "err.txt").string();
        Result r = Tarvano("--headless --frames 3 --data-dir " + (dir.path() / "data").string(),
                           "TARVANO_ASSETS=" + assets.string(), err);
        EXPECT_NE(r.status, 0) << c.file;
        std::string log = ReadFile(err);
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        // Log lines read "date time.ms level text".
        std::size_t errors = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string date, time, level;
            words >> date >> time >> level;
            // The comparison adds 1 or 0. A line with fewer than three words leaves level empty
            // and does not count.
            errors += level == "error";
        }
        EXPECT_EQ(errors, 1u) << log;
    }
}

// A folder where a file belongs is named for what it is, not reported as empty or unreadable.
TEST(CommandLine, AFolderWhereAFileBelongsIsSaidToBeAFolder) {
    TempDir dir;
    std::string err = (dir.path() / "err.txt").string();
    Result script = Tarvano(
        "--headless --data-dir " + (dir.path() / "data").string() + " --script " + dir.path().string(), "",
        err);
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(ReadFile(err).find("is a folder"), std::string::npos) << ReadFile(err);

    // Puts a folder where the save file belongs. Unlike the script case above, the run is expected
    // to log this and carry on to a normal exit.
    std::filesystem::create_directories(dir.path() / "data2" / "prefs.db");
    Result prefs = Tarvano("--headless --frames 3 --data-dir " + (dir.path() / "data2").string());
    EXPECT_EQ(prefs.status, 0);
    std::string log = ReadFile(dir.path() / "data2" / "tarvano.log");
    EXPECT_NE(log.find("prefs.db: it is a folder, not a file"), std::string::npos) << log;
}

TEST(CommandLine, EachRunKeepsThePreviousRunsLog) {
    TempDir dir;
    std::string data = (dir.path() / "data").string();
    // The two frame counts differ so that each log can be told from the other by its closing
    // message.
    ASSERT_EQ(Tarvano("--headless --frames 1 --seed 1 --data-dir " + data).status, 0);
    ASSERT_EQ(Tarvano("--headless --frames 2 --seed 2 --data-dir " + data).status, 0);
    EXPECT_NE(ReadFile(dir.path() / "data" / "tarvano.log.1").find("stopped after 1 frames"),
              std::string::npos);
    EXPECT_NE(ReadFile(dir.path() / "data" / "tarvano.log").find("stopped after 2 frames"),
              std::string::npos);
}

}  // namespace
}  // namespace tv::test
