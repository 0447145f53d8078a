#include "platform/qt/receive_log_box.h"

#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tandrel {

namespace {

// The plain text layout asks for a repaint of the whole view whenever a change adds a block
// that is not the last one, which every line appended behind a line end does. A change at the
// document's end can only alter the blocks from its start on, so only those that hold text are
// repainted: a line appended below the view repaints nothing but the scroll bar.
class AppendAwareLayout : public QPlainTextDocumentLayout {
public:
    AppendAwareLayout(QTextDocument* document, const QWidget* view)
        : QPlainTextDocumentLayout(document), m_view(view)
    {
    }

    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        const bool atEnd = charsRemoved == 0 && from + charsAdded == document()->characterCount() - 1;
        if (!atEnd) {
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
            return;
        }
        {
            const QSignalBlocker quiet(this);
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        }
        emit documentSizeChanged(documentSize());
        // Finding a block's place lays it out; a hidden view is repainted whole when shown.
        if (!m_view->isVisible())
            return;
        for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
            if (block.length() > 1)
                emit updateBlock(block);
        }
    }

private:
    const QWidget* m_view;
};

} // namespace

ReceiveLogBox::ReceiveLogBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // A document of our own for the layout above; it takes the font and paint device the box
    // gives the document it makes itself.
    auto* log = new QTextDocument(this);
    log->setDocumentLayout(new AppendAwareLayout(log, viewport()));
    log->documentLayout()->setPaintDevice(viewport());
    log->setDefaultFont(font());
    setDocument(log);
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
