/*
 * Builds the zoo server's requests as URLs and queues them. The request methods add their
 * parameters to Url(task) and answer with what Queue says; uploads pass through QueueUpload, which
 * also numbers them. Update runs the handlers of finished requests, and some of those call back
 * in: an answered upload asks for its copy through CopyUploadedFile, and a refused id leads to
 * RenewPlayerId. Level and picture uploads carry the online id of the player's record, while
 * copies and statistics carry the client's own m_playerId.
 */
#include "gameflow/online/PetOnline.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/FileSystem.h"
#include "foundation/net/Url.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/achievements/AchManager.h"
#include "gameflow/online/PetOnlineReqs.h"
#include "gameflow/online/StatsUpload.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace Tovu {

namespace {

// Picture name's bytes percent-encoded onto url, read bufSize bytes at a
// time; reading stops after the first piece shorter than the buffer. False
// with why for a file that does not open, fails, or has grown past the
// largest picture sent. Runs on the upload's worker: it touches nothing
// but the file and its arguments.
bool AppendPicture(const std::string& name, int bufSize, std::string& url, std::string& why)
{
    std::ifstream picture(name, std::ios::binary);
    if (!picture) {
        why = "Can't open picture " + name;
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(bufSize));
    std::uintmax_t total = 0;
    for (;;) {
        picture.read(buffer.data(), bufSize);
        const std::streamsize count = picture.gcount();
        // A short last piece also puts the stream in a failed state, so only bad() tells a real
        // read error from the end of the file.
        if (picture.bad()) {
            why = "Can't read picture " + name;
            return false;
        }
        total += static_cast<std::uintmax_t>(count);
        if (total > static_cast<std::uintmax_t>(PetOnline::kMaxPictureBytes)) {
            why = "Picture " + name + " is larger than " + ToString(PetOnline::kMaxPictureBytes) + " bytes";
            return false;
        }
        if (count > 0)
            url += UrlEncodeAll(reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<size_t>(count));
        // A file that fills its last piece needs one more, empty read to end: 8192 bytes at 4096 a
        // time take three reads, the third giving 0.
        if (count < bufSize)
            return true;
    }
}

}

PetOnline::PetOnline()
{
    std::string server = Singleton<SingleEngine>::Instance()->GetGameState()->Get("server");
    if (server.empty())
        server = kDefaultServer;
    m_baseUrl = server + kScript;
}

PetOnline::~PetOnline() = default;

std::string PetOnline::Url(int task) const
{
    return m_baseUrl + "?task=" + ToString(task);
}

bool PetOnline::Queue(OnlineReq* request, int limit)
{
    // Held from here on: a refused request goes with this reference.
    const SharedPtr<OnlineReq> held(request);
    return m_requests.AddReq(held, limit);
}

bool PetOnline::ListZoos()
{
    return Queue(new PetListReq(Url(1)), PetListReq::kLimit);
}

bool PetOnline::RequestId(const SharedPtr<PetPlayerInfo>& player)
{
    if (!player)
        return false;
    const std::string url = Url(2) + "&playername=" + UrlEncode(player->GetName());
    return Queue(new PetOnlineReqId(url, player), PetOnlineReqId::kLimit);
}

bool PetOnline::RenewPlayerId(int refusedId)
{
    auto* player = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    // The comparison stops a second renewal for the same id: if level and picture are both refused
    // for id 12, the first refusal sets -1 and the second no longer matches.
    if (!player || player->IsNoSave() || player->GetOnlineId() != refusedId)
        return false;
    // Dropped before the new one is asked for, since PetOnlineReqId keeps an id only for a record
    // that holds -1.
    player->SetOnlineId(-1);
    m_playerId = -1;
    return RequestId(SharedPtr<PetPlayerInfo>(player));
}

bool PetOnline::UploadLevel(const SharedPtr<PetPlayerInfo>& player)
{
    if (!player)
        return false;
    File memory(true, File::kImplMemory);
    if (!memory.OpenWrite("memfile", File::kCurrentVersion, false, true, true)) {
        std::printf("Can't open Memfile for saving!!?\n");
        return false;
    }
    if (!Singleton<LevelServeOnFly>::Instance()->SaveFactory(&memory)) {
        std::printf("Failed to save level to mem?!?!\n");
        return false;
    }
    // The cast holds because the file was made with kImplMemory. The reference points into that
    // file's buffer, so memory must outlive the encoding below.
    const std::vector<unsigned char>& bytes =
        static_cast<FileImplMem*>(memory.GetImpl().GetPtr())->GetBuffer();
    const std::string url =
        Url(3) + "&playerid=" + ToString(player->GetOnlineId()) + "&level=" + UrlEncodeBytes(bytes);
    // 6 is the copy task that follows once this upload has been answered; a picture's is 7.
    return QueueUpload(url, 6);
}

int PetOnline::GetUploadBufSize()
{
    // 0 means not read yet. The result is at least 1, so the setting is read only once; a value of
    // 0.5 is cut to 0 and raised to 1.
    if (m_uploadBufSize == 0) {
        // Below 1 no read would ever come up short and end the loop; the
        // upper bound keeps a mistyped value from asking for gigabytes.
        const int size =
            TruncateToInt(Singleton<SingleEngine>::Instance()->GetConfigFloat("upload-buf-size"));
        m_uploadBufSize = size < 1 ? 1 : (size > kMaxUploadBufSize ? kMaxUploadBufSize : size);
    }
    return m_uploadBufSize;
}

bool PetOnline::UploadImage(const SharedPtr<PetPlayerInfo>& player, int n)
{
    if (!player)
        return false;
    const std::string name = player->GetPictureFileName(n);
    if (name.empty() || !FileExists(name))
        return false;
    // With an error code, a file that vanishes after the test above is reported instead of
    // throwing.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    if (error) {
        Singleton<SingleEngine>::Instance()->ReportError("Can't upload picture " + name + ": " + error.message());
        return false;
    }
    if (size > static_cast<std::uintmax_t>(kMaxPictureBytes)) {
        Singleton<SingleEngine>::Instance()->ReportError("Can't upload picture " + name + ": larger than " +
                                                         ToString(kMaxPictureBytes) + " bytes");
        return false;
    }
    // The file is read and encoded on the upload's worker, as it is sent.
    const std::string url = Url(4) + "&playerid=" + ToString(player->GetOnlineId()) + "&image=";
    // The buffer size is fetched here, on the main thread, and captured by value with the name:
    // the worker runs this later and must not touch the client. What it appends to the tail is the
    // value of "&image=".
    return QueueUpload(url, 7, [name, bufSize = GetUploadBufSize()](std::string& tail, std::string& why) {
        return AppendPicture(name, bufSize, tail, why);
    });
}

bool PetOnline::Download(int zooId, int visit)
{
    return Queue(new PetOnlineDownload(Url(5) + "&id=" + ToString(zooId), visit), PetOnlineDownload::kLimit);
}

bool PetOnline::QueueUpload(const std::string& url, int copyTask, HttpReq::UrlTail tail)
{
    // The number is used up only when the request is queued: after upload 3 a refused one leaves
    // the last number at 3, and the next accepted one is 4.
    const int id = m_lastUploadId + 1;
    PetOnlineUpload* upload = new PetOnlineUpload(url, copyTask, id);
    upload->SetUrlTail(std::move(tail));
    // A refused request is gone when Queue returns, so upload must not be used from here on.
    if (!Queue(upload, PetOnlineUpload::kLimit))
        return false;
    m_lastUploadId = id;
    return true;
}

bool PetOnline::CopyUploadedFile(int task, int uploadId)
{
    // The client's id is -1 until SetPlayerId is called, and again after a renewal until the new
    // id arrives.
    const std::string url = Url(task) + "&playerid=" + ToString(m_playerId);
    return Queue(new PetOnlineCopyUploadedFile(url, task, uploadId), PetOnlineCopyUploadedFile::kLimit);
}

bool PetOnline::SendStats(const SharedPtr<PetPlayerInfo>& player)
{
    if (!player || player->IsNoSave())
        return false;
    SpeciesCounts species;
    // The list is made from two sources: these species counts and the player's record.
    Singleton<AchManager>::Instance()->GetSpeciesCounts(species);
    const std::string url =
        Url(10) + "&playerid=" + ToString(m_playerId) + "&stats=" + BuildStatsList(*player, species);
    return Queue(new PetSendStatsReq(url), PetSendStatsReq::kLimit);
}

void PetOnline::Update()
{
    // Handlers run inside this call and may queue further requests, as an upload's does with its
    // copy.
    m_requests.Update();
}

}
