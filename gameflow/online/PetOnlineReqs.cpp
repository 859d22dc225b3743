#include "gameflow/online/PetOnlineReqs.h"

#include "foundation/core/DecimalId.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/Localise.h"
#include "foundation/net/HttpClient.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Url.h"
#include "foundation/net/Xml.h"
#include "engine/core/EngineState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/UploadScreen.h"
#include "gameflow/online/ZooListScreen.h"
#include "gameflow/online/ZooVisit.h"

#include <cstdio>

namespace Tovu {

namespace {


// The element the id and download replies keep their answer in: top-level
// element 0, its child element 1, when it has the name.
XmlNode AnswerElement(const HttpResult& result, const std::string& name)
{
    const XmlNode answer = result.GetXml().GetChild(0).GetChild(1);
    return answer.GetName() == name ? answer : XmlNode();
}

// The leading decimal digits; 0 when there are none. False for a number
// beyond int, which no id the server hands out can be.
bool ReadLeadingNumber(const std::string& text, int& value)
{
    DecimalIdForm form;
    form.isTrailingTextAllowed = true;
    form.isNoDigitsZero = true;
    return ReadDecimalId(text, form, value);
}

bool IsZooListCurrent()
{
    const SharedPtr<EngineState> current = Engine()->GetCurrentState();
    return current && current.GetPtr() == Engine()->GetEngineState(kZooListStateName).GetPtr();
}

ZooListScreen* FindZooList()
{
    return dynamic_cast<ZooListScreen*>(Engine()->GetEngineState(kZooListStateName).GetPtr());
}

void EndUpload(int uploadId, bool isPublished)
{
    if (auto* screen = dynamic_cast<UploadScreen*>(Engine()->GetEngineState(kUploadStateName).GetPtr()))
        screen->OnUploadEnded(uploadId, isPublished);
}

// The status a server answers an id with that it never handed out.
constexpr int kUnknownIdStatus = 403;

// The "&playerid=" value of a request's URL; 0 when it has none.
int PlayerIdInUrl(const std::string& url)
{
    const std::string key = "&playerid=";
    const size_t pos = url.find(key);
    if (pos == std::string::npos)
        return 0;
    const size_t start = pos + key.size();
    const bool isNegative = url.compare(start, 1, "-") == 0;
    int id = 0;
    if (!ReadLeadingNumber(url.substr(start + (isNegative ? 1 : 0), 12), id))
        return 0;
    return isNegative ? -id : id;
}

// An upload or copy refused for its player id gets the player a new one.
void RenewRefusedId(const HttpResult& result, const std::string& url)
{
    HttpReplyParts parts;
    std::string problem;
    if (result.GetSuccess() && ParseHttpReply(result.GetString(), parts, problem) &&
        parts.statusCode == kUnknownIdStatus)
        Singleton<PetOnline>::Instance()->RenewPlayerId(PlayerIdInUrl(url));
}

}

std::string GetReplyFailure(const HttpResult& result, const std::string& url)
{
    if (!result.GetSuccess())
        return result.GetErrorString().empty() ? "No reply from server" : result.GetErrorString();
    HttpReplyParts parts;
    std::string problem;
    if (!ParseHttpReply(result.GetString(), parts, problem))
        return problem + " from server " + GetServerFromUrl(url) + ":" + ToString(GetPortFromUrl(url));
    if (parts.statusCode < 200 || parts.statusCode > 299)
        return "Status " + ToString(parts.statusCode) + " from server " + GetServerFromUrl(url) + ":" +
               ToString(GetPortFromUrl(url));
    return std::string();
}

PetListReq::PetListReq(const std::string& url) : OnlineReq(url, kHttpGet, kName, ReplyFormat::Xml) {}

void PetListReq::HandleResult()
{
    HandleReply(GetResult());
}

void PetListReq::HandleReply(const HttpResult& result)
{
    const std::string failure = GetReplyFailure(result, GetUrl());
    ZooListScreen* screen = FindZooList();
    if (!failure.empty()) {
        ReportError("Couldn't get the list of zoos: " + failure);
        if (screen)
            screen->OnListFailed(failure);
        return;
    }
    if (screen)
        screen->SetListResult(result.GetXml());
}

PetOnlineReqId::PetOnlineReqId(const std::string& url, const SharedPtr<PetPlayerInfo>& player)
    : OnlineReq(url, kHttpGet, kName, ReplyFormat::Xml), m_player(player)
{
}

void PetOnlineReqId::HandleResult()
{
    HandleReply(GetResult());
}

void PetOnlineReqId::HandleReply(const HttpResult& result)
{
    if (!m_player || !GetReplyFailure(result, GetUrl()).empty())
        return;
    const XmlNode answer = AnswerElement(result, "id");
    int id = -1;
    if (answer.IsEmpty() || !ReadLeadingNumber(answer.GetText(0), id))
        return;
    // The reply may come after the players changed (a visited zoo, another
    // player chosen): the client's id is player 0's alone.
    if (m_player->GetOnlineId() != -1 || GetPlayerInfo(0) != m_player.GetPtr())
        return;
    m_player->SetOnlineId(id);
    Singleton<PetOnline>::Instance()->SetPlayerId(id);
}

PetOnlineUpload::PetOnlineUpload(const std::string& url, int copyTask, int uploadId)
    : OnlineReq(url, kHttpPost, kName), m_copyTask(copyTask), m_uploadId(uploadId)
{
}

void PetOnlineUpload::HandleResult()
{
    HandleReply(GetResult());
}

void PetOnlineUpload::HandleReply(const HttpResult& result)
{
    const std::string failure = GetReplyFailure(result, GetUrl());
    if (!failure.empty()) {
        ReportError("UPLOAD FAILED: " + failure);
        RenewRefusedId(result, GetUrl());
        EndUpload(m_uploadId, false);
        return;
    }
    // A copy refused by its limit would leave the upload unpublished, and
    // the upload screen waiting for it.
    if (!Singleton<PetOnline>::Instance()->CopyUploadedFile(m_copyTask, m_uploadId)) {
        ReportError("Copy request failed: too many copy requests at once");
        EndUpload(m_uploadId, false);
    }
}

PetOnlineDownload::PetOnlineDownload(const std::string& url, int visit)
    : OnlineReq(url, kHttpGet, kName, ReplyFormat::Xml), m_visit(visit)
{
}

void PetOnlineDownload::HandleResult()
{
    HandleReply(GetResult());
}

void PetOnlineDownload::HandleReply(const HttpResult& result)
{
    // Only the screen the zoo was chosen on may act on it: in any other
    // state the reply is stale, and acting on it would replace the players
    // and wipe the zoo being played without saving it.
    if (!IsZooListCurrent()) {
        std::printf("Downloaded zoo ignored: the zoo list is no longer shown.\n");
        return;
    }
    // The list shows again, but the player who chose this zoo left it
    // meanwhile: nobody on this showing chose it.
    if (FindZooList() && FindZooList()->GetVisit() != m_visit) {
        std::printf("Downloaded zoo ignored: it was chosen before the zoo list was left.\n");
        return;
    }
    std::string failure = GetReplyFailure(result, GetUrl());
    const XmlNode data = failure.empty() ? AnswerElement(result, "data") : XmlNode();
    if (failure.empty() && data.IsEmpty())
        failure = "the answer holds no zoo";
    if (!failure.empty()) {
        ReportError("Couldn't download the zoo: " + failure);
        if (ZooListScreen* screen = FindZooList())
            screen->OnDownloadFailed(failure);
        return;
    }
    PlayDownloadedZoo(data.GetText(0));
}

PetOnlineCopyUploadedFile::PetOnlineCopyUploadedFile(const std::string& url, int task, int uploadId)
    : OnlineReq(url, kHttpGet, kName), m_task(task), m_uploadId(uploadId)
{
}

void PetOnlineCopyUploadedFile::HandleResult()
{
    HandleReply(GetResult());
}

void PetOnlineCopyUploadedFile::HandleReply(const HttpResult& result)
{
    const std::string failure = GetReplyFailure(result, GetUrl());
    if (!failure.empty()) {
        ReportError("Copy request failed: " + failure);
        RenewRefusedId(result, GetUrl());
    }
    EndUpload(m_uploadId, failure.empty());
}

PetSendStatsReq::PetSendStatsReq(const std::string& url) : OnlineReq(url, kHttpGet, kName) {}

}
