#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/net/OnlineReq.h"

#include <string>

namespace Tovu {

class HttpResult;
class PetPlayerInfo;

// The requests of the online client, one class per kind of reply. Each is
// queued under its name with the limit beside it and handled once on the
// main thread (HandleResult reads the result and passes it to HandleReply,
// which tests and the fuzzer call with a result of their own).
//
// A reply counts as the server's answer only when the exchange succeeded
// and its status is 2xx; anything else is a failure, and no handler acts
// on the body of a failed reply. The list, id and download replies are
// parsed as XML on the worker, and a reply that is not well-formed XML
// fails there.

// The failure text of a result that is not a 2xx answer ("Status 500 from
// server <host>:<port>" when the exchange itself succeeded); empty for a
// success.
std::string GetReplyFailure(const HttpResult& result, const std::string& url);

// Task 1: hands the parsed reply to the zoo-list screen; a failure is
// reported and the screen told, for the player to see.
class PetListReq : public OnlineReq {
public:
    static constexpr const char* kName = "list-req";
    static constexpr int kLimit = 1;
    explicit PetListReq(const std::string& url);
    void HandleResult() override;
    void HandleReply(const HttpResult& result);
};

// Task 2: the player's online id, kept only by the record that asked while
// it is still player 0's and still has none.
class PetOnlineReqId : public OnlineReq {
public:
    static constexpr const char* kName = "request-id";
    static constexpr int kLimit = 1;
    PetOnlineReqId(const std::string& url, const SharedPtr<PetPlayerInfo>& player);
    void HandleResult() override;
    void HandleReply(const HttpResult& result);

private:
    SharedPtr<PetPlayerInfo> m_player;
};

// Tasks 3 and 4, POST; a success is followed by the copy request of its
// copy task (6 after a level, 7 after a picture), under the same upload
// number. A failure ends the upload for the upload screen.
class PetOnlineUpload : public OnlineReq {
public:
    static constexpr const char* kName = "upload";
    static constexpr int kLimit = 2;
    PetOnlineUpload(const std::string& url, int copyTask, int uploadId = 0);
    void HandleResult() override;
    void HandleReply(const HttpResult& result);
    int GetCopyTask() const { return m_copyTask; }
    int GetUploadId() const { return m_uploadId; }

private:
    int m_copyTask;
    int m_uploadId;
};

// Task 5: the chosen zoo, begun as a visit that saves nothing (ZooVisit),
// which loads over the zoo list's frames. A reply without the zoo is told
// to the zoo-list screen while it shows; a zoo that does not load goes to
// the load-failed screen. The reply belongs to the showing of the zoo
// list the zoo was chosen on: once the player has left that list, even if
// he has come back to it since, it is dropped.
class PetOnlineDownload : public OnlineReq {
public:
    static constexpr const char* kName = "download";
    static constexpr int kLimit = 1;
    explicit PetOnlineDownload(const std::string& url, int visit = 0);
    void HandleResult() override;
    void HandleReply(const HttpResult& result);
    int GetVisit() const { return m_visit; }

private:
    int m_visit;
};

// Tasks 6 and 7: publishes what was uploaded; its answer, or its failure,
// ends the upload for the upload screen.
class PetOnlineCopyUploadedFile : public OnlineReq {
public:
    static constexpr const char* kName = "copy-uploaded-file";
    static constexpr int kLimit = 2;
    PetOnlineCopyUploadedFile(const std::string& url, int task, int uploadId = 0);
    void HandleResult() override;
    void HandleReply(const HttpResult& result);
    int GetTask() const { return m_task; }
    int GetUploadId() const { return m_uploadId; }

private:
    int m_task;
    int m_uploadId;
};

// Task 10: the reply is not read.
class PetSendStatsReq : public OnlineReq {
public:
    static constexpr const char* kName = "sendstats";
    static constexpr int kLimit = 1;
    explicit PetSendStatsReq(const std::string& url);
    void HandleResult() override {}
};

}
