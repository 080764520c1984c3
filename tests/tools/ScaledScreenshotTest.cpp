// The three editors drawn by `velda screenshot --scale` at 1, 1.5 and 2, both pages: the window
// size follows the scale exactly, scale 1 gives the pictures the editors have always shown (golden
// images), and larger scales show the same editor drawn anew at their density, not enlarged.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/ToolRunner.h"

namespace velda::test {
namespace {

#ifdef _WIN32
constexpr const char* kLibrarySuffix = ".dll";
#else
constexpr const char* kLibrarySuffix = ".so";
#endif

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

bool load(const std::string& path, Picture& picture)
{
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) return false;
    picture.rgba.assign(data, data + size_t(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return true;
}

struct Editor {
    const char* product;
    int width, height;  // logical
};

const Editor kEditors[] = {{"Emberline2", 450, 460}, {"Emberline", 450, 460}, {"Cindermote", 450, 377}};
const char* const kPages[] = {"main", "settings"};
const double kScales[] = {1.0, 1.5, 2.0};

class ScaledScreenshots : public ::testing::Test {
protected:
    // The editor at `scale`, or an empty picture after a failure reported here.
    Picture shoot(const Editor& editor, const char* page, double scale)
    {
        const std::string plugin = pluginFile(std::string("Velda") + editor.product + kLibrarySuffix);
        if (!fileExists(plugin)) {
            ADD_FAILURE() << plugin << " is not built";
            return {};
        }
        char scaleText[16];
        std::snprintf(scaleText, sizeof scaleText, "%g", scale);
        const std::filesystem::path out =
            std::filesystem::temp_directory_path() /
            (std::string("velda-scaled-") + editor.product + "-" + page + "-" + scaleText + ".png");
        const ToolResult result =
            runVelda({"screenshot", plugin, nativePath(out), "--page", page, "--scale", scaleText});
        Picture picture;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(load(out.string(), picture)) << out;
        std::filesystem::remove(out);
        return picture;
    }
};

// Mean difference per channel between the 1x picture and the scaled one sampled at each 1x pixel's centre.
double meanDifference(const Picture& single, const Picture& scaled, double scale)
{
    double sum = 0;
    for (int y = 0; y < single.height; ++y)
        for (int x = 0; x < single.width; ++x) {
            const uint8_t* a = single.at(x, y);
            const uint8_t* b = scaled.at(int((x + 0.5) * scale), int((y + 0.5) * scale));
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
        }
    return sum / (3.0 * single.width * single.height);
}

// Steps between horizontal neighbours of more than a third of full scale (summed over R, G, B), split
// by where they fall: inside a 2-pixel pair (x even) or between pairs. Enlarging by pixel doubling
// leaves no step inside pairs, smoothing leaves few strong steps at all.
struct Steps {
    int insidePairs = 0, betweenPairs = 0;
    int total() const { return insidePairs + betweenPairs; }
};

Steps strongSteps(const Picture& p)
{
    Steps steps;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x + 1 < p.width; ++x) {
            const uint8_t *a = p.at(x, y), *b = p.at(x + 1, y);
            if (std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) + std::abs(int(a[2]) - int(b[2])) >
                255)
                ++(x % 2 == 0 ? steps.insidePairs : steps.betweenPairs);
        }
    return steps;
}

TEST_F(ScaledScreenshots, EachScaleHasItsExactSizeAndShowsTheSameEditor)
{
    for (const Editor& editor : kEditors)
        for (const char* page : kPages) {
            SCOPED_TRACE(std::string(editor.product) + " " + page);
            Picture golden;
            const char* source = std::getenv("VELDA_SOURCE_DIR");
            ASSERT_NE(source, nullptr);
            ASSERT_TRUE(
                load(std::string(source) + "/tests/tools/golden/" + editor.product + "-" + page + ".png", golden));
            Picture single;
            for (double scale : kScales) {
                SCOPED_TRACE(scale);
                const Picture shot = shoot(editor, page, scale);
                ASSERT_EQ(shot.width, std::lround(editor.width * scale));
                ASSERT_EQ(shot.height, std::lround(editor.height * scale));
                if (scale == 1.0) {
                    EXPECT_TRUE(shot.rgba == golden.rgba) << "scale 1 draws every pixel as before";
                    single = shot;
                    continue;
                }
                EXPECT_LT(meanDifference(single, shot, scale), 14.0) << "the same editor";
                if (scale == 2.0) {
                    // Edges twice as long in pixels, each as steep as at 1x.
                    const Steps doubled = strongSteps(shot), original = strongSteps(single);
                    EXPECT_GT(doubled.total(), 3 * original.total() / 2) << "edges as sharp as at 1x";
                    EXPECT_GT(doubled.insidePairs, doubled.total() / 4) << "not pixel-doubled";
                }
            }
        }
}

TEST_F(ScaledScreenshots, ScalesOutsideOneToTwoAreRefused)
{
    const std::string plugin = pluginFile(std::string("VeldaCindermote") + kLibrarySuffix);
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "velda-scaled-refused.png";
    for (const char* bad : {"0.5", "3", "x"}) {
        EXPECT_EQ(runVelda({"screenshot", plugin, nativePath(out), "--scale", bad}).exitCode, 2) << bad;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
}  // namespace velda::test
