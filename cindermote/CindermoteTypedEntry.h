// Typed value entry of the large knobs: the decimals an entry starts with and how a typed
// engineering value maps back to the normalised value. The editor's entry field and the effect's
// text-to-value answer share it.
#pragma once

namespace velda::cindermote {

struct TypedEntryRule;

// The rule of a knob's parameter index; null for every other index.
const TypedEntryRule* typedEntryRule(int index);
int typedEntryDecimals(const TypedEntryRule& rule);
// Text that does not begin with a number reads as 0; no number maps outside 0..1.
float typedEntryValue(const TypedEntryRule& rule, const char* text);

}  // namespace velda::cindermote
