#pragma once
// Where imgxio finds CONVERT.INI: beside libimgxio.so as shipped, and in the per-user data
// folder once anything has been changed (the program folder is read-only once installed).
#include <string>

namespace imgxio {

std::string LibraryFolder();
std::string ShippedIniPath();
// Empty when the user has no data folder: changes then cannot be kept.
std::string UserIniPath();
// The user's file when it exists, else the shipped one.
std::string EffectiveIniPath();
// A converter path as listed: relative (not starting "/") means beside imgxio. Empty when it
// lies outside imgxio's folder and the per-user plug-in folder.
std::string ResolveConverterPath(const std::string &listed, const std::string &libraryFolder);

} // namespace imgxio
