/*
 * Turns parameter descriptions into control-port symbols and converts values between the effect's
 * normalised range and the port numbers. A stepped parameter's port shows its step index, from 0
 * to stepCount.
 */
#include "formats/lv2/Lv2Ports.h"

#include <cctype>
#include <cmath>
#include <set>

namespace velda::formats::lv2 {

std::vector<std::string> portSymbols(const std::vector<ParameterInfo>& parameters)
{
    std::vector<std::string> symbols;
    // The audio and latency symbols are reserved so that no parameter can take them.
    std::set<std::string> taken{"in_l", "in_r", "out_l", "out_r", "latency"};
    for (const ParameterInfo& parameter : parameters) {
        std::string symbol;
        if (!parameter.isSpare()) {
            for (char c : parameter.name) {
                if (std::isalnum((unsigned char)c))
                    symbol += (char)std::tolower((unsigned char)c);
                else if (!symbol.empty() && symbol.back() != '_')
                    symbol += '_';
            }
            while (!symbol.empty() && symbol.back() == '_') symbol.pop_back();
        }
        if (symbol.empty()) symbol = "spare";
        if (std::isdigit((unsigned char)symbol[0])) symbol = "p_" + symbol;
        // Example: the name "3 Band" becomes "3_band" and then "p_3_band"; a second "Gain" at
        // index 9 becomes "gain_9"; a spare at index 7 becomes "spare_7".
        if (symbol == "spare" || taken.count(symbol)) symbol += "_" + std::to_string(parameter.index);
        taken.insert(symbol);
        symbols.push_back(symbol);
    }
    return symbols;
}

float portValue(const ParameterInfo& parameter, float normalised)
{
    if (parameter.stepCount <= 0) return normalised;
    // With stepCount 4, 0.6 gives floor(2.9) = 2, which is then clamped into 0 to 4.
    const double step = std::floor((double)normalised * parameter.stepCount + 0.5);
    return (float)std::fmin(std::fmax(step, 0.0), (double)parameter.stepCount);
}

float normalisedValue(const ParameterInfo& parameter, float port)
{
    if (parameter.stepCount <= 0) return std::fmin(std::fmax(port, 0.0f), 1.0f);
    const double steps = parameter.stepCount;
    // This is the inverse of portValue: port 2.4 with stepCount 4 rounds to step 2 and returns
    // 0.5.
    const double step = std::fmin(std::fmax(std::floor((double)port + 0.5), 0.0), steps);
    return (float)(step / steps);
}

}  // namespace velda::formats::lv2
