#pragma once
#include <string>

namespace Tovu {

// Splits the first token off a data line. The token ends at the first space
// or colon: a colon stays at the end of the token, a space is trimmed away,
// so "glue:y" gives "glue:" and "glue y" gives "glue". Derive to give a
// reader another splitting rule.
class Tokeniser {
public:
    virtual ~Tokeniser() = default;

    // Takes the token off the front of line (which keeps the rest, trimmed).
    // False, with nothing changed but the trimming, for a blank line.
    virtual bool Tokenise(std::string& line, std::string& token);
};

}
