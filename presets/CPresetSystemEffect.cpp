/*
 * Keeps a table of programs, each a name field of kProgramNameSize bytes followed by one float per
 * parameter, and hands it to a VST host as a single chunk. The base class is told there is one
 * program, so curProgram is held at 0 while currentProgram indexes the table. selectProgram
 * applies a stored program through setParameter, which writes into the current record. getChunk
 * and setChunk both go through chunkBuffer: a header of format, unique id, program count and
 * current index, followed by the whole table. setChunk also accepts a byte-reversed chunk and
 * refuses a bad one before anything reaches the table.
 */
#include "presets/CPresetSystemEffect.h"

#include <cmath>
#include <cstring>
#include <new>

#include "shell/AEffEditor.h"
#include "shell/NormalisedValue.h"

using namespace vst;

namespace {

// Reads a 32-bit word in native byte order from a position that need not be aligned.
uint32_t readWord(const uint8_t* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

void writeWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof(word)); }

}  // namespace

// Both buffers are allocated without throwing, so either may be null, and every method that
// touches them checks first. factory must hold programTotal entries with at least paramCount
// values each.
CPresetSystemEffect::CPresetSystemEffect(audioMasterCallback host, int params, int programs,
                                         const velda::FactoryProgram* factory)
    : AudioEffectX(host, 1, params), paramCount(params), programTotal(programs), factoryPrograms(factory)
{
    programsAreChunks(true);
    chunkBuffer.reset(new (std::nothrow) uint8_t[chunkSize()]);
    table.reset(new (std::nothrow) uint8_t[programRecordSize() * (size_t)programTotal]);
    initFactoryPrograms();
    currentProgram = 0;
}

CPresetSystemEffect::~CPresetSystemEffect() = default;

// Copies at most kProgramNameSize characters and zero-fills the rest, so a name of full length is
// stored without a terminator; readers copy the field into a buffer one byte longer.
void CPresetSystemEffect::storeProgramName(char* field, const char* name)
{
    int i = 0;
    for (; i < kProgramNameSize && name[i]; ++i) field[i] = name[i];
    for (; i < kProgramNameSize; ++i) field[i] = 0;
}

// Reverses the four bytes in place, e.g. 01 02 03 04 becomes 04 03 02 01.
void CPresetSystemEffect::byteSwap32(void* word)
{
    uint8_t* b = static_cast<uint8_t*>(word);
    uint8_t t = b[0];
    b[0] = b[3];
    b[3] = t;
    t = b[1];
    b[1] = b[2];
    b[2] = t;
}

int CPresetSystemEffect::getCurrentProgramIndex() { return currentProgram; }

// index must lie within 0..programTotal-1, and setChunk only passes such an index. Each stored
// value is handed to setParameter while programLoading is set, then the display is refreshed.
void CPresetSystemEffect::selectProgram(int index)
{
    programLoading = true;
    curProgram = 0;
    currentProgram = index;
    if (table) {
        const float* values = programValues(index);
        for (int i = 0; i < paramCount; ++i) setParameter(i, values[i]);
    }
    updateDisplay();
    programLoading = false;
}

void CPresetSystemEffect::setCurrentProgramName(const char* name)
{
    curProgram = 0;
    if (name && table) storeProgramName(programName(currentProgram), name);
    updateDisplay();
}

int CPresetSystemEffect::getUniqueId() { return cEffect.uniqueID; }

void CPresetSystemEffect::loadEditorDefaults()
{
    if (editor) editor->loadDefaults();
}

// Fills every record from the factory list and converts its values to float; nothing happens when
// the table or the list is absent.
void CPresetSystemEffect::initFactoryPrograms()
{
    if (!table || !factoryPrograms) return;
    for (int p = 0; p < programTotal; ++p) {
        storeProgramName(programName(p), factoryPrograms[p].name);
        float* values = programValues(p);
        for (int i = 0; i < paramCount; ++i) values[i] = (float)factoryPrograms[p].values[i];
    }
}

// Out-of-range indexes and non-finite values are dropped. Others are held to 0..1 and stored in
// the current program's record, so the table holds what a later getChunk saves.
void CPresetSystemEffect::setParameter(VstInt32 index, float value)
{
    if (table && index >= 0 && index < paramCount && std::isfinite(value))
        programValues(currentProgram)[index] = velda::heldNormalised(value);
}

float CPresetSystemEffect::getParameter(VstInt32) { return -1.0f; }

// The editor receives the stored field with a terminator added, so it sees the name cut to
// kProgramNameSize characters.
void CPresetSystemEffect::setProgramName(char* name)
{
    curProgram = 0;
    if (!table || !name) return;
    storeProgramName(programName(currentProgram), name);
    if (editor) {
        char terminated[kProgramNameSize + 1];
        std::memcpy(terminated, programName(currentProgram), kProgramNameSize);
        terminated[kProgramNameSize] = 0;
        editor->programNameChanged(terminated);
    }
}

// text must hold kProgramNameSize + 1 bytes; with no table it gets an empty string.
void CPresetSystemEffect::getProgramName(char* text)
{
    curProgram = 0;
    if (!text) return;
    if (!table) {
        *text = 0;
        return;
    }
    std::memcpy(text, programName(currentProgram), kProgramNameSize);
    text[kProgramNameSize] = 0;
}

bool CPresetSystemEffect::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    if (!table || !text || index < 0 || index >= programTotal) return false;
    std::memcpy(text, programName(index), kProgramNameSize);
    text[kProgramNameSize] = 0;
    return true;
}

// Header words go at offsets 0, 4, 8 and 12, the rest of the header stays zero, and the table
// follows. The returned pointer is chunkBuffer itself, owned by the effect and overwritten by the
// next getChunk or setChunk.
VstInt32 CPresetSystemEffect::getChunk(void** data, bool)
{
    curProgram = 0;
    if (!chunkBuffer || !table || !data) return 0;
    uint8_t* chunk = chunkBuffer.get();
    std::memset(chunk, 0, chunkSize());
    writeWord(chunk, kChunkFormat);
    writeWord(chunk + 4, (uint32_t)getUniqueId());
    writeWord(chunk + 8, (uint32_t)programTotal);
    writeWord(chunk + 12, (uint32_t)currentProgram);
    std::memcpy(chunk + kChunkHeaderSize, table.get(), programRecordSize() * (size_t)programTotal);
    *data = chunk;
    return (VstInt32)chunkSize();
}

VstInt32 CPresetSystemEffect::setChunk(void* data, VstInt32 byteSize, bool)
{
    curProgram = 0;
    // Only a chunk of exactly chunkSize() bytes is taken; it is copied so that it can be swapped
    // in place.
    if (!chunkBuffer || !table || !data || byteSize < 0 || (size_t)byteSize != chunkSize()) return -1;
    uint8_t* chunk = chunkBuffer.get();
    std::memcpy(chunk, data, chunkSize());

    const uint32_t ownId = (uint32_t)getUniqueId();
    const uint32_t storedId = readWord(chunk + 4);
    // A stored id equal to the byte-reversed own id marks a chunk written in the other byte order,
    // e.g. 0x12345678 read back as 0x78563412. The format word, every header word from offset 8 on
    // and each parameter float are swapped. Names are plain bytes and stay as they are, and the id
    // word is not read again.
    if (storedId != ownId) {
        uint32_t reversedId = ownId;
        byteSwap32(&reversedId);
        if (storedId != reversedId) return -1;
        byteSwap32(chunk);
        for (int offset = 8; offset < kChunkHeaderSize; offset += 4) byteSwap32(chunk + offset);
        for (int p = 0; p < programTotal; ++p) {
            uint8_t* values = chunk + kChunkHeaderSize + programRecordSize() * (size_t)p + kProgramNameSize;
            for (int i = 0; i < paramCount; ++i) byteSwap32(values + 4 * i);
        }
    }
    // A chunk of an unknown format is refused like every other bad chunk, not reported as loaded.
    if (readWord(chunk) != kChunkFormat) return -1;
    if ((int32_t)readWord(chunk + 8) != programTotal) return -1;

    // A damaged project must not feed non-finite values into the processing; finite ones outside
    // 0..1 are held at the nearer end, so that the table always says what is applied.
    for (int p = 0; p < programTotal; ++p) {
        const uint8_t* values = chunk + kChunkHeaderSize + programRecordSize() * (size_t)p + kProgramNameSize;
        for (int i = 0; i < paramCount; ++i) {
            float v;
            std::memcpy(&v, values + 4 * i, sizeof(v));
            if (!std::isfinite(v)) return -1;
        }
    }
    // This pass runs only after every value has passed the check, so a refused chunk leaves the
    // table untouched.
    for (int p = 0; p < programTotal; ++p) {
        uint8_t* values = chunk + kChunkHeaderSize + programRecordSize() * (size_t)p + kProgramNameSize;
        for (int i = 0; i < paramCount; ++i) {
            float v;
            std::memcpy(&v, values + 4 * i, sizeof(v));
            v = velda::heldNormalised(v);
            std::memcpy(values + 4 * i, &v, sizeof(v));
        }
    }

    std::memcpy(table.get(), chunk + kChunkHeaderSize, programRecordSize() * (size_t)programTotal);
    // An index outside the table keeps the current program, whose record the chunk has just
    // replaced: it is applied too, so the sound never differs from what a later save stores.
    const int32_t index = (int32_t)readWord(chunk + 12);
    selectProgram(index >= 0 && index < programTotal ? index : currentProgram);
    return 0;
}
