#pragma once
// Stand-in for the dialog-frame control library: its custom controls come with the tool panes,
// so registering them always succeeds for now.
namespace platform {

// Registers the control classes for the loading library; 0 refuses the load.
int InitCustomClasses(void *module);
void FreeCustomClasses(void *module);

} // namespace platform
