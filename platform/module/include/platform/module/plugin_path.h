#pragma once
// Plug-ins named in files the user can change (the profile's tool list, CONVERT.INI) load only
// from the program's folder or the per-user plug-in folder, and every one loaded is logged.
#include <platform/module/module.h>

#include <string>

namespace platform {

struct PluginFolders {
    std::string program; // relative names resolve here
    std::string user;    // may be empty
};

// The program's folder as given, with the per-user plug-in folder.
PluginFolders PluginFoldersBeside(const std::string &programFolder);

// The file a listed name stands for, or empty when it (links followed) lies outside both
// folders; a refusal is logged.
std::string ResolvePluginPath(const std::string &listed, const PluginFolders &folders);

// LoadModule, writing the path of each module to the log the first time it loads.
Module LoadPlugin(const std::string &path);

} // namespace platform
