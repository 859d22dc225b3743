#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/net/OnlineReq.h"

#include <string>

namespace Tovu {

class PetPlayerInfo;

// The game's client of the zoo server (Singleton<PetOnline>): builds each
// request, queues it under its name's limit (a refused request is dropped
// silently and never sent) and, polled once a frame by the states that wait
// on the server, runs the handler of each finished request on the main
// thread. Every request is the base URL, "?task=" and the task number, then
// "&name=value" parameters in a fixed order.
//
// The base URL is the settings' "server" value, read once when the client
// is made, followed by "/tkn-online.pl"; an empty value stands for the
// default (kDefaultServer), the game's own zoo server on this machine; a
// game where none runs fails its requests at once and plays on. A ":port"
// after the host is honoured. Main thread only.
class PetOnline {
public:
    static constexpr const char* kScript = "/tkn-online.pl";
    static constexpr int kMaxUploadBufSize = 16 * 1024 * 1024;
    // A picture larger than this is not sent: the camera's, shrunk, are far
    // smaller, and its encoding takes three times its size.
    static constexpr int kMaxPictureBytes = 8 * 1024 * 1024;

    PetOnline();
    ~PetOnline();
    PetOnline(const PetOnline&) = delete;
    PetOnline& operator=(const PetOnline&) = delete;

    // Each answers whether its request was queued.
    bool ListZoos();
    // Task 2 for the player's name.
    bool RequestId(const SharedPtr<PetPlayerInfo>& player);
    // Task 3 with the current level as a saved zoo's text and the record's
    // online id. Nothing when the level cannot be written to memory.
    bool UploadLevel(const SharedPtr<PetPlayerInfo>& player);
    // Task 4 with picture n's file, read "upload-buf-size" bytes at a time
    // and encoded on the upload's worker thread. Nothing when the file does
    // not exist; nothing after a report when it is larger than
    // kMaxPictureBytes. A file that cannot be read then fails the upload.
    bool UploadImage(const SharedPtr<PetPlayerInfo>& player, int n);
    // The number of the last upload queued (1 for the first of the run, 0
    // before any): its copy request carries it, and so does its end as the
    // upload screen is told of it, so that whoever queued it knows it.
    int GetLastUploadId() const { return m_lastUploadId; }
    // Task 5; visit is the zoo list's showing the zoo was chosen on
    // (ZooListScreen::GetVisit), to which alone its reply belongs.
    bool Download(int zooId, int visit = 0);
    // Task 6 or 7 with the client's player id, publishing the upload of
    // that number (0 for none known).
    bool CopyUploadedFile(int task, int uploadId = 0);
    // Task 10 with the client's player id. Nothing for a player without a
    // save (a visited zoo): its pets are not the player's.
    bool SendStats(const SharedPtr<PetPlayerInfo>& player);

    // A server refuses an id it never handed out (one started afresh
    // knows none of before): when player 0 still holds refusedId, the id
    // is dropped and a new one asked for, once, so that the player's next
    // upload goes through. False when nothing was asked.
    bool RenewPlayerId(int refusedId);

    void SetPlayerId(int id) { m_playerId = id; }
    int GetPlayerId() const { return m_playerId; }
    const std::string& GetBaseUrl() const { return m_baseUrl; }
    // "upload-buf-size" as read on first use, cut to an integer from 1 to
    // kMaxUploadBufSize.
    int GetUploadBufSize();
    OnlineReqManager& GetRequests() { return m_requests; }

    // Handles every request finished by now and drops it.
    void Update();

private:
    bool Queue(OnlineReq* request, int limit);
    // Queues the upload under the next upload number.
    bool QueueUpload(const std::string& url, int copyTask, HttpReq::UrlTail tail = nullptr);
    std::string Url(int task) const;

    std::string m_baseUrl;
    int m_playerId = -1;
    int m_uploadBufSize = 0;
    int m_lastUploadId = 0;
    OnlineReqManager m_requests;
};

}
