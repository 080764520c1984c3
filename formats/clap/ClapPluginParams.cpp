// The audio ports, parameters, state and latency extensions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/clap/ClapPlugin.h"

using namespace clap;

namespace velda::formats::clap_format {

namespace {

// Every callback below gets its ClapPlugin from the C handle the host passes in, through
// ClapPlugin::of.
ClapPlugin& self(const clap_plugin_t* plugin) { return ClapPlugin::of(plugin); }

// One port for input and one for output: the direction flag is ignored and the count is always 1.
uint32_t portCount(const clap_plugin_t*, bool) { return 1; }

bool portInfo(const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    // Only index 0 exists; any other index, or a null info, yields false without touching info.
    if (index != 0 || !info) return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    std::strcpy(info->name, isInput ? "Input" : "Output");
    // The port is the main one and carries 64-bit samples; the last flag asks that input and
    // output use the same sample width.
    info->flags =
        CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS | CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    // Port id 0 on the other side is named as the in-place partner, since both ports have id 0.
    info->in_place_pair = 0;
    return true;
}

uint32_t paramCount(const clap_plugin_t* plugin) { return self(plugin).parameters().count(); }

bool paramInfo(const clap_plugin_t* plugin, uint32_t position, clap_param_info_t* info)
{
    // A position with no parameter, or a null info, yields false; describe fills info from the
    // ClapParameter record.
    const ClapParameter* parameter = self(plugin).parameters().at(position);
    if (!parameter || !info) return false;
    self(plugin).parameters().describe(*parameter, *info);
    return true;
}

bool paramValue(const clap_plugin_t* plugin, clap_id id, double* value)
{
    ClapPlugin& p = self(plugin);
    const ClapParameter* parameter = p.parameters().byId(id);
    // The effect's current float for the parameter's index is turned into the published value by
    // rangeValue.
    if (!parameter || !value) return false;
    *value = ClapParameters::rangeValue(*parameter, p.effect().getParameter(parameter->index));
    return true;
}

bool paramValueToText(const clap_plugin_t* plugin, clap_id id, double value, char* text, uint32_t capacity)
{
    ClapPlugin& p = self(plugin);
    const ClapParameter* parameter = p.parameters().byId(id);
    if (!parameter || !text || capacity == 0) return false;
    const std::string shown = ClapParameters::text(p.effect(), *parameter, value);
    // Text longer than capacity - 1 is cut so the terminator fits: with capacity 8, a 9-character
    // text keeps its first 7 characters and text[7] becomes 0.
    const size_t n = std::min<size_t>(capacity - 1, shown.size());
    std::memcpy(text, shown.data(), n);
    text[n] = 0;
    return true;
}

bool paramTextToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value)
{
    ClapPlugin& p = self(plugin);
    const ClapParameter* parameter = p.parameters().byId(id);
    if (!parameter || !text || !value) return false;
    return ClapParameters::fromText(p.effect(), *parameter, text, *value);
}

void paramFlush(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out)
{
    ClapPlugin& p = self(plugin);
    // Events are applied only when the list and both of its functions exist; edits made in the
    // editor are sent to out whether or not there were any.
    if (in && in->size && in->get) p.applyEvents(in, 0, in->size(in), UINT32_MAX);
    p.sendEdits(out);
}

bool stateSave(const clap_plugin_t* plugin, const clap_ostream_t* stream) { return self(plugin).saveState(stream); }
bool stateLoad(const clap_plugin_t* plugin, const clap_istream_t* stream) { return self(plugin).loadState(stream); }

uint32_t latencyGet(const clap_plugin_t* plugin) { return self(plugin).reportLatency(); }

// kChunkFormat is compared against the first four bytes of a loaded chunk; kLargestState caps a
// load at 1,048,576 bytes.
constexpr uint32_t kChunkFormat = 0x01000000u;
constexpr size_t kLargestState = 1 << 20;

}  // namespace

// Each table lists its functions in the order of the CLAP struct's fields, which is how the host
// finds them.
const clap_plugin_audio_ports_t ClapPlugin::audioPorts = {portCount, portInfo};
const clap_plugin_params_t ClapPlugin::params = {paramCount,       paramInfo,        paramValue,
                                                 paramValueToText, paramTextToValue, paramFlush};
const clap_plugin_state_t ClapPlugin::state = {stateSave, stateLoad};
const clap_plugin_latency_t ClapPlugin::latencyExtension = {latencyGet};

bool ClapPlugin::saveState(const clap_ostream_t* stream)
{
    if (!stream || !stream->write) return false;
    const std::vector<uint8_t> chunk = hosted->getState();
    // An effect that hands back no chunk makes the save fail rather than write an empty state.
    if (chunk.empty()) return false;
    // A stream may take fewer bytes than offered.
    for (size_t written = 0; written < chunk.size();) {
        const int64_t n = stream->write(stream, chunk.data() + written, chunk.size() - written);
        // A zero or negative count means the stream stopped taking bytes, so the save fails
        // instead of looping forever.
        if (n <= 0) return false;
        written += (size_t)n;
    }
    return true;
}

bool ClapPlugin::loadState(const clap_istream_t* stream)
{
    if (!stream || !stream->read) return false;
    std::vector<uint8_t> chunk;
    uint8_t piece[4096];
    for (;;) {
        // The stream is read in 4096-byte pieces until it reports zero; a negative count is an
        // error.
        const int64_t n = stream->read(stream, piece, sizeof piece);
        if (n < 0) return false;
        if (n == 0) break;
        // The count is clamped to the piece size so a stream that reports more than it was asked
        // for cannot make insert read past piece.
        chunk.insert(chunk.end(), piece, piece + std::min<int64_t>(n, sizeof piece));
        // Checked after each piece, so a stream longer than kLargestState fails as soon as the
        // limit is passed.
        if (chunk.size() > kLargestState) return false;
    }
    // The chunk's own format word (either byte order); the effect checks size, owner and count.
    if (chunk.size() < 4) return false;
    uint32_t format;
    // memcpy reads the word without assuming the vector's data is aligned for a uint32_t.
    std::memcpy(&format, chunk.data(), 4);
    if (format != kChunkFormat && format != __builtin_bswap32(kChunkFormat)) return false;
    if (!hosted->setState(chunk.data(), chunk.size())) return false;
    // Once the effect takes the chunk, program names and parameter texts may differ, so the host
    // is told to refresh them.
    displayChanged();
    return true;
}

}  // namespace velda::formats::clap_format
