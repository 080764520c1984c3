// Attack/release envelope with the programme-dependent release: a fast and a slow smoother
// of the detector compare recent transients with the sustained level.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "dsp/BiquadFilter.h"

namespace velda {

struct ReleaseShape {
    double c, k, o, m;
};

inline constexpr ReleaseShape kBandRelease{0.15, 2.0, 0.1, 1.5};
inline constexpr ReleaseShape kLinkedHighRelease{0.15, 2.0, 0.15, 1.5};
inline constexpr ReleaseShape kLimiterRelease{0.2, 4.0, 0.1, 1.3};
inline constexpr ReleaseShape kSingleRelease{0.18, 3.0, 0.1, 1.4};
inline constexpr ReleaseShape kSingleLeftUnlinkedRelease{0.18, 4.0, 0.1, 1.4};

inline constexpr double kEnvelopeStart = 0.0001;
inline constexpr double kEnvelopeFloor = 0.000001;

struct Envelope {
    double e = kEnvelopeStart;
    BiquadFilter fast;
    BiquadFilter slow;

    Envelope(double fastHz, double slowHz)
        : fast(44100.0, BiquadFilter::kLowPass, fastHz, 0.5, 0.0),
          slow(44100.0, BiquadFilter::kLowPass, slowHz, 0.5, 0.0)
    {
    }

    void setRate(double rate)
    {
        fast.setRate(rate);
        slow.setRate(rate);
    }
    void reset()
    {
        e = kEnvelopeStart;
        fast.recompute();
        fast.reset();
        slow.recompute();
        slow.reset();
    }

    // One step of the level towards the detector value x, on a double or on the lanes of Lanes
    // (one envelope per lane); f and sl are the fast and slow smoothers' outputs, s holds the
    // release shape's c, k, o and m.
    template <bool Floored, bool Auto, typename T, typename Shape>
    VELDA_FORMULA static T step(T x, T level, T f, T sl, T attack, T release, const Shape& s)
    {
        const T diff = x - level;
        const T up = level + diff * attack;
        if constexpr (std::is_same_v<T, double>)  // one level: the release arithmetic only when falling
            if (x > level) return Floored ? maximum(kEnvelopeFloor, up) : up;
        T fall = diff * release;
        if constexpr (Auto) {
            const T r = f * T(s.c) / (sl + T(0.000001));
            fall = fall * (T(s.k) * r / (r + T(1.0)) + T(s.o)) * T(s.m);
        }
        level = select(x > level, up, level + fall);
        if constexpr (Floored)  // level < floor ? floor : level
            level = maximum(T(kEnvelopeFloor), level);
        return level;
    }

    template <bool Floored>
    double update(double p, double ca, double cr, bool autoOn, const ReleaseShape& s)
    {
        const double f = fast.process(p);
        const double sl = slow.process(p);
        e = autoOn ? step<Floored, true>(p, e, f, sl, ca, cr, s) : step<Floored, false>(p, e, f, sl, ca, cr, s);
        return e;
    }

    // n steps of update, out[i] the level after step i. The smoothers and the level run in
    // one loop, so that their recursions overlap.
    template <bool Floored>
    void updateBlock(const double* p, double* out, int n, double ca, double cr, bool autoOn, const ReleaseShape& s)
    {
        if (!pairable()) {
            for (int i = 0; i < n; ++i) out[i] = update<Floored>(p[i], ca, cr, autoOn, s);
        } else if (autoOn) {
            run<Floored, true>(p, out, n, ca, cr, s);
        } else {
            run<Floored, false>(p, out, n, ca, cr, s);
        }
    }

    // Two envelopes as the lanes of packed doubles: the steps of updateBlock on each, with
    // per-lane release coefficients and shapes and a shared attack coefficient.
    template <bool Floored>
    static void updatePair(Envelope& a, Envelope& b, const double* pa, const double* pb, double* outA, double* outB,
                           int n, double ca, double crA, double crB, bool autoOn, const ReleaseShape& sa,
                           const ReleaseShape& sb)
    {
        if (!a.pairable() || !b.pairable()) {
            a.updateBlock<Floored>(pa, outA, n, ca, crA, autoOn, sa);
            b.updateBlock<Floored>(pb, outB, n, ca, crB, autoOn, sb);
        } else if (autoOn) {
            runPair<Floored, true>(a, b, pa, pb, outA, outB, n, ca, crA, crB, sa, sb);
        } else {
            runPair<Floored, false>(a, b, pa, pb, outA, outB, n, ca, crA, crB, sa, sb);
        }
    }

    // Whether both smoothers filter (neither is of type kThrough), as the packed forms need.
    bool pairable() const
    {
        return fast.getType() != BiquadFilter::kThrough && slow.getType() != BiquadFilter::kThrough;
    }

    // One pairable envelope held in registers, for loops that interleave it with other work:
    // step is one call of update, the two smoothers as the two lanes of packed doubles.
    template <bool Floored, bool Auto>
    struct Stepper {
        BiquadFilter::Bank<Lanes<2>> smoothers;
        double level;
        double ca, cr;
        ReleaseShape shape;

        Stepper(const Envelope& env, double attack, double release, const ReleaseShape& s)
            : smoothers(env.fast, env.slow), level(env.e), ca(attack), cr(release), shape(s)
        {
        }
        double step(double x)
        {
            const Lanes<2> y = smoothers.step(x);
            level = Envelope::step<Floored, Auto>(x, level, y.lane<0>(), y.lane<1>(), ca, cr, shape);
            return level;
        }
        void store(Envelope& env) const
        {
            smoothers.store(env.fast, env.slow);
            env.e = level;
        }
    };

    // One envelope of a group stepped as lanes: its detector values and where its levels go.
    struct Lane {
        Envelope* env;
        const double* in;
        double* out;
        double release;
        ReleaseShape shape;
    };

    // Pairable envelopes as the lanes of T = Lanes<N>, held in registers: step runs update on
    // each lane, with per-lane release coefficients and shapes and a shared attack. Only the
    // first Count lanes count; the others repeat earlier envelopes and their results are dropped.
    template <typename T, bool Floored, bool Auto, int Count = T::kCount>
    struct LaneStepper {
        struct Shape {
            T c, k, o, m;
        };
        const Lane* lanes;
        BiquadFilter::Bank<T> fast, slow;
        T level, attack, release;
        Shape shape;

        VELDA_FORMULA LaneStepper(const Lane* l, double ca) : LaneStepper(l, ca, std::make_index_sequence<T::kCount>())
        {
        }
        template <size_t... I>
        VELDA_FORMULA LaneStepper(const Lane* l, double ca, std::index_sequence<I...>)
            : lanes(l),
              fast(l[I].env->fast...),
              slow(l[I].env->slow...),
              level(T::set(l[I].env->e...)),
              attack(ca),
              release(T::set(l[I].release...)),
              shape{T::set(l[I].shape.c...), T::set(l[I].shape.k...), T::set(l[I].shape.o...), T::set(l[I].shape.m...)}
        {
        }
        VELDA_FORMULA T step(T x)
        {
            const T f = fast.step(x);
            const T sl = slow.step(x);
            level = Envelope::step<Floored, Auto>(x, level, f, sl, attack, release, shape);
            return level;
        }
        // Sample i of every lane's input to its output.
        VELDA_FORMULA void stepAt(int i)
        {
            stepAt(i, std::make_index_sequence<T::kCount>(), std::make_index_sequence<Count>());
        }
        template <size_t... I, size_t... J>
        VELDA_FORMULA void stepAt(int i, std::index_sequence<I...>, std::index_sequence<J...>)
        {
            step(T::set(lanes[I].in[i]...)).scatter((lanes[J].out + i)...);
        }
        VELDA_FORMULA void store() const { store(std::make_index_sequence<Count>()); }
        template <size_t... J>
        VELDA_FORMULA void store(std::index_sequence<J...>) const
        {
            fast.store(lanes[J].env->fast...);
            slow.store(lanes[J].env->slow...);
            level.scatter(&lanes[J].env->e...);
        }
    };

    // n samples of several lane steppers in one loop, so that their recursions overlap.
    template <typename... S>
    VELDA_FORMULA static void runSteppers(int n, S&... steppers)
    {
        for (int i = 0; i < n; ++i) (steppers.stepAt(i), ...);
        (steppers.store(), ...);
    }

    // One pair of envelopes for updatePairs: a and b may be the same envelope (and outA,
    // outB the same array) to step a single one in both lanes.
    struct PairJob {
        Envelope *a, *b;
        const double *pa, *pb;
        double *outA, *outB;
        double crA, crB;
        ReleaseShape sa, sb;

        Lane laneA() const { return {a, pa, outA, crA, sa}; }
        Lane laneB() const { return {b, pb, outB, crB, sb}; }
    };

    // updatePair on P pairs in one loop, so that their recursions overlap.
    template <bool Floored, int P>
    static void updatePairs(const PairJob (&jobs)[P], int n, double ca, bool autoOn)
    {
        bool pairable = true;
        for (const PairJob& j : jobs) pairable = pairable && j.a->pairable() && j.b->pairable();
        if (!pairable) {
            for (const PairJob& j : jobs) {
                if (j.a == j.b)
                    j.a->updateBlock<Floored>(j.pa, j.outA, n, ca, j.crA, autoOn, j.sa);
                else
                    updatePair<Floored>(*j.a, *j.b, j.pa, j.pb, j.outA, j.outB, n, ca, j.crA, j.crB, autoOn, j.sa,
                                        j.sb);
            }
        } else if (autoOn) {
            runPairs<Floored, true, P>(jobs, n, ca);
        } else {
            runPairs<Floored, false, P>(jobs, n, ca);
        }
    }

private:
    template <bool Floored, bool Auto, int P>
    static void runPairs(const PairJob (&jobs)[P], int n, double ca)
    {
        runPairsOf<Floored, Auto>(jobs, n, ca, std::make_index_sequence<P>());
    }

    template <bool Floored, bool Auto, int P, size_t... J>
    static void runPairsOf(const PairJob (&jobs)[P], int n, double ca, std::index_sequence<J...>)
    {
        const Lane lanes[P][2] = {{jobs[J].laneA(), jobs[J].laneB()}...};
        LaneStepper<Lanes<2>, Floored, Auto> st[P] = {LaneStepper<Lanes<2>, Floored, Auto>(lanes[J], ca)...};
        runSteppers(n, st[J]...);
    }

    template <bool Floored, bool Auto>
    static void runPair(Envelope& a, Envelope& b, const double* pa, const double* pb, double* outA, double* outB, int n,
                        double ca, double crA, double crB, const ReleaseShape& sa, const ReleaseShape& sb)
    {
        const Lane lanes[2] = {{&a, pa, outA, crA, sa}, {&b, pb, outB, crB, sb}};
        LaneStepper<Lanes<2>, Floored, Auto> st(lanes, ca);
        runSteppers(n, st);
    }

    template <bool Floored, bool Auto>
    void run(const double* p, double* out, int n, double ca, double cr, const ReleaseShape& s)
    {
        Stepper<Floored, Auto> st(*this, ca, cr, s);
        for (int i = 0; i < n; ++i) out[i] = st.step(p[i]);
        st.store(*this);
    }
};

}  // namespace velda
