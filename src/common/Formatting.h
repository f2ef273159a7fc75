#pragma once
// Everything that turns values into text and back: one include for callers that use
// several of the groups.
#include "common/LocaleFormats.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TimeFormat.h"
