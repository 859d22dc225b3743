/*
 * Turns a request into a store call and the store's outcome into an HTTP status with an XML body.
 * AnswerZooRequest reads the task number and passes the request to one handler, which answers with
 * an error at the first parameter that fails and otherwise calls the store once. Done becomes a
 * 200 reply, and other outcomes go through StoreError. Nothing is kept here between requests, so
 * an upload and its later publishing meet only in the store.
 */
#include "server/protocol/ZooProtocol.h"

#include "server/protocol/RequestChecks.h"
#include "server/protocol/XmlReply.h"
#include "server/store/ZooStore.h"

#include <utility>
#include <vector>

namespace Tovu {

namespace {

ZooReply Ok(std::string body)
{
    return {200, std::move(body)};
}

ZooReply Error(int status, const std::string& message)
{
    return {status, ErrorReply(message)};
}

// The reply to a store call that did not go through.
ZooReply StoreError(ZooStore::Outcome outcome)
{
    switch (outcome) {
    case ZooStore::Outcome::UnknownPlayer:
        return Error(kStatusUnknownPlayer, "unknown player id");
    case ZooStore::Outcome::NothingPending:
        return Error(kStatusNothingPending, "nothing uploaded to publish");
    case ZooStore::Outcome::UnknownZoo:
        return Error(kStatusNotFound, "no such zoo");
    // Failed lands here. Done does not, as the handlers test for it before they call this.
    default:
        return Error(kStatusStoreFailed, "the store is busy, try again later");
    }
}

// Null means the parameter is absent; one sent with an empty value gives a pointer to an empty
// string. The pointer leads into request.params, so it must not outlive the request.
const std::string* Find(const ZooRequest& request, const char* name)
{
    const auto found = request.params.find(name);
    return found == request.params.end() ? nullptr : &found->second;
}

// A missing parameter and one that is not a strict int both give false, which is why the handlers
// answer the two with the same message.
bool ReadInt(const ZooRequest& request, const char* name, int& value)
{
    const std::string* text = Find(request, name);
    return text && ParseStrictInt(*text, value);
}

ZooReply ListZoos(ZooStore& store)
{
    std::vector<std::pair<int, std::string>> zoos;
    const ZooStore::Outcome outcome = store.ListNewest(kMaxListedZoos, zoos);
    return outcome == ZooStore::Outcome::Done ? Ok(ListReply(zoos)) : StoreError(outcome);
}

ZooReply NewPlayer(const ZooRequest& request, ZooStore& store)
{
    const std::string* name = Find(request, "playername");
    // This text serves when the parameter is missing, since the || then skips CheckPlayerName; a
    // name that is refused gets the check's own text instead.
    std::string problem = "no player name";
    if (!name || !CheckPlayerName(*name, problem))
        return Error(kStatusBadRequest, problem);
    int id = 0;
    const ZooStore::Outcome outcome = store.AddPlayer(*name, id);
    return outcome == ZooStore::Outcome::Done ? Ok(IdReply(id)) : StoreError(outcome);
}

ZooReply Upload(const ZooRequest& request, ZooStore& store, ZooStore::Upload kind)
{
    if (!request.isPost)
        return Error(kStatusWrongMethod, "uploads are sent with POST");
    int playerId = 0;
    if (!ReadInt(request, "playerid", playerId))
        return Error(kStatusBadRequest, "no player id");
    // The kind decides three things below: the parameter's name, the size limit and the check of
    // the content.
    const bool isLevel = kind == ZooStore::Upload::Level;
    const std::string* bytes = Find(request, isLevel ? "level" : "image");
    if (!bytes || bytes->empty())
        return Error(kStatusBadRequest, isLevel ? "no level" : "no picture");
    // The limits are inclusive: a level of 1048576 bytes passes, one of 1048577 is answered with
    // 413.
    if (bytes->size() > (isLevel ? kMaxLevelBytes : kMaxImageBytes))
        return Error(kStatusTooLarge,
                     isLevel ? "the zoo is larger than 1 MB" : "the picture is larger than 512 KB");
    // A level is text: a zero byte would end it early for the game.
    if (isLevel && bytes->find('\0') != std::string::npos)
        return Error(kStatusBadRequest, "the level is not text");
    if (!isLevel && !HasPngSignature(*bytes))
        return Error(kStatusBadRequest, "the picture is not a PNG file");
    const ZooStore::Outcome outcome = store.PutUpload(playerId, kind, *bytes);
    return outcome == ZooStore::Outcome::Done ? Ok(OkReply()) : StoreError(outcome);
}

ZooReply Download(const ZooRequest& request, ZooStore& store)
{
    int zooId = 0;
    if (!ReadInt(request, "id", zooId))
        return Error(kStatusBadRequest, "no zoo id");
    std::string level;
    const ZooStore::Outcome outcome = store.GetLevel(zooId, level);
    return outcome == ZooStore::Outcome::Done ? Ok(DataReply(level)) : StoreError(outcome);
}

ZooReply Publish(const ZooRequest& request, ZooStore& store, ZooStore::Upload kind)
{
    int playerId = 0;
    if (!ReadInt(request, "playerid", playerId))
        return Error(kStatusBadRequest, "no player id");
    // The request carries no bytes for this task; the store uses what an earlier upload of the
    // same kind left pending, and answers NothingPending if there is none.
    const ZooStore::Outcome outcome = store.Publish(playerId, kind);
    return outcome == ZooStore::Outcome::Done ? Ok(OkReply()) : StoreError(outcome);
}

ZooReply SendStats(const ZooRequest& request, ZooStore& store)
{
    int playerId = 0;
    if (!ReadInt(request, "playerid", playerId))
        return Error(kStatusBadRequest, "no player id");
    const std::string* text = Find(request, "stats");
    std::map<int, int> stats;
    std::string problem = "no statistics";
    // One bad pair refuses the whole list, so the store is not handed part of it.
    if (!text || !ParseStats(*text, stats, problem))
        return Error(kStatusBadRequest, problem);
    const ZooStore::Outcome outcome = store.PutStats(playerId, stats);
    return outcome == ZooStore::Outcome::Done ? Ok(OkReply()) : StoreError(outcome);
}

}

ZooReply AnswerZooRequest(const ZooRequest& request, ZooStore& store)
{
    int task = 0;
    if (!ReadInt(request, "task", task))
        return Error(kStatusBadRequest, "no task");
    // Tasks 3 and 4 share Upload, and 6 and 7 share Publish, with only the kind differing. Numbers
    // without a case, such as 8 and 9, are answered as unknown.
    switch (task) {
    case 1:
        return ListZoos(store);
    case 2:
        return NewPlayer(request, store);
    case 3:
        return Upload(request, store, ZooStore::Upload::Level);
    case 4:
        return Upload(request, store, ZooStore::Upload::Image);
    case 5:
        return Download(request, store);
    case 6:
        return Publish(request, store, ZooStore::Upload::Level);
    case 7:
        return Publish(request, store, ZooStore::Upload::Image);
    case 10:
        return SendStats(request, store);
    default:
        return Error(kStatusBadRequest, "unknown task");
    }
}

}
