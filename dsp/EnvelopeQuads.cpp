#include "dsp/EnvelopeQuads.h"

#include "dsp/Lanes.h"
#include "dsp/WideVectors.h"

namespace velda {

namespace {

[[maybe_unused]] bool quadsUsable(const Envelope::PairJob* jobs, int count)
{
    if (vectorWidth() < VectorWidth::k256) return false;
    for (int j = 0; j < count; ++j)
        if (!jobs[j].a->pairable() || !jobs[j].b->pairable()) return false;
    return true;
}

template <typename T, bool Floored, bool Auto, int Count = T::kCount>
using Stepper = Envelope::LaneStepper<T, Floored, Auto, Count>;

#if VELDA_WIDE_LANES
#pragma GCC push_options
#pragma GCC target("avx")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#endif

// Lanes 0 to 3: the a and b envelopes of the first pair, then of the second; a third pair in
// packed doubles beside them.
template <bool Floored, bool Auto, int P>
VELDA_LANES_LOOP void runQuads(const Envelope::PairJob (&jobs)[P], int n, double ca)
{
    const Envelope::Lane quad[4] = {jobs[0].laneA(), jobs[0].laneB(), jobs[1].laneA(), jobs[1].laneB()};
    Stepper<Lanes<4>, Floored, Auto> wide(quad, ca);
    if constexpr (P == 2) {
        Envelope::runSteppers(n, wide);
    } else {
        const Envelope::Lane pair[2] = {jobs[2].laneA(), jobs[2].laneB()};
        Stepper<Lanes<2>, Floored, Auto> narrow(pair, ca);
        Envelope::runSteppers(n, wide, narrow);
    }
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
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#endif

// Lanes 0 to 5: the a and b envelopes of the three pairs; lanes 6 and 7 repeat the first pair
// (their results are dropped).
template <bool Floored, bool Auto>
VELDA_LANES_LOOP void runOctets(const Envelope::PairJob (&jobs)[3], int n, double ca)
{
    const Envelope::Lane lanes[8] = {jobs[0].laneA(), jobs[0].laneB(), jobs[1].laneA(), jobs[1].laneB(),
                                     jobs[2].laneA(), jobs[2].laneB(), jobs[0].laneA(), jobs[0].laneB()};
    Stepper<Lanes<8>, Floored, Auto, 6> octet(lanes, ca);
    Envelope::runSteppers(n, octet);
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
#endif

}  // namespace

bool updatePairsInQuads(const Envelope::PairJob (&jobs)[2], int n, double ca, bool autoOn)
{
#if VELDA_WIDE_LANES
    if (!quadsUsable(jobs, 2)) return false;
    runQuadsOf<true, 2>(jobs, n, ca, autoOn);
    return true;
#else
    return false;
#endif
}

bool updatePairsInQuads(const Envelope::PairJob (&jobs)[3], int n, double ca, bool autoOn)
{
#if VELDA_WIDE_LANES
    if (!quadsUsable(jobs, 3)) return false;
    if (vectorWidth() == VectorWidth::k512)
        runOctetsOf<true>(jobs, n, ca, autoOn);
    else
        runQuadsOf<true, 3>(jobs, n, ca, autoOn);
    return true;
#else
    return false;
#endif
}

}  // namespace velda
