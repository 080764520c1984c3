#include "dsp/Oversampler2x.h"

#include <cmath>
#include <cstring>

#include "dsp/Lanes.h"
#include "dsp/VeldaMath.h"
#include "dsp/WideVectors.h"

namespace velda {

namespace {

// Both filters sum, for output i, taps[j] * (head + tail) over j = 0..63 in that order, from
// 0, with head = x[128 + i] for j = 0 and x[i + j] after, tail = x[127 + i - j]; the
// interpolator adds head + tail, the decimator tail + head. Neighbouring outputs read
// neighbouring entries, so they run as the lanes of vectors: the same IEEE operations per
// lane. C channels times two vectors give independent sums that overlap in the processor.
template <bool TailFirst, typename T>
VELDA_FORMULA T term(T tap, T head, T tail)
{
    return tap * (TailFirst ? tail + head : head + tail);
}

#define VELDA_WIDTH_LOOPS "dsp/OversamplerSums.inc"
#include "dsp/EachWidth.inc"
#undef VELDA_WIDTH_LOOPS

template <bool TailFirst>
inline double sumOneOutput(const double* taps, const double* x, int i)
{
    double sum = 0.0;
    for (int j = 0; j < 64; ++j)
        sum = sum + term<TailFirst>(taps[2 * j], j == 0 ? x[128 + i] : x[i + j], x[127 + i - j]);
    return sum;
}

template <bool TailFirst, int C>
void sumAll(const double* taps, const double* const* x, int n, double* const* out)
{
    int i = 0;
    const VectorWidth width = vectorWidth();
    if (width == VectorWidth::k512) i = lanes512::sums<TailFirst, C>(taps, x, i, n, out);
    if (width >= VectorWidth::k256) i = lanes256::sums<TailFirst, C>(taps, x, i, n, out);
    i = lanes128::sums<TailFirst, C>(taps, x, i, n, out);
    for (; i < n; ++i)
        for (int c = 0; c < C; ++c) out[c][i] = sumOneOutput<TailFirst>(taps, x[c], i);
}

}  // namespace

Oversampler2x::Oversampler2x()
{
    const double pi = math::kPi;
    for (int i = 0; i < 128; ++i) {
        double s = 0.5;
        if (i > 0) s = math::sin(i * pi / 2.0) / (256.0 * math::sin(i * pi / 255.0));
        double hu = 2.0 * s * (0.42 + 0.5 * math::cos(2.0 * pi * i / 255.0) + 0.08 * math::cos(4.0 * pi * i / 255.0));
        double hd = s * (0.5 + 0.5 * math::cos(2.0 * pi * i / 255.0));
        if (std::fabs(hu) < 1e-16) hu = 0.0;
        if (std::fabs(hd) < 1e-16) hd = 0.0;
        up[i] = hu;
        down[i] = hd;
    }
    up[0] = 1.0;
    down[0] = 0.5;
    for (int j = 0; j < 64; ++j) {
        oddUp[2 * j] = oddUp[2 * j + 1] = up[127 - 2 * j];
        oddDown[2 * j] = oddDown[2 * j + 1] = down[127 - 2 * j];
    }
    reset();
}

void Oversampler2x::reset()
{
    for (double& v : inputs) v = 0.0;
    for (double& v : stream) v = 0.0;
    for (double& v : evens) v = 0.0;
    inputStart = 0;
    streamStart = 0;
    evensStart = 0;
    evensCurrent = false;
}

double* Oversampler2x::inputWindow(int n)
{
    if (inputStart + kInputHistory + n > kInputCapacity) {
        std::memmove(inputs, inputs + inputStart, kInputHistory * sizeof(double));
        inputStart = 0;
    }
    return inputs + inputStart;
}

double* Oversampler2x::streamWindow(int count)
{
    if (streamStart + kStreamHistory + count > kStreamCapacity) {
        std::memmove(stream, stream + streamStart, kStreamHistory * sizeof(double));
        streamStart = 0;
    }
    return stream + streamStart;
}

double* Oversampler2x::evensWindow(int m)
{
    if (evensStart + kEvensHistory + m > kEvensCapacity) {
        std::memmove(evens, evens + evensStart, kEvensHistory * sizeof(double));
        evensStart = 0;
    }
    return evens + evensStart;
}

// For input x(n) the interpolator pairs x(n - 128 + j) with x(n - 1 - j), except that the
// first pair takes x(n) in place of x(n - 128) (the two share a slot of a 128-entry history).
void Oversampler2x::upsampleChunk(Oversampler2x* const* os, double* const* bufs, int channels, int n)
{
    const double* x[2] = {nullptr, nullptr};
    double sums[2][kChunk];
    double* out[2] = {sums[0], sums[1]};
    for (int c = 0; c < channels; ++c) {
        double* window = os[c]->inputWindow(n);
        std::memcpy(window + kInputHistory, bufs[c], n * sizeof(double));
        x[c] = window;
    }
    if (channels == 2)
        sumAll<false, 2>(os[0]->oddUp, x, n, out);
    else
        sumAll<false, 1>(os[0]->oddUp, x, n, out);
    for (int c = 0; c < channels; ++c) {
        Oversampler2x& o = *os[c];
        for (int i = 0; i < n; ++i) {
            bufs[c][2 * i] = sums[c][i];
            bufs[c][2 * i + 1] = x[c][64 + i] * o.up[0];
        }
        o.inputStart += n;
    }
}

// Output i is centred on u(t - 129), t being the even-position sample 2i; the odd taps meet
// u(t - 2 - 2j) and u(t - 256 + 2j), except that the first takes u(t) in place of u(t - 256).
// The 2m inputs are copied before any output is written, so out may equal in.
void Oversampler2x::downsampleChunk(Oversampler2x* const* os, double* const* in, double* const* outs, int channels,
                                    int m)
{
    const double* x[2] = {nullptr, nullptr};
    double sums[2][kChunk];
    double* out[2] = {sums[0], sums[1]};
    for (int c = 0; c < channels; ++c) {
        Oversampler2x& o = *os[c];
        double* window = o.streamWindow(2 * m);
        std::memcpy(window + kStreamHistory, in[c], 2 * m * sizeof(double));
        double* even = o.evensWindow(m);
        const int from = o.evensCurrent ? kEvensHistory : 0;
        for (int k = from; k < kEvensHistory + m; ++k) even[k] = window[2 * k];
        o.evensCurrent = true;
        x[c] = even;
    }
    if (channels == 2)
        sumAll<true, 2>(os[0]->oddDown, x, m, out);
    else
        sumAll<true, 1>(os[0]->oddDown, x, m, out);
    for (int c = 0; c < channels; ++c) {
        Oversampler2x& o = *os[c];
        const double* window = o.stream + o.streamStart;
        for (int i = 0; i < m; ++i) outs[c][i] = sums[c][i] + window[127 + 2 * i] * o.down[0];
        o.streamStart += 2 * m;
        o.evensStart += m;
    }
}

void Oversampler2x::upsample(double* buf, int n)
{
    Oversampler2x* self = this;
    upsampleChunk(&self, &buf, 1, n < kChunk ? n : kChunk);
}

void Oversampler2x::upsamplePair(Oversampler2x& a, Oversampler2x& b, double* bufA, double* bufB, int n)
{
    Oversampler2x* os[2] = {&a, &b};
    double* bufs[2] = {bufA, bufB};
    upsampleChunk(os, bufs, 2, n < kChunk ? n : kChunk);
}

// Each chunk's outputs land below the inputs of the chunks still to come.
void Oversampler2x::downsample(double* buf, int twiceM)
{
    Oversampler2x* self = this;
    const int m = twiceM / 2;
    for (int done = 0; done < m; done += kChunk) {
        double* in = buf + 2 * done;
        double* out = buf + done;
        downsampleChunk(&self, &in, &out, 1, m - done < kChunk ? m - done : kChunk);
    }
}

void Oversampler2x::downsamplePair(Oversampler2x& a, Oversampler2x& b, double* bufA, double* bufB, int twiceM)
{
    Oversampler2x* os[2] = {&a, &b};
    const int m = twiceM / 2;
    for (int done = 0; done < m; done += kChunk) {
        double* in[2] = {bufA + 2 * done, bufB + 2 * done};
        double* out[2] = {bufA + done, bufB + done};
        downsampleChunk(os, in, out, 2, m - done < kChunk ? m - done : kChunk);
    }
}

namespace {

// The n samples of buf through the delay whose history slot and commit are given.
template <double* (Oversampler2x::*Slot)(int), void (Oversampler2x::*Done)(int)>
void delayThrough(Oversampler2x& o, double* buf, int n)
{
    for (int done = 0; done < n; done += Oversampler2x::kChunk) {
        const int k = n - done < Oversampler2x::kChunk ? n - done : Oversampler2x::kChunk;
        double* slot = (o.*Slot)(k);
        std::memcpy(slot, buf + done, k * sizeof(double));
        std::memcpy(buf + done, slot - Oversampler2x::kDelay, k * sizeof(double));
        (o.*Done)(k);
    }
}

}  // namespace

void Oversampler2x::inputDelay(double* buf, int n)
{
    delayThrough<&Oversampler2x::inputDelaySlot, &Oversampler2x::inputDelayDone>(*this, buf, n);
}

void Oversampler2x::outputDelay(double* buf, int n)
{
    delayThrough<&Oversampler2x::outputDelaySlot, &Oversampler2x::outputDelayDone>(*this, buf, n);
}

}  // namespace velda
