/*
 * Reads the command line into ServerOptions and works out the default data folder from the
 * environment. Parsing stops at the first mistake and puts it in problem; main then prints it with
 * the usage text.
 */
#include "server/options/ServerOptions.h"

#include "server/protocol/RequestChecks.h"

#include <cstdlib>

namespace Tovu {

bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& problem)
{
    // Nothing from an earlier parse remains.
    options = ServerOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            // The rest is still checked, so "--help --foo" fails on the unknown option.
            options.isHelp = true;
            continue;
        }
        if (option != "--port" && option != "--data" && option != "--address") {
            problem = "unknown option \"" + option + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            problem = option + " needs a value";
            return false;
        }
        // Taken as it stands, even when it looks like an option: "--data --port" names a folder
        // "--port". A repeated option replaces its earlier value.
        const std::string value = argv[++i];
        if (option == "--port") {
            if (!ParseStrictInt(value, options.port) || options.port < 0 || options.port > 65535) {
                problem = "--port needs a number from 0 to 65535, not \"" + value + "\"";
                return false;
            }
        } else if (option == "--data") {
            if (value.empty()) {
                problem = "--data needs a folder";
                return false;
            }
            options.dataDir = value;
        } else {
            options.address = value;
        }
    }
    return true;
}

std::string DefaultDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + ServerOptions::kDataFolderName;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/" + ServerOptions::kDataFolderName;
    // main reports the empty result as a missing data folder.
    return std::string();
}

std::string ServerUsage()
{
    return "Usage: tovu-zoo-server [--port N] [--data DIR] [--address A]\n"
           "  --port N     the TCP port to listen on (default 7380; 0 picks a free one)\n"
           "  --data DIR   the folder of the store (default \"$XDG_DATA_HOME/Tovu Kolbrin Server\")\n"
           "  --address A  listen on this IPv4 address only (default: every address)\n";
}

}
