#include "written_so_far.h"

#include <optional>

namespace tandrel {

namespace {

struct WrittenSoFar {
    int planned = 0; // parameter requests of the plan
    int written = 0; // acknowledged
    int damaged = 0; // answered by a garbled line: the inverter usually carried them out
    // The parameter of the last request sent when no reply came to it: the inverter may have
    // carried it out all the same.
    std::optional<int> unconfirmed;
};

WrittenSoFar writtenSoFar(const TransferPlan& plan, const TransferEnd& end)
{
    WrittenSoFar so;
    int requests = 0;
    int sent = 0;
    const TransferItem* last = nullptr;
    // A request kept back is counted as come to, but did not go out.
    const int goneOut = end.count.done - (end.kind == TransferEnd::Kind::Withheld ? 1 : 0);
    for (const TransferItem& item : plan) {
        if (item.kind == TransferItem::Kind::StopTest)
            continue;
        const bool parameter = item.kind == TransferItem::Kind::ParameterRequest;
        so.planned += parameter ? 1 : 0;
        if (requests++ < goneOut) {
            sent += parameter ? 1 : 0;
            last = &item;
        }
    }
    so.written = sent - end.parametersNotCarriedOut;
    so.damaged = end.parametersAnsweredDamaged;
    const bool unanswered = end.kind == TransferEnd::Kind::Ended
                            && (end.lastOutcome == RequestOutcome::NoReply
                                || end.lastOutcome == RequestOutcome::PortFailed);
    if (unanswered && last && last->kind == TransferItem::Kind::ParameterRequest)
        so.unconfirmed = last->number;
    return so;
}

} // namespace

QString writtenSoFarText(const TransferPlan& plan, const TransferEnd& end)
{
    const WrittenSoFar so = writtenSoFar(plan, end);
    if (so.written == 0 && so.damaged == 0 && !so.unconfirmed)
        return QStringLiteral("インバータの値は変わっていません。");
    QString text;
    if (so.written > 0)
        text = QStringLiteral("%1 件中 %2 件を書き込みました。").arg(so.planned).arg(so.written);
    if (so.damaged > 0)
        text += (so.written > 0 ? QStringLiteral("ほかに ") : QString())
                + QStringLiteral("%1 件は応答が乱れたため、書き込まれたかどうか分かりません。")
                      .arg(so.damaged);
    if (so.unconfirmed)
        text +=
            (text.isEmpty() ? QStringLiteral("最初の値 (Pr.%1) が書き込まれた可能性があります。")
                            : QStringLiteral("Pr.%1 の値も書き込まれた可能性があります。"))
                .arg(*so.unconfirmed);
    if (so.written == 0)
        text += QStringLiteral("ほかの値は変わっていません。");
    else if (so.written + so.damaged + (so.unconfirmed ? 1 : 0) < so.planned)
        text += QStringLiteral("インバータには新旧の値が混在しています。");
    return text;
}

} // namespace tandrel
