#pragma once
#include "SmokeDisplay.h"

#include <string>

// Writes the picture as an 8-bit RGB PNG file; false when the file cannot
// be written.
bool WritePng(const std::string& path, const SmokeDisplay::Picture& picture);
