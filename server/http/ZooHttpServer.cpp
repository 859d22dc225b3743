/*
 * Runs a libmicrohttpd daemon whose callbacks gather a request's parameters and send back what
 * AnswerZooRequest makes of them. OnAccept and OnConnection admit a connection, put it on the
 * deadlines and count it for its address. OnRequest is then called several times for one request:
 * BeginRequest judges the headers and reads the query, later calls feed the body into the same
 * parameters, and the last one answers. A RequestState carries the request between those calls
 * until OnRequestEnded deletes it. The daemon's threads share one server object, so the count of
 * reserved body bytes is atomic.
 */
#include "server/http/ZooHttpServer.h"

#include "server/protocol/RequestChecks.h"
#include "server/protocol/XmlReply.h"
#include "server/protocol/ZooProtocol.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>

namespace Tovu {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char kScriptName[] = "tkn-online.pl";
// The memory the post processor may buffer with. A field's value can reach OnPostData in several
// pieces, which AddFieldBytes joins.
constexpr size_t kPostBufferBytes = 64 * 1024;
constexpr unsigned kListenBacklog = 256;
// The form fields a request may carry, each with the most decoded bytes
// kept of it; any other field is read past.
struct FieldBound {
    const char* name;
    size_t maxBytes;
};
// The name's bound is in bytes: a UTF-8 character takes up to four, so no name within the
// character limit is refused here. CheckPlayerName counts the characters themselves.
constexpr FieldBound kFields[] = {
    {"task", 16},
    {"playerid", 16},
    {"id", 16},
    {"playername", 4 * kMaxNameCharacters},
    {"stats", kMaxStatsBytes},
    {"level", kMaxLevelBytes},
    {"image", kMaxImageBytes},
};

// One request's state across the handler's calls: its parameters as they
// come in, and the refusal, when there is one, to answer with once the body
// is through.
struct RequestState {
    ZooHttpServer* server = nullptr;
    Clock::time_point started = Clock::now();
    ZooRequest request;
    MHD_PostProcessor* post = nullptr;
    // What ReserveBody granted this request, set after it succeeded, so the destructor gives back
    // exactly that much.
    size_t reservedBytes = 0;
    // 0 while nothing has been refused.
    int refusedStatus = 0;
    std::string refusal;

    // Runs however the request ends, answered or broken off, so neither the post processor nor the
    // reserved bytes outlive it.
    ~RequestState()
    {
        if (post)
            MHD_destroy_post_processor(post);
        if (reservedBytes > 0)
            server->ReleaseBody(reservedBytes);
    }
    // The first refusal stands: a later one, such as a malformed body after a field that was too
    // large, changes neither status nor message.
    void Refuse(int status, const std::string& message)
    {
        if (refusedStatus == 0) {
            refusedStatus = status;
            refusal = message;
        }
    }
};

// Names are compared exactly, case included. The result points into kFields, so it stays valid;
// null means that the field is to be ignored.
const FieldBound* FindField(const char* name)
{
    for (const FieldBound& field : kFields) {
        if (name && std::strcmp(field.name, name) == 0)
            return &field;
    }
    return nullptr;
}

// Keeps a known field's bytes up to its bound; past it the request is
// refused, and the rest of the body is read past unkept.
void AddFieldBytes(RequestState& state, const char* key, const char* data, size_t size)
{
    const FieldBound* field = FindField(key);
    if (!field || state.refusedStatus != 0)
        return;
    std::string& value = state.request.params[field->name];
    // No kept value exceeds its bound, so the subtraction cannot wrap. With 10 of the 16 bytes of
    // "playerid" held, a piece of 6 still fits and one of 7 is refused.
    if (size > field->maxBytes - value.size()) {
        state.Refuse(kStatusTooLarge, std::string("the field \"") + field->name + "\" is too large");
        value.clear();
        return;
    }
    value.append(data, size);
}

// Called once for each query argument. Erasing first makes the last of several equal names win
// instead of joining their values. A known name without a value, as in "?task", is kept as an
// empty string.
MHD_Result OnQueryValue(void* cls, MHD_ValueKind, const char* key, const char* value)
{
    auto& state = *static_cast<RequestState*>(cls);
    state.request.params.erase(key ? key : "");
    if (key)
        AddFieldBytes(state, key, value ? value : "", value ? std::strlen(value) : 0);
    return MHD_YES;
}

// Called with a field's value piece by piece, offset being where the piece starts within that
// value. Pieces after the first are appended, so the bound applies to the whole value and not to
// one piece.
MHD_Result OnPostData(void* cls, MHD_ValueKind, const char* key, const char*, const char*, const char*,
                      const char* data, uint64_t offset, size_t size)
{
    auto& state = *static_cast<RequestState*>(cls);
    // A field's first piece replaces a value of the same name from the query.
    if (offset == 0 && key)
        state.request.params.erase(key);
    if (key)
        AddFieldBytes(state, key, data ? data : "", data ? size : 0);
    return MHD_YES;
}

// The body is copied because callers pass strings that end before libmicrohttpd has sent them,
// such as the result of ErrorReply.
MHD_Result Send(MHD_Connection* connection, int status, const std::string& body)
{
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    // MHD_NO makes libmicrohttpd close the connection without a reply.
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/xml; charset=utf-8");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    if (status == kStatusTooMany)
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, "10");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
    // Drops this function's own reference; a queued response is kept alive by the connection until
    // it is sent.
    MHD_destroy_response(response);
    return queued;
}

// The reply queued ends the time the request is given to arrive in.
MHD_Result Answer(ZooHttpServer& server, MHD_Connection* connection, int status, const std::string& body)
{
    server.Deadlines().Answered(connection);
    return Send(connection, status, body);
}

bool EndsWith(const char* text, const char* end)
{
    const size_t length = std::strlen(text);
    const size_t endLength = std::strlen(end);
    // The length is compared first, so that the pointer never moves to before the start of text.
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

const sockaddr* ClientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info ? info->client_addr : nullptr;
}

// Content-Length as a plain decimal; false for anything else.
bool ReadContentLength(const char* text, size_t& length)
{
    // Eighteen digits stay below 10^18, which a 64-bit size_t holds, so the sum below cannot
    // overflow. Signs, spaces and lists such as "5, 5" fail the digit check.
    if (!text || !*text || std::strlen(text) > 18)
        return false;
    length = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        length = length * 10 + static_cast<size_t>(*c - '0');
    }
    return true;
}

// The first call of a request: everything its headers decide.
void BeginRequest(ZooHttpServer& server, MHD_Connection* connection, const char* url, const char* method,
                  RequestState& state)
{
    const bool isPost = std::strcmp(method, MHD_HTTP_METHOD_POST) == 0;
    state.request.isPost = isPost;
    // HEAD takes the same path as GET, with isPost false.
    if (!isPost && std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 &&
        std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
        return state.Refuse(kStatusWrongMethod, "only GET and POST are answered");
    if (!EndsWith(url, kScriptName))
        return state.Refuse(kStatusNotFound, "no such script");
    const sockaddr* address = ClientAddress(connection);
    // Asked after the method and the path, so a request refused for either does not use up any of
    // its address's allowance.
    if (!IsLoopbackAddress(address) && !server.Limits().TakeRequest(AddressKey(address)))
        return state.Refuse(kStatusTooMany, "too many requests, try again later");
    // Runs OnQueryValue for each argument before it returns. A field too large there leaves a
    // refusal in state, which OnRequest looks at after this function.
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &OnQueryValue, &state);
    if (!isPost)
        return;

    // A body in chunks is read to its last chunk, whatever Content-Length
    // says: its size is known only from Content-Length alone.
    if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
        return state.Refuse(411, "a POST needs its Content-Length and no Transfer-Encoding");
    size_t length = 0;
    const char* lengthText =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!ReadContentLength(lengthText, length))
        return state.Refuse(411, "a POST needs its Content-Length");
    // Checked before ReserveBody, so one oversized request cannot claim a share of the budget that
    // all bodies draw on.
    if (length > kMaxBodyBytes)
        return state.Refuse(kStatusTooLarge, "the request is larger than a zoo may be");
    if (!server.ReserveBody(length))
        return state.Refuse(kStatusStoreFailed, "the server is busy, try again later");
    // Noted before the post processor is made: if that fails, the destructor still returns the
    // bytes.
    state.reservedBytes = length;
    // Null for a content type that is neither URL-encoded nor multipart form data, hence the
    // refusal below.
    state.post = MHD_create_post_processor(connection, kPostBufferBytes, &OnPostData, &state);
    if (!state.post)
        return state.Refuse(kStatusBadRequest, "a POST body must be form-encoded");
}

// Called first with the headers alone and a null *context, then once or more for each piece of the
// body, and last with *uploadDataSize at 0. A refusal found in the body waits for that last call,
// and the pieces until then are taken and dropped.
MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadDataSize, void** context)
{
    auto& server = *static_cast<ZooHttpServer*>(cls);
    auto* state = static_cast<RequestState*>(*context);
    if (!state) {
        state = new RequestState;
        state->server = &server;
        *context = state;
        BeginRequest(server, connection, url, method, *state);
        // A refusal the headers decide goes at once: the body, when there
        // is one, is never read.
        if (state->refusedStatus != 0)
            return Answer(server, connection, state->refusedStatus, ErrorReply(state->refusal));
        return MHD_YES;
    }
    if (*uploadDataSize > 0) {
        // Counts from the first call, when the headers were complete, whereas the deadlines count
        // from the start of the connection or the end of the request before. MHD_NO closes the
        // connection, and OnRequestEnded then frees the state.
        if (Clock::now() - state->started > std::chrono::seconds(server.GetOptions().requestSeconds))
            return MHD_NO;
        if (state->refusedStatus == 0 && state->post &&
            MHD_post_process(state->post, uploadData, *uploadDataSize) != MHD_YES)
            state->Refuse(kStatusBadRequest, "the form body is malformed");
        *uploadDataSize = 0;
        return MHD_YES;
    }
    if (state->refusedStatus != 0)
        return Answer(server, connection, state->refusedStatus, ErrorReply(state->refusal));
    const ZooReply reply = AnswerZooRequest(state->request, server.Store());
    return Answer(server, connection, reply.status, reply.body);
}

// Called when a request is over, whether it was answered or broken off. Ended restarts the
// connection's clock for the next request on it; on a connection already forgotten it does
// nothing.
void OnRequestEnded(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode)
{
    static_cast<ZooHttpServer*>(cls)->Deadlines().Ended(connection);
    delete static_cast<RequestState*>(*context);
    *context = nullptr;
}

// Asks whether the address may connect but does not count it; OnConnection does that once the
// connection has started.
MHD_Result OnAccept(void* cls, const sockaddr* address, socklen_t)
{
    auto& server = *static_cast<ZooHttpServer*>(cls);
    return IsLoopbackAddress(address) || server.Limits().MayConnect(AddressKey(address)) ? MHD_YES : MHD_NO;
}

// Puts every connection on the requests' time limit, and counts the
// connections of each address but the loopback's; the key is kept with the
// connection until it closes.
void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code)
{
    auto& server = *static_cast<ZooHttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* socket =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (socket)
            server.Deadlines().Track(connection, socket->connect_fd);
        const sockaddr* address = ClientAddress(connection);
        if (IsLoopbackAddress(address))
            return;
        // Owned by the connection through *socketContext and deleted when it closes. Loopback
        // connections leave that pointer null, so each AddConnection is matched by one
        // EndConnection for the same key.
        auto* key = new std::string(AddressKey(address));
        server.Limits().AddConnection(*key);
        *socketContext = key;
        return;
    }
    // Called before libmicrohttpd closes the socket.
    server.Deadlines().Forget(connection);
    auto* key = static_cast<std::string*>(*socketContext);
    if (key)
        server.Limits().EndConnection(*key);
    delete key;
    *socketContext = nullptr;
}

void LogError(void*, const char* format, va_list arguments)
{
    std::fputs("tovu-zoo-server: ", stderr);
    std::vfprintf(stderr, format, arguments);
}

}

ZooHttpServer::ZooHttpServer(ZooStore& store, const Options& options)
    : m_store(store), m_options(options), m_limits(options.limits),
      m_deadlines(std::chrono::seconds(options.requestSeconds))
{
}

ZooHttpServer::~ZooHttpServer()
{
    Stop();
}

bool ZooHttpServer::Start(std::string& problem)
{
    if (m_daemon) {
        problem = "the server runs already";
        return false;
    }
    // Checked before the casts to uint16_t below, where 65536 would turn into 0 and so into a port
    // of the system's choice.
    if (m_options.port < 0 || m_options.port > 65535) {
        problem = "the port must be from 0 to 65535";
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_options.port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!m_options.address.empty() && inet_pton(AF_INET, m_options.address.c_str(), &address.sin_addr) != 1) {
        problem = "\"" + m_options.address + "\" is not an IPv4 address";
        return false;
    }
    // Started before the daemon, whose threads may accept connections before MHD_start_daemon
    // returns; the failure branch below stops it again.
    m_deadlines.Start();
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
    // The options are variadic and unchecked by the compiler, so each value must have the type its
    // option reads, hence 1u and the unsigned constant. The port that is bound comes from the
    // address structure, and a thread count of 0 becomes 1.
    m_daemon = MHD_start_daemon(flags, static_cast<uint16_t>(m_options.port), &OnAccept, this, &OnRequest,
                                this, MHD_OPTION_EXTERNAL_LOGGER, &LogError, this, MHD_OPTION_SOCK_ADDR,
                                reinterpret_cast<sockaddr*>(&address), MHD_OPTION_THREAD_POOL_SIZE,
                                m_options.threads < 1 ? 1u : m_options.threads, MHD_OPTION_CONNECTION_LIMIT,
                                m_options.connectionLimit, MHD_OPTION_CONNECTION_TIMEOUT,
                                m_options.idleTimeoutSeconds, MHD_OPTION_LISTEN_BACKLOG_SIZE, kListenBacklog,
                                MHD_OPTION_NOTIFY_COMPLETED, &OnRequestEnded, this,
                                MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, this, MHD_OPTION_END);
    if (!m_daemon) {
        m_deadlines.Stop();
        problem = "cannot listen on port " + std::to_string(m_options.port) + ": " + std::strerror(errno);
        return false;
    }
    // With port 0 the system has chosen one, and the daemon is asked which.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : m_options.port;
    return true;
}

void ZooHttpServer::Stop()
{
    // Null when the server never started or has stopped already, so the destructor can follow an
    // explicit Stop.
    if (!m_daemon)
        return;
    // Stopped before the deadlines, so the watch still covers the connections while the daemon
    // winds down.
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    m_deadlines.Stop();
}

bool ZooHttpServer::ReserveBody(size_t bytes)
{
    // The bytes held never exceed the budget, so the subtraction cannot wrap. Of 64 MiB with 60
    // held, 4 more are granted and 5 refused. When another thread changes the count in between,
    // the exchange fails and reloads held, and the test is made again on the new total.
    size_t held = m_bodyBytes.load();
    do {
        if (bytes > m_options.bodyBudgetBytes - held)
            return false;
    } while (!m_bodyBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

// Takes back exactly what one successful ReserveBody added; any more would wrap the unsigned
// count.
void ZooHttpServer::ReleaseBody(size_t bytes)
{
    m_bodyBytes.fetch_sub(bytes);
}

}
