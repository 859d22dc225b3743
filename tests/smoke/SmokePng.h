#pragma once
#include "SmokeDisplay.h"

#include <string>

// Writes the picture as an 8-bit RGB PNG file; false when the file cannot
// be written.
bool WritePng(const std::string& path, const SmokeDisplay::Picture& picture);
// A PNG file as libpng's own reader decodes it, rows from the top; empty
// when it cannot be read.
SmokeDisplay::Picture ReadPng(const std::string& path);
