/*
 * Turns raw bytes into CSV records in two passes: the input is first decoded to text as a whole,
 * then one cursor walks that text field by field. Both passes count lines by line feeds from 1, so
 * a fault names the line the same way whichever pass finds it. The reading methods share the
 * cursor and the line counter: a field read stops on the character that ended it, and a record
 * read moves past its comma or line end. The first fault stops the work.
 */
#include "store/csv_records.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace tandrel {

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// The text of `bytes`, or the line that is not UTF-8. Lines are decoded one by one to name it;
// no UTF-8 sequence holds a line feed.
std::optional<CsvFault> decodeUtf8(QByteArrayView bytes, QString& text)
{
    if (bytes.startsWith(kByteOrderMark))
        bytes = bytes.sliced(kByteOrderMark.size());
    int line = 1;
    // The bound includes the size itself, so empty input and the empty rest after a final line
    // feed still pass through once; the step to end + 1 then ends the loop.
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // A fresh stateless decoder for each line reports a sequence cut off at the line's end as
        // an error of that line, instead of carrying it into the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes.sliced(start, end - start));
        if (decoder.hasError())
            return CsvFault{line, CsvFault::Reason::NotUtf8};
        text += decoded;
        if (end < bytes.size())
            text += QLatin1Char('\n');
        start = end + 1;
    }
    return std::nullopt;
}

// Splits decoded text, keeping count of the lines.
class CsvSplitter {
public:
    explicit CsvSplitter(const QString& text) : m_text(text) {}

    CsvRecords split()
    {
        CsvRecords result;
        while (!atEnd()) {
            // A record consumes its own line end, so one met here belongs to a blank line. It is
            // skipped but still counted.
            if (const qsizetype end = lineEndLength()) {
                skipLineEnd(end);
                continue;
            }
            CsvRecord record{m_line, {}};
            if (std::optional<CsvFault> fault = readRecord(record)) {
                result.fault = std::move(fault);
                return result;
            }
            result.records.push_back(std::move(record));
        }
        return result;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }

    // The length of the line end at the current place: 2 for CR LF, 1 for LF and for a CR that
    // ends the text, else 0.
    qsizetype lineEndLength() const
    {
        if (atEnd())
            return 0;
        if (m_text[m_at] == QLatin1Char('\n'))
            return 1;
        if (m_text[m_at] != QLatin1Char('\r'))
            return 0;
        // Only a CR at the very end counts alone; elsewhere a CR without LF is ordinary text of
        // the field.
        if (m_at + 1 == m_text.size())
            return 1;
        return m_text[m_at + 1] == QLatin1Char('\n') ? 2 : 0;
    }

    void skipLineEnd(qsizetype length)
    {
        m_at += length;
        ++m_line;
    }

    std::optional<CsvFault> readRecord(CsvRecord& record)
    {
        // After a comma a field is read even at the end of the text, so "a," gives two fields, the
        // second empty.
        for (;;) {
            CsvField field;
            if (std::optional<CsvFault> fault = readField(field))
                return fault;
            record.fields.push_back(std::move(field));
            if (atEnd())
                return std::nullopt;
            if (const qsizetype end = lineEndLength()) {
                skipLineEnd(end);
                return std::nullopt;
            }
            if (m_text[m_at] != QLatin1Char(',')) {
                CsvFault fault{m_line, CsvFault::Reason::TextAfterQuote};
                // The field is already in the record, so the size is its position counted from 1.
                fault.position = qsizetype(record.fields.size());
                return fault;
            }
            ++m_at;
        }
    }

    std::optional<CsvFault> readField(CsvField& field)
    {
        if (atEnd() || m_text[m_at] != QLatin1Char('"')) {
            while (!atEnd() && m_text[m_at] != QLatin1Char(',') && !lineEndLength()) {
                if (m_text[m_at] == QLatin1Char('"'))
                    return CsvFault{m_line, CsvFault::Reason::QuoteInUnquotedField};
                field.text += m_text[m_at++];
            }
            return std::nullopt;
        }
        field.quoted = true;
        // Kept because the counter moves on with line breaks inside the quotes, while an unclosed
        // quote is reported where it opened.
        const int opened = m_line;
        for (++m_at;; ++m_at) {
            if (atEnd())
                return CsvFault{opened, CsvFault::Reason::UnclosedQuote};
            const QChar c = m_text[m_at];
            if (c == QLatin1Char('"')) {
                // A quote not followed by another closes the field. In "a""b" the second quote has
                // a third behind it, so one quote is kept and the text becomes a"b; the last one
                // closes.
                if (m_at + 1 == m_text.size() || m_text[m_at + 1] != QLatin1Char('"')) {
                    ++m_at;
                    return std::nullopt;
                }
                ++m_at; // a doubled quote stands for one
            } else if (c == QLatin1Char('\n')) {
                ++m_line;
            }
            field.text += c;
        }
    }

    // A reference, not a copy: the text must outlive the splitter. The cursor is not reset, so a
    // splitter serves for one pass.
    const QString& m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};

} // namespace

CsvRecords readCsvRecords(const QByteArray& bytes)
{
    QString text;
    if (std::optional<CsvFault> fault = decodeUtf8(bytes, text))
        return {{}, std::move(fault)};
    return CsvSplitter(text).split();
}

} // namespace tandrel
