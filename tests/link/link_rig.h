#pragma once

#include "link/inverter_link.h"
#include "support/fake_comm_port.h"
#include "support/reply_lines.h"
#include "support/test_reply_timeout.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace tandrel::testing {

// Everything the link reports, in order.
struct RecordingObserver : LinkObserver {
    QStringList framesSent;
    QList<HandledReply> replies;
    QList<LineEvent> lineErrors;
    int portLosses = 0;
    // Called after each reply is recorded, inside the link's handling of the line.
    std::function<void(const HandledReply&)> onReply;
    std::function<void(LineEvent)> onLineError;

    void frameSent(const QString& frame) override { framesSent << frame; }
    void replyHandled(const HandledReply& reply) override
    {
        replies << reply;
        if (onReply)
            onReply(reply);
    }
    void lineError(LineEvent error) override
    {
        lineErrors << error;
        if (onLineError)
            onLineError(error);
    }
    void portLost() override { ++portLosses; }

    // The handled lines, in order.
    QStringList lines() const
    {
        QStringList texts;
        for (const HandledReply& reply : replies)
            texts << reply.line;
        return texts;
    }
    QList<ReplyJudgement> judgements() const
    {
        QList<ReplyJudgement> judged;
        for (const HandledReply& reply : replies)
            judged << reply.judgement;
        return judged;
    }
    // The parameters the handled lines were filed under, in order.
    QList<int> targets() const
    {
        QList<int> parameters;
        for (const HandledReply& reply : replies)
            parameters << reply.target.parameter;
        return parameters;
    }
};

// The link alone, on a fake port that is open, with a short reply timeout.
struct LinkRig {
    FakeCommPort port;
    RecordingObserver observer;
    InverterLink link{port, observer, kTestReplyTimeout};

    LinkRig() { port.setPortOpen(true); }

    // By default any line answers it.
    ExchangeResult exchange(const QString& request, const QString& station = QStringLiteral("01"),
                            AwaitedReply awaited = AwaitedReply::Anything)
    {
        return link.exchange(station, request, awaited).result;
    }
};

} // namespace tandrel::testing
