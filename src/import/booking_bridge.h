#pragma once
// The hand-over of one booking to the booking script.

#include <vector>

#include "platform/variant.h"

// Runs the booking script (number 168) once with the values as its parameters, in list order: a 32-bit
// integer as an integer parameter, anything else as text; an empty list runs it without parameters. Returns
// when the run has ended; a failed run throws ScriptError.
void buchungViaSkript(const std::vector<Variant>& werte);
