// Whole states through a host's IBStream, which may move fewer bytes per call than asked.
#pragma once
#include <cstdint>
#include <vector>

#include "formats/vst3/Vst3Abi.h"

namespace velda::vst3 {

// Reads until the stream ends or `limit` bytes are in; false when it fails before any byte.
bool readStream(IBStream* stream, std::vector<uint8_t>& bytes, size_t limit);
// Writes every byte; false when the stream stops taking them.
bool writeStream(IBStream* stream, const uint8_t* data, size_t size);

}  // namespace velda::vst3
