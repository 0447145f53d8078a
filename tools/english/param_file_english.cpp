/*
 * Words the failures of opening, checking and writing a parameter file. Each function maps one
 * failure type to a phrase, and the wider ones build on the narrower: unopenableFileText puts the
 * path before openRefusalText, saveFailureText hands file faults to fileFailureText, and a bad
 * value ends in valueFaultText on both the reading and the writing side. The fixed phrases have no
 * full stop or line break, so that they fit inside a longer line.
 */
#include "english/param_file_english.h"

#include "cli_model/shown_text.h"
#include "model/value_rules.h"
#include "store/param_file_format.h"

namespace tandrel::english {

QString valueFaultText(ValueFault fault)
{
    // The limit in the TooLong text is read from kValueCharacters, so the message follows the
    // constant when it changes.
    switch (fault) {
    case ValueFault::ControlCharacter: return QStringLiteral("holds a control character");
    case ValueFault::TooLong:
        return QStringLiteral("is longer than %1 characters").arg(kValueCharacters);
    case ValueFault::NotFourHexDigits:
        return QStringLiteral("is not four upper-case hexadecimal digits");
    }
    return {};
}

QString openRefusalText(const ParamFileRefusal& refusal)
{
    using Reason = ParamFileRefusal::Reason;
    const QString field = param_file::fieldName(refusal.field);
    switch (refusal.reason) {
    case Reason::NotJet:
        return QStringLiteral("not readable as a Jet database: %1").arg(refusal.engineText);
    case Reason::NoTable: return QStringLiteral("no table \"%1\"").arg(param_file::kTable);
    case Reason::MissingField: return QStringLiteral("no field \"%1\"").arg(field);
    case Reason::FieldNotText:
        return QStringLiteral("the field \"%1\" is not a text field").arg(field);
    case Reason::DamagedRow: return QStringLiteral("row %1 is damaged").arg(refusal.row);
    case Reason::NotANumber:
        return QStringLiteral("row %1: \"%2\" is not a number")
            .arg(QString::number(refusal.row), field);
    // Row, text and fault go in by one arg call, so a "%3" inside the refused value is shown and
    // not replaced.
    case Reason::NotAValue:
        return QStringLiteral("row %1: the value \"%2\" %3")
            .arg(QString::number(refusal.row), refusal.text, valueFaultText(refusal.valueFault));
    // Only the first finding is quoted: with 3 faults the text says "finds 3 faults" and then
    // gives engineText for one of them.
    case Reason::Damaged:
        return QStringLiteral("the file is damaged: the engine's check finds %1 (tandrel-file "
                              "verify lists them), the first: %2")
            .arg(counted(qsizetype(refusal.faults), "fault", "faults"), refusal.engineText);
    }
    return {};
}

QString unopenableFileText(const QString& path, const ParamFileRefusal& refusal)
{
    // The window's open does not run the engine's check: a damaged file is the tools' refusal.
    if (refusal.reason == ParamFileRefusal::Reason::Damaged)
        return QStringLiteral("%1: %2").arg(path, openRefusalText(refusal));
    return QStringLiteral("%1: not a parameter file the window can open: %2")
        .arg(path, openRefusalText(refusal));
}

QString fileFailureText(const FileFailure& failure)
{
    switch (failure.fault) {
    case FileFault::SymbolicLink:
        return QStringLiteral("it is a symbolic link, which is never followed");
    case FileFault::Folder: return QStringLiteral("it is a folder");
    case FileFault::NotRegularFile:
        return QStringLiteral(
            "not a regular file (a FIFO, a device or a socket is never replaced)");
    case FileFault::NoSpace: return QStringLiteral("no space left on the disk");
    case FileFault::NotPermitted: return QStringLiteral("writing is not permitted");
    case FileFault::ReadOnlyFileSystem: return QStringLiteral("the file system is read-only");
    case FileFault::NameTooLong: return QStringLiteral("the file name is too long");
    // No fixed phrase covers this case, so the system's own text is passed on unchanged.
    case FileFault::SystemError: return failure.systemText;
    }
    return {};
}

QString saveFailureText(const SaveFailure& failure)
{
    // The alternatives are tried in turn; a bad value is the only one that can name its cell.
    if (const auto* value = std::get_if<UnsavableValue>(&failure))
        return QStringLiteral("Pr.%1 (link range %2): the value %3")
            .arg(QString::number(value->number), QString::number(value->linkRange),
                 valueFaultText(value->fault));
    if (const auto* notBuilt = std::get_if<FileNotBuilt>(&failure))
        return notBuilt->engineText;
    // std::get throws std::bad_variant_access for any other alternative, so a kind added to
    // SaveFailure needs its own branch above.
    return fileFailureText(std::get<FileFailure>(failure));
}

} // namespace tandrel::english
