#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/RegisterEveryClass.h"
#include "../../fuzz/ScenePlayCheck.h"

namespace magbeads {
namespace {

namespace fs = std::filesystem;

// The fuzzer's seed corpus, as the fuzzer plays it: every scene the game's checks pass plays a
// few seconds headless with the built-in player, and the engine refuses nothing of it.
TEST(SceneCorpusPlayTest, EveryCorpusSceneTheChecksPassPlaysWithoutARefusal) {
    fuzz::RegisterEveryClass();
    fs::path dir = fs::path(MAGBEADS_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "scene";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    int played = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!GameSceneLoader().CheckText(text.str()).empty())
            continue;
        std::ostringstream log;
        EXPECT_EQ(fuzz::BrokenPlay(text.str(), log), "") << file.filename();
        ++played;
    }
    EXPECT_GT(played, 0) << "some of the corpus is a whole game";
}

}  // namespace
}  // namespace magbeads
