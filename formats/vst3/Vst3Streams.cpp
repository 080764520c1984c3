/*
 * These two functions move whole states through a host IBStream, whose read and write calls may
 * move fewer bytes than asked. Reading takes 4096-byte pieces until the stream ends or the limit
 * is reached. Writing loops in int32-sized chunks until every byte is taken.
 */
#include "formats/vst3/Vst3Streams.h"

#include <algorithm>

namespace velda::vst3 {

bool readStream(IBStream* stream, std::vector<uint8_t>& bytes, size_t limit)
{
    bytes.clear();
    if (!stream) return false;
    uint8_t piece[4096];
    while (bytes.size() < limit) {
        // With a limit of 10000, the reads ask for 4096, 4096, then 1808 bytes.
        const int32 wanted = (int32)std::min(sizeof piece, limit - bytes.size());
        int32 got = 0;
        // Some streams answer an error at their end rather than 0 bytes.
        if (stream->read(piece, wanted, &got) != kResultOk) return !bytes.empty();
        if (got <= 0) break;
        // A stream that reports more bytes than asked is held to the wanted count.
        bytes.insert(bytes.end(), piece, piece + std::min(got, wanted));
    }
    return true;
}

bool writeStream(IBStream* stream, const uint8_t* data, size_t size)
{
    if (!stream) return false;
    size_t done = 0;
    while (done < size) {
        const int32 wanted = (int32)std::min<size_t>(size - done, 0x7fffffff);
        int32 written = 0;
        // If a write takes no bytes, it fails here, because the loop could otherwise run forever.
        if (stream->write(const_cast<uint8_t*>(data + done), wanted, &written) != kResultOk || written <= 0)
            return false;
        done += (size_t)std::min(written, wanted);
    }
    return true;
}

}  // namespace velda::vst3
