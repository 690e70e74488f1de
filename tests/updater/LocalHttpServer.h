#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

// An HTTP server on 127.0.0.1 inside the test process that answers every request with
// exactly the bytes it is given, then ends the connection the way it is told: a clean close,
// a reset, or not at all (the connection stays open and idle). Made with a certificate and
// its key, it speaks HTTPS.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Ending { Close, Reset, StayOpen };

    LocalHttpServer();
    LocalHttpServer(const QString& certificateFile, const QString& keyFile);
    ~LocalHttpServer() override;

    void answer(const QByteArray& rawResponse, Ending ending = Ending::Close);
    // A different answer for requests of one path.
    void answerPath(const QByteArray& path, const QByteArray& rawResponse);
    // A full response with status line, Content-Length and body.
    static QByteArray response(const QByteArray& statusLine, const QByteArray& body,
                               const QByteArray& extraHeaders = {});
    // A body in chunked form: pieces of `pieceSize` bytes, then the end mark.
    static QByteArray chunked(const QByteArray& body, int pieceSize = 1000);
    QString url(const QString& path) const;
    quint16 port() const { return m_server->serverPort(); }
    // The request header blocks received so far.
    const QList<QByteArray>& requests() const { return m_requests; }

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void finish(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme = QStringLiteral("http");
    QByteArray m_response;
    Ending m_ending = Ending::Close;
    QMap<QByteArray, QByteArray> m_byPath;
    QList<QByteArray> m_requests;
};
