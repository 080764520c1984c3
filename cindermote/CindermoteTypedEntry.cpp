#include "cindermote/CindermoteTypedEntry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "cindermote/Cindermote.h"
#include "cindermote/CindermoteParameters.h"

namespace velda::cindermote {

// How a typed engineering value maps back to the normalised value.
enum class Mapping { percent, releaseMul, drive, adjust };

struct TypedEntryRule {
    int index;
    int decimals;
    Mapping mapping;
};

namespace {

constexpr TypedEntryRule kTypedEntryRules[] = {
    {kSpeed, 1, Mapping::percent},    {kReleaseMul, 2, Mapping::releaseMul}, {kDrive, 2, Mapping::drive},
    {kLowAdjust, 1, Mapping::adjust}, {kHighAdjust, 1, Mapping::adjust},     {kKnee, 1, Mapping::percent},
    {kOutput, 1, Mapping::adjust},
};

double normalised(Mapping mapping, double t)
{
    switch (mapping) {
    case Mapping::percent:
        return t / 100.0;
    case Mapping::releaseMul:
        return std::log(4.0 * t) / std::log(16.0);
    case Mapping::drive:
        return (t + 24.0) / 48.0;
    case Mapping::adjust:
        return (t + 12.0) / 24.0;
    }
    return 0.0;
}

}  // namespace

const TypedEntryRule* typedEntryRule(int index)
{
    for (const TypedEntryRule& r : kTypedEntryRules)
        if (r.index == index) return &r;
    return nullptr;
}

int typedEntryDecimals(const TypedEntryRule& rule) { return rule.decimals; }

float typedEntryValue(const TypedEntryRule& rule, const char* text)
{
    double t = text ? std::strtod(text, nullptr) : 0.0;
    if (std::isnan(t)) t = 0.0;
    // The typed value is held as a 32-bit float; a number beyond that range stays as it is
    // rather than being narrowed (which is undefined), and clamps below like any other.
    if (std::fabs(t) <= (double)FLT_MAX) t = (double)(float)t;
    const double p = normalised(rule.mapping, t);
    if (std::isnan(p)) return 0.0f;
    return (float)std::clamp(p, 0.0, 1.0);
}

}  // namespace velda::cindermote

// A host's typed text takes the knob's rule; text without a number is refused.
bool Cindermote::string2parameter(vst::VstInt32 index, char* text)
{
    const velda::cindermote::TypedEntryRule* rule = velda::cindermote::typedEntryRule(index);
    char* end = nullptr;
    if (!rule || !text || (std::strtod(text, &end), end == text)) return false;
    setParameter(index, velda::cindermote::typedEntryValue(*rule, text));
    return true;
}
