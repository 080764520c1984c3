// The CLAP section, processing and state: in and out of place at both precisions, random block
// sizes and sample rates, deactivate/reactivate, transport absent or random; state saved and
// loaded whole and in pieces, and a failing stream refused without change.
#include "tools/ClapBridge.h"
#include "tools/ValidateClap.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <algorithm>
#include <cstring>

using namespace clap;

namespace velda::tool {

namespace {

using Capture = std::vector<std::vector<double>>;

// A fresh instance is opened at 44100 Hz with 512 frames and then run for 8192 frames in blocks of
// the given size, e.g. 333. The same seed means that two calls differing only in inPlace feed
// identical input.
Capture render(Validator& v, bool wide, bool inPlace, int block)
{
    auto host = v.loadOpen(44100.0, 512, wide);
    host->resume();
    TestSignal signal(44100.0, v.seed());
    AudioRunOptions options;
    options.doublePrecision = wide;
    options.inPlace = inPlace;
    options.blockSize = block;
    Capture capture;
    runAudio(*host, 8192, signal, options, &capture);
    return capture;
}

// Streams that move at most `piece` bytes a call (0: all), or fail after `failAfter` bytes.
struct Stream {
    // bytes holds what was written or what is to be read, and at is the read position. piece 0
    // means no limit a call, and failAfter at SIZE_MAX means never fail.
    std::vector<uint8_t> bytes;
    size_t at = 0;
    size_t piece = 0;
    size_t failAfter = SIZE_MAX;

    clap_ostream_t writer()
    {
        return {this, [](const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t {
                    auto* self = static_cast<Stream*>(s->ctx);
                    // A write takes at most piece bytes and returns that count, so the plug-in
                    // must call again for the rest; e.g. piece 7 and size 20 return 7.
                    const size_t n = self->piece ? std::min<size_t>(self->piece, size) : (size_t)size;
                    const auto* b = static_cast<const uint8_t*>(buffer);
                    self->bytes.insert(self->bytes.end(), b, b + n);
                    return (int64_t)n;
                }};
    }
    clap_istream_t reader()
    {
        return {this, [](const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t {
                    auto* self = static_cast<Stream*>(s->ctx);
                    // Reading fails with -1 once at reaches failAfter, and a read crossing it is
                    // cut short. E.g. 100 bytes with failAfter 50 and piece 0: the first read of
                    // 100 returns 50 and the next returns -1.
                    if (self->at >= self->failAfter) return -1;
                    // Returns 0 once every byte has been read.
                    size_t n = std::min<size_t>((size_t)size, self->bytes.size() - self->at);
                    if (self->piece) n = std::min(n, self->piece);
                    n = std::min(n, self->failAfter - self->at);
                    if (n) std::memcpy(buffer, self->bytes.data() + self->at, n);
                    self->at += n;
                    return (int64_t)n;
                }};
    }
};

bool save(ClapBridge& bridge, Stream& stream)
{
    clap_ostream_t out = stream.writer();
    // The stream struct points back at this Stream, so the Stream must outlive the call.
    return bridge.state()->save(bridge.plugin(), &out);
}

bool load(ClapBridge& bridge, Stream& stream)
{
    clap_istream_t in = stream.reader();
    return bridge.state()->load(bridge.plugin(), &in);
}

void randomise(PluginHost& host, Random& random)
{
    // Every VST-side parameter of the instance gets a random value.
    for (int i = 0; i < host.effect()->numParams; ++i) host.setParameter(i, random.parameterValue());
}

}  // namespace

void validateClapProcessing(Validator& v)
{
    bool wide = false;
    {
        auto probe = v.load();
        wide = probe->canDouble();
    }
    for (bool precision : {false, true}) {
        const std::string name = std::string("in and out of place, ") + (precision ? "64" : "32") + "-bit";
        v.check(name, [&] {
            if (precision && !wide) return CheckResult::skip("no 64-bit processing");
            // Two separate instances with block size 333; vector == compares every double exactly,
            // so any difference fails.
            const Capture apart = render(v, precision, false, 333);
            const Capture together = render(v, precision, true, 333);
            if (apart != together) return CheckResult::fail("in-place output differs");
            return CheckResult::pass();
        });
    }

    v.check("random block sizes and sample rates", [&] {
        auto host = v.loadOpen(44100.0, 1024);
        const double rates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
        for (int round = 0; round < 12; ++round) {
            // Twelve rounds, each with a rate from the list and a maximum block of 1..1024, both
            // set while suspended.
            const double rate = rates[v.random().below((int)std::size(rates))];
            host->suspend();
            host->setSampleRate(rate);
            host->setBlockSize(1 + v.random().below(1024));
            host->resume();
            // The seed is offset by the round, so each round's signal differs.
            TestSignal signal(rate, v.seed() + round);
            for (int b = 0; b < 20; ++b) {
                AudioRunOptions options;
                // Twenty blocks per round, each of random length from 1 up to this round's block
                // size.
                options.blockSize = 1 + v.random().below(host->blockSize);
                AudioStats stats = runAudio(*host, options.blockSize, signal, options);
                if (!stats.clean(1000.0))
                    return CheckResult::fail(std::to_string((int)rate) + " Hz: " + stats.describe());
            }
        }
        return CheckResult::pass();
    });

    v.check("deactivate and reactivate", [&] {
        // One instance runs 20000 frames, is suspended and resumed, then is compared with a new
        // instance fed the same seeded signal; a difference only warns.
        auto used = v.loadOpen(44100.0, 512);
        used->resume();
        TestSignal first(44100.0, v.seed());
        runAudio(*used, 20000, first, AudioRunOptions{});
        used->suspend();
        used->resume();
        Capture again, fresh;
        TestSignal second(44100.0, v.seed() + 1);
        runAudio(*used, 8192, second, AudioRunOptions{}, &again);
        auto other = v.loadOpen(44100.0, 512);
        other->resume();
        TestSignal third(44100.0, v.seed() + 1);
        runAudio(*other, 8192, third, AudioRunOptions{}, &fresh);
        if (again != fresh) return CheckResult::warn("a reactivated instance keeps something of its past");
        return CheckResult::pass("a reactivated instance sounds as a new one");
    });

    v.check("transport absent or random", [&] {
        auto host = v.loadOpen(44100.0, 256);
        ClapBridge* bridge = clapBridge(*host);
        host->resume();
        TestSignal signal(44100.0, v.seed());
        clap_event_transport_t transport{};
        // Size, time 0, core event space, transport type and no flags.
        transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
        for (int b = 0; b < 200; ++b) {
            Random& r = v.random();
            // Random flag bits 0..255, tempo 20..320, numerator 1..16, denominator 1, 2, 4, 8 or
            // 16, and bar 0..999.
            transport.flags = (uint32_t)r.below(256);
            transport.tempo = 20.0 + r.uniform() * 300.0;
            transport.song_pos_beats = (int64_t)(r.uniform() * 1e4 * CLAP_BEATTIME_FACTOR);
            transport.song_pos_seconds = (int64_t)(r.uniform() * 1e3 * CLAP_SECTIME_FACTOR);
            transport.tsig_num = (uint16_t)(1 + r.below(16));
            transport.tsig_denom = (uint16_t)(1 << r.below(5));
            transport.bar_number = r.below(1000);
            // Odd blocks carry the transport and even blocks carry none; it is cleared afterwards
            // so no later processing sees it.
            bridge->setTransport(b % 2 ? &transport : nullptr);
            AudioRunOptions options;
            options.blockSize = 256;
            AudioStats stats = runAudio(*host, 256, signal, options);
            if (!stats.clean(1000.0)) return CheckResult::fail("block " + std::to_string(b) + ": " + stats.describe());
        }
        bridge->setTransport(nullptr);
        return CheckResult::pass();
    });
}

void validateClapState(Validator& v)
{
    {
        auto probe = v.load();
        // Without the state extension a single skipped "state" check stands in for all three.
        if (!clapBridge(*probe)->state()) {
            v.check("state", [] { return CheckResult::skip("no state extension"); });
            return;
        }
    }
    v.check("state saved twice is the same", [&] {
        // Parameters are randomised first, and then two saves of the same instance must give
        // identical bytes.
        auto host = v.loadOpen();
        randomise(*host, v.random());
        Stream a, b;
        if (!save(*clapBridge(*host), a) || !save(*clapBridge(*host), b)) return CheckResult::fail("save refused");
        return a.bytes == b.bytes ? CheckResult::pass(std::to_string(a.bytes.size()) + " bytes")
                                  : CheckResult::fail("two saves differ");
    });
    v.check("state in pieces", [&] {
        auto host = v.loadOpen();
        randomise(*host, v.random());
        Stream whole, pieces;
        // Writes limited to 7 bytes a call must still produce exactly the bytes of an unlimited
        // save.
        pieces.piece = 7;
        if (!save(*clapBridge(*host), whole) || !save(*clapBridge(*host), pieces))
            return CheckResult::fail("save refused");
        if (whole.bytes != pieces.bytes) return CheckResult::fail("a stream taking 7 bytes a call gets other bytes");
        auto other = v.loadOpen();
        // A second instance reads the whole save 3 bytes a call, starting at position 0; saving it
        // again must give the same bytes.
        Stream reading{whole.bytes};
        reading.piece = 3;
        if (!load(*clapBridge(*other), reading))
            return CheckResult::fail("load from a stream of 3 bytes a call refused");
        Stream back;
        save(*clapBridge(*other), back);
        return back.bytes == whole.bytes ? CheckResult::pass()
                                         : CheckResult::fail("state read in pieces saves otherwise");
    });
    v.check("refuses a failing stream without change", [&] {
        auto host = v.loadOpen();
        // The untouched instance's state is saved first as the reference.
        Stream before;
        save(*clapBridge(*host), before);
        auto other = v.loadOpen();
        randomise(*other, v.random());
        Stream good;
        save(*clapBridge(*other), good);
        // E.g. a 120-byte state fails after 60 bytes; the load must return false and leave the
        // state as it was before.
        good.failAfter = good.bytes.size() / 2;
        if (load(*clapBridge(*host), good)) return CheckResult::fail("a stream that fails half way was taken");
        Stream after;
        save(*clapBridge(*host), after);
        return after.bytes == before.bytes ? CheckResult::pass() : CheckResult::fail("state changed");
    });
}

}  // namespace velda::tool
