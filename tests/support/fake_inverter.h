#pragma once

#include "link/request_frame.h"
#include "support/fake_comm_port.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace tandrel::testing {

// An inverter behind the fake port. It keeps the link range last selected, answers a read with a
// value made from that range and the code, keeps what a write sends, and records every request
// text (the frame without ENQ, station, sum check and CR LF).
class FakeInverter {
public:
    QStringList requests;
    QHash<QString, QString> written; // "<range>:<read code>" -> data
    // Runs as a request arrives, before its answer is queued; a test clicks from here.
    std::function<void(const QString& request)> onRequest;
    int answersLeft = -1;             // falls silent when it reaches 0; -1 never
    bool refusesWrites = false;       // answers writes with NAK and keeps nothing
    QStringList answeredWithWrongSum; // read requests whose data reply carries a wrong sum check
    QStringList refusedReads;         // read requests answered with NAK
    // Read requests answered first with this line, then with their reply.
    QHash<QString, QString> lineBefore;
    QStringList refusedRanges; // range selections ("FF01") answered with NAK; the range stays
    QStringList garbledRanges; // range selections made but answered with a damaged ACK
    // Every answer comes twice, as from a second drive set to the same station number.
    bool twin = false;
    // Write requests carried out but answered with a damaged ACK, a stray character before its
    // CR LF.
    QStringList garbledWrites;

    explicit FakeInverter(FakeCommPort& port) : m_port(port)
    {
        port.onOutput = [this](const QString& frame) { answer(frame); };
    }

    static QString valueFor(int linkRange, int code)
    {
        return QString::asprintf("%04X", 0x1000 + linkRange * 0x100 + code);
    }
    static QString key(int linkRange, int code)
    {
        return QStringLiteral("%1:%2").arg(linkRange).arg(code);
    }

private:
    static constexpr int kStationLength = 2;
    static constexpr int kWriteBit = 0x80;

    void answer(const QString& frame)
    {
        const QString request =
            frame.mid(1 + kStationLength, frame.size() - 1 - kStationLength - 4);
        requests << request;
        if (onRequest)
            onRequest(request);
        if (answersLeft == 0)
            return;
        if (answersLeft > 0)
            --answersLeft;

        const QStringList chunks = answerChunks(frame.mid(1, kStationLength), request);
        for (int copy = twin ? 2 : 1; copy > 0; --copy)
            for (const QString& chunk : chunks)
                m_port.receive(chunk);
    }

    QStringList answerChunks(const QString& station, const QString& request)
    {
        const QString ack = QChar(0x06) + station + QStringLiteral("\r\n");
        const QString nak = QChar(0x15) + station;
        const int code = request.left(2).toInt(nullptr, 16);
        if (request.startsWith(QLatin1String("FF"))) {
            if (refusedRanges.contains(request))
                return {nak + QStringLiteral("B\r\n")};
            m_range = request.mid(2).toInt();
            if (garbledRanges.contains(request))
                return {QChar(0x06) + station + QStringLiteral("?\r\n")};
            return {ack};
        }
        if (code >= kWriteBit) {
            if (refusesWrites)
                return {nak + QStringLiteral("1\r\n")};
            written[key(m_range, code - kWriteBit)] = request.mid(2);
            if (garbledWrites.contains(request))
                return {QChar(0x06) + station + QStringLiteral("?\r\n")};
            return {ack};
        }
        if (refusedReads.contains(request))
            return {nak + QStringLiteral("B\r\n")};
        QStringList chunks;
        if (lineBefore.contains(request))
            chunks << lineBefore[request];
        // Split in two chunks, as a real line delivers them.
        const QString value = valueFor(m_range, code);
        const QString sum = answeredWithWrongSum.contains(request) ? QStringLiteral("XX")
                                                                   : sumCheck(station, value);
        chunks << QChar(0x02) + station << value + QChar(0x03) + sum + QStringLiteral("\r\n");
        return chunks;
    }

    FakeCommPort& m_port;
    int m_range = 0;
};

} // namespace tandrel::testing
