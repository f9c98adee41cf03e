/*
 * Runs the scene loader over the fuzzer's seed files and over a table of hostile inputs, and
 * checks both with the same rule the fuzzer uses. Load puts each text into a new scene and returns
 * a description of any broken promise, so an empty string means the loader kept its word whether
 * it accepted or refused the text. The table then also pins the place and the reason given for
 * each refusal. All component classes must be registered first, which the suite set-up does once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/RegisterEveryClass.h"
#include "../../fuzz/SceneInputCheck.h"
#include "scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;
using magbeads::SceneLoader;
using magbeads::SceneLoadResult;

/// The fuzzer's seed corpus: real scene fragments, sound and hostile.
fs::path CorpusDir() {
    return fs::path(MAGBEADS_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "scene";
}

// Binary mode hands the loader the exact bytes of the file, with no line ending translated on the
// way.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneCorpusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { magbeads::fuzz::RegisterEveryClass(); }

    /// Loads `text` into a fresh scene and returns what the loader promised but did not keep.
    static std::string Load(std::string_view text, SceneLoadResult& result) {
        engine::Scene scene;
        result = SceneLoader().LoadText(text, scene);
        return magbeads::fuzz::BrokenPromise(text, result, scene);
    }
};

TEST_F(SceneCorpusTest, EveryCorpusFileLoadsOrIsRefusedWithProblemsThatSayWhereAndWhat) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CorpusDir())) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes failures appear in the same order on each run.
    std::sort(files.begin(), files.end());
    // Without a minimum count, an empty directory would let the loop below pass without checking
    // anything.
    ASSERT_GE(files.size(), 20u) << CorpusDir();

    int loaded = 0;
    for (const fs::path& file : files) {
        SceneLoadResult result;
        EXPECT_EQ(Load(ReadFile(file), result), "") << file.filename();
        loaded += result.Ok() ? 1 : 0;
    }
    EXPECT_GT(loaded, 0) << "some of the corpus is sound, so the fuzzer starts from real scenes";
    EXPECT_LT(loaded, static_cast<int>(files.size())) << "and some is refused";
}

TEST_F(SceneCorpusTest, InputsTheFuzzerFoundAreRefusedWithTheirPlaceAndReason) {
    struct Case {
        const char* text;
        const char* pointer;  // "" when the place is a line and column
        int line, column;
        const char* says;
    };
    // Syntax-level failures carry a line and column and no pointer: in the first row column 41 is
    // the first digit of 1e999. Failures of a well-formed value carry a pointer and leave line and
    // column at 0. 1e300 is such a value, since it fits a double but not a float, whose limit is
    // about 3.4e38.
    const Case cases[] = {
        // A number past a double's range used to be one whole-file line with the parser's tag.
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "", 1, 41,
         "number overflow parsing '1e999'"},
        {"{\n  \"objects\": [\n    -123e99999 ]}", "", 3, 5, "number overflow"},
        // Past a float's range: converting it was undefined behaviour.
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", "/objects/0/position/0", 0,
         0, "number is too large for a float"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Image", "color": [0, 1e39, 0]}]}]})",
         "/objects/0/components/0/color/1", 0, 0, "number is too large for a float"},
        // Unsigned 64-bit values used to wrap round to small negative numbers and be taken.
        {R"({"objects": [{"name": "A", "components": [{"class": "Canvas", "sortingOrder": 18446744073709551615}]}]})",
         "/objects/0/components/0/sortingOrder", 0, 0, "integer does not fit 32 bits"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Text", "alignment": 18446744073709551615}]}]})",
         "/objects/0/components/0/alignment", 0, 0, "value 18446744073709551615 is out of range"},
        {R"({"objects": [{"name": "A", "layer": 9223372036854775808}]})", "/objects/0/layer", 0, 0,
         "integer does not fit 32 bits"},
    };
    for (const Case& c : cases) {
        SceneLoadResult result;
        EXPECT_EQ(Load(c.text, result), "") << c.text;
        ASSERT_EQ(result.problems.size(), 1u) << c.text;
        const magbeads::SceneProblem& problem = result.problems.front();
        EXPECT_EQ(problem.pointer, c.pointer) << c.text;
        EXPECT_EQ(problem.line, c.line) << c.text;
        EXPECT_EQ(problem.column, c.column) << c.text;
        // Only a part of the message has to match, so a row can name just the words that matter.
        EXPECT_NE(problem.message.find(c.says), std::string::npos)
            << c.text << "\n  says: " << problem.message;
        // The JSON library's own exception tag must not leak into text meant for the reader.
        EXPECT_EQ(problem.message.find("json.exception"), std::string::npos) << problem.message;
    }
}

}  // namespace
