#include "dsp/EnvelopeQuads.h"

#include <immintrin.h>

#include "dsp/WideVectors.h"

namespace velda {

namespace {

bool quadsUsable(const Envelope::PairJob* jobs, int count)
{
    if (vectorWidth() < VectorWidth::k256)
        return false;
    for (int j = 0; j < count; ++j)
        if (!jobs[j].a->pairable() || !jobs[j].b->pairable())
            return false;
    return true;
}

#pragma GCC push_options
#pragma GCC target("avx")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#endif

// Lanes 0 to 3: the a and b envelopes of the first pair, then of the second.
struct QuadLanes {
    const Envelope::PairJob& first;
    const Envelope::PairJob& second;

    template <typename F>
    __m256d of(F field) const
    {
        return _mm256_set_pd(field(*second.b), field(*second.a), field(*first.b), field(*first.a));
    }
    template <typename F>
    void put(__m256d v, F field) const
    {
        alignas(32) double lane[4];
        _mm256_store_pd(lane, v);
        field(*first.a) = lane[0];
        field(*first.b) = lane[1];
        field(*second.a) = lane[2];
        field(*second.b) = lane[3];
    }
};

// BiquadFilter::process on four filters.
struct QuadBiquad {
    __m256d b0, b1, b2, a1, a2, x1, x2, y1, y2, offset;

    template <typename Pick>
    QuadBiquad(const QuadLanes& q, Pick pick)
        : b0(q.of([&](Envelope& e) { return pick(e).b0; })), b1(q.of([&](Envelope& e) { return pick(e).b1; })),
          b2(q.of([&](Envelope& e) { return pick(e).b2; })), a1(q.of([&](Envelope& e) { return pick(e).a1; })),
          a2(q.of([&](Envelope& e) { return pick(e).a2; })), x1(q.of([&](Envelope& e) { return pick(e).x1; })),
          x2(q.of([&](Envelope& e) { return pick(e).x2; })), y1(q.of([&](Envelope& e) { return pick(e).y1; })),
          y2(q.of([&](Envelope& e) { return pick(e).y2; })),
          offset(q.of([&](Envelope& e) { return pick(e).stepOffset(); }))
    {
    }
    __m256d step(__m256d x)
    {
        offset = _mm256_xor_pd(offset, _mm256_set1_pd(-0.0));
        const __m256d xo = _mm256_add_pd(x, offset);
        __m256d y = _mm256_mul_pd(b0, xo);
        y = _mm256_add_pd(y, _mm256_mul_pd(b1, x1));
        y = _mm256_add_pd(y, _mm256_mul_pd(b2, x2));
        y = _mm256_sub_pd(y, _mm256_mul_pd(a1, y1));
        y = _mm256_sub_pd(y, _mm256_mul_pd(a2, y2));
        x2 = x1;
        x1 = xo;
        y2 = y1;
        y1 = _mm256_add_pd(y, offset);
        return y;
    }
    template <typename Pick>
    void store(const QuadLanes& q, Pick pick) const
    {
        q.put(x1, [&](Envelope& e) -> double& { return pick(e).x1; });
        q.put(x2, [&](Envelope& e) -> double& { return pick(e).x2; });
        q.put(y1, [&](Envelope& e) -> double& { return pick(e).y1; });
        q.put(y2, [&](Envelope& e) -> double& { return pick(e).y2; });
        alignas(32) double lane[4];
        _mm256_store_pd(lane, offset);
        pick(*q.first.a).setStepOffset(lane[0]);
        pick(*q.first.b).setStepOffset(lane[1]);
        pick(*q.second.a).setStepOffset(lane[2]);
        pick(*q.second.b).setStepOffset(lane[3]);
    }
};

// Envelope::PairStepper on four lanes.
template <bool Floored, bool Auto>
struct QuadStepper {
    QuadLanes lanes;
    QuadBiquad fast, slow;
    __m256d level, attack, release, c, k, o, m;

    QuadStepper(const Envelope::PairJob& a, const Envelope::PairJob& b, double ca)
        : lanes{a, b}, fast(lanes, [](Envelope& e) -> BiquadFilter& { return e.fast; }),
          slow(lanes, [](Envelope& e) -> BiquadFilter& { return e.slow; }),
          level(lanes.of([](Envelope& e) { return e.e; })), attack(_mm256_set1_pd(ca)),
          release(_mm256_set_pd(b.crB, b.crA, a.crB, a.crA)), c(_mm256_set_pd(b.sb.c, b.sa.c, a.sb.c, a.sa.c)),
          k(_mm256_set_pd(b.sb.k, b.sa.k, a.sb.k, a.sa.k)), o(_mm256_set_pd(b.sb.o, b.sa.o, a.sb.o, a.sa.o)),
          m(_mm256_set_pd(b.sb.m, b.sa.m, a.sb.m, a.sa.m))
    {
    }
    __m256d step(__m256d x)
    {
        const __m256d tiny = _mm256_set1_pd(0.000001), one = _mm256_set1_pd(1.0);
        const __m256d f = fast.step(x);
        const __m256d sl = slow.step(x);
        const __m256d diff = _mm256_sub_pd(x, level);
        const __m256d up = _mm256_add_pd(level, _mm256_mul_pd(diff, attack));
        __m256d fall = _mm256_mul_pd(diff, release);
        if (Auto) {
            const __m256d r = _mm256_div_pd(_mm256_mul_pd(f, c), _mm256_add_pd(sl, tiny));
            const __m256d factor = _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(k, r), _mm256_add_pd(r, one)), o);
            fall = _mm256_mul_pd(_mm256_mul_pd(fall, factor), m);
        }
        const __m256d down = _mm256_add_pd(level, fall);
        const __m256d rising = _mm256_cmp_pd(x, level, _CMP_GT_OQ);
        level = _mm256_blendv_pd(down, up, rising);
        if (Floored)  // maxpd(floor, level) is level < floor ? floor : level
            level = _mm256_max_pd(_mm256_set1_pd(kEnvelopeFloor), level);
        return level;
    }
    void store() const
    {
        fast.store(lanes, [](Envelope& e) -> BiquadFilter& { return e.fast; });
        slow.store(lanes, [](Envelope& e) -> BiquadFilter& { return e.slow; });
        lanes.put(level, [](Envelope& e) -> double& { return e.e; });
    }
};

template <bool Floored, bool Auto, int P>
void runQuads(const Envelope::PairJob (&jobs)[P], int n, double ca)
{
    QuadStepper<Floored, Auto> quad(jobs[0], jobs[1], ca);
    const Envelope::PairJob& a = jobs[0];
    const Envelope::PairJob& b = jobs[1];
    if constexpr (P == 2) {
        for (int i = 0; i < n; ++i) {
            const __m256d level = quad.step(_mm256_set_pd(b.pb[i], b.pa[i], a.pb[i], a.pa[i]));
            const __m128d low = _mm256_castpd256_pd128(level), high = _mm256_extractf128_pd(level, 1);
            _mm_storel_pd(a.outA + i, low);
            _mm_storeh_pd(a.outB + i, low);
            _mm_storel_pd(b.outA + i, high);
            _mm_storeh_pd(b.outB + i, high);
        }
    } else {
        const Envelope::PairJob& z = jobs[2];
        Envelope::PairStepper<Floored, Auto> pair(*z.a, *z.b, ca, z.crA, z.crB, z.sa, z.sb);
        for (int i = 0; i < n; ++i) {
            const __m256d level = quad.step(_mm256_set_pd(b.pb[i], b.pa[i], a.pb[i], a.pa[i]));
            const __m128d last = pair.step(_mm_set_pd(z.pb[i], z.pa[i]));
            const __m128d low = _mm256_castpd256_pd128(level), high = _mm256_extractf128_pd(level, 1);
            _mm_storel_pd(a.outA + i, low);
            _mm_storeh_pd(a.outB + i, low);
            _mm_storel_pd(b.outA + i, high);
            _mm_storeh_pd(b.outB + i, high);
            _mm_storel_pd(z.outA + i, last);
            _mm_storeh_pd(z.outB + i, last);
        }
        pair.store(*z.a, *z.b);
    }
    quad.store();
}

template <bool Floored, int P>
void runQuadsOf(const Envelope::PairJob (&jobs)[P], int n, double ca, bool autoOn)
{
    if (autoOn)
        runQuads<Floored, true, P>(jobs, n, ca);
    else
        runQuads<Floored, false, P>(jobs, n, ca);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

// GCC 12 takes the unused pass-through operand of some 512-bit operations for an
// uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#endif

// Lanes 0 to 5: the a and b envelopes of the three pairs; lanes 6 and 7 repeat the first pair
// (their results are dropped).
struct OctetLanes {
    Envelope* env[8];

    explicit OctetLanes(const Envelope::PairJob (&jobs)[3])
        : env{jobs[0].a, jobs[0].b, jobs[1].a, jobs[1].b, jobs[2].a, jobs[2].b, jobs[0].a, jobs[0].b}
    {
    }
    template <typename F>
    __m512d of(F field) const
    {
        alignas(64) double lane[8];
        for (int j = 0; j < 8; ++j)
            lane[j] = field(*env[j]);
        return _mm512_load_pd(lane);
    }
    template <typename F>
    void put(__m512d v, F field) const
    {
        alignas(64) double lane[8];
        _mm512_store_pd(lane, v);
        for (int j = 0; j < 6; ++j)
            field(*env[j]) = lane[j];
    }
};

struct OctetBiquad {
    __m512d b0, b1, b2, a1, a2, x1, x2, y1, y2, offset;

    template <typename Pick>
    OctetBiquad(const OctetLanes& q, Pick pick)
        : b0(q.of([&](Envelope& e) { return pick(e).b0; })), b1(q.of([&](Envelope& e) { return pick(e).b1; })),
          b2(q.of([&](Envelope& e) { return pick(e).b2; })), a1(q.of([&](Envelope& e) { return pick(e).a1; })),
          a2(q.of([&](Envelope& e) { return pick(e).a2; })), x1(q.of([&](Envelope& e) { return pick(e).x1; })),
          x2(q.of([&](Envelope& e) { return pick(e).x2; })), y1(q.of([&](Envelope& e) { return pick(e).y1; })),
          y2(q.of([&](Envelope& e) { return pick(e).y2; })),
          offset(q.of([&](Envelope& e) { return pick(e).stepOffset(); }))
    {
    }
    __m512d step(__m512d x)
    {
        offset = _mm512_castsi512_pd(
            _mm512_xor_si512(_mm512_castpd_si512(offset), _mm512_castpd_si512(_mm512_set1_pd(-0.0))));
        const __m512d xo = _mm512_add_pd(x, offset);
        __m512d y = _mm512_mul_pd(b0, xo);
        y = _mm512_add_pd(y, _mm512_mul_pd(b1, x1));
        y = _mm512_add_pd(y, _mm512_mul_pd(b2, x2));
        y = _mm512_sub_pd(y, _mm512_mul_pd(a1, y1));
        y = _mm512_sub_pd(y, _mm512_mul_pd(a2, y2));
        x2 = x1;
        x1 = xo;
        y2 = y1;
        y1 = _mm512_add_pd(y, offset);
        return y;
    }
    template <typename Pick>
    void store(const OctetLanes& q, Pick pick) const
    {
        q.put(x1, [&](Envelope& e) -> double& { return pick(e).x1; });
        q.put(x2, [&](Envelope& e) -> double& { return pick(e).x2; });
        q.put(y1, [&](Envelope& e) -> double& { return pick(e).y1; });
        q.put(y2, [&](Envelope& e) -> double& { return pick(e).y2; });
        alignas(64) double lane[8];
        _mm512_store_pd(lane, offset);
        for (int j = 0; j < 6; ++j)
            pick(*q.env[j]).setStepOffset(lane[j]);
    }
};

template <bool Floored, bool Auto>
void runOctets(const Envelope::PairJob (&jobs)[3], int n, double ca)
{
    const OctetLanes lanes(jobs);
    OctetBiquad fast(lanes, [](Envelope& e) -> BiquadFilter& { return e.fast; });
    OctetBiquad slow(lanes, [](Envelope& e) -> BiquadFilter& { return e.slow; });
    __m512d level = lanes.of([](Envelope& e) { return e.e; });
    const Envelope::PairJob &a = jobs[0], &b = jobs[1], &z = jobs[2];
    const __m512d attack = _mm512_set1_pd(ca);
    const __m512d release = _mm512_set_pd(a.crB, a.crA, z.crB, z.crA, b.crB, b.crA, a.crB, a.crA);
    const __m512d c = _mm512_set_pd(a.sb.c, a.sa.c, z.sb.c, z.sa.c, b.sb.c, b.sa.c, a.sb.c, a.sa.c);
    const __m512d k = _mm512_set_pd(a.sb.k, a.sa.k, z.sb.k, z.sa.k, b.sb.k, b.sa.k, a.sb.k, a.sa.k);
    const __m512d o = _mm512_set_pd(a.sb.o, a.sa.o, z.sb.o, z.sa.o, b.sb.o, b.sa.o, a.sb.o, a.sa.o);
    const __m512d m = _mm512_set_pd(a.sb.m, a.sa.m, z.sb.m, z.sa.m, b.sb.m, b.sa.m, a.sb.m, a.sa.m);
    const __m512d tiny = _mm512_set1_pd(0.000001), one = _mm512_set1_pd(1.0);
    const __m512d floor = _mm512_set1_pd(kEnvelopeFloor);
    for (int i = 0; i < n; ++i) {
        const __m512d x = _mm512_set_pd(a.pb[i], a.pa[i], z.pb[i], z.pa[i], b.pb[i], b.pa[i], a.pb[i], a.pa[i]);
        const __m512d f = fast.step(x);
        const __m512d sl = slow.step(x);
        const __m512d diff = _mm512_sub_pd(x, level);
        const __m512d up = _mm512_add_pd(level, _mm512_mul_pd(diff, attack));
        __m512d fall = _mm512_mul_pd(diff, release);
        if (Auto) {
            const __m512d r = _mm512_div_pd(_mm512_mul_pd(f, c), _mm512_add_pd(sl, tiny));
            const __m512d factor = _mm512_add_pd(_mm512_div_pd(_mm512_mul_pd(k, r), _mm512_add_pd(r, one)), o);
            fall = _mm512_mul_pd(_mm512_mul_pd(fall, factor), m);
        }
        const __m512d down = _mm512_add_pd(level, fall);
        const __mmask8 rising = _mm512_cmp_pd_mask(x, level, _CMP_GT_OQ);
        level = _mm512_mask_blend_pd(rising, down, up);
        if (Floored)  // maxpd(floor, level) is level < floor ? floor : level
            level = _mm512_max_pd(floor, level);
        alignas(64) double out[8];
        _mm512_store_pd(out, level);
        a.outA[i] = out[0], a.outB[i] = out[1], b.outA[i] = out[2], b.outB[i] = out[3];
        z.outA[i] = out[4], z.outB[i] = out[5];
    }
    fast.store(lanes, [](Envelope& e) -> BiquadFilter& { return e.fast; });
    slow.store(lanes, [](Envelope& e) -> BiquadFilter& { return e.slow; });
    lanes.put(level, [](Envelope& e) -> double& { return e.e; });
}

template <bool Floored>
void runOctetsOf(const Envelope::PairJob (&jobs)[3], int n, double ca, bool autoOn)
{
    if (autoOn)
        runOctets<Floored, true>(jobs, n, ca);
    else
        runOctets<Floored, false>(jobs, n, ca);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options
#pragma GCC diagnostic pop

}  // namespace

bool updatePairsInQuads(const Envelope::PairJob (&jobs)[2], int n, double ca, bool autoOn)
{
    if (!quadsUsable(jobs, 2))
        return false;
    runQuadsOf<true, 2>(jobs, n, ca, autoOn);
    return true;
}

bool updatePairsInQuads(const Envelope::PairJob (&jobs)[3], int n, double ca, bool autoOn)
{
    if (!quadsUsable(jobs, 3))
        return false;
    if (vectorWidth() == VectorWidth::k512)
        runOctetsOf<true>(jobs, n, ca, autoOn);
    else
        runQuadsOf<true, 3>(jobs, n, ca, autoOn);
    return true;
}

}  // namespace velda
