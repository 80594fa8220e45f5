#pragma once
// lacewyn-picturetool frame: a window over the picture with a transform frame; see the .cpp.
int FrameCommand(int argc, char **argv);
