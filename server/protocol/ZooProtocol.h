#pragma once
#include <map>
#include <string>

namespace Tovu {

class ZooStore;

// One request as the HTTP side hands it over: its parameters, already
// percent-decoded, from the query and, for a POST, the form body.
struct ZooRequest {
    bool isPost = false;
    std::map<std::string, std::string> params;
};

struct ZooReply {
    int status = 200;
    std::string body;
};

// HTTP statuses the server answers with besides 200. A refused player id
// has a status of its own: the game asks for a new id on it.
constexpr int kStatusBadRequest = 400;
constexpr int kStatusUnknownPlayer = 403;
constexpr int kStatusNotFound = 404;
constexpr int kStatusWrongMethod = 405;
constexpr int kStatusNothingPending = 409;
constexpr int kStatusTooLarge = 413;
constexpr int kStatusTooMany = 429;
constexpr int kStatusStoreFailed = 503;

// The game's tasks: 1 list the zoos, 2 a new player id for a name, 3 and
// 4 (POST only) a zoo's level and picture kept for the player, 5 a listed
// zoo's level, 6 and 7 publish what 3 and 4 kept, 10 the player's
// statistics. Every parameter is checked before the store is touched;
// every reply is an XML document (an error's names what was wrong).
ZooReply AnswerZooRequest(const ZooRequest& request, ZooStore& store);

}
