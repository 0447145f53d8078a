#include "platform/qt/receive_log_box.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tandrel {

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
            m_textStale = true;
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
    m_text = text;
    m_textStale = false;
    setPlainText(text);
}

void ReceiveLogBox::append(const QString& text)
{
    syncText();
    // A CR LF split over two appends: the CR at the end of the last one has already broken the
    // line, as it would have if the two had come as one text.
    QStringView shown = text;
    if (m_text.endsWith(u'\r') && shown.startsWith(u'\n'))
        shown = shown.sliced(1);
    m_text += text;
    if (shown.isEmpty())
        return;

    // An insertion at the caret's position would carry the caret along; put it back.
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const int vertical = verticalScrollBar()->value();
    {
        const QScopedValueRollback guard(m_programEdit, true);
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(shown.toString());
    }
    if (textCursor().anchor() != anchor || textCursor().position() != position) {
        QTextCursor caret(document());
        caret.setPosition(anchor);
        caret.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(caret);
        verticalScrollBar()->setValue(vertical);
    }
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
}

} // namespace tandrel
