// Download throughput of the updater's downloader and window against curl followed by sync,
// in one run, sides interleaved.
#include "FileDownloader.h"
#include "Progress.h"
#include "ScriptedDesktopServices.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Serves one body to every request, one connection after another, in blocks of 1 MB as fast
// as the socket takes them. A request for the checksum file beside it gets the body's
// SHA-256 when publishing is on, else 404.
class BodyServer
{
public:
    // Builds the body, its digest and the listening socket before the thread starts, so serve sees
    // them all set.
    explicit BodyServer(std::size_t size)
        : m_body(size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_body[i] = char('a' + (i * 31 + i / 4096) % 26);
        m_digest = QCryptographicHash::hash(QByteArrayView(m_body.data(), qsizetype(size)),
                                            QCryptographicHash::Sha256)
                       .toHex()
                       .toStdString();
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port zero in the address lets the system pick a free loopback port; getsockname then
        // reads which one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~BodyServer()
    {
        // Shutting the listener down makes the blocked accept fail, so serve returns and join can
        // finish.
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }
    void publishDigest(bool on) { m_publish = on; }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            // Reads until the blank line ending the headers; a closed connection also ends the
            // loop, leaving whatever arrived.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            // Everything before " HTTP/", so the method is included: "GET
            // /Soft/Korvelind/setup-Korvelind.exe.sha256" ends in ".sha256" and gets the checksum.
            const std::string path = request.substr(0, request.find(" HTTP/"));
            const bool checksum = path.size() > 7 && path.compare(path.size() - 7, 7, ".sha256") == 0;
            if (checksum) {
                // The digest, two spaces and the file name on one line, as sha256sum writes it.
                const std::string text = m_publish ? m_digest + "  setup-Korvelind.exe\n" : "no";
                const std::string answer = std::string(m_publish ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found")
                                           + "\r\nContent-Length: " + std::to_string(text.size())
                                           + "\r\nConnection: close\r\n\r\n" + text;
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            } else {
                sendBody(client);
            }
            ::shutdown(client, SHUT_WR);
            // After the reply is sent, the client's remaining bytes are read until it closes, so
            // closing with unread data cannot reset the connection and cut the reply short.
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(client);
        }
    }
    void sendBody(int client)
    {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_body.size())
                                 + "\r\nConnection: close\r\n\r\n";
        bool ok = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        for (std::size_t at = 0; ok && at < m_body.size();) {
            // At most 1 MB per send; a 100 MB body takes at least 100 sends, and a partial send
            // only advances the position by what went out.
            const std::size_t block = std::min<std::size_t>(1 << 20, m_body.size() - at);
            const ssize_t sent = ::send(client, m_body.data() + at, block, MSG_NOSIGNAL);
            ok = sent > 0;
            // A failed send leaves the position and ends the loop.
            at += ok ? std::size_t(sent) : 0;
        }
    }

    std::vector<char> m_body;
    std::string m_digest;
    int m_listener = -1;
    int m_port = 0;
    // Written by the main thread while the server thread reads them.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_publish{false};
    std::thread m_thread;
};

// User plus system time of this process (all threads) or of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One way of fetching the file, with its wall time per round, its CPU time (this process,
// server thread included, and child processes) and the longest time without an event pass.
struct Contestant
{
    const char* name;
    // Returns false when the fetch did not produce the whole file.
    std::function<bool()> run;
    std::function<qint64()> longestGapUs; // empty for curl
    std::vector<double> seconds;
    double cpuSelf = 0;
    double cpuChildren = 0;
    qint64 worstGapUs = 0;
    bool failed = false;

    // Called only after the rounds, when seconds has one entry per round.
    double best() const { return *std::min_element(seconds.begin(), seconds.end()); }
    void once(const QString& target)
    {
        // Each run writes a new file on a settled disk: dropping the previous file and
        // writing back its pages is not part of its time.
        QFile::remove(target);
        ::sync();
        const double self = cpuSeconds(RUSAGE_SELF);
        const double children = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer clock;
        clock.start();
        // Once a round fails the contestant stays failed.
        failed = failed || !run();
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
        cpuSelf += cpuSeconds(RUSAGE_SELF) - self;
        cpuChildren += cpuSeconds(RUSAGE_CHILDREN) - children;
        // Only the Qt contestants report gaps; the worst over all rounds is kept.
        if (longestGapUs)
            worstGapUs = std::max(worstGapUs, longestGapUs());
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Without a set platform the window is drawn offscreen, so the benchmark runs with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Body size in MB from the first argument, at least 1, 100 by default.
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    BodyServer server{std::size_t(size)};
    QTemporaryDir dir;
    const QString url = QStringLiteral("http://127.0.0.1:%1/Soft/Korvelind/setup-Korvelind.exe")
                            .arg(server.port());
    const QString target = dir.filePath(QStringLiteral("setup-Korvelind.exe"));
    // Rounds alternate between the contestants, so that a change in the machine's load
    // touches all of them alike; the best round of each counts.
    const int rounds = 3;

    // Its recorded calls are what clickDownload checks after each click.
    ScriptedDesktopServices services;
    Progress window(services, dir.path());
    window.Text->setText(url);
    window.show();
    FileDownloader downloader;
    qint64 progressEvents = 0;
    // Counts the component's progress signals over all its rounds; divided by rounds when printed.
    QObject::connect(&downloader, &FileDownloader::DownloadProgress, [&] { ++progressEvents; });

    // The floor: what a user would do by hand, and as safe as the updater's own result (the
    // updater flushes its file to the disk before renaming it into place).
    Contestant curl{"curl + sync", [&] {
        const int code = QProcess::execute(QStringLiteral("curl"),
                                           {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
        // Success needs curl and sync to exit with 0 and the file to have the full size.
        return code == 0 && QProcess::execute(QStringLiteral("sync"), {target}) == 0
               && QFileInfo(target).size() == size;
    }, {}};
    Contestant component{"FileDownloader", [&] {
        server.publishDigest(false);
        return downloader.DownloadFile(url, target) && QFileInfo(target).size() == size;
    }, [&] { return downloader.longestEventGapUs(); }};
    // publish decides whether the server answers the checksum request; a round counts only when
    // exactly one program start was recorded and the file is whole.
    const auto clickDownload = [&](bool publish) {
        server.publishDigest(publish);
        services.clear();
        window.cmdUpdate->click();
        return services.callsOf(ScriptedDesktopServices::Kind::StartProgram).size() == 1
               && QFileInfo(target).size() == size;
    };
    Contestant windowed{"Progress window", [&] { return clickDownload(false); },
                        [&] { return window.FileDownloader->longestEventGapUs(); }};
    Contestant checked{"window, SHA-256", [&] { return clickDownload(true); },
                       [&] { return window.FileDownloader->longestEventGapUs(); }};
    // This order is the order within each round.
    const std::vector<Contestant*> all{&curl, &component, &windowed, &checked};
    for (int round = 0; round < rounds; ++round)
        for (Contestant* contestant : all)
            contestant->once(target);
    for (const Contestant* c : all) {
        // Any failed contestant ends the run with 1 before timings are printed.
        if (c->failed) {
            std::printf("a download failed: %s\n", c->name);
            return 1;
        }
    }

    const double mb = double(size) / (1024.0 * 1024.0);
    std::printf("download of %d MB from 127.0.0.1 (1 MB blocks), best of %d interleaved rounds\n",
                megabytes, rounds);
    for (const Contestant* c : all) {
        // Ratio is curl's best time over this one's: curl 1.00 s against 1.25 s gives 0.80, the
        // goal's edge.
        std::printf("  %-16s %7.1f MB/s  ratio %.2f  rounds", c->name, mb / c->best(),
                    curl.best() / c->best());
        for (const double s : c->seconds)
            std::printf(" %.3f", s);
        // CPU per round, this process's part including the server thread's sending.
        std::printf(" s  CPU s/run %.2f", (c->cpuSelf + c->cpuChildren) / rounds);
        if (c->longestGapUs)
            std::printf("  longest gap between event passes %.1f ms", double(c->worstGapUs) / 1000.0);
        std::printf("\n");
    }
    std::printf("  %lld progress events per download of the component\n", progressEvents / rounds);
    // The worse of the component and the plain window sets the ratio; the checked window is shown
    // but not part of it.
    const double ratio = std::min(curl.best() / component.best(), curl.best() / windowed.best());
    // Worst gap over the three Qt contestants, from microseconds to milliseconds.
    const double worstGapMs =
        double(std::max({component.worstGapUs, windowed.worstGapUs, checked.worstGapUs})) / 1000.0;
    std::printf("goal: ratio >= 0.80 -> %s (%.2f); longest gap <= 50 ms -> %s (%.1f ms)\n",
                ratio >= 0.8 ? "met" : "NOT met", ratio, worstGapMs <= 50 ? "met" : "NOT met",
                worstGapMs);
    return 0;
}
