#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace Tovu {

// The bounds the server holds every request to. Sizes are of the decoded
// values; a form-encoded body carries each byte in at most three.
constexpr size_t kMaxLevelBytes = 1024 * 1024;
constexpr size_t kMaxImageBytes = 512 * 1024;
constexpr size_t kMaxNameCharacters = 64;
constexpr size_t kMaxStatsBytes = 4096;
constexpr size_t kMaxListedZoos = 1000;
// The largest POST body taken: a whole zoo, every byte percent-encoded,
// with room for the other parameters.
constexpr size_t kMaxBodyBytes = 3 * kMaxLevelBytes + 4096;

// A decimal int with an optional "-", nothing else (no blanks, no "+",
// no leading zeros beyond a lone "0"), within int. False otherwise.
bool ParseStrictInt(const std::string& text, int& value);

// A player's name as the server keeps and lists it: 1 to 64 characters of
// well-formed UTF-8 without control characters. problem says what is
// wrong otherwise.
bool CheckPlayerName(const std::string& name, std::string& problem);

// The statistics list a client sends: "key:value" pairs joined by ",",
// keys 0 to 99 (the counters), 100 to 103 (the species) and 200 (the
// hearts), each at most once, values decimal ints. Empty is refused.
bool ParseStats(const std::string& text, std::map<int, int>& stats, std::string& problem);

// A PNG file's first eight bytes.
bool HasPngSignature(const std::string& bytes);

}
