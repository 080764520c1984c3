/*
 * Generates the three Turtle files of a bundle by querying a live effect. The manifest points the
 * plug-in, its UI and each factory program at their files. The description lists the ports, the UI
 * and the state properties, and the presets file gives each program's port values and program
 * index. Port indexes, symbols and value conversions come from the port helpers, and the state
 * keys reuse the suffixes the plug-in maps at runtime, so the files agree with the running
 * instance. Numbers are printed by turtleNumber so that every default and preset value reads back
 * as the same float.
 */
#include "formats/lv2/Lv2Turtle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/lv2/Lv2Plugin.h"
#include "formats/lv2/Lv2Ports.h"

namespace velda::formats::lv2 {

namespace {

constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n\n";

// Escapes only double quotes and backslashes; every other character passes through unchanged.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Removes leading and trailing spaces only; a text made of nothing but spaces gives an empty
// string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The program table as the state chunk holds it: P records of a 24-byte name and N floats.
std::vector<std::vector<float>> programValues(HostedEffect& effect)
{
    const std::vector<uint8_t> chunk = effect.getState();
    const size_t count = (size_t)effect.programCount();
    const size_t parameters = effect.parameters().size();
    const size_t record = 24 + 4 * parameters;
    std::vector<std::vector<float>> programs;
    // Records begin after the first 32 bytes. The loop stops at the program count or at the first
    // record that would run past the chunk, so a short chunk yields fewer programs.
    for (size_t p = 0; p < count && 32 + (p + 1) * record <= chunk.size(); ++p) {
        std::vector<float> values(parameters);
        for (size_t i = 0; i < parameters; ++i) {
            uint32_t bits = 0;
            // The lowest-addressed of the four bytes becomes the least significant, so the chunk's
            // floats are read as little-endian.
            for (int b = 3; b >= 0; --b) bits = (bits << 8) | chunk[32 + p * record + 24 + 4 * i + (size_t)b];
            std::memcpy(&values[i], &bits, sizeof bits);
        }
        programs.push_back(std::move(values));
    }
    return programs;
}

void writeControlPort(std::ostream& out, HostedEffect& effect, const ParameterInfo& parameter,
                      const std::string& symbol)
{
    out << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << parameterPort(parameter.index) << " ;\n"
        << "\t\tlv2:symbol " << quoted(symbol) << " ;\n"
        << "\t\tlv2:name " << quoted(parameter.listedName()) << " ;\n"
        << "\t\tlv2:default " << turtleNumber(portValue(parameter, parameter.defaultValue)) << " ;\n"
        << "\t\tlv2:minimum " << turtleNumber(0.0f) << " ;\n"
        << "\t\tlv2:maximum " << turtleNumber(parameter.stepCount > 0 ? (float)parameter.stepCount : 1.0f);
    std::vector<std::string> properties;
    // Only a switch at parameter index 0 is designated as the enable control.
    if (parameter.index == 0 && parameter.isSwitch) out << " ;\n\t\tlv2:designation lv2:enabled";
    if (parameter.stepCount > 0) properties.push_back("lv2:integer");
    if (parameter.isSwitch)
        properties.push_back("lv2:toggled");
    else if (parameter.stepCount > 0)
        properties.push_back("lv2:enumeration");
    if (parameter.isSpare()) properties.push_back("pprops:notOnGUI");
    // The first property opens the lv2:portProperty list, and later ones are joined with commas.
    for (size_t i = 0; i < properties.size(); ++i) out << (i ? ", " : " ;\n\t\tlv2:portProperty ") << properties[i];
    // Each step of a non-spare menu parameter gets a scale point labelled with the effect's own
    // display text plus its unit label. With stepCount 2 the points are 0, 1 and 2, shown from
    // normalised 0, 0.5 and 1.
    if (!parameter.isSwitch && parameter.stepCount > 0 && !parameter.isSpare()) {
        for (int step = 0; step <= parameter.stepCount; ++step) {
            std::string label = trimmed(effect.displayForValue(parameter.index, (float)step / parameter.stepCount));
            if (!parameter.label.empty()) label += " " + parameter.label;
            out << (step ? " , [\n" : " ;\n\t\tlv2:scalePoint [\n") << "\t\t\trdfs:label " << quoted(label)
                << " ;\n\t\t\trdf:value " << turtleNumber((float)step) << "\n\t\t]";
        }
    }
    out << "\n";
}

}  // namespace

std::string turtleNumber(float value)
{
    char text[64];
    // Tries one decimal first, then more, until strtof gives back the exact float. For example,
    // 0.5 prints as "0.5" and 1 prints as "1.0", while a value that needs more digits gets them.
    for (int decimals = 1; decimals < 48; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, (double)value);
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string presetUri(const BundleNames& names, int program)
{
    char number[16];
    // Program 3 gives "<uri>/presets/03"; numbers from 100 up simply get more digits.
    std::snprintf(number, sizeof number, "%02d", program);
    return names.uri + "/presets/" + number;
}

void writeManifest(std::ostream& out, HostedEffect& effect, const BundleNames& names)
{
    out << kPrefixes;
    out << "<" << names.uri << ">\n\ta lv2:Plugin ;\n\tlv2:binary <" << names.binary << "> ;\n\trdfs:seeAlso <"
        << names.data << "> .\n\n";
    out << "<" << names.uri << "#ui>\n\ta ui:X11UI ;\n\tui:binary <" << names.binary << "> ;\n\trdfs:seeAlso <"
        << names.data << "> .\n";
    // Writes one preset entry per program the effect reports, each pointing at presets.ttl.
    for (int p = 0; p < effect.programCount(); ++p)
        out << "\n<" << presetUri(names, p) << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << names.uri
            << "> ;\n\trdfs:seeAlso <presets.ttl> .\n";
}

void writeDescription(std::ostream& out, HostedEffect& effect, const BundleNames& names)
{
    out << kPrefixes;
    out << "<" << names.uri << ">\n"
        << "\ta lv2:Plugin, lv2:CompressorPlugin, doap:Project ;\n"
        << "\tdoap:name " << quoted(effect.effectName()) << " ;\n"
        << "\trdfs:comment " << quoted(effect.productString()) << " ;\n"
        << "\tdoap:maintainer [\n\t\tfoaf:name " << quoted(effect.vendorString())
        << " ;\n\t\tfoaf:homepage <https://velda-acoustics.com>\n\t] ;\n"
        << "\tlv2:minorVersion " << effect.vendorVersion() << " ;\n"
        << "\tlv2:microVersion 0 ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable, urid:map, opts:options ;\n"
        << "\tlv2:extensionData state:interface ;\n"
        << "\tui:ui <" << names.uri << "#ui> ;\n"
        << "\tlv2:port [\n";
    // Audio ports take indexes 0 to 3 in this order, matching the plug-in's port enumeration; the
    // latency port and then the parameters follow.
    const char* audio[4][3] = {{"lv2:InputPort", "in_l", "Input L"},
                               {"lv2:InputPort", "in_r", "Input R"},
                               {"lv2:OutputPort", "out_l", "Output L"},
                               {"lv2:OutputPort", "out_r", "Output R"}};
    for (int i = 0; i < 4; ++i)
        out << "\t\ta " << audio[i][0] << ", lv2:AudioPort ;\n\t\tlv2:index " << i << " ;\n\t\tlv2:symbol "
            << quoted(audio[i][1]) << " ;\n\t\tlv2:name " << quoted(audio[i][2]) << "\n\t] , [\n";
    out << "\t\ta lv2:OutputPort, lv2:ControlPort ;\n\t\tlv2:index " << kLatencyPort
        << " ;\n\t\tlv2:symbol \"latency\" ;\n\t\tlv2:name \"Latency\" ;\n"
        << "\t\tlv2:designation lv2:latency ;\n\t\tlv2:portProperty lv2:reportsLatency, lv2:integer ;\n"
        << "\t\tunits:unit units:frame\n";
    const auto& parameters = effect.parameters();
    const std::vector<std::string> symbols = portSymbols(parameters);
    // Each parameter's block is opened by closing the previous port's block, which keeps the port
    // list comma-separated.
    for (size_t i = 0; i < parameters.size(); ++i) {
        out << "\t] , [\n";
        writeControlPort(out, effect, parameters[i], symbols[i]);
    }
    out << "\t] .\n\n";
    // The UI requires a parent window and instance access, which its create checks for, and idle
    // calls to drive the editor.
    out << "<" << names.uri << "#ui>\n"
        << "\ta ui:X11UI ;\n"
        << "\tlv2:requiredFeature ui:parent, ui:idleInterface, <http://lv2plug.in/ns/ext/instance-access> ;\n"
        << "\tlv2:optionalFeature ui:resize, ui:touch, ui:noUserResize, opts:options, urid:map ;\n"
        << "\topts:supportedOption ui:scaleFactor ;\n"
        << "\tlv2:extensionData ui:idleInterface .\n\n";
    // These two property URIs are the same keys that Lv2Plugin maps for save and restore.
    out << "<" << names.uri << kChunkKeySuffix << ">\n\ta rdf:Property ;\n\trdfs:label \"state chunk\" ;\n"
        << "\trdfs:comment \"The whole program table with the current program, as the effect saves it.\" ;\n"
        << "\trdfs:range atom:Chunk .\n\n";
    out << "<" << names.uri << kProgramKeySuffix << ">\n\ta rdf:Property ;\n\trdfs:label \"program\" ;\n"
        << "\trdfs:comment \"A factory program to select, by its index.\" ;\n"
        << "\trdfs:range xsd:int .\n";
}

void writePresets(std::ostream& out, HostedEffect& effect, const BundleNames& names)
{
    out << kPrefixes;
    const auto& parameters = effect.parameters();
    const std::vector<std::string> symbols = portSymbols(parameters);
    // Presets are written only for the program records that fit in the state chunk.
    const std::vector<std::vector<float>> programs = programValues(effect);
    for (size_t p = 0; p < programs.size(); ++p) {
        out << "<" << presetUri(names, (int)p) << ">\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << names.uri << "> ;\n"
            << "\trdfs:label " << quoted(trimmed(effect.programName((int)p))) << " ;\n"
            << "\tstate:state [\n\t\t<" << names.uri << kProgramKeySuffix << "> \"" << p << "\"^^xsd:int\n\t] ;\n"
            << "\tlv2:port ";
        for (size_t i = 0; i < parameters.size(); ++i)
            out << (i ? " , " : "") << "[\n\t\tlv2:symbol " << quoted(symbols[i]) << " ;\n\t\tpset:value "
                << turtleNumber(portValue(parameters[i], programs[p][i])) << "\n\t]";
        out << " .\n\n";
    }
}

}  // namespace velda::formats::lv2
