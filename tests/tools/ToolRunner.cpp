/*
 * Lets end-to-end tests drive the velda executable and swap audio files with it. Locations come
 * from the VELDA_TOOL_DIR, VELDA_BINARY_DIR and VELDA_PLUGIN_DIR environment variables and pass
 * through nativePath, so the tool gets paths in the form it expects. runVelda builds a quoted
 * shell command and sends stdout and stderr into a temporary file. It then reads that file back
 * with readText and removes it. The WAV writers put a 44-byte header and interleaved little-endian
 * samples into a string and hand it to writeText. The readers walk the RIFF chunks, take the
 * format from the fmt chunk and decode the data chunk that follows it; a data chunk seen before
 * any fmt chunk finds all format fields still zero and is refused.
 */
#include "tools/ToolRunner.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velda::test {

namespace fs = std::filesystem;

namespace {

// Returns the variable's value, or an empty string when it is unset; an unset directory variable
// then leaves only the name or relative part, as a path relative to the current directory.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Quotes text so the shell takes a path or argument containing spaces as one word; the characters
// inside are passed on unchanged.
std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// Little-endian 32-bit read: bytes 01 00 00 00 give 1 and 00 00 00 80 give 0x80000000. The top
// byte is cast first so its shift stays in the unsigned range.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

}  // namespace

// Outside Windows the path string is returned unchanged.
std::string nativePath(const fs::path& path)
{
    std::string text = path.string();
#ifdef _WIN32
    // The build hands Unix paths to the Windows programs running under wine: drive Z: is the root.
    if (!text.empty() && text[0] == '/') text = "Z:" + text;
    // Every forward slash becomes a backslash, so /tmp/a.wav ends up as Z:\tmp\a.wav.
    for (char& c : text)
        if (c == '/') c = '\\';
#endif
    return text;
}

// The tool inside VELDA_TOOL_DIR, with the .exe suffix on Windows.
std::string veldaExecutable()
{
#ifdef _WIN32
    return nativePath(fs::path(environment("VELDA_TOOL_DIR")) / "velda.exe");
#else
    return nativePath(fs::path(environment("VELDA_TOOL_DIR")) / "velda");
#endif
}

// Joins a path relative to the build tree root from VELDA_BINARY_DIR, for example
// tests/fixtures/VeldaFixture.so.
std::string buildFile(const std::string& relative)
{
    return nativePath(fs::path(environment("VELDA_BINARY_DIR")) / relative);
}

// Same as buildFile, but rooted in VELDA_PLUGIN_DIR.
std::string pluginFile(const std::string& name) { return nativePath(fs::path(environment("VELDA_PLUGIN_DIR")) / name); }

// False for a missing path, a directory or any filesystem error; the error_code overload keeps a
// failure from throwing.
bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

long processId()
{
#ifdef _WIN32
    return (long)_getpid();
#else
    return (long)getpid();
#endif
}

// Runs the tool with every argument quoted, waits for it through std::system, and returns its exit
// code with everything it printed. The counter gives each call in one process its own log, so the
// second call of process 4242 uses velda-tool-output-4242-2.txt.
ToolResult runVelda(const std::vector<std::string>& arguments)
{
    // Test programs run side by side: the process id keeps their output files apart.
    static int sequence = 0;
    fs::path log = fs::temp_directory_path() /
                   ("velda-tool-output-" + std::to_string(processId()) + "-" + std::to_string(++sequence) + ".txt");
    std::string command = inQuotes(veldaExecutable());
    for (const std::string& argument : arguments) command += " " + inQuotes(argument);
    // The 2>&1 must come after the file redirection so that stderr joins the already redirected
    // stdout instead of the test's own terminal.
    command += " > " + inQuotes(nativePath(log)) + " 2>&1";
    ToolResult result;
#ifdef _WIN32
    result.exitCode = std::system(inQuotes(command).c_str());  // cmd strips the outer quotes
#else
    int status = std::system(command.c_str());
    // Here system returns a wait status. A normal exit yields its code from 0 to 255, while a tool
    // killed by a signal, a crash for example, becomes -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    // Read before removal; if the shell never created the log, readText yields an empty string.
    result.output = readText(nativePath(log));
    std::error_code ec;
    // The error_code overload keeps a missing log from throwing.
    fs::remove(log, ec);
    return result;
}

// Returns the whole file byte for byte, in binary mode so no newline translation happens; a file
// that cannot be opened gives an empty string and no error.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file's contents in binary mode; if the file cannot be opened, nothing is written
// and nothing is reported.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Writes format tag 3 (IEEE float) with 32-bit samples, frame by frame and channel by channel. The
// frame count comes from the first channel, so every channel must be at least that long. Two
// channels of 1000 frames give dataSize 8000, RIFF size 8036, byte rate 352800 at 44100 Hz and
// block align 8.
void writeFloatWav(const std::string& path, const Channels& channels, int sampleRate)
{
    std::string bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += (char)(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        bytes += (char)v;
        bytes += (char)(v >> 8);
    };
    uint16_t count = (uint16_t)channels.size();
    uint32_t frames = channels.empty() ? 0 : (uint32_t)channels[0].size();
    uint32_t dataSize = frames * count * 4;
    bytes += "RIFF";
    // The RIFF size counts everything after these 8 bytes: the 36 header bytes up to the data
    // payload, plus the samples.
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    // A 16-byte fmt payload: format tag, channel count, rate, byte rate, block align and bits per
    // sample.
    put32(16);
    put16(3);
    put16(count);
    put32(sampleRate);
    put32(sampleRate * count * 4);
    put16((uint16_t)(count * 4));
    put16(32);
    bytes += "data";
    put32(dataSize);
    for (uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : channels) {
            uint32_t word;
            // Copies the float's bit pattern into an integer, so put32 can emit it little-endian
            // whatever the host byte order.
            std::memcpy(&word, &channel[i], 4);
            put32(word);
        }
    writeText(path, bytes);
}

// Integer counterpart of writeFloatWav: tag 1 (PCM), 16 bits, two bytes per sample, so 2 channels
// of 2000 frames make 8000 data bytes. It reads channels[0] without a check, so at least one
// channel is required.
void writePcm16Wav(const std::string& path, const std::vector<std::vector<int16_t>>& channels, int sampleRate)
{
    std::string bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += (char)(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        bytes += (char)v;
        bytes += (char)(v >> 8);
    };
    uint16_t count = (uint16_t)channels.size();
    uint32_t frames = (uint32_t)channels[0].size();
    bytes += "RIFF";
    put32(36 + frames * count * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(count);
    put32(sampleRate);
    put32(sampleRate * count * 2);
    put16((uint16_t)(count * 2));
    put16(16);
    bytes += "data";
    put32(frames * count * 2);
    for (uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : channels) put16((uint16_t)channel[i]);
    writeText(path, bytes);
}

// Returns the file's 16-bit PCM samples per channel. When bits is given it receives the sample
// width, positive for PCM and negated for any other tag, so a float file reports -32. A format
// other than 16-bit PCM yields an empty result. A file that is not RIFF/WAVE, or has no data
// chunk, throws.
std::vector<std::vector<int16_t>> readPcm16Wav(const std::string& path, int* bitsOut)
{
    std::string bytes = readText(path);
    const unsigned char* p = (const unsigned char*)bytes.data();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
        throw std::runtime_error("not a WAV file: " + path);
    int count = 0, bits = 0, tag = 0;
    // The chunk walk starts after the 12-byte RIFF header and ends once fewer than 8 bytes remain
    // for another chunk header.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(p + at + 4);
        if (!bytes.compare(at, 4, "fmt ")) {
            tag = p[at + 8] | p[at + 9] << 8;
            // WAVE_FORMAT_EXTENSIBLE keeps the real format code in the first two bytes of its
            // sub-format GUID, 24 bytes into the fmt payload.
            if (tag == 0xFFFE) tag = p[at + 32] | p[at + 33] << 8;
            count = p[at + 10] | p[at + 11] << 8;
            bits = p[at + 22] | p[at + 23] << 8;
        } else if (!bytes.compare(at, 4, "data")) {
            if (bitsOut) *bitsOut = tag == 1 ? bits : -bits;
            if (tag != 1 || bits != 16 || count < 1) return {};
            // The frame count is limited to the bytes really present, so a data size larger than
            // the file still reads, and a trailing partial frame is dropped. For example, 8003
            // bytes with 2 channels give 2000 frames.
            size_t frames = std::min<size_t>(size, bytes.size() - at - 8) / (2 * count);
            std::vector<std::vector<int16_t>> channels(count, std::vector<int16_t>(frames));
            for (size_t i = 0; i < frames; ++i)
                for (int c = 0; c < count; ++c) {
                    const unsigned char* s = p + at + 8 + (i * count + c) * 2;
                    channels[c][i] = (int16_t)(s[0] | s[1] << 8);
                }
            return channels;
        }
        // Skips the payload plus one pad byte when the size is odd, since RIFF keeps chunks at
        // even offsets; a 17-byte chunk moves at forward by 26.
        at += 8 + (size_t)size + (size & 1);
    }
    throw std::runtime_error("no audio data in " + path);
}

// Float counterpart of readPcm16Wav with the same chunk walk. Anything but 32-bit float (tag 3,
// also inside an extensible header) throws here instead of returning empty.
Channels readFloatWav(const std::string& path)
{
    std::string bytes = readText(path);
    const unsigned char* p = (const unsigned char*)bytes.data();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
        throw std::runtime_error("not a WAV file: " + path);
    int count = 0, bits = 0, tag = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(p + at + 4);
        if (!bytes.compare(at, 4, "fmt ")) {
            tag = p[at + 8] | p[at + 9] << 8;
            if (tag == 0xFFFE) tag = p[at + 32] | p[at + 33] << 8;
            count = p[at + 10] | p[at + 11] << 8;
            bits = p[at + 22] | p[at + 23] << 8;
        } else if (!bytes.compare(at, 4, "data")) {
            if (tag != 3 || bits != 32 || count < 1) throw std::runtime_error("not a float WAV file: " + path);
            size_t frames = std::min<size_t>(size, bytes.size() - at - 8) / (4 * count);
            Channels channels(count, std::vector<float>(frames));
            for (size_t i = 0; i < frames; ++i)
                for (int c = 0; c < count; ++c) std::memcpy(&channels[c][i], p + at + 8 + (i * count + c) * 4, 4);
            return channels;
        }
        at += 8 + (size_t)size + (size & 1);
    }
    throw std::runtime_error("no audio data in " + path);
}

}  // namespace velda::test
