// The focus tool's pane procedure.
#include "focus_instance.h"
