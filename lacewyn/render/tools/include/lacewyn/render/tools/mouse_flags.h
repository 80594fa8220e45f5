#pragma once
// Mouse flags as the tool handlers receive them, taken from the event being handled: the MK_*
// values of the shared event translator.
#include <platform/win32/events.h>
