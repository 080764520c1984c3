// The DC blockers and split filters of both channels for a whole work block, the left channel
// in the low lane and the right in the high lane of packed doubles: each lane runs the IEEE
// operations of DcBlocker::process and SplitFilter::process in their order, so the results
// equal the per-sample ones bit for bit.
#pragma once

#include "dsp/CrossoverFilters.h"
#include "dsp/Lanes.h"

namespace velda {

// Per sample i, lanes [2i] left and [2i + 1] right.
struct StereoBands {
    alignas(16) double h[2 * 128];
    alignas(16) double hp[2 * 128];  // low split output (high-pass)
    alignas(16) double lp[2 * 128];  // high split output (low-pass)
};

// The DC blockers and splits of both channels held in registers, one sample at a time, for
// loops that interleave them with other work.
struct StereoFrontEndLanes {
    using P = Lanes<2>;
    P b0, b1, b2, a1, a2, lb0, lb1, la1, la2, hb0, hb1, ha1, ha2;
    P x1, x2, h1, h2, lw1, lw2, hw1, hw2;

    StereoFrontEndLanes(const DcBlockerCoefs& dcc, const SplitCoefs& lowc, const SplitCoefs& highc, const DcBlocker& dl,
                        const DcBlocker& dr, const SplitFilter& lowL, const SplitFilter& lowR, const SplitFilter& highL,
                        const SplitFilter& highR)
        : b0(dcc.b0),
          b1(dcc.b1),
          b2(dcc.b2),
          a1(dcc.a1),
          a2(dcc.a2),
          lb0(lowc.b0),
          lb1(lowc.b1),
          la1(lowc.a1),
          la2(lowc.a2),
          hb0(highc.b0),
          hb1(highc.b1),
          ha1(highc.a1),
          ha2(highc.a2),
          x1(P::set(dl.x1, dr.x1)),
          x2(P::set(dl.x2, dr.x2)),
          h1(P::set(dl.h1, dr.h1)),
          h2(P::set(dl.h2, dr.h2)),
          lw1(P::set(lowL.w1, lowR.w1)),
          lw2(P::set(lowL.w2, lowR.w2)),
          hw1(P::set(highL.w1, highR.w1)),
          hw2(P::set(highL.w2, highR.w2))
    {
    }

    // x: both offset inputs; di: the offset in both lanes.
    void step(P x, P di, P& h, P& hp, P& lp)
    {
        h = b0 * x + b1 * x1 + b2 * x2 - a1 * h1 - a2 * h2 + di;
        x2 = x1;
        x1 = x;
        h2 = h1;
        h1 = h;

        const P lw = h - la1 * lw1 - la2 * lw2 + di;
        hp = (lw + lw2) * lb0 + lw1 * lb1;
        lw2 = lw1;
        lw1 = lw;

        const P hw = h - ha1 * hw1 - ha2 * hw2 + di;
        lp = (hw + hw2) * hb0 + hw1 * hb1;
        hw2 = hw1;
        hw1 = hw;
    }

    void store(DcBlocker& dl, DcBlocker& dr, SplitFilter& lowL, SplitFilter& lowR, SplitFilter& highL,
               SplitFilter& highR) const
    {
        x1.scatter(&dl.x1, &dr.x1);
        x2.scatter(&dl.x2, &dr.x2);
        h1.scatter(&dl.h1, &dr.h1);
        h2.scatter(&dl.h2, &dr.h2);
        lw1.scatter(&lowL.w1, &lowR.w1);
        lw2.scatter(&lowL.w2, &lowR.w2);
        hw1.scatter(&highL.w1, &highR.w1);
        hw2.scatter(&highL.w2, &highR.w2);
    }
};

// xl, xr already carry the offsets d[i]; n at most 128.
inline void stereoFrontEnd(const DcBlockerCoefs& dcc, const SplitCoefs& lowc, const SplitCoefs& highc, DcBlocker& dl,
                           DcBlocker& dr, SplitFilter& lowL, SplitFilter& lowR, SplitFilter& highL, SplitFilter& highR,
                           const double* xl, const double* xr, const double* d, int n, StereoBands& out)
{
    StereoFrontEndLanes f(dcc, lowc, highc, dl, dr, lowL, lowR, highL, highR);
    for (int i = 0; i < n; ++i) {
        Lanes<2> h, hp, lp;
        f.step(Lanes<2>::set(xl[i], xr[i]), d[i], h, hp, lp);
        h.store(out.h + 2 * i);
        hp.store(out.hp + 2 * i);
        lp.store(out.lp + 2 * i);
    }
    f.store(dl, dr, lowL, lowR, highL, highR);
}

}  // namespace velda
