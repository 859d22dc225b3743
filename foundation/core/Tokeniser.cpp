/*
 * Cuts a line after its first space or colon, then trims both halves, which removes a separating
 * space but leaves a colon on the token.
 */
#include "foundation/core/Tokeniser.h"

#include "foundation/core/StringUtils.h"

namespace Tovu {

bool Tokeniser::Tokenise(std::string& line, std::string& token)
{
    Trim(line);
    if (line.empty())
        return false;
    const size_t pos = line.find_first_of(" :");
    if (pos == std::string::npos) {
        token = line;
        line.clear();
        return true;
    }
    token = line.substr(0, pos + 1);
    line = line.substr(pos + 1);
    Trim(token);
    Trim(line);
    return true;
}

}
