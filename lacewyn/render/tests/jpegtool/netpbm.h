#pragma once
// Binary PGM (P5) and PPM (P6) images with 8-bit samples.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct NetpbmImage {
    int width = 0, height = 0;
    int channels = 1; // 1 grey, 3 red-green-blue
    std::vector<std::uint8_t> pixels;
};

// Nullopt when the file cannot be read or is not an 8-bit P5/P6 image of a sane size.
std::optional<NetpbmImage> ParseNetpbm(const std::string &bytes);
std::optional<NetpbmImage> ReadNetpbm(const std::filesystem::path &path);
bool WriteNetpbm(const std::filesystem::path &path, const NetpbmImage &image);

std::optional<std::string> ReadWholeFile(const std::filesystem::path &path);
