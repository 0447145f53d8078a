/*
 * Builds the message-box texts for a parameter file that could not be opened or saved. Each of the
 * two public functions starts with a fixed heading and, where a reason is known, adds it after a
 * CR LF. The reasons come from switches over the fault codes of the reader and the writer; nothing
 * here opens a file or shows a message. Open and save share one wording for a faulty value, and
 * each sets it into a sentence of its own.
 */
#include "app/param_file_text.h"

#include "model/value_rules.h"
#include "store/param_file_format.h"

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Yields a clause without its full stop; both callers put the place of the value in front and add
// the "。" themselves.
QString valueFaultText(ValueFault fault)
{
    switch (fault) {
    case ValueFault::ControlCharacter: return QStringLiteral("制御文字があります");
    case ValueFault::TooLong: return QStringLiteral("%1 文字を超えています").arg(kValueCharacters);
    case ValueFault::NotFourHexDigits:
        return QStringLiteral("%1 桁の 16 進数ではありません").arg(kValueDigits);
    }
    return {};
}

QString refusalText(const ParamFileRefusal& refusal)
{
    using Reason = ParamFileRefusal::Reason;
    const QString field = param_file::fieldName(refusal.field);
    switch (refusal.reason) {
    case Reason::NotJet:
        return QStringLiteral("Jet データベースとして読めません（%1）。").arg(refusal.engineText);
    case Reason::NoTable:
        return QStringLiteral("テーブル「%1」がありません。").arg(param_file::kTable);
    case Reason::MissingField: return QStringLiteral("フィールド「%1」がありません。").arg(field);
    case Reason::FieldNotText:
        return QStringLiteral("フィールド「%1」が文字列型ではありません。").arg(field);
    case Reason::DamagedRow: return QStringLiteral("%1 行目が壊れています。").arg(refusal.row);
    case Reason::NotANumber:
        // The two-argument arg() fills both places in one pass, so a percent sign in the field
        // name cannot be taken for a place marker.
        return QStringLiteral("%1 行目の「%2」が数値ではありません。")
            .arg(QString::number(refusal.row), field);
    case Reason::NotAValue:
        // The particle has to fit the clause that follows: a control character in row 3 reads "3
        // 行目の「…」に制御文字があります。", while the other two faults take "が ".
        return QStringLiteral("%1 行目の「%2」%3%4。")
            .arg(QString::number(refusal.row), field,
                 refusal.valueFault == ValueFault::ControlCharacter ? QStringLiteral("に")
                                                                    : QStringLiteral("が "),
                 valueFaultText(refusal.valueFault));
    case Reason::Damaged:
        return QStringLiteral("ファイルが壊れています（%1）。").arg(refusal.engineText);
    }
    return {};
}

QString fileFailureText(const FileFailure& failure)
{
    switch (failure.fault) {
    case FileFault::SymbolicLink: return QStringLiteral("シンボリックリンクには保存しません。");
    case FileFault::Folder:
    case FileFault::NotRegularFile: return QStringLiteral("通常のファイルではありません。");
    case FileFault::NoSpace: return QStringLiteral("ディスクの空き容量がありません。");
    case FileFault::NotPermitted: return QStringLiteral("書き込みが許可されていません。");
    case FileFault::ReadOnlyFileSystem:
        return QStringLiteral("読み取り専用のファイルシステムです。");
    case FileFault::NameTooLong: return QStringLiteral("ファイル名が長すぎます。");
    case FileFault::SystemError: return failure.systemText;
    }
    return {};
}

} // namespace

QString openRefusalMessage(const ParamFileRefusal& refusal)
{
    return QStringLiteral("ファイルを読み込めません。") + kCrLf + refusalText(refusal);
}

QString saveFailureMessage(const SaveFailure& failure)
{
    if (const auto* value = std::get_if<UnsavableValue>(&failure))
        return QStringLiteral("保存できません。") + kCrLf
               + QStringLiteral("Pr.%1（ﾘﾝｸﾊﾟﾗﾒｰﾀ %2）の設定値: %3。")
                     .arg(QString::number(value->number), QString::number(value->linkRange),
                          valueFaultText(value->fault));
    const QString heading = QStringLiteral("エラー発生");
    const auto* file = std::get_if<FileFailure>(&failure);
    const QString cause = file ? fileFailureText(*file) : QString();
    // The cause is empty for a failure that is not a FileFailure and for a SystemError without
    // system text; the heading then stands alone, with no dangling line break.
    return cause.isEmpty() ? heading : heading + kCrLf + cause;
}

} // namespace tandrel
