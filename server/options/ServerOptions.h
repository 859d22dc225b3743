#pragma once
#include <string>

namespace Tovu {

// The command line of tovu-zoo-server:
//   tovu-zoo-server [--port N] [--data DIR] [--address A]
// --port 0 lets the system choose a free port; --address listens on one
// IPv4 address only (the tests use 127.0.0.1).
struct ServerOptions {
    static constexpr int kDefaultPort = 7380;
    static constexpr const char* kDataFolderName = "Tovu Kolbrin Server";

    int port = kDefaultPort;
    std::string dataDir;
    std::string address;
    bool isHelp = false;
};

// False with the reason in problem for an unknown option, a missing value
// or a port that is not a number from 0 to 65535. The data folder is left
// empty when not given.
bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& problem);

// "$XDG_DATA_HOME/Tovu Kolbrin Server", or under "$HOME/.local/share" when
// XDG_DATA_HOME is unset, empty or not absolute; empty when neither is
// known.
std::string DefaultDataDir();

// The usage text, ending in a line break.
std::string ServerUsage();

}
