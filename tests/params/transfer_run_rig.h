#pragma once

#include "link/inverter_link.h"
#include "model/value_table.h"
#include "params/reply_filing.h"
#include "params/transfer_run.h"
#include "support/fake_comm_port.h"
#include "support/fake_inverter.h"

#include <QList>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tandrel::testing {

// A front end that shows nothing: it records what the run tells it, files every reply that ended
// an exchange into its value table, judges as the window does (a read wants a kept data field, a
// write an ACK; a range selection's reply is not looked at), and goes on after every reply, as the
// window does.
class RecordingFrontEnd : public TransferFrontEnd, public LinkObserver {
public:
    enum class Direction { Read, Write };

    Direction direction = Direction::Read;
    bool stop = false;
    QString keepBack;               // the request text that the front end keeps back
    QList<TransferCount> counts;    // as each request went out
    QList<RequestOutcome> outcomes; // of each request
    QStringList repliesHandled;     // every line the link handled
    ValueTable& values;
    std::function<bool(const TransferItem&, RequestOutcome)> goOn = [](const TransferItem&,
                                                                       RequestOutcome outcome) {
        return outcome == RequestOutcome::CarriedOut || outcome == RequestOutcome::Refused;
    };

    // Whether a request not carried out goes out again; never unless a test says so.
    std::function<bool(const TransferItem&, RequestOutcome)> again =
        [](const TransferItem&, RequestOutcome) { return false; };

    explicit RecordingFrontEnd(ValueTable& table) : values(table) {}

    // TransferFrontEnd
    bool stopRequested() const override { return stop; }
    std::optional<Request> requestGoingOut(const TransferItem& item, TransferCount count) override
    {
        counts << count;
        if (keepBack == item.text)
            return std::nullopt;
        return Request{QStringLiteral("01"), item.text};
    }
    bool carriedOut(const TransferItem& item, const HandledReply& reply) override
    {
        if (item.kind != TransferItem::Kind::ParameterRequest)
            return true;
        return direction == Direction::Read ? keepsDataField(reply) : reply.reply.acknowledged;
    }
    bool askAgain(const TransferItem& item, RequestOutcome outcome,
                  const std::optional<HandledReply>&) override
    {
        return again(item, outcome);
    }
    bool goOnAfter(const TransferItem& item, RequestOutcome outcome,
                   const std::optional<HandledReply>& reply) override
    {
        outcomes << outcome;
        if (reply)
            fileReply(values, *reply);
        return goOn(item, outcome);
    }

    // LinkObserver
    void replyHandled(const HandledReply& reply) override { repliesHandled << reply.line; }
    void lineError(LineEvent) override {}
    void portLost() override {}
};

inline constexpr std::chrono::milliseconds kRunReplyTimeout{200};

// A transfer run's parts without a window: the fake port, open, with the fake inverter on it,
// the link, and the recording front end with its value table.
struct TransferRunRig {
    FakeCommPort port;
    FakeInverter inverter{port};
    std::unique_ptr<ValueTable> values = std::make_unique<ValueTable>();
    RecordingFrontEnd frontEnd{*values};
    InverterLink link{port, frontEnd, kRunReplyTimeout};

    TransferRunRig() { port.setPortOpen(true); }

    TransferEnd run(const TransferPlan& plan) { return runTransfer(plan, link, frontEnd); }
};

} // namespace tandrel::testing
