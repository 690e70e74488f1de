/*
 * Implements the test HTTP server. Each accepted socket gathers its request in a dynamic property
 * until the header's blank line arrives. It then answers once, with the bytes set for that path or
 * else the default bytes, and ends the connection as m_ending says. The per-socket properties
 * "answered" and "finished" keep a socket from being answered or ended twice. Each header block is
 * kept in m_requests for the tests to read.
 */
#include "LocalHttpServer.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

#include <sys/socket.h>

LocalHttpServer::LocalHttpServer()
    : m_server(std::make_unique<QTcpServer>())
{
    // Listens on a port chosen by the system at once, so port() and url() are valid right after
    // construction.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server.get(), &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

LocalHttpServer::LocalHttpServer(const QString& certificateFile, const QString& keyFile)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The key is read as RSA; if the key file cannot be opened, the configuration is left without
    // a private key.
    tls.setLocalCertificateChain(QSslCertificate::fromPath(certificateFile));
    QFile key(keyFile);
    if (key.open(QIODevice::ReadOnly))
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    m_scheme = QStringLiteral("https");
    m_server->listen(QHostAddress::LocalHost, 0);
    // The server's own socket starts the handshake; the request follows once it is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &LocalHttpServer::onConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    m_server->close();
}

void LocalHttpServer::answer(const QByteArray& rawResponse, Ending ending)
{
    m_response = rawResponse;
    m_ending = ending;
}

void LocalHttpServer::answerPath(const QByteArray& path, const QByteArray& rawResponse)
{
    m_byPath.insert(path, rawResponse);
}

// ("HTTP/1.1 200 OK", "abc") gives the status line, Content-Length: 3, a blank line and abc; any
// extra headers must end in CRLF themselves.
QByteArray LocalHttpServer::response(const QByteArray& statusLine, const QByteArray& body,
                                     const QByteArray& extraHeaders)
{
    return statusLine + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
           + extraHeaders + "\r\n" + body;
}

QByteArray LocalHttpServer::chunked(const QByteArray& body, int pieceSize)
{
    QByteArray out;
    for (int at = 0; at < body.size(); at += pieceSize) {
        const QByteArray piece = body.mid(at, pieceSize);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(port()).arg(path);
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setProperty("request", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // deleteLater is queued in the socket's own context, so a socket whose client left is
        // freed while the server lives on.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LocalHttpServer::onReadable(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Only the first complete header is answered; bytes read later, such as a body or a second
    // request, are stored but ignored.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // The stored block ends right after the blank line, so any body bytes are left out.
    m_requests.append(request.left(request.indexOf("\r\n\r\n") + 4));
    const QByteArray path = request.split(' ').value(1);
    // Per-path answers always end with an orderly close, whatever m_ending says.
    if (m_byPath.contains(path)) {
        socket->write(m_byPath.value(path));
        socket->disconnectFromHost();
        return;
    }
    socket->write(m_response);
    // StayOpen leaves the connection idle until the client gives up or the server is destroyed.
    if (m_ending == Ending::StayOpen)
        return;
    // The connection is ended only once every byte has been handed to the system, so a reset never
    // drops part of the answer.
    if (socket->bytesToWrite() == 0) {
        finish(socket);
        return;
    }
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        if (socket->bytesToWrite() == 0)
            finish(socket);
    });
}

void LocalHttpServer::finish(QTcpSocket* socket)
{
    // bytesWritten can fire again after the first end, so the flag keeps finish to a single run
    // per socket.
    if (socket->property("finished").toBool())
        return;
    socket->setProperty("finished", true);
    // Reset sets a zero linger time before aborting.
    if (m_ending == Ending::Reset) {
        // A zero linger time makes close() send a reset instead of an orderly end.
        linger option{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &option,
                     sizeof option);
        socket->abort();
    } else {
        socket->disconnectFromHost();
    }
}
