// Golden renders of every factory program: the hash of the 32-bit output must be the same on
// every platform and build. VELDA_UPDATE_GOLDEN=1 rewrites tests/golden/cindermote.txt.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cindermote/CindermoteParameters.h"
#include "tests/cindermote/CindermoteFixture.h"

using namespace velda::cindermote;
using velda::test::Stereo;
using velda::test::TinyLcg;

namespace {

// Noise bursts of changing level, a full-scale square and silence, with a shared part so that
// linked and unlinked detection differ.
Stereo goldenSignal(float rate)
{
    // 0.6 seconds gives 26460 frames at 44100 Hz. Eight segments of 3307 frames leave 4 frames
    // over, which the clamp on the next lines folds into segment 7.
    const size_t frames = (size_t)(rate * 0.6f);
    TinyLcg common(12345), left(777), right(4242);
    Stereo s = velda::test::silence(frames);
    const float levels[] = {0.05f, 0.5f, 1.0f, 0.25f, 2.0f, 0.125f, 0.0f, 0.75f};
    const size_t segment = frames / 8;
    for (size_t i = 0; i < frames; ++i) {
        // The clamp keeps the index into the eight levels in range for the leftover frames.
        const size_t part = i / segment < 8 ? i / segment : 7;
        const float c = common.next();
        float l = (c * 0.75f + left.next() * 0.25f) * levels[part];
        // The right channel uses the level three segments ahead, so segment 0 has 0.05 on the left
        // and 0.25 on the right.
        float r = (c * 0.5f + right.next() * 0.5f) * levels[(part + 3) % 8];
        // Segment 6 has level 0 on the left, but the square overrides both channels, flipping sign
        // every 97 frames.
        if (part == 6) l = r = ((i / 97) % 2 ? 1.0f : -1.0f);  // full-scale square
        s.left[i] = l;
        s.right[i] = r;
    }
    return s;
}

// A 64-bit FNV-1a hash over each float's bit pattern, taken byte by byte from the low byte up,
// left then right for each frame. The shifts make the byte order fixed on every platform.
uint64_t fnv1a(const Stereo& out)
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    };
    for (size_t i = 0; i < out.size(); ++i) {
        add(out.left[i]);
        add(out.right[i]);
    }
    return h;
}

std::string goldenPath()
{
    const char* source = std::getenv("VELDA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/golden/cindermote.txt";
}

std::map<std::string, std::string> readGolden()
{
    std::map<std::string, std::string> table;
    std::ifstream file(goldenPath());
    std::string key, hash;
    while (file >> key >> hash) table[key] = hash;
    return table;
}

TEST(CindermoteGolden, EveryFactoryProgramAtTwoRates)
{
    velda::platform::ScopedRegistryRoot store;
    velda::test::FakeHost host;
    // Only the exact value "1" switches on rewriting; any other value still compares.
    const bool update = std::getenv("VELDA_UPDATE_GOLDEN") && std::string(std::getenv("VELDA_UPDATE_GOLDEN")) == "1";
    const std::map<std::string, std::string> golden = readGolden();
    std::ostringstream written;
    for (float rate : {44100.0f, 96000.0f}) {
        const Stereo in = goldenSignal(rate);
        for (int p = 0; p < kProgramCount; ++p) {
            // A fresh instance for each program, so no filter or meter state carries over from the
            // previous render.
            Cindermote fx(velda::test::FakeHost::callback, velda::cindermote::createEditor);
            velda::test::startAt(fx, rate);
            fx.selectProgram(p);
            // The meters are forced on, so the meter path runs during the rendering as well.
            fx.engine().metersActive = 1;
            const Stereo out = velda::test::render(fx, in, 100);
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)fnv1a(out));
            // Keys read as rate and program, for example "96000/3".
            const std::string key = std::to_string((int)rate) + "/" + std::to_string(p);
            written << key << " " << hash << "\n";
            if (!update) {
                auto it = golden.find(key);
                ASSERT_NE(it, golden.end()) << "no golden hash for " << key << " (run with VELDA_UPDATE_GOLDEN=1)";
                EXPECT_EQ(hash, it->second) << key;
            }
        }
    }
    if (update) {
        // Rewriting replaces the whole file with the hashes for both rates; no comparison is made
        // in this mode.
        std::ofstream file(goldenPath());
        file << written.str();
        ASSERT_TRUE(file.good());
    }
}

}  // namespace
