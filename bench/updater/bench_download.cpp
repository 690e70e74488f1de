// Download throughput of the updater's downloader and window against curl, in one run.
#include "FileDownloader.h"
#include "Progress.h"
#include "ScriptedDesktopServices.h"

#include <QApplication>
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

// Serves one body to every request, one connection after another, as fast as the socket
// takes it.
class BodyServer
{
public:
    explicit BodyServer(std::size_t size)
        : m_body(size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_body[i] = char('a' + (i * 31 + i / 4096) % 26);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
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
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: "
                                     + std::to_string(m_body.size())
                                     + "\r\nConnection: close\r\n\r\n";
            bool ok = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            for (std::size_t at = 0; ok && at < m_body.size();) {
                const std::size_t block = std::min<std::size_t>(1 << 20, m_body.size() - at);
                const ssize_t sent = ::send(client, m_body.data() + at, block, MSG_NOSIGNAL);
                ok = sent > 0;
                at += ok ? std::size_t(sent) : 0;
            }
            ::shutdown(client, SHUT_WR);
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(client);
        }
    }

    std::vector<char> m_body;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

double cpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One way of fetching the file, with its best wall time and its average CPU time (this
// process, server thread included, and child processes).
struct Contestant
{
    const char* name;
    std::function<bool()> run;
    double best = 1e30;
    double cpuSelf = 0;
    double cpuChildren = 0;
    bool failed = false;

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
        failed = failed || !run();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
        cpuSelf += cpuSeconds(RUSAGE_SELF) - self;
        cpuChildren += cpuSeconds(RUSAGE_CHILDREN) - children;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    BodyServer server{std::size_t(size)};
    QTemporaryDir dir;
    const QString url = QStringLiteral("http://127.0.0.1:%1/Soft/Korvelind/setup-Korvelind.exe")
                            .arg(server.port());
    const QString target = dir.filePath(QStringLiteral("setup-Korvelind.exe"));
    // Rounds alternate between the contestants, so that a change in the machine's load
    // touches all of them alike; the best round of each counts.
    const int rounds = 5;

    ScriptedDesktopServices services;
    Progress window(services, dir.path());
    window.Text->setText(url);
    window.show();
    FileDownloader downloader;
    qint64 progressEvents = 0;
    QObject::connect(&downloader, &FileDownloader::DownloadProgress, [&] { ++progressEvents; });

    Contestant curl{"curl", [&] {
        const int code = QProcess::execute(QStringLiteral("curl"),
                                           {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
        return code == 0 && QFileInfo(target).size() == size;
    }};
    Contestant component{"FileDownloader", [&] {
        return downloader.DownloadFile(url, target) && QFileInfo(target).size() == size;
    }};
    Contestant windowed{"Progress window", [&] {
        services.clear();
        window.cmdUpdate->click();
        return services.callsOf(ScriptedDesktopServices::Kind::StartProgram).size() == 1
               && QFileInfo(target).size() == size;
    }};
    for (int round = 0; round < rounds; ++round)
        for (Contestant* contestant : {&curl, &component, &windowed})
            contestant->once(target);
    if (curl.failed || component.failed || windowed.failed) {
        std::printf("a download failed (curl %d, downloader %d, window %d)\n", curl.failed,
                    component.failed, windowed.failed);
        return 1;
    }

    // What letting events through costs by itself, once per 1024-byte chunk.
    const qint64 chunks = (size + 1023) / 1024 + 1;
    QElapsedTimer clock;
    clock.start();
    for (qint64 i = 0; i < chunks; ++i)
        QCoreApplication::processEvents();
    const double eventsSeconds = double(clock.nsecsElapsed()) / 1e9;

    const double mb = double(size) / (1024.0 * 1024.0);
    std::printf("download of %d MB from 127.0.0.1, best of %d alternating rounds\n", megabytes,
                rounds);
    std::printf("  %-16s %8.1f MB/s  CPU s per run: curl %.2f, server %.2f\n", curl.name,
                mb / curl.best, curl.cpuChildren / rounds, curl.cpuSelf / rounds);
    for (const Contestant* c : {&component, &windowed})
        std::printf("  %-16s %8.1f MB/s  ratio to curl %.2f  CPU s per run (with server) %.2f\n",
                    c->name, mb / c->best, curl.best / c->best, c->cpuSelf / rounds);
    std::printf("  %lld progress events per download; %lld passes of event processing alone take "
                "%.2f s\n", progressEvents / rounds, chunks, eventsSeconds);
    std::printf("  so no download that lets events through after every chunk can pass a ratio of "
                "%.2f on this machine now\n", curl.best / eventsSeconds);
    const double ratio = std::min(curl.best / component.best, curl.best / windowed.best);
    std::printf("goal: ratio >= 0.50 -> %s (%.2f)\n", ratio >= 0.5 ? "met" : "NOT met", ratio);
    return 0;
}
