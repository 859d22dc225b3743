// Feeds arbitrary parameters to the zoo server's request handling, as the
// HTTP side hands them over (already decoded), against a store in memory
// that holds players 1 to 3 and player 1's published zoo, id 4. The first
// byte's lowest bit says POST; the rest is "name=value" pairs joined by "&"
// (a pair without "=" is a name with an empty value). Every reply must be an XML
// document the game can read, with a status the server answers with; an
// id reply holds an id from 1 up, a list reply no more zoos than the list
// holds, and the store stays sound.
#include "foundation/net/Xml.h"
#include "server/protocol/RequestChecks.h"
#include "server/protocol/ZooProtocol.h"
#include "server/store/ZooStore.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Tovu;

// A fresh store now and then, so that a long run's players do not pile up.
constexpr int kRunsPerStore = 2000;

std::unique_ptr<ZooStore> MakeStore()
{
    auto store = std::make_unique<ZooStore>();
    auto next = std::make_shared<int>(0);
    store->SetIdSource([next] { return ++*next; });
    std::string problem;
    if (!store->Open(":memory:", 1, problem))
        std::abort();
    for (const char* name : {"ann", "bob", "kiwi & <co>"}) {
        int id = 0;
        if (store->AddPlayer(name, id) != ZooStore::Outcome::Done)
            std::abort();
    }
    store->PutUpload(1, ZooStore::Upload::Level, "// File version\n11\n\n0\n");
    store->Publish(1, ZooStore::Upload::Level);
    return store;
}

ZooRequest ParseInput(const uint8_t* data, size_t size)
{
    ZooRequest request;
    request.isPost = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('&', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(pos, end - pos);
        const size_t equals = pair.find('=');
        request.params[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
        pos = end + 1;
    }
    return request;
}

bool IsKnownStatus(int status)
{
    switch (status) {
    case 200:
    case kStatusBadRequest:
    case kStatusUnknownPlayer:
    case kStatusNotFound:
    case kStatusWrongMethod:
    case kStatusNothingPending:
    case kStatusTooLarge:
        return true;
    default:
        return false;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<ZooStore> store;
    static int runs = 0;
    if (!store || ++runs % kRunsPerStore == 0)
        store = MakeStore();
    if (size == 0)
        return 0;
    const ZooRequest request = ParseInput(data, size);
    const ZooReply reply = AnswerZooRequest(request, *store);
    if (!IsKnownStatus(reply.status))
        std::abort();
    XmlNode root;
    std::string problem;
    if (!ParseXmlStrict(reply.body, root, problem))
        std::abort();
    const auto task = request.params.find("task");
    if (reply.status == 200 && task != request.params.end()) {
        if (task->second == "2") {
            const XmlNode id = root.GetChild(0).GetChild(1);
            if (id.GetName() != "id" || std::atoi(id.GetText(0).c_str()) < 1)
                std::abort();
        }
        if (task->second == "1") {
            const XmlNode zoos = root.GetChild(1).GetChild(1);
            if (zoos.GetName() != "zoos" || zoos.GetNumChildren() > static_cast<int>(kMaxListedZoos))
                std::abort();
        }
    }
    if (runs % 500 == 0 && !store->CheckIntegrity(problem))
        std::abort();
    return 0;
}
