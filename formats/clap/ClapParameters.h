// The effect's host-visible parameters as CLAP parameters: the id is the effect's index; indices
// without a name ("-" or blank) drive nothing and are left out. Switches and other stepped
// parameters take integer values 0..n (step k is the normalised value k / n), the others 0..1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/clap/ClapAbi.h"
#include "formats/common/HostedEffect.h"

namespace velda::formats::clap_format {

struct ClapParameter {
    int index = 0;
    int stepCount = 0;  // 0: continuous
    std::string name;
    double defaultValue = 0.0;  // in the parameter's own range
};

class ClapParameters {
public:
    explicit ClapParameters(const HostedEffect& effect);

    uint32_t count() const { return (uint32_t)list.size(); }
    const ClapParameter* at(uint32_t position) const;
    const ClapParameter* byId(clap::clap_id id) const;
    void describe(const ClapParameter& parameter, clap::clap_param_info_t& info) const;

    // The effect's normalised value for a value of the parameter's range (clamped, steps rounded).
    static float normalised(const ClapParameter& parameter, double value);
    static double rangeValue(const ClapParameter& parameter, float normalised);

    // value_to_text / text_to_value: the VST 2.4 display and label; typed text through the
    // effect's own rules, a step's display for stepped parameters.
    static std::string text(HostedEffect& effect, const ClapParameter& parameter, double value);
    static bool fromText(HostedEffect& effect, const ClapParameter& parameter, const char* text, double& value);

private:
    std::vector<ClapParameter> list;
    std::vector<int> positionOfIndex;  // -1 for an index that is no parameter
};

}  // namespace velda::formats::clap_format
