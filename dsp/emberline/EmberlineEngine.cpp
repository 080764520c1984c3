/*
 * Runs the band engine's host loop. Each call is cut into work blocks of at most kWorkBlock
 * frames. Every block first takes pending requests and copies the engineering values into
 * BlockParams and a kernel choice. It then copies the host samples in, optionally runs 2x
 * oversampling through a matching delay ring, runs the kernel and checks its result for non-finite
 * values. EngineCore holds the state, the block parameters, the chosen kernel and caches that let
 * per-block coefficients be recomputed only when their inputs change. suspend clamps the rate and
 * empties all state; resume places the ring indices before rebuilding coefficients and timing.
 */
#include "dsp/emberline/EmberlineEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/emberline/EngineState.h"
#include "dsp/emberline/Kernels.h"
#include "dsp/KneeSetting.h"
#include "dsp/Lanes.h"
#include "dsp/VeldaMath.h"

namespace velda {

namespace {

using Kernel = void (*)(EngineState&, const BlockParams&, int);

// Inputs of a per-block coefficient, kept so that the coefficient is recomputed only when
// they change.
struct MeterCoefCache {
    // With -1 in every input, the first metered block at a positive rate fails the comparison, so
    // gP, cR and cF are computed before first use.
    double ratio = -1.0, integration = -1.0, ret = -1.0, rate = -1.0;
    double gP = 1.0, cR = 1.0, cF = 1.0;
};

struct CurveCache {
    // k = -1 makes the first block with any other shape call kneeRationalA and replace a.
    double k = -1.0;
    double a = 42.0;
};

template <typename T>
inline double finiteOrZero(T x)
{
    // This is the scalar path for the odd last sample; the check is made after the conversion to
    // double.
    const double v = static_cast<double>(x);
    return std::isfinite(v) ? v : 0.0;
}

// Host samples into a work buffer, non-finite ones as 0; x - x is +0 exactly when x is finite.
template <typename T>
VELDA_FORMULA T finiteOrZeroOf(T x)
{
    // For finite x, x - x is +0, which compares equal to 0; an infinity gives inf - inf = NaN and
    // a NaN stays NaN, and both compare unequal, so 0 is chosen.
    return select(x - x == T(0.0), x, T(0.0));
}

template <typename F>
void copyFinite(const F* in, double* out, int n)
{
    int i = 0;
    // Samples go two at a time through the lanes; with n = 5, indices 0 to 3 go as pairs and index
    // 4 takes the scalar loop.
    for (; i + 2 <= n; i += 2)
        finiteOrZeroOf(Lanes<2>::set(static_cast<double>(in[i]), static_cast<double>(in[i + 1]))).store(out + i);
    for (; i < n; ++i) out[i] = finiteOrZero(in[i]);
}

// x - x is NaN exactly when x is not finite, and a sum with a NaN stays NaN.
bool allFinite(const double* a, const double* b, int n)
{
    Lanes<2> bad = 0.0;
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const Lanes<2> x = Lanes<2>::load(a + i), y = Lanes<2>::load(b + i);
        // Any non-finite sample leaves a NaN in one lane of bad, since later additions keep it
        // NaN.
        bad = bad + (x - x) + (y - y);
    }
    bool finite = !anyNaN(bad);
    // The scalar tail covers an odd n, and && skips the checks once a fault is seen.
    for (; i < n; ++i) finite = finite && std::isfinite(a[i]) && std::isfinite(b[i]);
    return finite;
}

// n ring entries from at on (with the wrap) and the n values of x change places, the ring
// entries read 3 entries further on: x[i] goes to at + i, x[i] becomes the entry at at + i + 3.
void passThroughRing(double* ring, int at, int mask, double* x, int n)
{
    // Up to 2 kWorkBlock entries because the oversampled count is twice the block.
    double delayed[2 * kWorkBlock];
    // With a ring of mask + 1 = D entries, the entry 3 ahead of the write position was written D -
    // 3 samples earlier.
    const int from = (at + 3) & mask;
    // The first copy stops at the ring's end and the second continues from index 0; with mask 63,
    // from 62 and n 5, two entries come from the end and three from the start. Both copies fit
    // only while n is at most the ring length.
    const int first = std::min(n, mask + 1 - from);
    std::memcpy(delayed, ring + from, (size_t)first * sizeof(double));
    std::memcpy(delayed + first, ring, (size_t)(n - first) * sizeof(double));
    const int firstW = std::min(n, mask + 1 - at);
    // The writes come only after the delayed entries are copied out, so the new samples cannot be
    // read back in the same call.
    std::memcpy(ring + at, x, (size_t)firstW * sizeof(double));
    std::memcpy(ring, x + firstW, (size_t)(n - firstW) * sizeof(double));
    std::memcpy(x, delayed, (size_t)n * sizeof(double));
}

}  // namespace

struct EngineCore {
    EngineState s;
    BlockParams p;
    // The engine starts in bypass until beginWorkBlock picks a kernel.
    Kernel kernel = bypassKernel;
    double rate = 44100.0;
    int fat = 0;  // oversampling in force for the current coefficient set
    MeterCoefCache meterCache;
    CurveCache curveCache;
};

EmberlineEngine::EmberlineEngine(EngineeringValues& v, const EngineLayout& l)
    : values(v), layout(l), core(std::make_unique<EngineCore>())
{
    // crossoverUpdate sets fat before timingUpdate reads the ring sizes. The clears and resets
    // then start the engine from silence at the default 44100.
    crossoverUpdate();
    timingUpdate();
    bufferClear();
    filterReset();
    oversamplerReset();
}

EmberlineEngine::~EmberlineEngine() = default;

// The rate is only stored here; coefficients and ring sizes follow when crossoverUpdate and
// timingUpdate next run, through requests, suspend or resume.
void EmberlineEngine::setSampleRate(double rate) { core->rate = rate; }
double EmberlineEngine::sampleRate() const { return core->rate; }

// Both ring sizes come from the layout's table at the index rateRange gives for the current rate.
int EmberlineEngine::getBandRingSize() const { return layout.bandRingSize[EngineLayout::rateRange(core->rate)]; }
int EmberlineEngine::getDelayRingSize() const { return layout.delayRingSize[EngineLayout::rateRange(core->rate)]; }

float EmberlineEngine::getLatencySamples() const
{
    // The reported latency is the delay ring size plus the layout's fixed extra samples.
    return static_cast<float>(getDelayRingSize() + layout.latencyBeyondDelayRing);
}

float EmberlineEngine::getLatencyMs() const
{
    double r = core->rate;
    // The negated test also catches NaN; a rate of 8000, for example, is figured as 44100.
    if (!(r >= 20000.0 && r <= 200000.0)) r = 44100.0;
    return static_cast<float>(static_cast<double>(getLatencySamples()) * 1000.0 / r);
}

int EmberlineEngine::attackLength() const { return core->s.timing.attackLength; }
int EmberlineEngine::limiterAttackLength() const { return core->s.timing.limiterAttackLength; }

int EmberlineEngine::fatInForce() const
{
    // The result is 0 or 1 and is used as the factor fat + 1 on the rate: oversampling needs the
    // layout to offer it, fatOn set and a rate of at most 100 kHz.
    return layout.oversampling && values.fatOn.get() != 0 && core->rate <= 100000.0 ? 1 : 0;
}

void EmberlineEngine::crossoverUpdate()
{
    EngineCore& c = *core;
    double r = c.rate;
    // The negated range test sends NaN and out-of-range rates to 44100 as well.
    if (!(r >= 22000.0 && r <= 200000.0)) r = 44100.0;
    c.fat = fatInForce();
    // Filters run at the oversampled rate, so 48000 with fat in force designs at 96000.
    const double fsX = (c.fat + 1) * r;
    for (ChannelState* ch : {&c.s.left, &c.s.right}) {
        for (Envelope* e : {&ch->low, &ch->mid, &ch->high, &ch->limiter}) e->setRate(fsX);
        ch->meter.vu.setRate(fsX);
        // The VU filter is cleared and recomputed after its rate changes so it does not keep the
        // old coefficients and history.
        ch->meter.vu.reset();
        ch->meter.vu.recompute();
    }
    c.s.dcCoefs = DcBlockerCoefs::design(fsX);
    // A corner at or above the Nyquist frequency (HighFreq up to 16 kHz at 22.05 kHz) would make an
    // unstable filter: corners are held just below it.
    const double limit = 0.499 * fsX;
    const double high = values.highSplitHz.get();
    const double low = values.lowSplitHz.get();
    c.s.highSplitCoefs = SplitCoefs::lowPass(high > limit ? limit : high, fsX);
    c.s.lowSplitCoefs = SplitCoefs::highPass(low > limit ? limit : low, fsX);
}

void EmberlineEngine::timingUpdate()
{
    EngineCore& c = *core;
    c.fat = fatInForce();
    TimingInputs in{values.speedValue.get(),    values.releaseMul.get(),     values.lowReleaseMul.get(),
                    values.midReleaseMul.get(), values.highReleaseMul.get(), values.longOn.get(),
                    (c.fat + 1) * c.rate};
    c.s.timing = TimingValues::compute(in);
    const TimingValues& t = c.s.timing;
    const int bMask = getBandRingSize() - 1;
    const int dMask = getDelayRingSize() - 1;
    RingIndices& ix = c.s.idx;
    // The write indices are masked again because the ring sizes may have changed with the rate.
    ix.w &= bMask;
    ix.wd &= dMask;
    // Read indices sit attack length + 1 entries behind the write; & bMask wraps the negative
    // difference, so w = 10, attackLength = 20 and mask 63 give r = 53.
    ix.r2 = (ix.w - t.limiterAttackLength - 1) & bMask;
    ix.r = (ix.w - t.attackLength - 1) & bMask;
    // Below 0.5 the dry delay read leads its write by attackLength + 2; otherwise the limiter's
    // look-ahead and one more entry are added.
    if (values.modeValue.get() < 0.5)
        ix.rd = (ix.wd + t.attackLength + 2) & dMask;
    else
        ix.rd = (ix.wd + t.limiterAttackLength + t.attackLength + 3) & dMask;
}

void EmberlineEngine::filterReset()
{
    core->s.left.resetFilters();
    core->s.right.resetFilters();
}

void EmberlineEngine::bufferClear()
{
    clearOverFlags();
    core->s.left.clearRings();
    core->s.right.clearRings();
}

void EmberlineEngine::oversamplerReset()
{
    core->s.left.oversampler.reset();
    core->s.right.oversampler.reset();
}

void EmberlineEngine::vuRetune()
{
    // The VU corner is 700 divided by the integration time: 300 ms gives about 2.33 Hz.
    const double corner = 700.0 / values.vuIntegrationMs.get();
    for (ChannelState* ch : {&core->s.left, &core->s.right}) {
        ch->meter.vu.setFrequency(corner);
        ch->meter.vu.reset();
        ch->meter.vu.recompute();
    }
}

void EmberlineEngine::suspend()
{
    EngineCore& c = *core;
    for (ChannelState* ch : {&c.s.left, &c.s.right}) {
        ch->meter.vu.reset();
        ch->meter.vu.recompute();
    }
    // The negated test also clamps a NaN rate to 22050, so the ring-size lookups below see a
    // usable rate.
    if (!(c.rate >= 22050.0))  // also a rate that is not a number
        c.rate = 22050.0;
    if (c.rate > 192000.0) c.rate = 192000.0;
    // The clears run both before and after the updates or oversampler reset, so suspend leaves
    // empty rings and filters in either layout.
    bufferClear();
    filterReset();
    if (layout.suspendRunsUpdates) {
        crossoverUpdate();
        timingUpdate();
    } else {
        oversamplerReset();
    }
    bufferClear();
    filterReset();
    for (ChannelState* ch : {&c.s.left, &c.s.right}) {
        // Meter levels and over counters are zeroed with the editor-facing readings, so a resumed
        // engine starts its meters at rest.
        ch->meter.overCounter = 0.0f;
        ch->meter.level = 0.0f;
    }
    meterLeft.store(0.0f, std::memory_order_relaxed);
    meterRight.store(0.0f, std::memory_order_relaxed);
}

void EmberlineEngine::resume()
{
    EngineCore& c = *core;
    const int D = getDelayRingSize();
    const int B = getBandRingSize();
    // Write positions start at the last delay ring entry; with D = 128 and B = 64, w = 127 & 63 =
    // 63.
    c.s.idx.w = (D - 1) & (B - 1);
    c.s.idx.wd = D - 1;
    c.s.fatWrite = D - 1;
    bufferClear();
    filterReset();
    oversamplerReset();
    // crossoverUpdate goes before timingUpdate because it recomputes fat, which sets the rate
    // timingUpdate uses, and timingUpdate then places the read indices from the write indices set
    // above.
    crossoverUpdate();
    timingUpdate();
}

void EmberlineEngine::applyRequests(uint32_t req)
{
    // One order serves every combination the parameters raise: the updates only set
    // coefficients and indices, the clears and resets only zero state.
    if (req & kRequestCrossoverUpdate) crossoverUpdate();
    if (req & kRequestTimingUpdate) timingUpdate();
    if (req & kRequestBufferClear) bufferClear();
    if (req & kRequestFilterReset) filterReset();
    if (req & kRequestOversamplerReset) oversamplerReset();
    if (req & kRequestVuRetune) vuRetune();
}

void EmberlineEngine::beginWorkBlock()
{
    EngineCore& c = *core;
    uint32_t req = values.takeRequests();
    // A change of the oversampling in force rebuilds everything that depends on the rate.
    if (fatInForce() != c.fat)
        req |= kRequestCrossoverUpdate | kRequestTimingUpdate | kRequestBufferClear | kRequestFilterReset |
               kRequestOversamplerReset;
    if (req) applyRequests(req);

    BlockParams& p = c.p;
    // Masks are taken from the current rate's ring sizes, which are powers of two for & to wrap.
    p.bandMask = getBandRingSize() - 1;
    p.delayMask = getDelayRingSize() - 1;
    p.curve.mode = values.kneeMode.get();
    const double k = values.kneeShape.get();
    // kneeRationalA runs only when the shape changes; the cached a is then reused.
    if (k != c.curveCache.k) {
        c.curveCache.k = k;
        c.curveCache.a = kneeRationalA(k);
    }
    p.curve.k = k;
    p.curve.a = c.curveCache.a;
    p.driveGain = values.driveGain.get();
    p.lowGain = values.lowGain.get();
    p.highGain = values.highGain.get();
    p.mixAmount = values.mixAmount.get();
    p.ceilingGain = values.ceilingGain.get();
    p.ceilingDrive = values.ceilingDrive.get();
    p.outputGain = values.outputGain.get();
    p.lowSat = values.lowSat.get();
    p.midSat = values.midSat.get();
    p.highSat = values.highSat.get();
    p.lowSatInv = values.lowSatInv.get();
    p.midSatInv = values.midSatInv.get();
    p.highSatInv = values.highSatInv.get();
    p.autoOn = values.autoOn.get() != 0;
    p.brickwallOn = values.brickwallOn.get() != 0;
    const float lr = values.channelValue.get();
    // The channel value picks one of three settings: 0.2 gives 0, 0.5 gives 1 and 0.7 gives 2.
    p.channel = lr < 0.333 ? 0 : (lr < 0.66 ? 1 : 2);
    p.monoDryWithoutOutputGain = layout.monoDryWithoutOutputGain;
    p.linkedSingleAutoM = 1.4 * c.s.timing.autoReleaseScale;

    // metersActive is read once, so the kernel and the meter stores after it agree for the whole
    // block.
    p.metersActive = metersActive.load(std::memory_order_relaxed);
    if (p.metersActive) {
        MeterConstants& m = p.meter;
        m.source = values.meterSource.get();
        m.ppm = values.meterTypeValue.get() >= 0.5f;
        // The fixed factors and the reference inverse are combined once per block.
        m.vuScale = 1.4142136 * 1.096 * values.vuReferenceInv.get();
        m.ceilingGain = p.ceilingGain;
        m.smallSignalGain = values.smallSignalGain.get();
        m.overCount = values.overCount.get();
        MeterCoefCache& mc = c.meterCache;
        const double ratio = values.ppmRatio.get();
        const double integration = values.ppmIntegrationMs.get();
        const double ret = values.ppmReturnMs.get();
        // PPM coefficients use the oversampled rate the kernel runs at, and a change in it also
        // refreshes the cache.
        const double fsP = (c.fat + 1) * c.rate;
        if (ratio != mc.ratio || integration != mc.integration || ret != mc.ret || fsP != mc.rate) {
            mc.ratio = ratio;
            mc.integration = integration;
            mc.ret = ret;
            mc.rate = fsP;
            mc.gP = math::pow(10.0, 0.19 * math::pow(ratio, 0.6));
            // An integration of at most 0.05 ms makes the rise immediate; otherwise each
            // coefficient leaves 1 % of a step after the given time.
            mc.cR = integration <= 0.05 ? 1.0 : 1.0 - math::pow(0.01, 1.0 / (fsP * integration * 0.001));
            mc.cF = 1.0 - math::pow(0.01, 1.0 / (fsP * ret * 0.001));
        }
        m.gP = mc.gP;
        m.cR = mc.cR;
        m.cF = mc.cF;
    }

    // The table is indexed first by link and then by multiband.
    static constexpr Kernel kStereo[2][2] = {{unlinkedSingleBandKernel, unlinkedThreeBandKernel},
                                             {linkedSingleBandKernel, linkedThreeBandKernel}};
    const int multi = values.multiBandOn.get() != 0 ? 1 : 0;
    // Processing off always selects bypass; only a stereo value above 0.5 uses the stereo table,
    // and anything else runs a mono kernel.
    if (values.processOn.get() == 0)
        c.kernel = bypassKernel;
    else if (values.stereoValue.get() > 0.5f)
        c.kernel = kStereo[values.linkOn.get() != 0 ? 1 : 0][multi];
    else
        c.kernel = multi ? monoThreeBandKernel : monoSingleBandKernel;
}

bool EmberlineEngine::runWorkBlock(int m)
{
    EngineCore& c = *core;
    EngineState& s = c.s;
    double* l = s.left.in;
    double* r = s.right.in;
    int count = m;
    const bool fat = c.fat != 0;
    if (fat) {
        // Both channels are upsampled together, and the kernel then sees 2m samples.
        Oversampler2x::upsamplePair(s.left.oversampler, s.right.oversampler, l, r, m);
        count = 2 * m;
        const int dMask = getDelayRingSize() - 1;
        const int w = s.fatWrite;
        // Each sample leaves the ring D - 3 samples after it entered, more than a block: the
        // block's reads find only entries written before it, so they can all go first.
        passThroughRing(s.left.fatRing, w, dMask, l, count);
        passThroughRing(s.right.fatRing, w, dMask, r, count);
        // The shared write position advances by the oversampled count and wraps with the delay
        // mask.
        s.fatWrite = (w + count) & dMask;
    }

    // The kernel reads through s.left.in and s.right.in and writes through result.
    c.kernel(s, c.p, count);

    double* ol = s.left.result;
    double* orr = s.right.result;
    // A non-finite value in the state would stay there for good: start over from silence.
    if (!allFinite(ol, orr, count)) {
        bufferClear();
        filterReset();
        oversamplerReset();
        return false;  // bufferClear zeroed the work buffers, which are then the output
    }

    if (fat) {
        // Downsampling returns the block to m samples before the optional clamp.
        Oversampler2x::downsamplePair(s.left.oversampler, s.right.oversampler, ol, orr, count);
        if (c.p.brickwallOn) {
            const double g = c.p.outputGain;
            for (int i = 0; i < m; ++i) {
                // Brickwall holds each output within plus or minus the output gain: with g = 0.9,
                // 1.2 becomes 0.9 and -1.5 becomes -0.9. This clamp runs only on the oversampled
                // path.
                ol[i] = ol[i] > g ? g : (ol[i] < -g ? -g : ol[i]);
                orr[i] = orr[i] > g ? g : (orr[i] < -g ? -g : orr[i]);
            }
        }
    }
    return true;
}

template <typename T>
void EmberlineEngine::processAny(const T* inL, const T* inR, T* outL, T* outR, int n)
{
    EngineCore& c = *core;
    for (int done = 0; done < n;) {
        // The last block takes the remainder; n = 150 runs as 64, 64 and 22.
        const int m = n - done < kWorkBlock ? n - done : kWorkBlock;
        beginWorkBlock();
        ChannelState& left = c.s.left;
        ChannelState& right = c.s.right;
        // Without oversampling the kernels work inside the plain delays' histories.
        const bool plainDelays = c.fat == 0 && layout.oversampling;
        double* il = plainDelays ? left.oversampler.inputDelaySlot(m) : left.workIn;
        double* ir = plainDelays ? right.oversampler.inputDelaySlot(m) : right.workIn;
        // Non-finite host samples enter as silence.
        copyFinite(inL + done, il, m);
        copyFinite(inR + done, ir, m);
        constexpr int kDelay = Oversampler2x::kDelay;
        // The in pointer starts kDelay entries before the slot, so the kernel reads kDelay entries
        // of earlier history first.
        left.in = plainDelays ? il - kDelay : il;
        right.in = plainDelays ? ir - kDelay : ir;
        left.result = plainDelays ? left.oversampler.outputDelaySlot(m) : left.workOut;
        right.result = plainDelays ? right.oversampler.outputDelaySlot(m) : right.workOut;
        const bool processed = runWorkBlock(m);
        const double* ol = left.workOut;
        const double* orr = right.workOut;
        // After a non-finite result the zeroed work buffers are output, and the delay slots are
        // not advanced.
        if (plainDelays && processed) {
            ol = left.result - kDelay;
            orr = right.result - kDelay;
            left.oversampler.inputDelayDone(m);
            right.oversampler.inputDelayDone(m);
            left.oversampler.outputDelayDone(m);
            right.oversampler.outputDelayDone(m);
        }
        // The pointers go back to the work buffers so the next block, and any reset between
        // blocks, starts from them.
        left.in = left.workIn;
        right.in = right.workIn;
        left.result = left.workOut;
        right.result = right.workOut;
        for (int i = 0; i < m; ++i) {
            // Results are converted back to the host sample type.
            outL[done + i] = static_cast<T>(ol[i]);
            outR[done + i] = static_cast<T>(orr[i]);
        }
        if (c.p.metersActive) {
            for (ChannelState* ch : {&c.s.left, &c.s.right}) {
                if (!std::isfinite(ch->meter.level)) {  // a huge input overflowed the ballistics
                    ch->meter.level = 0.0f;
                    ch->meter.vu.reset();
                }
            }
            // Meter readings are published once per work block, after non-finite levels have been
            // cleared.
            meterLeft.store(c.s.left.meter.level, std::memory_order_relaxed);
            meterRight.store(c.s.right.meter.level, std::memory_order_relaxed);
        }
        done += m;
    }
    const double overCount = values.overCount.get();
    // Over counters are checked once per call: a counter that reached overCount raises the flag
    // and restarts from 0.
    if (c.s.left.meter.overCounter >= overCount) {
        overFlagLeft.store(1.0f, std::memory_order_relaxed);
        c.s.left.meter.overCounter = 0.0f;
    }
    if (c.s.right.meter.overCounter >= overCount) {
        overFlagRight.store(1.0f, std::memory_order_relaxed);
        c.s.right.meter.overCounter = 0.0f;
    }
}

void EmberlineEngine::process(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    // Both overloads share processAny; only the host sample type differs.
    processAny(inL, inR, outL, outR, n);
}

void EmberlineEngine::process(const double* inL, const double* inR, double* outL, double* outR, int n)
{
    processAny(inL, inR, outL, outR, n);
}

}  // namespace velda
