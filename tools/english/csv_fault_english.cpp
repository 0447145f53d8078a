/*
 * Turns one fault found in a parameter set's csv text into one line of English. csvFaultText puts
 * the path and line number in front, and what() picks the words by the fault's reason, which also
 * decides the other members of the fault that reach the text. The words for a text that is no
 * parameter value come from valueFaultText, shared with the parameter file's messages.
 */
#include "english/csv_fault_english.h"

#include "cli_model/shown_text.h"
#include "english/param_file_english.h"
#include "store/param_file_format.h"

namespace tandrel::english {

namespace {

// A field as it stood: in quotes, or "empty" for an unquoted empty one.
QString shownField(const CsvFault& fault)
{
    // The quotes tell two empty fields apart: a quoted one shows as "", an unquoted one as the
    // word empty.
    return fault.quoted || !fault.text.isEmpty() ? QLatin1Char('"') + fault.text + QLatin1Char('"')
                                                 : QStringLiteral("empty");
}

QString what(const CsvFault& fault)
{
    using Reason = CsvFault::Reason;
    const QString field = param_file::fieldName(fault.field);
    switch (fault.reason) {
    case Reason::NotUtf8: return QStringLiteral("is not UTF-8 text");
    case Reason::TextAfterQuote:
        return QStringLiteral("field %1 has text after its closing quote").arg(fault.position);
    case Reason::QuoteInUnquotedField: return QStringLiteral("a quote inside an unquoted field");
    case Reason::UnclosedQuote: return QStringLiteral("a quoted field is not closed");
    case Reason::Empty: return QStringLiteral("no header line: the file is empty");
    case Reason::UnknownColumn:
        return QStringLiteral("the column \"%1\" is no field of the parameter file")
            .arg(fault.text);
    case Reason::ColumnTwice:
        return QStringLiteral("the column \"%1\" appears twice").arg(fault.text);
    case Reason::MissingColumn: return QStringLiteral("the column \"%1\" is missing").arg(field);
    case Reason::FieldCount:
        // With one field under a header of nine this reads "1 field, the header has 9".
        return QStringLiteral("%1, the header has %2")
            .arg(counted(fault.count, "field", "fields"))
            .arg(fault.limit);
    case Reason::NotWholeNumber:
        return QStringLiteral("%1 is %2, not a whole number from -2147483648 to 2147483647")
            .arg(field, shownField(fault));
    case Reason::TooLong:
        return QStringLiteral("%1 has %2, the file holds at most %3")
            .arg(field, counted(fault.count, "character", "characters"))
            .arg(fault.limit);
    case Reason::NotANumber:
        return QStringLiteral("%1 is %2, not a number").arg(field, shownField(fault));
    case Reason::NotAValue:
        return QStringLiteral("%1 \"%2\" %3")
            .arg(field, fault.text, valueFaultText(fault.valueFault));
    }
    // Reached only by a reason without a case above; a new reason needs its words there.
    return {};
}

} // namespace

QString csvFaultText(const QString& path, const CsvFault& fault)
{
    // One arg call fills all three places, so a "%2" inside the path stays as it is.
    return QStringLiteral("%1, line %2: %3").arg(path, QString::number(fault.line), what(fault));
}

} // namespace tandrel::english
