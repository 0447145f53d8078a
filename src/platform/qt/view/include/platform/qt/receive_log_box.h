#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace tandrel {

// The multi-line receive log. The program appends CR LF lines to it for as long as it runs, so
// an append costs the same however long the log is: the text goes in at the document's end and
// into a copy of the text as given, which is what text() returns with its line ends untouched.
// The operator may still type into the box like into any text box.
//
// text() has every append at once; the document takes them in (insertion, layout, text
// shaping: a tenth of a millisecond a line) on insertPending(), in one insertion however many
// appends gathered, so that its owner decides when the screen gets them.
//
// A line longer than kKeptCharacters keeps only its start, followed by a mark that says how many
// characters were left out; the mark grows while further appends go on with the same line. The
// layout of one line costs time with the square of its length, and no line the program logs
// comes near that length.
class ReceiveLogBox : public QPlainTextEdit {
public:
    static constexpr qsizetype kKeptCharacters = 200;

    explicit ReceiveLogBox(QWidget* parent = nullptr);

    // The whole text, CR LF line ends kept. After the operator has edited the box, its lines
    // as shown, each break given back as CR LF.
    QString text() const;
    // Replaces the whole text, like a text box: the caret goes to the start.
    void setText(const QString& text);
    // Puts the text directly behind the current text; the document shows it from the next
    // insertPending(). Moves neither the caret nor the view.
    void append(const QString& text);
    // Brings the document up to date with the text.
    void insertPending();

private:
    void syncText() const;
    // What of `text` is kept when it follows the last line, each long line cut; `replaced` is
    // set to the length of the mark at the current end that the result takes the place of.
    QString cutLongLines(QStringView text, qsizetype& replaced);
    void forgetLastLine();

    mutable QString m_text;
    mutable bool m_textStale = false; // the operator has changed the document since m_text
    bool m_editedSinceAppend = false; // ... since the last append
    bool m_programEdit = false;
    // The last line: characters kept, characters left out, and the length of its mark at the end.
    qsizetype m_lineKept = 0;
    qsizetype m_lineLeftOut = 0;
    qsizetype m_markLength = 0;
    // The insertion still to be made: this text in place of so many characters at the
    // document's end (a left-out mark the text has since grown).
    QString m_pending;
    qsizetype m_pendingReplaces = 0;
};

} // namespace tandrel
