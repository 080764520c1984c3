// The edit controller and the program list of the root unit.
#include <algorithm>
#include <cmath>

#include "formats/vst3/Vst3Effect.h"
#include "formats/vst3/Vst3Text.h"

namespace velda::vst3 {

namespace {

// Strips spaces at both ends only: "  Low " gives "Low", and an empty or all-space string gives
// "".
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The effect's parameters plus one program parameter, listed last at index parameterCount.
int32 Vst3Effect::getParameterCount() { return effect->parameterCount() + 1; }

tresult Vst3Effect::getParameterInfo(int32 index, ParameterInfo& info)
{
    // The upper bound is inclusive because that last index is the program parameter.
    if (index < 0 || index > effect->parameterCount()) return kInvalidArgument;
    info = ParameterInfo{};
    info.unitId = kRootUnitId;
    if (index == effect->parameterCount()) {
        info.id = kProgramParameterId;
        toString16("Program", info.title);
        toString16("Program", info.shortTitle);
        // N programs give N list values (0 to N-1); with zero or one program this is 0.
        info.stepCount = std::max(effect->programCount() - 1, 0);
        info.defaultNormalizedValue = 0.0;
        info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsProgramChange;
        return kResultOk;
    }
    const formats::ParameterInfo& p = effect->parameters()[(size_t)index];
    // The id is the effect's parameter index, so ids and indices never diverge.
    info.id = (ParamID)index;
    toString16(p.listedName(), info.title);
    toString16(p.listedName(), info.shortTitle);
    toString16(p.label, info.units);
    info.stepCount = p.stepCount;
    info.defaultNormalizedValue = hostValue(info.id, p.defaultValue);
    // Ids stay the effect's indices, so spares are listed but hidden and never automated.
    info.flags = p.isSpare() ? ParameterInfo::kIsHidden : ParameterInfo::kCanAutomate;
    // A bypass is also a list, so hosts show its two states as choices.
    if (index == bypassIndex) info.flags |= ParameterInfo::kIsBypass | ParameterInfo::kIsList;
    return kResultOk;
}

tresult Vst3Effect::getParamStringByValue(ParamID id, ParamValue value, String128 string)
{
    if (!string) return kInvalidArgument;
    if (isParameter(id)) {
        toString16(trimmed(effect->displayForValue((int)id, effectValue(id, value))), string);
        return kResultOk;
    }
    if (id == kProgramParameterId) {
        toString16(effect->programName(programForValue(value)), string);
        return kResultOk;
    }
    return kInvalidArgument;
}

tresult Vst3Effect::getParamValueByString(ParamID id, char16* string, ParamValue& value)
{
    if (!string) return kInvalidArgument;
    const std::string text = fromString16(string);
    if (isParameter(id)) {
        float v = 0.0f;
        // Text the effect cannot parse is a plain "no", not an invalid argument.
        if (!effect->valueFromText((int)id, text.c_str(), v)) return kResultFalse;
        value = hostValue(id, v);
        return kResultOk;
    }
    if (id == kProgramParameterId) {
        for (int i = 0; i < effect->programCount(); ++i) {
            // Both sides are trimmed, so padding spaces in program names or typed text don't stop
            // a match.
            if (trimmed(effect->programName(i)) == trimmed(text)) {
                value = valueForProgram(i);
                return kResultOk;
            }
        }
        return kResultFalse;
    }
    return kInvalidArgument;
}

// Stepped parameters count their steps (0 to stepCount); continuous ones are their own plain value.
ParamValue Vst3Effect::normalizedParamToPlain(ParamID id, ParamValue value)
{
    if (id == kProgramParameterId) return programForValue(value);
    if (!isParameter(id)) return value;
    const int steps = effect->parameters()[id].stepCount;
    if (steps <= 0) return value;
    // Example with stepCount 3: 0.5 gives floor(0.5×4) = 2, and 1.0 gives floor(4) = 4, capped to
    // 3.
    return std::min<double>(steps, std::floor(std::clamp(value, 0.0, 1.0) * (steps + 1)));
}

ParamValue Vst3Effect::plainParamToNormalized(ParamID id, ParamValue plain)
{
    if (id == kProgramParameterId) return valueForProgram((int)std::lround(plain));
    if (!isParameter(id)) return plain;
    const int steps = effect->parameters()[id].stepCount;
    if (steps <= 0) return plain;
    // Example with stepCount 3: plain 2 gives 0.667, which maps back through floor(0.667×4) = 2.
    return std::clamp(plain, 0.0, (double)steps) / steps;
}

ParamValue Vst3Effect::getParamNormalized(ParamID id)
{
    if (isParameter(id)) return hostValue(id, effect->getParameter((int)id));
    if (id == kProgramParameterId) return valueForProgram(effect->currentProgram());
    // Unknown ids read as 0 rather than failing.
    return 0.0;
}

tresult Vst3Effect::setParamNormalized(ParamID id, ParamValue value)
{
    if (!isParameter(id) && id != kProgramParameterId) return kInvalidArgument;
    // Kept for the whole change; restart only defers to pendingRestarts while changingCalls is
    // above zero, the call is on the audio thread, or no handler is set.
    ChangingCall call(*this);
    applyChange(id, value);
    return kResultOk;
}

tresult Vst3Effect::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // There is only the root unit, at index 0.
    if (unitIndex != 0) return kInvalidArgument;
    info = UnitInfo{};
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    toString16("Root", info.name);
    info.programListId = kProgramListId;
    return kResultOk;
}

tresult Vst3Effect::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex != 0) return kInvalidArgument;
    info = ProgramListInfo{};
    info.id = kProgramListId;
    toString16("Factory Programs", info.name);
    info.programCount = effect->programCount();
    return kResultOk;
}

tresult Vst3Effect::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    // Only the one list is known, and the index must be within the program count.
    if (listId != kProgramListId || programIndex < 0 || programIndex >= effect->programCount() || !name)
        return kInvalidArgument;
    toString16(effect->programName(programIndex), name);
    return kResultOk;
}

// No per-program attributes or pitch names are offered.
tresult Vst3Effect::getProgramInfo(ProgramListID, int32, const char*, String128) { return kResultFalse; }
tresult Vst3Effect::hasProgramPitchNames(ProgramListID, int32) { return kResultFalse; }
tresult Vst3Effect::getProgramPitchName(ProgramListID, int32, int16_t, String128) { return kResultFalse; }
tresult Vst3Effect::selectUnit(UnitID id) { return id == kRootUnitId ? kResultOk : kResultFalse; }

tresult Vst3Effect::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& unitId)
{
    // Every bus and channel belongs to the root unit, whatever is asked.
    unitId = kRootUnitId;
    return kResultOk;
}

tresult Vst3Effect::setUnitProgramData(int32, int32, IBStream*) { return kNotImplemented; }

}  // namespace velda::vst3
