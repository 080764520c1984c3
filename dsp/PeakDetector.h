// The look-ahead peak maximum of PeakRing.h with identical results at constant cost and no
// data-dependent branch. While the window q .. w - 1 is non-increasing (as the walk keeps it
// once every older ascent has been read), the read value is the maximum of the last K written
// values, K = window + 1. Step by step that maximum comes from segments of K values: a running
// maximum of the current segment and the suffix maxima of the previous one (van Herk /
// Gil-Werman); a block run takes it over the whole block at once in vectors
// (SlidingMaximum.h) and leaves the segment state to be brought up to date by the next step.
// Meanwhile the values go to a linear history of the last ones, and the dense ring is left
// alone; it is brought to the walk's state (zeros where the read index passed, suffix maxima
// in the window) whenever the indices jump (timing change, ring size change, a kernel that
// left the ring aside), and read again from there.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "dsp/PeakRing.h"
#include "dsp/SlidingMaximum.h"

namespace velda {

template <int N>
class PeakDetector {
    static_assert((N & (N - 1)) == 0, "power of two");

public:
    PeakDetector() { clear(); }

    void clear()
    {
        for (double& x : ring) x = 0.0;
        active = false;
        levelsEnd = -1;
        stepMask = -1;
        plainSteps = 0;
    }

    // Same contract as peakMaximum(ring, w, q, mask, v, d).
    [[gnu::always_inline]] double next(int w, int q, int mask, double v, double d)
    {
        if (!(w == nextW && q == nextQ && mask == stepMask) || v != v) return resyncAndNext(w, q, mask, v, d);
        return step(v, d);
    }

    // n calls of next with w and q advancing by one each (modulo mask + 1): p[i] is the
    // output for v[i] and offset d[i]; p may be v. Vectors at most `widest` bits wide.
    void run(int w, int q, int mask, const double* v, const double* d, double* p, int n,
             VectorWidth widest = VectorWidth::k512)
    {
        int i = 0;
        while (i < n) {
            if (!(active && w == nextW && q == nextQ && mask == activeMask) || v[i] != v[i]) {
                p[i] = resyncAndNext(w, q, mask, v[i], d[i]);
                w = (w + 1) & mask;
                q = (q + 1) & mask;
                ++i;
                continue;
            }
            int end = i + (n - i < kMaxRun ? n - i : kMaxRun);
            if (end - i >= kVectorRun) {
                makeRoom(end - i + segment);
                end = i + copyUntilNaN(v + i, history + pos, end - i, widest);
            } else {
                for (int k = i; k < end; ++k) {
                    if (v[k] != v[k]) {
                        end = k;
                        break;
                    }
                }
            }
            if (end - i >= kVectorRun)
                runVectors(d + i, p + i, end - i, widest);
            else
                runSteps(v + i, d + i, p + i, end - i);
            const int done = end - i;
            i = end;
            steps = steps + (uint32_t)done < (uint32_t)N ? steps + (uint32_t)done : (uint32_t)N;
            w = (w + done) & mask;
            q = (q + done) & mask;
            nextW = w;
            nextQ = q;
        }
    }

private:
    static constexpr int kMaxRun = 128;    // the longest block run
    static constexpr int kVectorRun = 16;  // shorter runs cost less step by step
    // Runs up to this long keep their passes' entries for the next run; longer ones share
    // fewer of them and run faster through a scratch the cache keeps at hand.
    static constexpr int kKeptRun = 64;
    static constexpr int kKeptWindow = N < 256 ? N : 256;
    // Room beyond the values kept, so that the history moves back to the start only now and then.
    static constexpr int kSlack = 4 * kMaxRun;

    static double larger(double a, double b) { return a < b ? b : a; }

    // Room for n more values; keeps the last 2K (the segment completed last and the one now
    // open). The steps count on room up to the end of the open segment.
    void makeRoom(int n)
    {
        if (pos + (uint32_t)n <= historyLimit) return;
        const uint32_t keep = 2 * (uint32_t)segment;
        std::memmove(history, history + pos - keep, keep * sizeof(double));
        levelsAt -= (int)(pos - keep);
        levelsEnd = levelsEnd == (int)pos ? (int)keep : -1;
        pos = keep;
    }

    // n fast steps, none of the values NaN; the state stays in registers along the run.
    void runSteps(const double* v, const double* d, double* p, int n)
    {
        refreshSegment();
        makeRoom(n + segment);
        double pre = prefix;
        int off = offset;
        uint32_t at = pos;
        for (int i = 0; i < n; ++i) {
            const double x = v[i];
            history[at++] = x;
            pre = larger(pre, x);
            const double top = larger(suffix[off + 1], pre);
            if (++off == segment) {
                fillSuffix(at);
                off = 0;
                pre = 0.0;
            }
            p[i] = top + kDetectorFloor + d[i];
        }
        prefix = pre;
        offset = off;
        pos = at;
    }

    // The same n steps, their values already copied to the history after pos: each read is
    // the largest of the last K = segment values.
    void runVectors(const double* d, double* p, int n, VectorWidth widest)
    {
        const int start = (int)pos - (segment - 1);
        if (n > kKeptRun || segment > kKeptWindow) {
            double scratch[kMaxRun + N];
            slidingMaximum(history + start, scratch, n, segment, kDetectorFloor, d, p, widest);
            levelsEnd = -1;
        } else {
            runKept(start, d, p, n, widest);
        }
        pos += (uint32_t)n;
        const int total = offset + n;
        crossed = crossed || total >= segment;
        offset = total % segment;
        stale = true;
        stepMask = -1;  // the next single step goes by way of refreshSegment
    }

    // The block run through the kept levels; the next run then takes on from them.
    void runKept(int start, const double* d, double* p, int n, VectorWidth widest)
    {
        const bool known = levelsEnd == (int)pos;
        if (!known || start - levelsAt + n + segment > levelStride) {
            if (known) {
                for (int l = 0, s = 2; s < segment; ++l, s *= 2)
                    std::memmove(levels + l * levelStride, levels + l * levelStride + (start - levelsAt),
                                 (size_t)(segment - s) * sizeof(double));
            }
            levelsAt = start;
        }
        double* level[kLevels];
        for (int l = 0; l < kLevels; ++l) level[l] = levels + l * levelStride + (start - levelsAt);
        slidingMaximumKept(history + start, level, known, n, segment, kDetectorFloor, d, p, widest);
        levelsEnd = (int)pos + n;
    }

    // The segment state of the step-by-step form after block runs: the suffix maxima of the
    // last completed segment and the running maximum of the open one (from 0.0, as the steps
    // start each segment).
    void refreshSegment()
    {
        if (!stale) return;
        if (crossed) fillSuffix(pos - (uint32_t)offset);
        double pre = 0.0;
        for (int j = offset; j > 0; --j) pre = larger(pre, history[pos - (uint32_t)j]);
        prefix = pre;
        stale = false;
        crossed = false;
        stepMask = activeMask;
    }

    [[gnu::always_inline]] double step(double v, double d)
    {
        history[pos++] = v;
        prefix = larger(prefix, v);
        const double top = larger(suffix[offset + 1], prefix);
        if (++offset == segment) {
            fillSuffix(pos);
            offset = 0;
            prefix = 0.0;
            makeRoom(segment);
        }
        if (steps < (uint32_t)N) ++steps;
        nextW = (nextW + 1) & activeMask;
        nextQ = (nextQ + 1) & activeMask;
        return top + kDetectorFloor + d;
    }

    // Suffix maxima of the segment just completed: the last `segment` values before `end`.
    void fillSuffix(uint32_t end)
    {
        double s = 0.0;
        const double* first = history + end - segment;
        for (int j = segment - 1; j >= 0; --j) {
            s = larger(s, first[j]);
            suffix[j] = s;
        }
    }

    [[gnu::noinline]] double resyncAndNext(int w, int q, int mask, double v, double d)
    {
        if (v == v && active && stale && w == nextW && q == nextQ && mask == activeMask) {
            refreshSegment();
            makeRoom(segment);
            return step(v, d);
        }
        if (v != v || !rebuild(w, q, mask)) return plain(w, q, mask, v, d);
        return step(v, d);
    }

    double plain(int w, int q, int mask, double v, double d)
    {
        writeBack();
        if (plainSteps > 0) --plainSteps;
        return peakMaximum(ring, w, q, mask, v, d);
    }

    // The dense ring as the walk would have left it: zero where the read index has been
    // since the rebuild, the window's suffix maxima from the last window values.
    void writeBack()
    {
        if (!active) return;
        const uint32_t size = (uint32_t)activeMask + 1;
        const uint32_t passed = steps < size ? steps : size;
        for (uint32_t j = 0; j < passed; ++j) ring[(startQ + (int)j) & activeMask] = 0.0;
        const int window = segment - 1;
        double s = 0.0;
        for (int j = window - 1; j >= 0; --j) {
            s = larger(s, history[pos - (uint32_t)window + (uint32_t)j]);
            ring[(nextQ + j) & activeMask] = s;
        }
        active = false;
        stepMask = -1;
    }

    // A window that still rises somewhere (after a jump) stays with the walk until the read
    // index has passed the last rise; one holding NaN stays with it until the NaN is read.
    bool rebuild(int w, int q, int mask)
    {
        writeBack();
        const int length = (w - q) & mask;
        if (length == 0 || mask >= N || plainSteps > 0) return false;
        int lastRise = -1;
        for (int k = 0; k < length; ++k) {
            const double x = ring[(q + k) & mask];
            if (x != x)
                lastRise = k;
            else if (k > 0 && ring[(q + k - 1) & mask] < x)
                lastRise = k - 1;
        }
        if (lastRise >= 0) {
            plainSteps = lastRise + 1;
            return false;
        }
        segment = length + 1;
        historyLimit = 3 * (uint32_t)segment + kSlack;
        levelStride = segment + 4 * kKeptRun;
        levelsEnd = -1;
        pos = 0;
        for (int j = 0; j < length; ++j) history[pos++] = ring[(q + j) & mask];
        for (int j = 1; j < segment; ++j) suffix[j] = ring[(q + j - 1) & mask];
        suffix[segment] = 0.0;
        offset = 0;
        prefix = 0.0;
        stale = false;
        crossed = false;
        steps = 0;
        startQ = q;
        active = true;
        activeMask = mask;
        stepMask = mask;
        nextW = w;
        nextQ = q;
        return true;
    }

    double ring[N];
    double history[3 * N + kSlack];  // the values written since the rebuild, the last 2K at least
    double suffix[N + 1];
    // The block runs' doubling passes (span 2, 4, ...) over the history, levelStride apart,
    // entry 0 at history position levelsAt; kept while the history ends where the last run
    // ended (levelsEnd), so that a run adds only its own entries to each.
    static constexpr int kLevels = std::bit_width((unsigned)kKeptWindow) > 3 ? std::bit_width((unsigned)kKeptWindow) - 2
                                                                             : 1;
    double levels[kLevels * (kKeptWindow + 4 * kKeptRun)];
    int levelStride = 0;
    int levelsAt = 0;
    int levelsEnd = -1;
    double prefix = 0.0;
    uint32_t pos = 0;  // values in history
    uint32_t historyLimit = 0;
    uint32_t steps = 0;  // fast steps since the rebuild, counted up to N
    int startQ = 0;      // the read index at the rebuild
    int segment = 1;
    int offset = 0;
    bool stale = false;    // block runs since the segment state was last brought up to date
    bool crossed = false;  // ... and one of them completed a segment
    bool active = false;
    int activeMask = 0;
    int stepMask = -1;  // activeMask while single steps may go straight on, else -1
    int nextW = 0;
    int nextQ = 0;
    int plainSteps = 0;  // walk steps before the window is worth reading again
};

}  // namespace velda
