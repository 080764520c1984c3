// Checks for CLAP plug-ins beyond those the VST 2.4 face of the bridge already passes through:
// descriptor and features, scan time, ports, parameter info, defaults, texts both ways,
// parameter events inside blocks and parameter fuzzing.
#include "tools/ClapBridge.h"
#include "tools/ValidateClap.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

using namespace clap;

namespace velda::tool {

namespace {

// A descriptor passes only if at least one of its features equals one of these strings exactly.
constexpr const char* kMainCategories[] = {"instrument", "audio-effect", "note-effect", "note-detector", "analyzer"};

std::vector<clap_param_info_t> parameterInfos(const ClapBridge& bridge)
{
    // Empty when the params extension is absent. Infos that get_info refuses are left out, so the
    // vector can be shorter than count and its positions need not match the plug-in's indices.
    std::vector<clap_param_info_t> infos;
    const clap_plugin_params_t* params = bridge.params();
    if (!params) return infos;
    const uint32_t count = params->count(bridge.plugin());
    for (uint32_t i = 0; i < count; ++i) {
        clap_param_info_t info{};
        if (params->get_info(bridge.plugin(), i, &info)) infos.push_back(info);
    }
    return infos;
}

double randomValue(Random& random, const clap_param_info_t& info)
{
    // Min and max each come up one time in four; otherwise the value is uniform across the range,
    // e.g. min -12, max 12 and uniform 0.25 give -6.
    const int edge = random.below(4);
    double v = edge == 0   ? info.min_value
               : edge == 1 ? info.max_value
                           : info.min_value + random.uniform() * (info.max_value - info.min_value);
    // nearbyint rounds in the current rounding mode, ties to even by default, so a stepped 2.5
    // becomes 2.
    if (info.flags & CLAP_PARAM_IS_STEPPED) v = std::nearbyint(v);
    return v;
}

}  // namespace

// Null when the effect is not one the ClapBridge wraps, which is how the CLAP section knows to
// stay away.
ClapBridge* clapBridge(PluginHost& host) { return ClapBridge::of(host.effect()); }

void validateClap(Validator& v)
{
    {
        // The probe instance is destroyed at the end of this block; for a plug-in of another
        // format neither a section nor any check is added.
        auto probe = v.load();
        if (!clapBridge(*probe)) return;
    }
    v.section("clap");

    v.check("descriptor and features", [&] {
        auto host = v.load();
        ClapBridge* bridge = clapBridge(*host);
        const clap_plugin_descriptor_t* d = bridge->descriptor();
        // Both the entry's and the descriptor's versions must be compatible, though the detail
        // names only the descriptor's major number.
        if (!clap_version_is_compatible(bridge->entry()->clap_version) || !clap_version_is_compatible(d->clap_version))
            return CheckResult::fail("CLAP version " + std::to_string(d->clap_version.major));
        // A null or empty id or name fails, and so does an id containing a blank.
        if (!d->id || !*d->id || !d->name || !*d->name) return CheckResult::fail("id or name missing");
        if (std::strchr(d->id, ' ')) return CheckResult::fail(std::string("id '") + d->id + "' holds a blank");
        if (!d->features) return CheckResult::fail("no feature list");
        std::string features;
        bool main = false;
        std::set<std::string> seen;
        // Features form a null-terminated array; the first repeated one fails, and the others are
        // joined with spaces for the detail.
        for (const char* const* f = d->features; *f; ++f) {
            if (!seen.insert(*f).second) return CheckResult::fail(std::string("feature '") + *f + "' twice");
            for (const char* category : kMainCategories) main = main || !std::strcmp(*f, category);
            features += (features.empty() ? "" : " ") + std::string(*f);
        }
        if (!main) return CheckResult::fail("no main category among the features: " + features);
        // The version is printed empty when null; a missing vendor or version only warns.
        const std::string detail = std::string(d->id) + " " + (d->version ? d->version : "") + ": " + features;
        if (!d->vendor || !*d->vendor || !d->version || !*d->version)
            return CheckResult::warn("no vendor or version; " + detail);
        return CheckResult::pass(detail);
    });

    v.check("scan time", [&] {
        // Times one whole load and destruction, because the instance goes out of scope before the
        // clock is read again.
        const auto start = std::chrono::steady_clock::now();
        {
            auto host = v.load();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char detail[64];
        std::snprintf(detail, sizeof detail, "%.1f ms to load, create and destroy", ms);
        // E.g. 400 ms warns, 1200 ms fails, and 100 ms passes.
        if (ms > 1000.0) return CheckResult::fail(detail);
        if (ms > 250.0) return CheckResult::warn(detail);
        return CheckResult::pass(detail);
    });

    v.check("audio ports", [&] {
        auto host = v.load();
        ClapBridge* bridge = clapBridge(*host);
        const auto* ports = static_cast<const clap_plugin_audio_ports_t*>(
            bridge->plugin()->get_extension(bridge->plugin(), CLAP_EXT_AUDIO_PORTS));
        if (!ports) return CheckResult::warn("no audio ports");
        std::string detail;
        // Inputs first, then outputs; the id set is rebuilt for each direction, so ids need only
        // be unique within one.
        for (bool input : {true, false}) {
            std::set<clap_id> ids;
            const uint32_t count = ports->count(bridge->plugin(), input);
            for (uint32_t i = 0; i < count; ++i) {
                clap_audio_port_info_t info{};
                if (!ports->get(bridge->plugin(), i, input, &info)) return CheckResult::fail("port info refused");
                if (!ids.insert(info.id).second)
                    return CheckResult::fail("port id " + std::to_string(info.id) + " twice");
                if (info.channel_count == 0) return CheckResult::fail("a port without channels");
                // The last byte of the name is forced to 0, so appending it below cannot read past
                // the array.
                info.name[sizeof info.name - 1] = 0;
                detail += std::string(input ? "in " : "out ") + info.name + " " + std::to_string(info.channel_count) +
                          (info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS ? " (64-bit)" : "") + "; ";
            }
        }
        // A plug-in with no ports in either direction passes here with an empty detail.
        return CheckResult::pass(detail);
    });

    v.check("parameter info", [&] {
        auto host = v.load();
        std::set<clap_id> ids;
        const auto infos = parameterInfos(*clapBridge(*host));
        for (const clap_param_info_t& info : infos) {
            const std::string which = "parameter " + std::to_string(info.id);
            // Ids must be distinct and never CLAP_INVALID_ID.
            if (info.id == CLAP_INVALID_ID || !ids.insert(info.id).second)
                return CheckResult::fail(which + ": id invalid or twice");
            // Both ends must be finite, and min may equal max.
            if (!std::isfinite(info.min_value) || !std::isfinite(info.max_value) || !(info.min_value <= info.max_value))
                return CheckResult::fail(which + ": range");
            if (!(info.default_value >= info.min_value && info.default_value <= info.max_value))
                return CheckResult::fail(which + ": default outside the range");
            // A stepped range must have whole-number ends: 0..10 passes and 0..10.5 fails.
            if ((info.flags & CLAP_PARAM_IS_STEPPED) &&
                (info.min_value != std::floor(info.min_value) || info.max_value != std::floor(info.max_value)))
                return CheckResult::fail(which + ": stepped with a range that is no integer one");
            // The name must hold a terminator within its array and must not be empty.
            if (!std::memchr(info.name, 0, sizeof info.name) || !info.name[0])
                return CheckResult::fail(which + ": name");
        }
        return CheckResult::pass(std::to_string(infos.size()) + " parameters");
    });

    v.check("defaults", [&] {
        auto host = v.load();
        ClapBridge* bridge = clapBridge(*host);
        int differ = 0;
        std::string first;
        for (const clap_param_info_t& info : parameterInfos(*bridge)) {
            double value = 0;
            if (!bridge->params()->get_value(bridge->plugin(), info.id, &value))
                return CheckResult::fail("no value for parameter " + std::to_string(info.id));
            // Exact comparison; differ counts every parameter off its default, and the
            // post-increment stores the name only for the first one.
            if (value != info.default_value && !differ++) first = info.name;
        }
        // Values away from their defaults only warn.
        if (differ) return CheckResult::warn(std::to_string(differ) + " start away from their default, first " + first);
        return CheckResult::pass();
    });

    v.check("value and text both ways", [&] {
        auto host = v.load();
        ClapBridge* bridge = clapBridge(*host);
        const clap_plugin_params_t* params = bridge->params();
        int texts = 0, readBack = 0;
        for (const clap_param_info_t& info : parameterInfos(*bridge)) {
            // Six values per parameter: min, max and default, then three random ones.
            for (int k = 0; k < 6; ++k) {
                const double value = k == 0   ? info.min_value
                                     : k == 1 ? info.max_value
                                     : k == 2 ? info.default_value
                                              : randomValue(v.random(), info);
                char text[256];
                // The buffer is filled with 'x' beforehand, so a text the plug-in leaves
                // unterminated is caught by memchr.
                std::memset(text, 'x', sizeof text);
                if (!params->value_to_text(bridge->plugin(), info.id, value, text, sizeof text))
                    return CheckResult::fail(std::string(info.name) + ": no text for " + std::to_string(value));
                if (!std::memchr(text, 0, sizeof text))
                    return CheckResult::fail(std::string(info.name) + ": text not terminated");
                ++texts;
                double parsed = 0;
                // Text the plug-in cannot parse back counts in texts but not in readBack, and is
                // not a failure.
                if (!params->text_to_value(bridge->plugin(), info.id, text, &parsed)) continue;
                char again[256] = {};
                // The parsed value must print as exactly the same text again, e.g. "3.0 dB" parsed
                // to 3 must print as "3.0 dB".
                if (!params->value_to_text(bridge->plugin(), info.id, parsed, again, sizeof again) ||
                    std::strcmp(text, again))
                    return CheckResult::fail(std::string(info.name) + ": '" + text + "' reads back as '" + again + "'");
                ++readBack;
            }
        }
        // Text that is no value of any parameter must be refused (or read as a value in range).
        for (const clap_param_info_t& info : parameterInfos(*bridge)) {
            double parsed = 0;
            // Parsing this text may fail; a successful parse passes only if the value lies within
            // the range.
            if (params->text_to_value(bridge->plugin(), info.id, "\x01\x7f?", &parsed) &&
                !(parsed >= info.min_value && parsed <= info.max_value))
                return CheckResult::fail(std::string(info.name) + ": garbage read as " + std::to_string(parsed));
        }
        // E.g. "40 of 60 texts read back".
        return CheckResult::pass(std::to_string(readBack) + " of " + std::to_string(texts) + " texts read back");
    });

    v.check("parameter events inside blocks", [&] {
        auto host = v.loadOpen(44100.0, 256);
        ClapBridge* bridge = clapBridge(*host);
        host->resume();
        const auto infos = parameterInfos(*bridge);
        TestSignal signal(44100.0, v.seed());
        // queueParameter takes the position in infos, while get_value below takes info.id.
        for (size_t i = 0; i < infos.size(); ++i) {
            const clap_param_info_t& info = infos[i];
            if (info.flags & CLAP_PARAM_IS_READONLY) continue;
            const double value = randomValue(v.random(), info);
            // The event lands at a random frame 0..255 inside the next 256-frame block, which is
            // one block per parameter.
            bridge->queueParameter((int)i, value, (uint32_t)v.random().below(256));
            AudioRunOptions options;
            options.blockSize = 256;
            AudioStats stats = runAudio(*host, 256, signal, options);
            // 1000 is about +60 dB, far looser than the bound used elsewhere.
            if (!stats.clean(1000.0)) return CheckResult::fail(std::string(info.name) + ": " + stats.describe());
            double now = 0;
            bridge->params()->get_value(bridge->plugin(), info.id, &now);
            // The tolerance is 1e-6 of the range, or 1e-6 absolute for ranges narrower than 1;
            // e.g. a range of 0..100 allows 1e-4.
            if (std::fabs(now - value) > 1e-6 * std::max(1.0, info.max_value - info.min_value))
                return CheckResult::fail(std::string(info.name) + ": set " + std::to_string(value) + ", reads " +
                                         std::to_string(now));
        }
        return CheckResult::pass(std::to_string(infos.size()) + " parameters");
    });

    v.check("parameter fuzzing within and at the bounds", [&] {
        auto host = v.loadOpen(44100.0, 512);
        ClapBridge* bridge = clapBridge(*host);
        host->resume();
        const auto infos = parameterInfos(*bridge);
        if (infos.empty()) return CheckResult::skip("no parameters");
        TestSignal signal(44100.0, v.seed());
        // 400 blocks from strictness 10, 100 below it.
        const int blocks = v.strictness() >= 10 ? 400 : 100;
        for (int b = 0; b < blocks; ++b) {
            // Each block is 1..512 frames long and carries 0..7 events, each at a frame below that
            // length.
            const int frames = 1 + v.random().below(512);
            for (int e = v.random().below(8); e > 0; --e) {
                const int i = v.random().below((int)infos.size());
                bridge->queueParameter(i, randomValue(v.random(), infos[i]), (uint32_t)v.random().below(frames));
            }
            AudioRunOptions options;
            options.blockSize = frames;
            AudioStats stats = runAudio(*host, frames, signal, options);
            if (!stats.clean(1000.0)) return CheckResult::fail("block " + std::to_string(b) + ": " + stats.describe());
        }
        return CheckResult::pass(std::to_string(blocks) + " blocks");
    });

    // The processing and state checks are added to this same section after the ones above.
    validateClapProcessing(v);
    validateClapState(v);
}

}  // namespace velda::tool
