#pragma once
// The command target lives in the base layer, so that documents route commands without
// the window layer.
#include "platform/base/CmdTarget.h"
