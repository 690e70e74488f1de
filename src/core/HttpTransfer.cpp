/*
 * Runs one GET on a worker thread the constructor starts; libcurl calls onHeader and onBody there,
 * and they fill the Shared block under its mutex, which every getter on the caller's thread takes.
 * Header lines build a pending Response that becomes final at the end of a block neither interim
 * nor a followed redirect. Body bytes wait in a buffer the caller empties with takeBody, or go
 * from the worker to a sink once streamBodyTo installs one. The changed condition wakes the
 * caller; spaceFreed wakes the worker. run() sets ended after every failure flag, so a woken
 * caller sees the final state.
 */
#include "HttpTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// The body bytes held for the reader; the worker waits while this much is unread.
constexpr int bodyCapacity = 4 * 1024 * 1024;
// How often the worker looks at the cancel flag and the inactivity limit while the network
// is quiet (cancel() also wakes it at once).
constexpr int pollMs = 50;

// curl_global_init must run once per process before any handle is made; call_once keeps two
// transfers built at the same moment from both running it.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString headersTooLong()
{
    return QStringLiteral("The server's response headers are too long");
}

QString maxFileSizeExceeded()
{
    return QStringLiteral("Maximum file size exceeded");
}

// Statuses treated as redirects; onHeader counts such an answer as followed only when it also
// carried a Location header.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

struct HttpTransfer::Shared
{
    Options options;
    CURLM* multi = nullptr;

    std::mutex mutex;
    // Held while the sink writes, so that the bytes held before streaming began go first.
    std::mutex sinkMutex;
    Sink sink;
    // Bytes the sink accepted, including the held bytes streamBodyTo flushed.
    qint64 streamed = 0;
    bool sinkFailed = false;
    std::condition_variable changed;    // the reader waits on it
    std::condition_variable spaceFreed; // the worker waits on it while the body buffer is full
    QByteArray body;
    Response pending;       // the answer whose header lines are arriving
    bool pendingHasLocation = false;
    Response response;      // the final answer
    bool hasResponse = false;
    // Header bytes of every answer of the request summed, interim answers and redirects included,
    // checked against maxHeaderBytes.
    int headerBytes = 0;
    bool ended = false;
    bool cancelled = false;
    bool failed = false;
    bool gotNothing = false;
    bool timedOut = false;
    bool sizeExceeded = false;
    qint64 bodyBytes = 0;   // every body byte libcurl has handed over
    QString error;          // our own reason to stop, or libcurl's
    // Steady-clock ticks at the last network progress; atomic because run() reads it without the
    // mutex while the callbacks write it.
    std::atomic<Clock::rep> lastActivity{0};

    void touch() { lastActivity = Clock::now().time_since_epoch().count(); }

    // Called by libcurl for every header line of every answer, the empty line included.
    static size_t onHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* s = static_cast<Shared*>(user);
        const size_t length = size * count;
        s->touch();
        std::lock_guard<std::mutex> lock(s->mutex);
        s->headerBytes += int(length);
        // Returning a length other than the one given makes libcurl abort the transfer; error is
        // set first, so run() keeps this reason instead of libcurl's.
        if (s->headerBytes > maxHeaderBytes) {
            s->error = headersTooLong();
            return 0;
        }
        const QByteArray line(data, int(length));
        // A status line opens a new answer and resets pending; for "HTTP/1.1 404 Not Found" the
        // first blank is at 8 and the three bytes from 9 give 404. A line with no blank or no
        // digits there gives status 0.
        if (line.startsWith("HTTP/")) {
            s->pending = Response{};
            s->pendingHasLocation = false;
            s->pending.statusLine = QString::fromLatin1(line);
            const int blank = line.indexOf(' ');
            bool ok = false;
            const int status = blank < 0 ? 0 : line.mid(blank + 1, 3).toInt(&ok);
            s->pending.status = ok ? status : 0;
        } else if (line.trimmed().isEmpty()) {
            // The end of one answer's header block. Interim answers and redirects that
            // libcurl follows are not the final answer.
            const int status = s->pending.status;
            const bool interim = status >= 100 && status < 200;
            // A redirect status without a Location header is treated as the final answer.
            const bool followed = isRedirect(status) && s->pendingHasLocation;
            if (!interim && !followed) {
                s->response = s->pending;
                s->hasResponse = true;
                s->changed.notify_all();
            }
        } else {
            // A line with no colon gives the whole trimmed line as name and an empty value; names
            // are lowercased because header names are case-insensitive.
            const int colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed();
            // Each occurrence is appended in arrival order, so repeated or conflicting lengths all
            // reach the caller.
            if (name == "content-length")
                s->pending.contentLengths.append(value);
            else if (name == "transfer-encoding" && value.toLower().contains("chunked"))
                s->pending.chunked = true;
            else if (name == "location")
                s->pendingHasLocation = true;
        }
        // Returning the full length tells libcurl the line was taken.
        return length;
    }

    // Called by libcurl with body bytes (decoded when chunked).
    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        auto* s = static_cast<Shared*>(user);
        const size_t length = size * count;
        std::unique_lock<std::mutex> lock(s->mutex);
        // Body bytes for an answer onHeader held back (a redirect with Location) make the pending
        // answer the final one, so hasResponse is true before any body is held.
        if (!s->hasResponse) {
            s->response = s->pending;
            s->hasResponse = true;
        }
        // The worker blocks here while 4 MiB are unread, until takeBody swaps the buffer out,
        // cancel() is called or a sink appears. The check comes before appending, so the buffer
        // can pass the capacity by one callback's bytes.
        s->spaceFreed.wait(lock, [s] {
            return s->body.size() < bodyCapacity || s->cancelled || s->sink;
        });
        // Returning 0 makes libcurl abort the transfer.
        if (s->cancelled)
            return 0;
        // libcurl bounds an announced length itself; a body without one is counted here.
        const qint64 maxBody = s->options.maxBodyBytes;
        // Example: with maxBodyBytes 1000, 900 bytes already taken and a block of 200, 1100 passes
        // the bound, so none of the block is kept and the request ends with sizeExceeded.
        if (maxBody > 0 && s->bodyBytes + qint64(length) > maxBody) {
            s->sizeExceeded = true;
            s->error = maxFileSizeExceeded();
            return 0;
        }
        s->bodyBytes += qint64(length);
        if (!s->sink) {
            s->body.append(data, int(length));
            s->touch();
            s->changed.notify_all();
            return length;
        }
        // The main mutex is released while the sink writes, so getters on the caller's thread are
        // not held up by a slow write; sinkMutex, held by streamBodyTo while it flushes the held
        // bytes, keeps this block behind them.
        lock.unlock();
        std::lock_guard<std::mutex> writing(s->sinkMutex);
        const bool taken = s->sink(data, qint64(length));
        s->touch();
        lock.lock();
        // A refusing sink ends the request; run() then sees a failed result and keeps this error
        // text because error is no longer empty.
        if (!taken) {
            s->sinkFailed = true;
            s->error = QStringLiteral("The body could not be stored");
            return 0;
        }
        s->streamed += qint64(length);
        return length;
    }
};

HttpTransfer::HttpTransfer(const Options& options)
    : d(std::make_unique<Shared>())
{
    initialiseCurlOnce();
    d->options = options;
    d->multi = curl_multi_init();
    // The inactivity clock starts at construction; left at zero, run()'s first check would measure
    // from the steady clock's epoch.
    d->touch();
    // The thread starts last, once options and the multi handle are set, since run() reads both at
    // once.
    m_worker = std::thread([this] { run(); });
}

HttpTransfer::~HttpTransfer()
{
    // The worker is joined before the multi handle it polls is cleaned up.
    stop();
    curl_multi_cleanup(d->multi);
}

void HttpTransfer::stop()
{
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void HttpTransfer::run()
{
    const QByteArray url = d->options.url.toUtf8();
    const QByteArray user = d->options.userName.toUtf8();
    const QByteArray password = d->options.password.toUtf8();
    const QByteArray caFile = d->options.caFile.toUtf8();
    const QByteArray proxy = d->options.proxy.toUtf8();
    const QByteArray proxyUser = d->options.proxyUser.toUtf8();
    const QByteArray proxyPassword = d->options.proxyPassword.toUtf8();
    // libcurl writes its message for a failure here; the buffer and the easy handle both live
    // until the end of this function.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // Only http and https are allowed, both for the first URL and for every redirect target.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals, as needed when it runs on a thread of its own.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Korvelind");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Shared::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, d.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Shared::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, d.get());
    // Credentials go only with a non-empty user name; an empty password is then sent as empty.
    if (!user.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    }
    // The answer of a proxy to a tunnel request is no answer of the server's.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!proxy.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.constData());
        if (!proxyUser.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        }
    }
    if (!caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.constData());
    // libcurl compares an announced Content-Length with this bound; onBody counts bodies that
    // announce none.
    if (d->options.maxBodyBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(d->options.maxBodyBytes));
    curl_multi_add_handle(d->multi, easy);

    const auto limit = std::chrono::milliseconds(d->options.inactivityMs);
    bool timedOut = false;
    int running = 1;
    // Each round lets libcurl make progress, then checks completion, cancellation and the
    // inactivity limit in that order, and finally waits in poll for network activity, the 50 ms
    // interval or a wakeup from cancel().
    while (true) {
        if (curl_multi_perform(d->multi, &running) != CURLM_OK || running == 0)
            break;
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            if (d->cancelled)
                break;
        }
        // Example: with the default 30000 ms limit, a server silent for more than 30 s is
        // abandoned at the next check, at most about one 50 ms poll later.
        const Clock::time_point last{Clock::duration(d->lastActivity.load())};
        if (Clock::now() - last > limit) {
            timedOut = true;
            break;
        }
        curl_multi_poll(d->multi, nullptr, 0, pollMs, nullptr);
    }

    CURLcode result = CURLE_OK;
    int left = 0;
    // The result of the single easy handle comes from its DONE message; when the loop broke before
    // libcurl finished, none is read and result stays CURLE_OK.
    while (CURLMsg* message = curl_multi_info_read(d->multi, &left))
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;

    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A cancelled request sets no failure here; a sink failure in streamBodyTo sets failed
        // itself before cancelling.
        if (!d->cancelled && (timedOut || result != CURLE_OK || running != 0)) {
            d->failed = true;
            if (timedOut)
                d->error = QStringLiteral("Connection timed out");
            else if (result == CURLE_OUT_OF_MEMORY && !d->hasResponse)
                // libcurl refuses a header line longer than it will hold with this code.
                d->error = headersTooLong();
            else if (d->error.isEmpty())
                d->error = QString::fromUtf8(errorBuffer[0] ? errorBuffer
                                                            : curl_easy_strerror(result));
            d->gotNothing = result == CURLE_GOT_NOTHING;
            if (result == CURLE_FILESIZE_EXCEEDED) {
                d->sizeExceeded = true;
                // libcurl refuses a length announced above the bound inside the header
                // block: the answer read so far (its status line at least) is the final one.
                if (!d->hasResponse && d->pending.status != 0) {
                    d->response = d->pending;
                    d->hasResponse = true;
                }
            }
            d->timedOut = timedOut;
        }
        // ended is set after a cancel too, so every waiter wakes.
        d->ended = true;
        d->changed.notify_all();
    }
    curl_multi_remove_handle(d->multi, easy);
    curl_easy_cleanup(easy);
}

bool HttpTransfer::waitForHeaders(int waitMs)
{
    // Returns the predicate's value: false on timeout, and true with hasResponse() still false
    // when the request ended without a final header block.
    std::unique_lock<std::mutex> lock(d->mutex);
    return d->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                               [this] { return d->hasResponse || d->ended; });
}

bool HttpTransfer::hasResponse() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->hasResponse;
}

HttpTransfer::Response HttpTransfer::response() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->response;
}

void HttpTransfer::takeBody(QByteArray& out, int waitMs)
{
    // out is emptied before the swap, so the buffer handed back to the worker is empty but keeps
    // out's reserved memory.
    out.truncate(0);
    std::unique_lock<std::mutex> lock(d->mutex);
    d->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                        [this] { return !d->body.isEmpty() || d->ended; });
    // The two buffers change places: no copy, and each keeps its reserved memory.
    out.swap(d->body);
    // The worker may be blocked on a full buffer that the swap just emptied.
    d->spaceFreed.notify_all();
}

void HttpTransfer::streamBodyTo(Sink sink)
{
    // sinkMutex is held for the whole call, so onBody cannot write to the new sink until the held
    // bytes have gone first.
    std::lock_guard<std::mutex> writing(d->sinkMutex);
    QByteArray held;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // The sink is set and the buffer taken in one locked step, so no byte is appended between
        // them and written out of order.
        d->sink = std::move(sink);
        held.swap(d->body);
        d->spaceFreed.notify_all();
    }
    if (held.isEmpty())
        return;
    // The held bytes are written without the main mutex, as onBody writes its own.
    const bool taken = d->sink(held.constData(), held.size());
    std::lock_guard<std::mutex> lock(d->mutex);
    if (taken) {
        d->streamed += held.size();
    } else if (!d->sinkFailed) {
        d->sinkFailed = true;
        d->failed = true;
        d->error = QStringLiteral("The body could not be stored");
        d->cancelled = true; // the worker stops; the failure above stands
    }
}

qint64 HttpTransfer::bytesStreamed() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->streamed;
}

bool HttpTransfer::sinkFailed() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->sinkFailed;
}

bool HttpTransfer::waitForEnd(int waitMs)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    return d->changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return d->ended; });
}

bool HttpTransfer::finished() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // ended alone is not enough: bytes still held in the buffer have not been taken.
    return d->ended && d->body.isEmpty();
}

bool HttpTransfer::failed() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->failed;
}

QString HttpTransfer::errorString() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->error;
}

bool HttpTransfer::gotNothing() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->gotNothing;
}

bool HttpTransfer::timedOut() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->timedOut;
}

bool HttpTransfer::sizeExceeded() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->sizeExceeded;
}

void HttpTransfer::cancel()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Wakes onBody if it waits for space; it then sees cancelled and returns 0.
        d->cancelled = true;
        d->spaceFreed.notify_all();
    }
    // Ends a curl_multi_poll in progress, so the worker need not wait out the 50 ms interval.
    curl_multi_wakeup(d->multi);
}
