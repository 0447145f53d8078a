#include "platform/qt/receive_log_box.h"

#include "platform/api/left_out_mark.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace tandrel {

namespace {

bool isLineBreak(QChar character)
{
    return character == u'\r' || character == u'\n';
}

} // namespace

ReceiveLogBox::ReceiveLogBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other text box of the window.
    setTabChangesFocus(true);
    // The log only grows; an undo history would keep a record of every append.
    document()->setUndoRedoEnabled(false);
    // Only the operator changes the document outside our own edits (a plain text box carries
    // no formats that could change on their own).
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (!m_programEdit)
            m_textStale = m_editedSinceAppend = true;
    });
}

QString ReceiveLogBox::text() const
{
    syncText();
    return m_text;
}

void ReceiveLogBox::setText(const QString& text)
{
    const QScopedValueRollback guard(m_programEdit, true);
    forgetLastLine();
    m_pending.clear();
    m_pendingReplaces = 0;
    qsizetype replaced = 0;
    m_text = cutLongLines(text, replaced);
    m_textStale = m_editedSinceAppend = false;
    setPlainText(m_text);
}

void ReceiveLogBox::append(const QString& text)
{
    // The last line is the one the box shows after the operator's edit. An edit that did not come
    // as input to the box (text dragged out of it) may have found appends pending: they go in
    // behind it first.
    const bool edited = std::exchange(m_editedSinceAppend, false);
    if (edited)
        insertPending();
    syncText();
    if (edited) {
        forgetLastLine();
        m_lineKept = document()->lastBlock().length() - 1;
    }
    qsizetype replaced = 0;
    const QString kept = cutLongLines(text, replaced);
    // A CR LF split over two appends: the CR at the end of the last one has already broken the
    // line, as it would have if the two had come as one text.
    QStringView shown = kept;
    if (m_text.endsWith(u'\r') && shown.startsWith(u'\n'))
        shown = shown.sliced(1);
    m_text.chop(replaced);
    m_text += kept;
    if (shown.isEmpty() && replaced == 0)
        return;

    // The mark this text takes the place of is still pending, or in the document, or both when
    // it grew before.
    const qsizetype replacedPending = std::min(replaced, m_pending.size());
    m_pending.chop(replacedPending);
    m_pendingReplaces += replaced - replacedPending;
    m_pending += shown;
}

void ReceiveLogBox::insertPending()
{
    if (m_pending.isEmpty() && m_pendingReplaces == 0)
        return;
    // An insertion at the caret's position would carry the caret along; put it back.
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    {
        const QScopedValueRollback guard(m_programEdit, true);
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        if (m_pendingReplaces > 0)
            end.setPosition(end.position() - int(m_pendingReplaces), QTextCursor::KeepAnchor);
        end.insertText(std::exchange(m_pending, QString()));
        m_pendingReplaces = 0;
    }
    if (textCursor().anchor() != anchor || textCursor().position() != position) {
        QTextCursor caret(document());
        caret.setPosition(anchor);
        caret.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(caret);
        verticalScrollBar()->setValue(vertical);
    }
}

QString ReceiveLogBox::cutLongLines(QStringView text, qsizetype& replaced)
{
    replaced = 0;
    QString kept;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const QStringView line = text.sliced(start, end - start);
        qsizetype room =
            std::min(std::max(kKeptCharacters - m_lineKept, qsizetype(0)), line.size());
        if (room < line.size() && room > 0 && line[room - 1].isHighSurrogate())
            --room; // a character of two code units stays whole
        kept += line.first(room);
        m_lineKept += room;
        if (room < line.size()) {
            // Only the first part of a text can go on with a line that already has its mark.
            replaced += std::exchange(m_markLength, 0);
            m_lineLeftOut += line.size() - room;
            const QString mark = leftOutMark(m_lineLeftOut);
            kept += mark;
            m_markLength = mark.size();
        }
        if (end < text.size()) {
            const qsizetype breakLength =
                text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
            kept += text.sliced(end, breakLength);
            end += breakLength;
            forgetLastLine();
        }
        start = end;
    }
    return kept;
}

void ReceiveLogBox::forgetLastLine()
{
    m_lineKept = 0;
    m_lineLeftOut = 0;
    m_markLength = 0;
}

void ReceiveLogBox::syncText() const
{
    if (!m_textStale)
        return;
    m_textStale = false;
    m_text.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            m_text += QLatin1String("\r\n");
        QString line = block.text();
        line.replace(QChar::LineSeparator, QLatin1String("\r\n"));
        m_text += line;
    }
    m_text.chop(m_pendingReplaces);
    m_text += m_pending;
}

} // namespace tandrel
