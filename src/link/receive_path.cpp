// The receive path: characters gathered up to a line feed, one log line per reply, the data of a
// data reply filed in the value table and mirrored into the quick-edit boxes.

#include "app/frm_tandrel.h"
#include "link/reply_line.h"
#include "model/quick_boxes.h"

#include <optional>

namespace tandrel {

namespace {

std::optional<TextBox> quickEditBox(int parameter)
{
    for (const QuickBox& quick : kQuickBoxes) {
        if (quick.parameter == parameter)
            return quick.box;
    }
    return std::nullopt;
}

constexpr int kSixDigitParameter = 37;

} // namespace

void frmTandrel::receiveChunk()
{
    const QString chunk = m_port.input();
    RecvBuffer += chunk;
    // The buffer is emptied after every line, so only the new chunk can hold a line feed.
    if (!chunk.contains(QLatin1Char('\n')))
        return;

    const ReplyLine line = readReplyLine(RecvBuffer, LinkRange == 0 && CurrentParam == kSixDigitParameter);
    m_view.appendLog(QStringLiteral("Pr.") + QString::number(CurrentParam) + QStringLiteral(" = ")
                     + line.display);
    if (line.dataField && CurrentParam != -1 && ValueTable::inBounds(CurrentParam, LinkRange)) {
        ParamData.set(CurrentParam, LinkRange, *line.dataField);
        const std::optional<TextBox> box = quickEditBox(CurrentParam);
        if (LinkRange == kQuickLinkRange && box && line.number)
            m_view.setText(*box, QString::number(*line.number));
    }
    RecvBuffer.clear();
    ReplyDone = -1;
    wakeWaits();
}

} // namespace tandrel
