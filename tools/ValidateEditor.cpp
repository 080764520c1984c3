// The editor: its size before open, many open/close cycles without a growing heap, effClose
// with the editor open, and editor opcodes while it is closed.
#include "platform/OffscreenParent.h"
#include "tools/AllocationCounter.h"
#include "tools/ClapBridge.h"
#include "tools/EditorSession.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <cstring>

using namespace vst;

namespace velda::tool {

namespace {

constexpr int kMaxEditorSide = 8192;
#ifdef _WIN32
// A 4 MB allowance on Windows, 1 MB elsewhere.
constexpr uint64_t kGrowthAllowance = 4u << 20;  // private bytes move with the system's own pages
#else
constexpr uint64_t kGrowthAllowance = 1u << 20;
#endif
// The heap is sampled after this many cycles, so memory the editor keeps after its first openings
// is not counted as growth.
constexpr int kWarmCycles = 10;

AudioStats processSome(PluginHost& host, TestSignal& signal, size_t frames)
{
    AudioRunOptions options;
    // A fixed 256-frame block, independent of the block the host was opened with.
    options.blockSize = 256;
    return runAudio(host, frames, signal, options);
}

std::string megabytes(int64_t bytes)
{
    char text[32];
    // Signed with an explicit sign: 1572864 bytes gives "+1.50 MB", a shrinking heap gives a
    // minus.
    std::snprintf(text, sizeof text, "%+.2f MB", (double)bytes / (1 << 20));
    return text;
}

}  // namespace

void validateEditor(Validator& v)
{
    v.section("editor");
    {
        // The probe instance lives only in this scope, so it is gone before any check loads its
        // own.
        auto probe = v.load();
        // Without an editor the section records a single skip and none of the checks below run.
        if (!(probe->effect()->flags & effFlagsHasEditor)) {
            v.check("editor", [] { return CheckResult::skip("the plug-in has no editor"); });
            return;
        }
        // CLAP editors that take no offscreen parent are skipped whole, because every check below
        // opens the editor offscreen.
        if (ClapBridge* clap = ClapBridge::of(probe->effect()); clap && !clap->takesOffscreenParent()) {
            v.check("editor", [] { return CheckResult::skip("a CLAP editor of another maker needs a real window"); });
            return;
        }
    }

    v.check("size before open", [&] {
        auto host = v.loadOpen();
        ERect* rect = nullptr;
        // The plug-in writes a rectangle pointer into rect; if it answers nothing, rect stays null
        // and only a warning results.
        host->dispatch(effEditGetRect, 0, 0, &rect);
        if (!rect) return CheckResult::warn("no rectangle before the editor opens");
        // A rectangle from (0,0) to (400,300) gives "400x300"; zero, negative or over 8192 on
        // either side fails.
        int width = rect->right - rect->left, height = rect->bottom - rect->top;
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        if (width <= 0 || height <= 0 || width > kMaxEditorSide || height > kMaxEditorSide)
            return CheckResult::fail("rectangle " + size);
        return CheckResult::pass(size);
    });

    v.check("open and close with idle and processing between", [&] {
        // 1000 cycles at strictness 10, otherwise 100.
        const int cycles = v.strictness() >= 10 ? 1000 : 100;
        keepFreedMemory();
        auto host = v.loadOpen(44100.0, 256);
        host->resume();
        TestSignal signal(44100.0, v.seed());
        uint64_t warm = 0;
        // Each cycle opens the editor, idles, processes with it open, idles again, closes it as
        // the session leaves scope, then processes once more with it closed.
        for (int cycle = 0; cycle < cycles; ++cycle) {
            {
                EditorSession session(*host);
                session.idle(2);
                AudioStats stats = processSome(*host, signal, 256);
                if (!stats.clean(32.0))
                    return CheckResult::fail("cycle " + std::to_string(cycle) + ": " + stats.describe());
                session.idle();
            }
            AudioStats stats = processSome(*host, signal, 256);
            if (!stats.clean(32.0))
                return CheckResult::fail("after cycle " + std::to_string(cycle) + ": " + stats.describe());
            // Taken after the tenth cycle, index 9; with fewer cycles it would stay 0.
            if (cycle + 1 == kWarmCycles) warm = heapBytesInUse();
        }
        uint64_t end = heapBytesInUse();
        // A reading of 0 from either sample means the heap size is unknown, and the check passes
        // without judging growth.
        if (warm == 0 || end == 0) return CheckResult::pass(std::to_string(cycles) + " cycles, heap size unknown");
        // Signed, so a heap that shrank gives a negative growth and passes.
        int64_t growth = (int64_t)(end - warm);
        std::string detail = std::to_string(cycles) + " cycles, heap " + megabytes(growth) + " after the first " +
                             std::to_string(kWarmCycles);
        // A growth of 2 MB passes on Windows and fails elsewhere.
        return growth > (int64_t)kGrowthAllowance ? CheckResult::fail(detail) : CheckResult::pass(detail);
    });

    v.check("effClose with the editor open", [&] {
        auto host = v.loadOpen();
        host->resume();
        // The record is built by hand instead of using EditorSession, so nothing closes the editor
        // before effClose does; the rest of the record stays zero.
        VeldaOffscreenParent record;
        std::memset(&record, 0, sizeof record);
        record.magic = VELDA_OFFSCREEN_MAGIC;
        record.version = VELDA_OFFSCREEN_VERSION;
        if (!host->dispatch(effEditOpen, 0, 0, &record)) return CheckResult::fail("the editor did not open");
        host->dispatch(effEditIdle);
        // Reaching the pass line after closing with the editor still open is the whole test.
        host->close(false);
        return CheckResult::pass();
    });

    v.check("key and idle opcodes while the editor is closed", [&] {
        auto host = v.loadOpen();
        host->resume();
        // Four rounds of idle and key down/up, once for the character 'a' and once with value 1
        // for a virtual key.
        auto poke = [&] {
            for (int i = 0; i < 4; ++i) {
                host->dispatch(effEditIdle);
                host->dispatch(effEditKeyDown, 'a', 0, nullptr, 0.0f);
                host->dispatch(effEditKeyUp, 'a', 0, nullptr, 0.0f);
                host->dispatch(effEditKeyDown, 0, 1, nullptr, 0.0f);  // a virtual key
                host->dispatch(effEditKeyUp, 0, 1, nullptr, 0.0f);
            }
        };
        poke();  // never opened
        {
            EditorSession session(*host);
            session.idle();
        }
        poke();                        // opened once and closed again
        // This close comes after the session has already closed the editor.
        host->dispatch(effEditClose);  // a second close
        TestSignal signal(44100.0, v.seed());
        // After the stray opcodes the plug-in must still give clean audio over 8192 frames.
        AudioStats stats = processSome(*host, signal, 8192);
        if (!stats.clean(32.0)) return CheckResult::fail(stats.describe());
        // The editor must still open at the end; the session closes it when it leaves scope after
        // the return value is built.
        EditorSession again(*host);
        again.idle();
        return CheckResult::pass();
    });
}

}  // namespace velda::tool
