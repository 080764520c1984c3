/*
 * Maps the effect's parameter table to CLAP parameters and converts between CLAP values and the
 * effect's normalised floats. The constructor keeps each non-spare entry in list and records its
 * position in positionOfIndex, so byId turns an effect index into a list entry with one lookup.
 * describe fills the host's info record from an entry, normalised and rangeValue convert in both
 * directions, and text and fromText go through the effect's own display, label and parsing.
 */
#include "formats/clap/ClapParameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velda::formats::clap_format {

namespace {

// Strips only space characters, not tabs. Empty or all-space text gives an empty string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For example, "  5 dB " gives first 2 and last 5, so the length is 4 and the result is "5
    // dB".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Compares case-insensitively and needs equal lengths. The unsigned char cast keeps bytes above
// 127 valid input for tolower.
bool sameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

void copyText(char* target, size_t size, const std::string& text)
{
    // Truncates to size - 1 characters and always writes the terminator, so size must be at least
    // 1.
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = 0;
}

}  // namespace

ClapParameters::ClapParameters(const HostedEffect& effect)
{
    const std::vector<ParameterInfo>& table = effect.parameters();
    // Sized by the table's length, which assumes every info.index lies below table.size(). Entries
    // skipped below keep -1, so byId rejects them.
    positionOfIndex.assign(table.size(), -1);
    for (const ParameterInfo& info : table) {
        if (info.isSpare()) continue;
        ClapParameter parameter;
        parameter.index = info.index;
        parameter.stepCount = info.stepCount;
        parameter.name = info.name;
        // The effect's normalised default becomes a range value. For example, stepCount 4 and
        // default 0.6 give nearbyint(2.4) = 2.
        parameter.defaultValue = rangeValue(parameter, info.defaultValue);
        positionOfIndex[info.index] = (int)list.size();
        list.push_back(parameter);
    }
}

const ClapParameter* ClapParameters::at(uint32_t position) const
{
    return position < list.size() ? &list[position] : nullptr;
}

const ClapParameter* ClapParameters::byId(clap::clap_id id) const
{
    // The CLAP id is the effect index itself. Ids past the table or belonging to spare entries
    // give null.
    if (id >= positionOfIndex.size() || positionOfIndex[id] < 0) return nullptr;
    return &list[positionOfIndex[id]];
}

void ClapParameters::describe(const ClapParameter& parameter, clap::clap_param_info_t& info) const
{
    std::memset(&info, 0, sizeof info);
    info.id = (clap::clap_id)parameter.index;
    info.flags = clap::CLAP_PARAM_IS_AUTOMATABLE | (parameter.stepCount > 0 ? clap::CLAP_PARAM_IS_STEPPED : 0u);
    copyText(info.name, sizeof info.name, parameter.name);
    info.min_value = 0.0;
    // Stepped parameters span 0..stepCount, so stepCount 4 gives max 4. Continuous parameters span
    // 0..1.
    info.max_value = parameter.stepCount > 0 ? parameter.stepCount : 1.0;
    info.default_value = parameter.defaultValue;
}

float ClapParameters::normalised(const ClapParameter& parameter, double value)
{
    // NaN would survive clamp, so it is forced to 0 first.
    if (std::isnan(value)) value = 0.0;
    if (parameter.stepCount <= 0) return (float)std::clamp(value, 0.0, 1.0);
    // For example, stepCount 4 and value 2.6 round to 3, giving 0.75. A value of -1 clamps to step
    // 0.
    const double step = std::clamp(std::nearbyint(value), 0.0, (double)parameter.stepCount);
    return (float)(step / parameter.stepCount);
}

double ClapParameters::rangeValue(const ClapParameter& parameter, float normalised)
{
    if (parameter.stepCount <= 0) return normalised;
    // The inverse of normalised. For example, 0.8 with stepCount 4 gives nearbyint(3.2) = 3.
    return std::clamp(std::nearbyint((double)normalised * parameter.stepCount), 0.0, (double)parameter.stepCount);
}

std::string ClapParameters::text(HostedEffect& effect, const ClapParameter& parameter, double value)
{
    std::string display = trimmed(effect.displayForValue(parameter.index, normalised(parameter, value)));
    const std::string label = trimmed(effect.parameterLabel(parameter.index));
    // A display "3.5" with label "dB" gives "3.5 dB". An empty display or a "-" label leaves the
    // display alone.
    if (!label.empty() && !display.empty() && label != "-") display += " " + label;
    return display;
}

bool ClapParameters::fromText(HostedEffect& effect, const ClapParameter& parameter, const char* text, double& value)
{
    if (!text) return false;
    float typed = 0.0f;
    if (parameter.stepCount <= 0) {
        // A continuous value is parsed only by the effect. Its normalised result is returned in
        // range units, which for continuous parameters are the same number.
        if (!effect.valueFromText(parameter.index, text, typed)) return false;
        value = rangeValue(parameter, typed);
        return true;
    }
    // A step by its display (with or without the label), or by its number.
    const std::string wanted = trimmed(text);
    // Each step k is displayed at k / n, then matched both bare and with its label appended. The
    // first match wins, so a duplicate display picks the lower step.
    for (int k = 0; k <= parameter.stepCount; ++k) {
        const std::string shown = trimmed(effect.displayForValue(parameter.index, (float)k / parameter.stepCount));
        if (sameText(wanted, shown) || sameText(wanted, ClapParameters::text(effect, parameter, k))) {
            value = k;
            return true;
        }
    }
    char* end = nullptr;
    const long number = std::strtol(wanted.c_str(), &end, 10);
    // The whole trimmed text must be a decimal integer within 0..stepCount. With n = 4, "2" gives
    // 2, while "2x" fails because end stops at 'x', and "5" is out of range.
    if (!wanted.empty() && end && *end == 0 && number >= 0 && number <= parameter.stepCount) {
        value = (double)number;
        return true;
    }
    return false;
}

}  // namespace velda::formats::clap_format
